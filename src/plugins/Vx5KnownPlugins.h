// The two plug-ins the editor knows by name, with the texts and limits of each.
#pragma once

#include "plugins/Vx5PluginManager.h"

#include <QString>

struct Vx5KnownPlugin
{
    Vx5PluginManager::Kind kind;
    const char *fileName;
    const char *interfaceIdentifier;
    float minimumVersion;
    const char *failureMessage; // logged when the root object or its initialize fails
    const char *menuTitle;      // in the Plugins submenu, not localized
    const char *updateTitle;
    const char *updateMessage; // "%2.2f" takes the lowest accepted version
    const char *downloadButton;
    const char *pageUrlKey;

    static const Vx5KnownPlugin &of(Vx5PluginManager::Kind kind);
    // nullptr for any other name.
    static const Vx5KnownPlugin *withFileName(const QString &fileName);
};
