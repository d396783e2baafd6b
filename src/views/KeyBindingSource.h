// Where text views find the current key-binding set. The key-binding preferences install
// their lookup here; until they do, the built-in text bindings answer.
#pragma once

#include "views/KeyStroke.h"

#include <functional>

namespace views {

class KeyBindingSource
{
public:
    using Provider = std::function<KeyBindingDictionary()>;

    // The set every key stroke is looked up in, asked anew on every call.
    static KeyBindingDictionary current();
    // Replaces the lookup; an empty provider brings back the built-in set.
    static void setProvider(Provider provider);
    // The project's standard table of text-editing keys (a resource): the desktop's usual
    // editing keys, plus the Meta (control) keys of the Emacs family.
    static const KeyBindingDictionary &builtInTextBindings();
};

} // namespace views
