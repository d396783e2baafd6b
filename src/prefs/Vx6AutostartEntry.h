// Starting the editor when the user logs in: an XDG autostart entry in
// "$XDG_CONFIG_HOME/autostart", written for the start-up mode that reopens the last documents.
#pragma once

#include <QString>

namespace Vx6AutostartEntry {

QString entryPath();
// Writes the entry for this program; false when it could not be written.
bool enableRelaunchOnLogin();
// Removes the entry; true when none is left.
bool disableRelaunchOnLogin();
bool isRelaunchOnLoginEnabled();
// The Exec value for a program path, quoted as desktop entries want it.
QString execLineFor(const QString &programPath);

} // namespace Vx6AutostartEntry
