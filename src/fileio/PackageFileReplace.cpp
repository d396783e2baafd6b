/*
 * Replaces a folder of files as a whole. open() makes a temporary folder, write() or writeFile()
 * fills it, and commit() syncs it and renames it into place, so the target keeps its old contents
 * until then. An empty m_temporary means that there is no folder to write to or remove. Unless
 * commit() succeeded, the destructor deletes the temporary folder, so a caller can simply return
 * on an error.
 */
#include "fileio/PackageFileReplace.h"

#include "platform/SafeFileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::FileError;
using Kind = platform::FileError::Kind;

namespace {

QByteArray fsPath(const QString &path)
{
    return QFile::encodeName(path);
}

// Syncing a file does not make its name durable; the folder holding the entry needs its own fsync.
// This is best effort: failures are not reported.
void syncFolder(const QString &path)
{
    const int fd = ::open(fsPath(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

PackageFileReplace::PackageFileReplace(const QString &target, bool keepBackup)
    : m_target(target), m_keepBackup(keepBackup)
{
}

PackageFileReplace::~PackageFileReplace()
{
    if (!m_committed)
        discard();
}

// Keeps writes inside the package: "a.txt" passes, "../a.txt" and "sub/a.txt" do not.
bool PackageFileReplace::isSingleComponent(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

bool PackageFileReplace::removeTree(const QString &path)
{
    const QFileInfo info(path);
    // Links are tested first because isDir() follows them; the link itself is then removed. A path
    // that does not exist counts as removed.
    if (info.isSymLink() || !info.isDir())
        return QFile::remove(path) || !info.exists();
    return QDir(path).removeRecursively(); // removes links, never what they point at
}

std::optional<FileError> PackageFileReplace::open()
{
    struct stat st;
    // lstat does not follow links, so a link to a folder is refused as not being a folder.
    m_targetExisted = ::lstat(fsPath(m_target).constData(), &st) == 0;
    if (m_targetExisted && !S_ISDIR(st.st_mode))
        return FileError{Kind::NotWritable, ENOTDIR, m_target};
    m_temporary = platform::SafeFileReplace::temporaryFileName(m_target);
    const mode_t mode = m_targetExisted ? (st.st_mode & 07777) : 0755;
    // Closed to others until chmod sets the final mode, which, unlike mkdir's, is not cut by the
    // umask. The owner's bits are added so that files can be created: 0550 becomes 0750.
    if (::mkdir(fsPath(m_temporary).constData(), 0700) != 0) {
        const int error = errno;
        // Cleared so that discard() does not remove something this object did not make, and later
        // writes fail with EBADF.
        m_temporary.clear();
        return FileError::fromErrno(Kind::FolderNotWritable, error, m_target);
    }
    ::chmod(fsPath(m_temporary).constData(), mode | S_IRWXU);
    return std::nullopt;
}

// Stops at the first error; files already written stay in the temporary folder until it is
// discarded.
std::optional<FileError> PackageFileReplace::write(const PackageFiles &files)
{
    for (const auto &[name, bytes] : files) {
        if (auto error = writeFile(name, bytes))
            return error;
    }
    return std::nullopt;
}

std::optional<FileError> PackageFileReplace::writeFile(const QString &name, const QByteArray &bytes)
{
    if (m_temporary.isEmpty())
        return FileError{Kind::WriteFailed, EBADF, m_target};
    if (!isSingleComponent(name))
        return FileError{Kind::WriteFailed, EINVAL, m_target + QLatin1Char('/') + name};
    const QString path = m_temporary + QLatin1Char('/') + name;
    QFile file(path);
    // NewOnly: never through a link or over a file of the same name.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return FileError{Kind::WriteFailed, EEXIST, m_target};
    // The order matters: flush() hands Qt's buffer to the system, and only then can fsync bring it
    // to disk.
    const bool written =
        file.write(bytes) == bytes.size() && file.flush() && ::fsync(file.handle()) == 0;
    // Taken before close(), which may change errno; EIO stands in when none was set.
    const int error = written ? 0 : (errno ? errno : EIO);
    file.close();
    if (!written)
        return FileError::fromErrno(error == ENOSPC || error == EDQUOT ? Kind::NoSpace
                                                                       : Kind::WriteFailed,
                                    error, m_target);
    return std::nullopt;
}

std::optional<FileError> PackageFileReplace::commit()
{
    if (m_temporary.isEmpty())
        return FileError{Kind::WriteFailed, EBADF, m_target};
    // The entries must be on disk before the rename makes them the package; the parent folder is
    // synced afterwards to keep the rename itself.
    syncFolder(m_temporary);
    const QByteArray from = fsPath(m_temporary), to = fsPath(m_target);
    if (m_targetExisted) {
        if (auto error = exchangeWithTarget())
            return error;
    } else if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(),
                           RENAME_NOREPLACE) != 0) {
        const int error = errno;
        // Without the flag, only where nothing has appeared at the target meanwhile.
        if (error != EINVAL || QFileInfo::exists(m_target) ||
            ::rename(from.constData(), to.constData()) != 0)
            return FileError::fromErrno(Kind::ReplaceFailed, error, m_target);
    }
    m_committed = true;
    syncFolder(QFileInfo(m_target).path());
    return std::nullopt;
}

// Swaps both folders in one step where the file system can, then keeps the old one as backup or
// deletes it. On an error the new package is still at m_temporary for discard() to remove.
std::optional<FileError> PackageFileReplace::exchangeWithTarget()
{
    const QByteArray temporary = fsPath(m_temporary), target = fsPath(m_target);
    if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, target.constData(),
                    RENAME_EXCHANGE) != 0) {
        const int error = errno;
        if (error != EINVAL && error != ENOSYS)
            return FileError::fromErrno(Kind::ReplaceFailed, error, m_target);
        // No exchange here: move the old package aside first, so one of the two always exists.
        const QString aside = platform::SafeFileReplace::temporaryFileName(m_target);
        if (::rename(target.constData(), fsPath(aside).constData()) != 0)
            return FileError::fromErrno(Kind::ReplaceFailed, errno, m_target);
        if (::rename(temporary.constData(), target.constData()) != 0) {
            // Saved before the old package is moved back, since that rename may overwrite errno.
            const int renameError = errno;
            ::rename(fsPath(aside).constData(), target.constData());
            return FileError::fromErrno(Kind::ReplaceFailed, renameError, m_target);
        }
        // Both ways now leave the old package at m_temporary, so the code below serves either.
        m_temporary = aside;
    }
    // The temporary path now holds the previous package.
    const QString backup =
        m_keepBackup ? platform::SafeFileReplace::backupName(m_target) : QString();
    if (!backup.isEmpty()) {
        // An earlier backup has to go first, as rename cannot replace a folder that is not empty.
        removeTree(backup);
        if (::rename(fsPath(m_temporary).constData(), fsPath(backup).constData()) == 0)
            return std::nullopt;
    }
    // Reached without a backup name or when the rename to it failed. The new package is already in
    // place, so neither counts as an error.
    removeTree(m_temporary);
    return std::nullopt;
}

void PackageFileReplace::discard()
{
    if (!m_temporary.isEmpty() && !m_committed)
        removeTree(m_temporary);
    m_temporary.clear();
}
