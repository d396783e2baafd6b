// One node of the file drawer's listing. Size, date and type are read when the node is made
// (links followed); a folder's children are listed when first asked for, sorted, and kept.
// Listing a folder is a plain function over the file system, so a large root is listed on a
// worker thread and handed to its node afterwards.
#pragma once

#include "windows/FDListingFilter.h"

#include <QDateTime>
#include <QString>

#include <atomic>
#include <memory>
#include <vector>

// Sort types: 1 name, 2 modification date, 3 size, 4 kind; negative reverses.
enum FDSortType { FDSortByName = 1, FDSortByDate = 2, FDSortBySize = 3, FDSortByKind = 4 };

struct FDEntryInfo
{
    QString name;
    QString sortKey; // the name upper-cased, made once for sorting
    QString fileType; // "directory", "regular", "symbolicLink" (dangling), "other"
    QDateTime modDate;
    quint64 fileSize = 0;
    bool exists = false;

    static FDEntryInfo read(const QString &fullPath);
};

// <0, 0, >0 as a before, the same as, after b.
int fileSystemItemCompare(const FDEntryInfo &a, const FDEntryInfo &b, int sortType);

class FDFileSystemItem
{
public:
    FDFileSystemItem(const QString &path, FDFileSystemItem *parent, int sortType);
    FDFileSystemItem(FDEntryInfo info, FDFileSystemItem *parent, int sortType);

    // The listed, filtered and sorted entries of a folder; empty when it cannot be read.
    // Stops early, with what it has, when cancel becomes true.
    static std::vector<FDEntryInfo> listFolder(const QString &path, int sortType,
                                               const FDListingFilter &filter,
                                               const std::atomic_bool *cancel = nullptr);
    // Whether a path is listed at all as a folder (a package or "/net" is not).
    static bool isListableFolder(const QString &path);

    bool isListed() const { return m_state != State::Unlisted; }
    // Lists now when not yet listed.
    int numberOfChildren();
    FDFileSystemItem *childAtIndex(int index);
    bool hasChildren();
    // Takes a listing made elsewhere (the root's, from the worker thread).
    void adoptListing(std::vector<FDEntryInfo> entries);
    int indexInParent() const { return m_row; }

    FDFileSystemItem *parent() const { return m_parent; }
    QString relativePath() const { return m_info.name; }
    QString fullPath() const;
    QString displayName() const { return m_info.name.isEmpty() ? fullPath() : m_info.name; }
    QDateTime modDate() const { return m_info.modDate; }
    quint64 fileSize() const { return m_info.fileSize; }
    QString fileType() const { return m_info.fileType; }
    int sortType() const { return m_sortType; }
    bool isDirectory() const { return m_info.fileType == QLatin1String("directory"); }

private:
    enum class State { Unlisted, Listed, NoChildren };
    void list();

    FDEntryInfo m_info;
    QString m_parentPath; // the root's folder; others take their path from the parent
    FDFileSystemItem *m_parent = nullptr;
    std::vector<std::unique_ptr<FDFileSystemItem>> m_children;
    int m_sortType = FDSortByName;
    int m_row = 0;
    State m_state = State::Unlisted;
};
