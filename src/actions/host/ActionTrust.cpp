/*
 * Runs the same tests on the folder that holds a path and then on the path itself. The first test
 * that fails gives its reason as text, and an empty string means none failed.
 */
#include "actions/host/ActionTrust.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace actions {

namespace {
QString whyNotTrustedEntry(const QString &path, bool folder)
{
    struct stat status = {};
    // lstat looks at the link itself; stat would follow it and the symbolic link test below could
    // never match.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("%1 cannot be read").arg(path);
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("%1 is a symbolic link").arg(path);
    if (folder ? !S_ISDIR(status.st_mode) : !S_ISREG(status.st_mode))
        return QStringLiteral("%1 is not a %2").arg(path, folder ? "folder" : "file");
    if (status.st_uid != ::getuid() && status.st_uid != 0)
        return QStringLiteral("%1 belongs to another user").arg(path);
    if (status.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("%1 is writable by other users").arg(path);
    return QString();
}
} // namespace

QString whyNotTrusted(const QString &path)
{
    // absolutePath leaves links unresolved, so lstat still meets them; a canonical path would hide
    // them.
    const QString folderWhy = whyNotTrustedEntry(QFileInfo(path).absolutePath(), true);
    if (!folderWhy.isEmpty())
        return folderWhy;
    return whyNotTrustedEntry(QFileInfo(path).absoluteFilePath(), false);
}

} // namespace actions
