/*
 * Builds the drawer's tree one folder at a time. listFolder reads, filters and sorts a directory
 * into plain entries without touching a node, and adoptListing turns such entries into child nodes
 * owned by their parent. A node starts Unlisted; list() acts only in that state, so a folder is
 * read once on demand and its result kept. Paths are not stored per node: fullPath climbs to the
 * root, which alone remembers the folder it lies in.
 */
#include "windows/FDFileSystemItem.h"

#include "find/FileMatching.h"
#include "windows/NumericStringCompare.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {
QString typeOfMode(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("directory");
    if (S_ISREG(mode))
        return QStringLiteral("regular");
    return QStringLiteral("other");
}

FDEntryInfo infoFromStat(const QString &name, const struct stat *st)
{
    FDEntryInfo info;
    info.name = name;
    info.sortKey = name.toUpper();
    // Without stat data the entry keeps size 0, an invalid date and exists as false.
    if (!st) {
        info.fileType = QStringLiteral("symbolicLink"); // a link whose target is gone
        return info;
    }
    info.exists = true;
    info.fileType = typeOfMode(st->st_mode);
    info.fileSize = quint64(st->st_size);
    // Seconds and nanoseconds are joined to milliseconds: 5 s and 250000000 ns give 5250.
    info.modDate = QDateTime::fromMSecsSinceEpoch(qint64(st->st_mtim.tv_sec) * 1000 +
                                                  st->st_mtim.tv_nsec / 1000000);
    return info;
}

template <typename T> int order(const T &a, const T &b)
{
    // Uses comparisons rather than a subtraction, which would wrap around for unsigned file sizes.
    return a < b ? -1 : b < a ? 1 : 0;
}

int compareKinds(const FDEntryInfo &a, const FDEntryInfo &b)
{
    // Type decides first, then extension, then name, all ignoring case. Directories thus come
    // before regular files, and "b.c" before "a.h".
    if (int c = a.fileType.compare(b.fileType, Qt::CaseInsensitive))
        return c;
    const QString ea = QFileInfo(a.name).suffix();
    const QString eb = QFileInfo(b.name).suffix();
    if (int c = ea.compare(eb, Qt::CaseInsensitive))
        return c;
    return a.name.compare(b.name, Qt::CaseInsensitive);
}
} // namespace

FDEntryInfo FDEntryInfo::read(const QString &fullPath)
{
    struct stat st;
    const QByteArray native = QFile::encodeName(fullPath);
    const QString name = QFileInfo(fullPath).fileName();
    return infoFromStat(name, ::stat(native.constData(), &st) == 0 ? &st : nullptr);
}

int fileSystemItemCompare(const FDEntryInfo &a, const FDEntryInfo &b, int sortType)
{
    // The sign gives the direction and the absolute value the criterion: 2 puts the newest first,
    // -2 the oldest. An unknown sort type makes all entries equal.
    const int direction = sortType < 0 ? -1 : 1;
    int result = 0;
    switch (std::abs(sortType)) {
    case FDSortByName:
        result = compareNumerically(a.sortKey, b.sortKey);
        break;
    case FDSortByDate: // newest first
        result = order(b.modDate, a.modDate);
        break;
    case FDSortBySize:
        result = order(a.fileSize, b.fileSize);
        break;
    case FDSortByKind:
        result = compareKinds(a, b);
        break;
    default:
        break;
    }
    return result * direction;
}

FDFileSystemItem::FDFileSystemItem(const QString &path, FDFileSystemItem *parent, int sortType)
    : m_info(FDEntryInfo::read(path)), m_parent(parent), m_sortType(sortType)
{
    if (!parent) {
        // Cleaning removes a trailing slash, which would otherwise leave the file name empty:
        // "/a/b/" gives the name "b" and the parent path "/a". For "/" the name is the slash
        // itself and the parent path stays empty.
        const QString clean = QDir::cleanPath(path);
        m_info.name = clean == QLatin1String("/") ? clean : QFileInfo(clean).fileName();
        m_parentPath = clean == QLatin1String("/") ? QString() : QFileInfo(clean).path();
    }
}

FDFileSystemItem::FDFileSystemItem(FDEntryInfo info, FDFileSystemItem *parent, int sortType)
    : m_info(std::move(info)), m_parent(parent), m_sortType(sortType)
{
}

