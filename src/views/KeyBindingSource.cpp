/*
 * Answers each request for the key-binding set from one process-wide provider, or from the
 * built-in table while that provider is empty.
 */
#include "views/KeyBindingSource.h"

#include "views/KeyBindingFile.h"

namespace views {

namespace {
KeyBindingSource::Provider &installedProvider()
{
    static KeyBindingSource::Provider provider;
    return provider;
}
} // namespace

KeyBindingDictionary KeyBindingSource::current()
{
    const Provider &provider = installedProvider();
    return provider ? provider() : builtInTextBindings();
}

void KeyBindingSource::setProvider(Provider provider)
{
    installedProvider() = std::move(provider);
}

const KeyBindingDictionary &KeyBindingSource::builtInTextBindings()
{
    // Read once, on the first call; later calls return the same table.
    static const KeyBindingDictionary bindings = KeyBindingFile::readTextBindings(QString());
    return bindings;
}

} // namespace views
