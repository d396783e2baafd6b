/*
 * Swaps new contents into a file by way of a temporary file in the same folder. An object is used
 * in the order open(), write() as often as needed, then commit() once. open() fixes the target and
 * prepares the temporary file, write() appends to it through m_fd, and commit() syncs it and picks
 * one of four ways to put it in place. m_inPlace, set while opening, steers that choice. Errors
 * come back as a filled optional, and nullopt means success. A failed step ends in discard(),
 * which the destructor also calls when nothing was committed.
 */
#include "platform/SafeFileReplace.h"

#include "platform/AppleDouble.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform {

namespace {

using XattrMap = QMap<QByteArray, QByteArray>;
using ErrorKind = FileError::Kind;

constexpr std::time_t ReferenceDate = 978307200; // 1 January 2001 00:00 UTC

// Turns a path into the bytes that system calls take. The pointer from constData() lives as long
// as the array, so use it within the same expression or keep the array in a local variable.
QByteArray fsPath(const QString &path)
{
    return QFile::encodeName(path);
}

// Looks at the name itself through lstat, so a dangling link counts as existing. Any lstat
// failure, a folder without search permission included, reads as absent.
bool exists(const QString &path)
{
    struct stat st;
    return ::lstat(fsPath(path).constData(), &st) == 0;
}

// Tells "this kernel or file system has no such rename flag" apart from a real failure, so that
// callers of renameat2 know when to take their fallback.
bool isExchangeUnsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP;
}

// Returns 0 or an errno value. A write may take fewer bytes than asked: of 10 bytes the first call
// may take 4, and the loop then goes on at data + 4 with 6 left. An interrupted call is repeated,
// and a size of 0 succeeds without a call.
int writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        size -= written;
    }
    return 0;
}

// Copies everything of `from`, from its start, to `to` at its current position.
int copyContents(int from, int to)
{
    if (::lseek(from, 0, SEEK_SET) < 0)
        return errno;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            return 0;
        if (const int error = writeAll(to, buffer, got))
            return error;
    }
}

