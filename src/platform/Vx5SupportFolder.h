// The per-user support folder "Vellox X" under the XDG data folder, with its sub-folders.
#pragma once

#include <QString>
#include <QStringList>

namespace Vx5SupportFolder {
// "$XDG_DATA_HOME/Vellox X" (by default ~/.local/share/Vellox X).
QString path();
// A sub-folder or file inside it, such as "backups" or "Vx6lastOpenFiles.plist".
QString pathFor(const QString &name);
// The sub-folders made at launch.
QStringList subFolderNames();
// Makes the folder and its sub-folders. A plain file where a folder belongs is moved aside
// (".bak" added) rather than deleted. Returns false when a folder could not be made.
bool create();
} // namespace Vx5SupportFolder