QString FDFileSystemItem::fullPath() const
{
    const QString base = m_parent ? m_parent->fullPath() : m_parentPath;
    if (base.isEmpty())
        return m_info.name;
    // A base that already ends in a slash gets no second one, so a child of "/" becomes "/etc" and
    // not "//etc".
    return base.endsWith(QLatin1Char('/')) ? base + m_info.name
                                           : base + QLatin1Char('/') + m_info.name;
}

bool FDFileSystemItem::isListableFolder(const QString &path)
{
    const QFileInfo info(path);
    // The path is cleaned before the comparison so that "/net/" matches as well.
    return info.isDir() && !isPackage(path) && QDir::cleanPath(path) != QLatin1String("/net");
}

std::vector<FDEntryInfo> FDFileSystemItem::listFolder(const QString &path, int sortType,
                                                      const FDListingFilter &filter,
                                                      const std::atomic_bool *cancel)
{
    std::vector<FDEntryInfo> entries;
    const QByteArray native = QFile::encodeName(path);
    DIR *dir = ::opendir(native.constData());
    if (!dir)
        return entries;
    const int dirFd = ::dirfd(dir);
    const QString prefix = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
    while (const dirent *entry = ::readdir(dir)) {
        // Relaxed order is enough because the flag merely stops the loop and publishes no other
        // data. Breaking out, rather than returning, still closes the directory and sorts the
        // partial result.
        if (cancel && cancel->load(std::memory_order_relaxed))
            break;
        const char *raw = entry->d_name;
        // Skips exactly "." and ".."; a name such as "..." goes on to the filter.
        if (raw[0] == '.' && (raw[1] == '\0' || (raw[1] == '.' && raw[2] == '\0')))
            continue;
        const QString name = QFile::decodeName(raw);
        // The name test comes before the stat call, so hidden names cost no file system access.
        if (!filter.showsName(name))
            continue;
        struct stat st;
        // The name is resolved against the open directory, and flag 0 follows links, so a link to
        // a folder counts as a folder. When the call fails, the entry is filtered as a file.
        const bool readable = ::fstatat(dirFd, raw, &st, 0) == 0;
        if (!filter.shouldDisplay(prefix + name, readable && S_ISDIR(st.st_mode)))
            continue;
        entries.push_back(infoFromStat(name, readable ? &st : nullptr));
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), [sortType](const auto &a, const auto &b) {
        // Must be strictly less than 0: std::sort requires equal entries to compare as false.
        return fileSystemItemCompare(a, b, sortType) < 0;
    });
    return entries;
}

void FDFileSystemItem::list()
{
    if (m_state != State::Unlisted)
        return;
    const QString path = fullPath();
    if (!isListableFolder(path)) {
        m_state = State::NoChildren;
        return;
    }
    // An unreadable folder gives an empty listing and still becomes Listed, so it is not tried
    // again.
    adoptListing(listFolder(path, m_sortType, FDListingFilter::fromDefaults()));
}

void FDFileSystemItem::adoptListing(std::vector<FDEntryInfo> entries)
{
    // Clearing destroys earlier children with their subtrees, so pointers and model indexes to
    // them must be gone by now.
    m_children.clear();
    m_children.reserve(entries.size());
    for (FDEntryInfo &entry : entries) {
        m_children.push_back(std::make_unique<FDFileSystemItem>(std::move(entry), this, m_sortType));
        // The row must match the position in m_children, because FDDataSource builds its indexes
        // from it.
        m_children.back()->m_row = int(m_children.size()) - 1;
    }
    m_state = State::Listed;
}

int FDFileSystemItem::numberOfChildren()
{
    list();
    return int(m_children.size());
}

FDFileSystemItem *FDFileSystemItem::childAtIndex(int index)
{
    list();
    return index >= 0 && index < int(m_children.size()) ? m_children[size_t(index)].get()
                                                          : nullptr;
}

bool FDFileSystemItem::hasChildren()
{
    if (m_state == State::Listed)
        return true; // an empty folder still shows that it can be opened
    if (m_state == State::NoChildren)
        return false;
    // Answers from the folder's type without reading its contents. A negative answer is kept as
    // NoChildren, which also makes a later list() return at once.
    if (isDirectory() && isListableFolder(fullPath()))
        return true;
    m_state = State::NoChildren;
    return false;
}
