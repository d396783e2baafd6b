// Whether the user types on a Japanese (JIS) keyboard in Roman input: the yen sign and the
// backslash may then be exchanged as typed. Its two sources can be replaced by tests.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class Vx5JisKeyboard
{
public:
    struct Sources
    {
        // The XKB layout list ("jp", "jp,us"); nullopt when it cannot be read.
        std::function<std::optional<QString>()> layouts;
        // Whether an input method is composing (preedit) in the focused text view.
        std::function<bool()> isComposing;
    };
    static Sources &sources();

    // The first layout is "jp" and no input method is composing; NO when the layout is unknown.
    static bool isRomajiKeyboad();
};