// The extended attributes of a file (through a path, links not followed, or an open file).
// nullopt when they cannot be read; empty where the file system has none.
template <typename List, typename Get> std::optional<XattrMap> readAttributes(List list, Get get)
{
    XattrMap result;
    QByteArray names;
    // The size is asked first and the list fetched second, so the list can grow in between. The
    // fetch then fails with ERANGE and the loop starts again with a new size.
    for (;;) {
        const ssize_t size = list(nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? std::optional(result) : std::nullopt;
        names.resize(size);
        const ssize_t got = list(names.data(), size_t(size));
        if (got >= 0) {
            names.resize(got);
            break;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
    // Each name in the list ends with a zero byte, so "user.a\0user.b\0" splits into "user.a",
    // "user.b" and an empty piece, which is skipped.
    for (const QByteArray &name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        QByteArray value;
        ssize_t size = get(name.constData(), nullptr, 0);
        // The same two-step read as for the names: a value that grew since its size was asked
        // gives ERANGE and is measured again. Any other error sets size to -1 and leaves errno for
        // the check below.
        while (size >= 0) {
            value.resize(size);
            const ssize_t got = get(name.constData(), value.data(), size_t(size));
            if (got >= 0) {
                value.resize(got);
                break;
            }
            size = errno == ERANGE ? get(name.constData(), nullptr, 0) : -1;
        }
        if (size < 0) {
            // The attribute was removed after the names were listed. It is left out of the result,
            // as if it had not been listed.
            if (errno == ENODATA)
                continue;
            return std::nullopt;
        }
        result.insert(name, value);
    }
    return result;
}

std::optional<XattrMap> attributesAtPath(const QString &path)
{
    const QByteArray file = fsPath(path);
    return readAttributes(
        [&](char *list, size_t size) { return ::llistxattr(file.constData(), list, size); },
        [&](const char *name, void *value, size_t size) {
            return ::lgetxattr(file.constData(), name, value, size);
        });
}

std::optional<XattrMap> attributesOfFile(int fd)
{
    return readAttributes([&](char *list, size_t size) { return ::flistxattr(fd, list, size); },
                          [&](const char *name, void *value, size_t size) {
                              return ::fgetxattr(fd, name, value, size);
                          });
}

bool setAttribute(int fd, const QByteArray &name, const QByteArray &value)
{
    return ::fsetxattr(fd, name.constData(), value.constData(), size_t(value.size()), 0) == 0;
}

// Gives the open file exactly the wanted attributes; false when any could not be set.
bool makeAttributesEqual(int fd, const XattrMap &wanted)
{
    // Failures do not stop the work: as many attributes as possible are carried, and the result
    // tells whether all of them were.
    const std::optional<XattrMap> current = attributesOfFile(fd);
    if (!current)
        return false;
    bool complete = true;
    for (auto it = current->cbegin(); it != current->cend(); ++it) {
        if (!wanted.contains(it.key()) && ::fremovexattr(fd, it.key().constData()) != 0)
            complete = false;
    }
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        // value() gives an empty array for a missing name, so a wanted attribute with an empty
        // value would look equal to an absent one. The contains() test makes sure it is still
        // created.
        if (current->value(it.key()) != it.value() || !current->contains(it.key()))
            complete = setAttribute(fd, it.key(), it.value()) && complete;
    }
    return complete;
}

// A rename is an entry in the folder, so the folder needs its own fsync for the new name to
// survive a crash. This is best effort: failures are not reported.
void syncFolderOf(const QString &path)
{
    const int folder =
        ::open(fsPath(QFileInfo(path).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

int openForReading(const QString &path)
{
    return ::open(fsPath(path).constData(), O_RDONLY | O_CLOEXEC);
}

// A complete, synced copy of `source` at `destination` (contents, mode, and the attributes that
// can be carried), put there by rename so it is never seen half written.
std::optional<FileError> copyFile(const QString &source, const QString &destination)
{
    const int from = openForReading(source);
    if (from < 0)
        return FileError::fromErrno(ErrorKind::WriteFailed, errno, source);
    struct stat st;
    ::fstat(from, &st);
    // The copy is built under a temporary name in the destination's folder, because rename is
    // atomic only within one file system.
    const QString temporary = SafeFileReplace::temporaryFileName(destination);
    // Mode 0600 keeps the contents private until the source's mode is set below. O_EXCL makes the
    // call fail if the name was taken since it was chosen.
    const int to =
        ::open(fsPath(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (to < 0) {
        // errno is saved first because close() may change it.
        const int error = errno;
        ::close(from);
        return FileError::fromErrno(ErrorKind::FolderNotWritable, error, destination);
    }
    int error = copyContents(from, to);
    ::close(from);
    if (!error) {
        ::fchmod(to, st.st_mode & 07777);
        // Attributes that cannot be carried do not make the copy fail; the result is not looked
        // at.
        if (const auto attributes = attributesAtPath(source))
            makeAttributesEqual(to, *attributes);
        if (::fsync(to) != 0)
            error = errno;
    }
    // close() can report a delayed write error, so it is checked as well. An earlier error is
    // kept, being nearer to the cause.
    if (::close(to) != 0 && !error)
        error = errno;
    if (!error && ::rename(fsPath(temporary).constData(), fsPath(destination).constData()) != 0)
        error = errno;
    if (error) {
        ::unlink(fsPath(temporary).constData());
        return FileError::fromErrno(ErrorKind::WriteFailed, error, destination);
    }
    return std::nullopt;
}

// Writes the whole contents of `source` over the file open as `fd`, then syncs it.
int overwriteContents(int fd, const QString &source)
{
    const int from = openForReading(source);
    if (from < 0)
        return errno;
    int error = ::lseek(fd, 0, SEEK_SET) < 0 ? errno : copyContents(from, fd);
    ::close(from);
    if (!error) {
        // The offset now equals the number of bytes written, and cutting there removes the rest of
        // longer old contents. With 60 bytes written over a 100-byte file, the offset is 60 and
        // the last 40 bytes go.
        const off_t size = ::lseek(fd, 0, SEEK_CUR);
        if (::ftruncate(fd, size) != 0 || ::fsync(fd) != 0)
            error = errno;
    }
    return error;
}

// A missing source counts as success, since many files have no sidecar to move.
bool renameIfExists(const QString &from, const QString &to)
{
    return !exists(from) || ::rename(fsPath(from).constData(), fsPath(to).constData()) == 0;
}

} // namespace

SafeFileReplace::SafeFileReplace(const QString &path) : SafeFileReplace(path, Options{}) {}

SafeFileReplace::SafeFileReplace(const QString &path, Options options)
    : m_given(path), m_options(options)
{
}

SafeFileReplace::~SafeFileReplace()
{
    if (!m_committed)
        discard();
}

// Puts "~" before the last extension: in "archive.tar.gz" the last dot is at index 11, which gives
// "archive.tar~.gz". A name with no dot, only a leading dot or a trailing dot gets the "~" at its
// end, so "notes." becomes "notes.~". The folder part stays as given.
QString SafeFileReplace::backupName(const QString &path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == name.size() - 1)
        return path + QLatin1Char('~');
    const QString folder = path.left(path.size() - name.size());
    return folder + name.left(dot) + QLatin1Char('~') + name.mid(dot);
}

// Finds a free name but does not reserve it, so the caller must create the file with O_EXCL or be
// ready for the name to be taken. The atomic counter gives threads of one process different
// numbers.
QString SafeFileReplace::temporaryFileName(const QString &targetPath)
{
    static std::atomic<int> sequence{0};
    const QFileInfo info(targetPath);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot > 0 ? name.mid(dot + 1) : QString();
    const long seconds = long(std::time(nullptr) - ReferenceDate);
    for (;;) {
        // The arg() calls apply to the pattern alone, not to the folder in front of it, so a
        // percent sign in the folder's path stays untouched. Without an extension the name ends in
        // a dot, as in "812-500-1.".
        const QString candidate = info.path() + QStringLiteral("/%1-%2-%3.%4")
                                                    .arg(::getpid())
                                                    .arg(seconds)
                                                    .arg(++sequence)
                                                    .arg(extension);
        // A target named in this same pattern must not be taken for its own temporary file.
        if (candidate != targetPath && !exists(candidate))
            return candidate;
    }
}

std::optional<QString> SafeFileReplace::resolvedPath(const QString &path)
{
    char resolved[PATH_MAX];
    // realpath needs the whole path to exist, so this settles existing files. What follows handles
    // a file still to be created.
    if (::realpath(fsPath(path).constData(), resolved))
        return QFile::decodeName(resolved);
    // A dangling link names the file to be created: follow the chain by hand.
    QString current = QFileInfo(path).absoluteFilePath();
    // The limit ends the walk when links point at each other in a circle.
    for (int hops = 0; hops < 40; ++hops) {
        char link[PATH_MAX];
        const ssize_t size = ::readlink(fsPath(current).constData(), link, sizeof link - 1);
        // readlink fails on a name that is not a link or does not exist; either one is the end of
        // the chain.
        if (size < 0)
            break;
        const QString target = QFile::decodeName(QByteArray(link, size));
        // A relative link is meant from the link's own folder: "/a/link" pointing to "../b/x.txt"
        // leads to "/b/x.txt". An absolute target replaces the path as a whole.
        current = QDir::cleanPath(QFileInfo(current).dir().absoluteFilePath(target));
    }
    const QFileInfo info(current);
    // The folder must exist even when the file does not. Resolving it also removes links among the
    // parent folders.
    if (!::realpath(fsPath(info.path()).constData(), resolved))
        return std::nullopt;
    return QDir(QFile::decodeName(resolved)).filePath(info.fileName());
}

std::optional<FileError> SafeFileReplace::open()
{
    const std::optional<QString> resolved = resolvedPath(m_given);
    if (!resolved)
        return FileError{ErrorKind::FolderMissing, ENOENT, m_given};
    m_target = *resolved;
    struct stat st;
    if (::stat(fsPath(m_target).constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return FileError{ErrorKind::IsFolder, EISDIR, m_target};
        if (!S_ISREG(st.st_mode))
            return FileError{ErrorKind::NotWritable, EINVAL, m_target};
        m_targetExisted = true;
        // Another hard link would keep the old inode, and so the old contents, if a new file took
        // over this name.
        m_inPlace = st.st_nlink > 1;
        // Keeps the permission bits together with set-user-ID, set-group-ID and sticky. With
        // makeWritable, 0444 becomes 0644.
        m_mode = (st.st_mode & 07777) | (m_options.makeWritable ? S_IWUSR : 0);
        // The file stays private to its owner until carryOverMetadata() gives it the target's
        // mode.
        if (auto error = createTemporaryFile(0600))
            return error;
        return openExisting();
    }
    if (errno != ENOENT)
        return FileError::fromErrno(ErrorKind::NotWritable, errno, m_target);
    // For a new file the process's umask narrows 0666 as for any other created file; a umask of
    // 022 gives 0644.
    return createTemporaryFile(0666);
}

std::optional<FileError> SafeFileReplace::createTemporaryFile(int mode)
{
    for (;;) {
        m_temporary = temporaryFileName(m_target);
        m_fd =
            ::open(fsPath(m_temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (m_fd >= 0)
            return std::nullopt;
        const int error = errno;
        // Someone took the name between the check in temporaryFileName() and this call, so another
        // one is tried.
        if (error == EEXIST)
            continue;
        // Nothing was created under this name. Clearing it keeps cleanUp() from unlinking a file
        // that belongs to someone else.
        m_temporary.clear();
        if (error == ENOENT || error == ENOTDIR)
            return FileError{ErrorKind::FolderMissing, error, m_target};
        if (error == EACCES || error == EPERM || error == EROFS)
            return FileError{ErrorKind::FolderNotWritable, error, m_target};
        return FileError::fromErrno(ErrorKind::WriteFailed, error, m_target);
    }
}

std::optional<FileError> SafeFileReplace::openExisting()
{
    if (auto error = carryOverMetadata()) {
        discard();
        return error;
    }
    return std::nullopt;
}

// The new file takes the target's owner, mode, attributes and sidecar. What it cannot take
// (another user's file, an attribute only the target's owner may set) makes the save go in
// place, so nothing of it is lost.
std::optional<FileError> SafeFileReplace::carryOverMetadata()
{
    struct stat st;
    if (::stat(fsPath(m_target).constData(), &st) != 0)
        return FileError::fromErrno(ErrorKind::NotWritable, errno, m_target);
    struct stat own;
    ::fstat(m_fd, &own);
    // A refused change of owner is not an error here: it switches the save to the in-place route,
    // where the file keeps its own inode and owner.
    if ((own.st_uid != st.st_uid || own.st_gid != st.st_gid) &&
        ::fchown(m_fd, st.st_uid, st.st_gid) != 0)
        m_inPlace = true;
    // The mode comes after the owner because changing the owner can clear the set-user-ID and
    // set-group-ID bits.
    if (::fchmod(m_fd, m_mode) != 0)
        return FileError::fromErrno(ErrorKind::WriteFailed, errno, m_temporary);
    const std::optional<XattrMap> attributes = attributesAtPath(m_target);
    if (!attributes || !makeAttributesEqual(m_fd, *attributes))
        m_inPlace = true;
    // Read back from the temporary file instead of taken from the target, so that it holds what
    // was really carried. An attribute that could not be carried would otherwise look to
    // saveInPlace() like one the caller removed, and be deleted from the target.
    m_carriedAttributes = attributesOfFile(m_fd).value_or(XattrMap{});

    const QString sidecar = AppleDouble::sidecarPath(m_target);
    if (exists(sidecar) && !QFile::copy(sidecar, AppleDouble::sidecarPath(m_temporary)))
        return FileError{ErrorKind::FolderNotWritable, 0, m_target};
    return std::nullopt;
}

// Appends to what earlier calls wrote. After a failure the temporary file is gone, and further
// calls, commit() included, return EBADF.
std::optional<FileError> SafeFileReplace::write(const QByteArray &bytes)
{
    if (m_fd < 0)
        return FileError{ErrorKind::WriteFailed, EBADF, m_target};
    if (const int error = writeAll(m_fd, bytes.constData(), bytes.size())) {
        discard();
        return FileError::fromErrno(ErrorKind::WriteFailed, error, m_target);
    }
    return std::nullopt;
}

std::optional<FileError> SafeFileReplace::commit()
{
    if (m_fd < 0)
        return FileError{ErrorKind::WriteFailed, EBADF, m_target};
    // The contents must be on disk before the rename; otherwise a crash could leave the target's
    // name on a file whose data was not yet written.
    int error = ::fsync(m_fd) == 0 ? 0 : errno;
    if (::close(m_fd) != 0 && !error)
        error = errno;
    // Marked closed before discard() can run, so the descriptor is not closed a second time.
    m_fd = -1;
    if (error) {
        discard();
        return FileError::fromErrno(ErrorKind::WriteFailed, error, m_target);
    }
    std::optional<FileError> result;
    // The order matters: m_inPlace takes precedence over tryExchange, since both replacing routes
    // would give the target a new inode.
    if (!m_targetExisted)
        result = putNewFileInPlace();
    else if (m_inPlace)
        result = saveInPlace();
    else if (m_options.tryExchange)
        result = exchangeWithTarget();
    else
        result = renameOverTarget();
    // With AttributesFailed the new contents are already in the target, so the save counts as
    // committed and the error is passed on as a notice.
    if (result && result->kind != ErrorKind::AttributesFailed) {
        discard();
        return result;
    }
    m_committed = true;
    syncFolderOf(m_target);
    return result;
}

// Never replaces a file that appeared at the target meanwhile.
std::optional<FileError> SafeFileReplace::putNewFileInPlace()
{
    const QByteArray from = fsPath(m_temporary), to = fsPath(m_target);
    int result =
        ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    // link() refuses an existing name too, so it stands in for the missing flag. If it fails for
    // another reason and nothing is at the target, a plain rename is tried.
    if (result != 0 && isExchangeUnsupported(errno)) {
        result = ::link(from.constData(), to.constData());
        if (result == 0)
            ::unlink(from.constData());
        else if (errno != EEXIST && !exists(m_target))
            result = ::rename(from.constData(), to.constData());
    }
    if (result != 0)
        return FileError::fromErrno(ErrorKind::ReplaceFailed, errno, m_target);
    renameIfExists(AppleDouble::sidecarPath(m_temporary), AppleDouble::sidecarPath(m_target));
    return std::nullopt;
}

// Swaps the two names in one step, so the target's path holds a whole file at each moment. Both
// names must exist, which open() has seen to for an existing target. Where the swap is not
// supported, renameOverTarget() does the work.
std::optional<FileError> SafeFileReplace::exchangeWithTarget()
{
    const QByteArray temporary = fsPath(m_temporary);
    if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, fsPath(m_target).constData(),
                    RENAME_EXCHANGE) != 0) {
        if (isExchangeUnsupported(errno))
            return renameOverTarget();
        return FileError::fromErrno(
            errno == EPERM ? ErrorKind::NotWritable : ErrorKind::ReplaceFailed, errno, m_target);
    }
    // The temporary path now holds the previous contents, with their own inode and attributes.
    QString backup;
    if (m_options.keepBackup) {
        backup = backupName(m_target);
        if (::rename(temporary.constData(), fsPath(backup).constData()) != 0)
            backup.clear();
    }
    // The name is empty when no backup was asked for or when it could not be put in place. The
    // previous contents are then removed and the save still succeeds.
    if (backup.isEmpty())
        ::unlink(temporary.constData());
    moveSidecarsAfterReplace(backup);
    return std::nullopt;
}

// Where files cannot be exchanged: keep a link (or copy) of the previous contents as the
// backup, then rename the new file over the target in one atomic step.
std::optional<FileError> SafeFileReplace::renameOverTarget()
{
    QString backup;
    if (m_options.keepBackup) {
        backup = backupName(m_target);
        // link() cannot replace an existing file, so the link gets a free name first and is then
        // renamed over an older backup. The target keeps its name throughout.
        const QString link = temporaryFileName(backup);
        const bool linked = ::link(fsPath(m_target).constData(), fsPath(link).constData()) == 0 &&
                            ::rename(fsPath(link).constData(), fsPath(backup).constData()) == 0;
        if (!linked) {
            ::unlink(fsPath(link).constData());
            // copyFile() returns an error when it fails, so this branch is the failure case and
            // leaves the save without a backup.
            if (copyFile(m_target, backup))
                backup.clear();
        }
    }
    if (::rename(fsPath(m_temporary).constData(), fsPath(m_target).constData()) != 0)
        return FileError::fromErrno(ErrorKind::ReplaceFailed, errno, m_target);
    moveSidecarsAfterReplace(backup);
    return std::nullopt;
}

// An empty path means there is no backup. The old sidecar must move to the backup first, because
// the new one takes over its name. If the temporary file has no sidecar, the target's is deleted,
// so that it does not describe contents it no longer belongs to.
void SafeFileReplace::moveSidecarsAfterReplace(const QString &oldContentsPath)
{
    const QString oldSidecar = AppleDouble::sidecarPath(m_target);
    const QString newSidecar = AppleDouble::sidecarPath(m_temporary);
    if (!oldContentsPath.isEmpty())
        renameIfExists(oldSidecar, AppleDouble::sidecarPath(oldContentsPath));
    if (exists(newSidecar))
        ::rename(fsPath(newSidecar).constData(), fsPath(oldSidecar).constData());
    else
        ::unlink(fsPath(oldSidecar).constData());
}

// For hard-linked files and files a new inode could not stand in for: a synced copy of the
// previous contents first, then the new contents written over the file itself.
std::optional<FileError> SafeFileReplace::saveInPlace()
{
    const QString copy = m_options.keepBackup ? backupName(m_target) : temporaryFileName(m_target);
    // This copy must be complete before the target is touched, as it is what restoreFrom() reads
    // after a failed write.
    if (auto error = copyFile(m_target, copy))
        return error;
    // Opened without O_TRUNC: the old length is cut only after the new contents are written.
    const int fd = ::open(fsPath(m_target).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (!m_options.keepBackup)
            ::unlink(fsPath(copy).constData());
        return FileError::fromErrno(ErrorKind::NotWritable, error, m_target);
    }
    if (const int error = overwriteContents(fd, m_temporary)) {
        ::close(fd);
        const bool restored = !restoreFrom(copy);
        // If restoring failed, the copy holds the previous contents in full, so it stays on disk
        // even when no backup was asked for.
        if (restored && !m_options.keepBackup)
            ::unlink(fsPath(copy).constData());
        return FileError::fromErrno(ErrorKind::WriteFailed, error, m_target);
    }
    if (m_options.makeWritable)
        ::fchmod(fd, m_mode);

    // Only the attributes the caller changed on the new contents are written to the file.
    bool attributesWritten = true;
    // If the attributes cannot be read now, the carried set is used, which means no change and
    // leaves the target's attributes alone.
    const XattrMap now = attributesAtPath(m_temporary).value_or(m_carriedAttributes);
    for (auto it = m_carriedAttributes.cbegin(); it != m_carriedAttributes.cend(); ++it) {
        if (!now.contains(it.key()) && ::fremovexattr(fd, it.key().constData()) != 0)
            attributesWritten = false;
    }
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (m_carriedAttributes.value(it.key()) != it.value() ||
            !m_carriedAttributes.contains(it.key()))
            attributesWritten = setAttribute(fd, it.key(), it.value()) && attributesWritten;
    }
    ::close(fd);

    const QString sidecar = AppleDouble::sidecarPath(m_target);
    if (m_options.keepBackup && exists(sidecar)) {
        // QFile::copy does not overwrite, so the sidecar of an older backup has to go first. This
        // copy must also come before the target's sidecar is replaced below.
        QFile::remove(AppleDouble::sidecarPath(copy));
        QFile::copy(sidecar, AppleDouble::sidecarPath(copy));
    }
    if (exists(AppleDouble::sidecarPath(m_temporary)))
        renameIfExists(AppleDouble::sidecarPath(m_temporary), sidecar);
    else
        ::unlink(fsPath(sidecar).constData());
    ::unlink(fsPath(m_temporary).constData());
    if (!m_options.keepBackup)
        ::unlink(fsPath(copy).constData());
    if (!attributesWritten)
        return FileError{ErrorKind::AttributesFailed, errno, m_target};
    return std::nullopt;
}

// Writes the saved contents back over the same inode, so other hard links get them as well.
// Returns nullopt when the target was restored.
std::optional<FileError> SafeFileReplace::restoreFrom(const QString &copyPath)
{
    const int fd = ::open(fsPath(m_target).constData(), O_WRONLY | O_CLOEXEC);
    const int error = fd < 0 ? errno : overwriteContents(fd, copyPath);
    if (fd >= 0)
        ::close(fd);
    if (error)
        return FileError::fromErrno(ErrorKind::WriteFailed, error, m_target);
    return std::nullopt;
}

// May be called repeatedly: the descriptor is set to -1 and the temporary name cleared, so a
// second call finds nothing to do.
void SafeFileReplace::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    cleanUp();
}

void SafeFileReplace::cleanUp()
{
    if (m_temporary.isEmpty())
        return;
    ::unlink(fsPath(m_temporary).constData());
    ::unlink(fsPath(AppleDouble::sidecarPath(m_temporary)).constData());
    m_temporary.clear();
}

// An early return leaves the tidying to the destructor, which discards whatever was not committed.
std::optional<FileError> SafeFileReplace::replaceContents(const QString &path,
                                                          const QByteArray &bytes, Options options)
{
    SafeFileReplace replace(path, options);
    if (auto error = replace.open())
        return error;
    if (auto error = replace.write(bytes))
        return error;
    return replace.commit();
}

} // namespace platform
