#include "views/KeyBindingSource.h"

#include "views/KeyBindingFile.h"

#include <QFile>

namespace views {

namespace {
KeyBindingSource::Provider &installedProvider()
{
    static KeyBindingSource::Provider provider;
    return provider;
}

KeyBindingDictionary readStandardTable()
{
    QFile file(KeyBindingFile::standardTablePath());
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("StandardKeyBinding.dict not found.");
        return {};
    }
    KeyBindingFile::Result read = KeyBindingFile::bindingsFromData(file.readAll());
    if (!read.error.isEmpty())
        qWarning("%s", qPrintable(read.error));
    return read.bindings;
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
    static const KeyBindingDictionary bindings = readStandardTable();
    return bindings;
}

} // namespace views
