// Where the action host keeps its settings: "$XDG_CONFIG_HOME/Vellox X/Actions", holding each
// action's parameters as "<identifier>.json" and the host's own defaults.
#pragma once

#include <QString>

namespace platform {
class UserDefaults;
}

namespace actions {

QString configFolder();
// The host's defaults ("vxactions.plist" in the config folder), read on first use.
platform::UserDefaults &hostDefaults();

} // namespace actions
