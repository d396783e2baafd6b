/*
 * Builds paths under the user's data folder and creates the folder tree, clearing away files that
 * block it. create() handles the parent first, then each sub-folder through the same check.
 */
#include "platform/Vx5SupportFolder.h"

#include "platform/MoveAside.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// Makes sure a folder exists at path, moving a file that stands in its way aside.
bool ensureFolder(const QString &path)
{
    const QFileInfo info(path);
    // isDir follows links, so a symbolic link to a folder is accepted as it is.
    if (info.isDir())
        return true;
    // exists() is false for a link whose target is gone, yet the link still occupies the name, so
    // it is tested separately.
    if (info.exists() || info.isSymLink()) {
        const std::optional<QString> aside = platform::moveAside(path);
        if (!aside) {
            qWarning("Couldn't move the file %s aside to make the folder", qPrintable(path));
            return false;
        }
        qWarning("A file stood where the folder %s belongs; moved it to %s", qPrintable(path),
                 qPrintable(*aside));
    }
    if (!QDir().mkpath(path)) {
        qWarning("Couldn't create the folder %s", qPrintable(path));
        return false;
    }
    return true;
}
} // namespace

namespace Vx5SupportFolder {

QString path()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Vellox X");
}

QString pathFor(const QString &name)
{
    return path() + QLatin1Char('/') + name;
}

QStringList subFolderNames()
{
    return {QStringLiteral("templates"), QStringLiteral("backups"), QStringLiteral("PlugIns"),
            QStringLiteral("scripts"), QStringLiteral("FontNames")};
}

bool create()
{
    bool ok = ensureFolder(path());
    // ensureFolder stands before && so that one failure does not keep the remaining folders from
    // being tried.
    for (const QString &name : subFolderNames())
        ok = ensureFolder(pathFor(name)) && ok;
    return ok;
}

} // namespace Vx5SupportFolder
