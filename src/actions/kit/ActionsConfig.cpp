/*
 * Builds the settings path from the user's generic config location and shares one defaults object,
 * made from that path, with all callers of hostDefaults.
 */
#include "actions/kit/ActionsConfig.h"

#include "platform/UserDefaults.h"

#include <QStandardPaths>

namespace actions {

QString configFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Vellox X/Actions");
}

platform::UserDefaults &hostDefaults()
{
    static platform::UserDefaults defaults(configFolder() + QStringLiteral("/vxactions.plist"));
    return defaults;
}

} // namespace actions
