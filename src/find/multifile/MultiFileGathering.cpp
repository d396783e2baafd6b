/*
 * Turns a list of targets into the files to search. filesToSearchArray() takes directly named
 * files as they are and walks folders recursively, applying the name and extension filters to what
 * it finds there. Files are identified by device and inode, so one reached by several paths is
 * listed once, under the first. The sets of taken files and open folders belong to a single call
 * and are cleared at its start.
 */
#include "find/multifile/MultiFileGathering.h"

#include "find/FileMatching.h"
#include "platform/Localization.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <sys/stat.h>

namespace {
// Empty when the path can't be examined, for instance a missing file or a link whose target is
// gone.
std::optional<struct stat> statFollowingLinks(const QString &path)
{
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return status;
}

// A directory that isSearchableDirectory() turns down is handled like a file from here on: it is
// filtered and listed, not entered.
bool isWalkedFolder(const QString &path, const std::optional<struct stat> &status)
{
    return status && S_ISDIR(status->st_mode) && isSearchableDirectory(path);
}

// The tilde is looked for before the last dot, so "notes~.txt" and "notes~" match while
// "notes.txt~" does not.
bool isBackupName(const QString &name)
{
    const QString base = QFileInfo(name).completeBaseName();
    return !base.isEmpty() && base.endsWith(QLatin1Char('~'));
}
} // namespace

namespace {
bool namesATypeCode(const QStringList &entries)
{
    return std::any_of(entries.begin(), entries.end(),
                       [](const QString &entry) { return ConvertToOSType(entry) != 0; });
}
} // namespace

void MultiFileGathering::setTargetExtensions(const QStringList &entries)
{
    m_targetExtensions = entries;
    // Both setters test both lists, so the flag is right whichever is called last. It spares the
    // file type lookup for each file when no entry names a type.
    m_listsNameTypes = namesATypeCode(m_targetExtensions) || namesATypeCode(m_excludeExtensions);
}

void MultiFileGathering::setExcludeExtensions(const QStringList &entries)
{
    m_excludeExtensions = entries;
    m_listsNameTypes = namesATypeCode(m_targetExtensions) || namesATypeCode(m_excludeExtensions);
}

void MultiFileGathering::setHugeFileLimit(bool exclude, int megabytes)
{
    m_excludeHuge = exclude;
    m_hugeLimit = megabytes;
}

MultiFileList MultiFileGathering::filesToSearchArray(const QStringList &targets)
{
    m_list = {};
    m_takenFiles.clear();
    m_takenPaths.clear();
    m_openFolders.clear();
    for (const QString &target : targets) {
        const Status status = statFollowingLinks(target);
        if (isWalkedFolder(target, status))
            appendContentsAtPath(target);
        else if (!alreadyTaken(target, status))
            take(target, status); // named directly: no filters
    }
    // Hands the list over and leaves the member empty, ready for another call.
    return std::exchange(m_list, {});
}

void MultiFileGathering::appendContentsAtPath(const QString &folder)
{
    const std::optional<struct stat> status = statFollowingLinks(folder);
    if (!status)
        return; // removed since it was looked at
    const Identity identity{status->st_dev, status->st_ino};
    // Only folders on the current path down are in this set. A link inside a folder that points
    // back to it ends here instead of recursing forever; a folder reached again later is walked
    // again, and alreadyTaken() drops its files.
    if (m_openFolders.contains(identity))
        return; // a link back to a folder being walked
    m_openFolders.insert(identity);
    // Unsorted keeps the order the file system gives, so the files of a folder come in no promised
    // order.
    const QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString &name : names) {
        if (name == QLatin1String(".DS_Store") || (m_excludeBackupFile && isBackupName(name)))
            continue;
        const QString path = folder + QLatin1Char('/') + name;
        const Status status = statFollowingLinks(path);
        if (isWalkedFolder(path, status))
            appendContentsAtPath(path);
        else if (!alreadyTaken(path, status) && isTargetFile(path, status))
            take(path, status);
    }
    m_openFolders.remove(identity);
}

bool MultiFileGathering::isTargetFile(const QString &path) const
{
    return isTargetFile(path, statFollowingLinks(path));
}

// An empty target list admits every extension, and the exclusions have the last word: an extension
// on both lists is refused.
bool MultiFileGathering::isTargetFile(const QString &path, const Status &status) const
{
    if (isWalkedFolder(path, status))
        return true;
    const QString extension = QFileInfo(path).suffix();
    // The type counts only against an entry that names one.
    const platform::FourCharCode type = status && m_listsNameTypes ? hfsTypeOfFile(path) : 0;
    if (!m_targetExtensions.isEmpty() && !matchesExtensionList(m_targetExtensions, extension, type))
        return false;
    return !matchesExtensionList(m_excludeExtensions, extension, type);
}

// Compares path strings, not file identity, so a second path to a taken file passes.
bool MultiFileGathering::isTargetFile(const QString &path, const QStringList &taken) const
{
    return !taken.contains(path) && isTargetFile(path);
}

bool MultiFileGathering::alreadyTaken(const QString &path, const Status &status) const
{
    if (!status)
        return m_takenPaths.contains(path);
    return m_takenFiles.contains({status->st_dev, status->st_ino});
}

// The file is marked as taken before its size is tested, so an oversized one is reported as
// skipped only once.
void MultiFileGathering::take(const QString &path, const Status &status)
{
    if (status)
        m_takenFiles.insert({status->st_dev, status->st_ino});
    else
        m_takenPaths.insert(path);
    if (status && !S_ISDIR(status->st_mode) && isHugeFile(path, m_excludeHuge, m_hugeLimit))
        m_list.skipped.append({path, hugeFileMessage(m_hugeLimit)});
    else
        m_list.files.append(path);
}

bool MultiFileGathering::isHugeFile(const QString &path, bool exclude, int megabytes)
{
    if (!exclude || megabytes < 0)
        return false;
    const std::optional<struct stat> status = statFollowingLinks(path);
    const quint64 size = status ? quint64(status->st_size) : 0;
    // The shift counts whole megabytes of 1,048,576 bytes, and reaching the limit is enough: with
    // a limit of 5, a file of 5,242,879 bytes gives 4 and passes, while 5,242,880 gives 5 and is
    // huge. A limit of 0 makes every file huge, even an empty one.
    return (size >> 20) >= quint64(megabytes);
}

QString MultiFileGathering::hugeFileMessage(int megabytes)
{
    const QString format = platform::localizedString(QStringLiteral("FindPanel"),
                                                     QStringLiteral("File size exceeds %dMB "));
    return QString(format).replace(QLatin1String("%d"), QString::number(megabytes));
}
