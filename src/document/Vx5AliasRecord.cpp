/*
 * Packs a target file's location into bytes and finds the file again from them. make writes a
 * marker and two UTF-8 paths separated by NUL bytes, read splits and checks them, and resolve
 * calls read and then tests the paths against the disk.
 */
#include "document/Vx5AliasRecord.h"

#include <QDir>
#include <QFileInfo>
#include <QList>

namespace {

const QByteArray kMagic = QByteArrayLiteral("VelloxAlias1");

bool isRegularFile(const QString &path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && info.isFile();
}

} // namespace

namespace Vx5AliasRecord {

QByteArray make(const QString &targetPath, const QString &basePath)
{
    const QString absolute = QFileInfo(targetPath).absoluteFilePath();
    QString relative;
    if (!basePath.isEmpty())
        relative = QFileInfo(basePath).absoluteDir().relativeFilePath(absolute);
    // relative stays empty without a basePath, but its separator is still written, so read finds
    // three parts.
    return kMagic + '\0' + relative.toUtf8() + '\0' + absolute.toUtf8();
}

std::optional<Paths> read(const QByteArray &record)
{
    const QList<QByteArray> parts = record.split('\0');
    if (parts.size() != 3 || parts[0] != kMagic || parts[2].isEmpty())
        return std::nullopt;
    return Paths{QString::fromUtf8(parts[1]), QString::fromUtf8(parts[2])};
}

std::optional<QString> resolve(const QByteArray &record, const QString &basePath)
{
    const std::optional<Paths> paths = read(record);
    if (!paths)
        return std::nullopt;
    if (!paths->relative.isEmpty() && !basePath.isEmpty()) {
        // For a document /a/doc/x and the relative path ../img/y this gives /a/img/y; cleanPath
        // takes out the dots.
        const QString candidate =
            QDir::cleanPath(QFileInfo(basePath).absoluteDir().absoluteFilePath(paths->relative));
        if (isRegularFile(candidate))
            return candidate;
    }
    if (QDir::isAbsolutePath(paths->absolute) && isRegularFile(paths->absolute))
        return QDir::cleanPath(paths->absolute);
    return std::nullopt;
}

} // namespace Vx5AliasRecord
