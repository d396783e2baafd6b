/*
 * Renames a file to the first free backup name beside it.
 */
#include "platform/MoveAside.h"

#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {
QString freeAsidePath(const QString &path)
{
    QString candidate = path + QStringLiteral(".bak");
    // exists() follows links and is false for a dangling one, so links are tested separately to
    // count as taken.
    for (int n = 1; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = QStringLiteral("%1.%2.bak").arg(path).arg(n);
    return candidate;
}
} // namespace

std::optional<QString> moveAside(const QString &path)
{
    const QString target = freeAsidePath(path);
    if (!QFile::rename(path, target))
        return std::nullopt;
    return target;
}

} // namespace platform
