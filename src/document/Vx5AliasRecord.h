// Where a link to a bookmark of another document finds that document again: the target's
// path relative to the folder of the document holding the link, then its absolute path.
// Resolving tries the relative path first, so a folder moved as a whole keeps its links.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Vx5AliasRecord {

// basePath is the file of the document holding the link (empty while it is untitled: then
// only the absolute path is kept).
QByteArray make(const QString &targetPath, const QString &basePath);
// The existing regular file the record names, seen from basePath; nullopt when neither path
// leads to one or the bytes are no record of ours.
std::optional<QString> resolve(const QByteArray &record, const QString &basePath);

struct Paths
{
    QString relative;
    QString absolute;
};
std::optional<Paths> read(const QByteArray &record);

} // namespace Vx5AliasRecord
