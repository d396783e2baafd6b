// Helpers for file identity: cleaned-up paths, the two-part display name that lists and menus
// show, relative paths for links, and the MD5 digest of a file's bytes.
#pragma once

#include <QByteArray>
#include <QString>

// The absolute path with symbolic links resolved and "." and ".." removed; for a path that
// cannot be resolved (a missing file), the absolute path cleaned of "." and "..".
QString cleanedUpPath(const QString &path);

// The path with the extension of its file name replaced (added when it has none; a leading dot
// of a hidden file's name is no extension).
QString pathWithExtension(const QString &path, const QString &extension);

// The item a path leads to once every symbolic link on the way is followed: the path itself for
// a plain file or folder, the target for a link, an empty string for a missing path or a broken
// link.
QString resolveAliasFile(const QString &path);

// "name  —  folder".
QString displayFileName(const QString &path);
// The part before the first "  —  ", or the text unchanged.
QString fileNameFromDisplayFileName(const QString &displayName);

// The path of target seen from the folder basePath ("../../x/y"); target unchanged when the two
// share no leading component.
QString relativePathForBasePath(const QString &target, const QString &basePath);

// MD5 of the bytes as 32 lowercase hexadecimal digits.
QString digestMD5For(const QByteArray &data);
