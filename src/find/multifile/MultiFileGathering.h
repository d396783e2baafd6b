// The file list of a multi-file run, built without widgets: targets in the user's order, folders
// walked depth first (symbolic links followed, a link back to a folder being walked not entered),
// packages and extension filters through FileMatching, backup files left out on request, huge
// files set aside with their log message, and each file (device and inode) taken once.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <sys/stat.h>
#include <sys/types.h>
#include <utility>

struct MultiFileSkip
{
    QString path;
    QString message;
};

struct MultiFileList
{
    QStringList files;
    QList<MultiFileSkip> skipped;
};

class MultiFileGathering
{
public:
    void setTargetExtensions(const QStringList &entries);
    void setExcludeExtensions(const QStringList &entries);
    void setExcludeBackupFile(bool exclude) { m_excludeBackupFile = exclude; }
    // Limit in MB (2^20 bytes); files of at least the limit are skipped while excluding is on.
    void setHugeFileLimit(bool exclude, int megabytes);

    MultiFileList filesToSearchArray(const QStringList &targets);

    // The filter for a path found in a folder (also for the drawer's open panel and drops).
    bool isTargetFile(const QString &path) const;
    // The same against a list of paths taken so far: a path already in it is refused.
    bool isTargetFile(const QString &path, const QStringList &taken) const;
    static bool isHugeFile(const QString &path, bool exclude, int megabytes);
    static QString hugeFileMessage(int megabytes);

private:
    using Identity = std::pair<dev_t, ino_t>;

    // Each path is looked up once (status: where it leads, links followed) and the answer
    // handed on: a folder of thousands of files took five lookups a file.
    using Status = std::optional<struct stat>;

    void appendContentsAtPath(const QString &folder);
    bool isTargetFile(const QString &path, const Status &status) const;
    void take(const QString &path, const Status &status);
    bool alreadyTaken(const QString &path, const Status &status) const;

    QStringList m_targetExtensions;
    QStringList m_excludeExtensions;
    bool m_listsNameTypes = false; // an entry is a file type ('TEXT'): the file's type is read
    bool m_excludeBackupFile = false;
    bool m_excludeHuge = false;
    int m_hugeLimit = 64;

    MultiFileList m_list;
    QSet<Identity> m_takenFiles;
    QSet<QString> m_takenPaths;
    QSet<Identity> m_openFolders;
};
