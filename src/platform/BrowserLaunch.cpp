/*
 * Handles a browser given as a path, which is either a desktop entry or a program, told apart by
 * the ".desktop" suffix. commandFor builds the argument list that openFile then starts, while
 * displayName and icon prefer what the desktop entry says and fall back to the file itself. The
 * entry is read anew on each call, so edits to it take effect at once.
 */
#include "platform/BrowserLaunch.h"

#include "platform/DesktopEntry.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace platform::BrowserLaunch {

bool isDesktopEntryPath(const QString &applicationPath)
{
    return applicationPath.endsWith(QStringLiteral(".desktop"));
}

QStringList commandFor(const QString &applicationPath, const QString &filePath)
{
    if (isDesktopEntryPath(applicationPath)) {
        const std::optional<DesktopEntry> entry = DesktopEntry::read(applicationPath);
        return entry ? entry->argumentsForFile(filePath) : QStringList();
    }
    const QFileInfo program(applicationPath);
    if (!program.isFile() || !program.isExecutable())
        return {};
    return {applicationPath, QUrl::fromLocalFile(filePath).toString(QUrl::FullyEncoded)};
}

bool openFile(const QString &filePath, const QString &applicationPath)
{
    QStringList command = commandFor(applicationPath, filePath);
    if (command.isEmpty())
        return false;
    const QString program = command.takeFirst();
    return QProcess::startDetached(program, command);
}

QString displayName(const QString &applicationPath)
{
    if (isDesktopEntryPath(applicationPath)) {
        if (const auto entry = DesktopEntry::read(applicationPath);
            entry && !entry->name().isEmpty())
            return entry->name();
    }
    // Strips just the last suffix, so "web.view.desktop" is shown as "web.view".
    return QFileInfo(applicationPath).completeBaseName();
}

QIcon icon(const QString &applicationPath)
{
    if (isDesktopEntryPath(applicationPath)) {
        if (const auto entry = DesktopEntry::read(applicationPath);
            entry && !entry->icon().isEmpty()) {
            const QString name = entry->icon();
            // An Icon value can be a file path or a theme name; a path that does not exist is
            // still tried as a theme name.
            if (QFileInfo(name).isAbsolute() && QFileInfo::exists(name))
                return QIcon(name);
            const QIcon themed = QIcon::fromTheme(name);
            if (!themed.isNull())
                return themed;
        }
    }
    static QFileIconProvider provider;
    return provider.icon(QFileInfo(applicationPath));
}

bool isBrowserApplication(const QString &path)
{
    // The file test comes first because directories usually carry the executable bit as well.
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    if (isDesktopEntryPath(path))
        return DesktopEntry::read(path).has_value();
    return info.isExecutable();
}

} // namespace platform::BrowserLaunch
