// The optional messages of the plug-in interfaces. A plug-in declares which of them it answers;
// the editor sends the others to every plug-in and these only to one that declared them.
#pragma once

#include <QFlags>

enum class Vx5PluginCapability {
    RemovalQuery = 0x01,                // removeVetrix / removeComparo
    SetupForPrefController = 0x02,      // setupForPrefController
    CheckForUpdates = 0x04,             // checkForUpdatesAndNotifyIfUnsuccessful
    OpenCSSRelativeURLString = 0x08,    // openCSSRelativeURLString (proofreading plug-in)
    DocumentWillChangeSelection = 0x10, // documentWillChangeSelection (comparison plug-in)
};
Q_DECLARE_FLAGS(Vx5PluginCapabilities, Vx5PluginCapability)
Q_DECLARE_OPERATORS_FOR_FLAGS(Vx5PluginCapabilities)
