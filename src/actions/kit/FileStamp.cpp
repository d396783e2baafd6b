/*
 * Reads a file's stamp from stat and compares two of them. Times are joined into one count of
 * nanoseconds: 2 s and 5 ns give 2000000005.
 */
#include "actions/kit/FileStamp.h"

#include <QFile>

#include <sys/stat.h>

namespace actions {

std::optional<FileStamp> FileStamp::of(const QString &path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    FileStamp stamp;
    stamp.inode = status.st_ino;
    stamp.modifiedNs = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    stamp.changedNs = qint64(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec;
    return stamp;
}

bool wasWritten(const std::optional<FileStamp> &before, const std::optional<FileStamp> &after)
{
    // A file missing afterwards was not written; one that is there only afterwards was.
    return after && (!before || *before != *after);
}

} // namespace actions
