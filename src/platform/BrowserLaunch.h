// Starting a web browser on one file. A browser is named by an executable or by a desktop entry
// file; either way it is started with an argument list, never through a shell, so no character
// of the file's path can change what runs.
#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

namespace platform::BrowserLaunch {

bool isDesktopEntryPath(const QString &applicationPath);
// The program and arguments that open filePath with the browser; empty when the browser
// cannot be started (missing, not executable, or a broken desktop entry).
QStringList commandFor(const QString &applicationPath, const QString &filePath);
// Starts the browser detached; false when it could not be started.
bool openFile(const QString &filePath, const QString &applicationPath);
// A desktop entry's Name, else the file name without its extension.
QString displayName(const QString &applicationPath);
// A desktop entry's Icon from the theme (or its file), else the file's icon.
QIcon icon(const QString &applicationPath);
// An executable file or a readable desktop entry.
bool isBrowserApplication(const QString &path);

} // namespace platform::BrowserLaunch
