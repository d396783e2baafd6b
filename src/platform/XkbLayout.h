// The keyboard layouts the X server runs with, as XKB names them ("jp", "us,de"): read from
// the root window's _XKB_RULES_NAMES property. Nothing without an X server.
#pragma once

#include <QString>

#include <optional>

namespace platform {

class XkbLayout
{
public:
    // The layout list of the application's X server, or nullopt when it cannot be read.
    static std::optional<QString> currentLayouts();
    // The layout field of the property's value: rules, model, layout, variant and options,
    // each ended by a zero byte.
    static std::optional<QString> layoutsFromRulesNames(const QByteArray &value);
};

} // namespace platform
