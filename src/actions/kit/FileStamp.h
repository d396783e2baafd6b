// What changes when a file is written: its inode (a save that replaces the file), its
// modification and its change time. A save that writes the same bytes still moves them.
#pragma once

#include <QString>

#include <optional>

namespace actions {

struct FileStamp
{
    quint64 inode = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    static std::optional<FileStamp> of(const QString &path);
    bool operator==(const FileStamp &) const = default;
};

// Whether the file was written between the two looks.
bool wasWritten(const std::optional<FileStamp> &before, const std::optional<FileStamp> &after);

} // namespace actions
