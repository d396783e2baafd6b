// Puts new contents in place of a file so that it is never left half written.
//
// The contents go into a temporary file beside the target that already carries the target's
// mode, owner and extended attributes (ACLs included) and its "._name" sidecar; once synced,
// the two files are exchanged so the target path keeps its name while holding the new inode,
// and the old contents become the "name~.ext" backup or are removed. A file with other hard
// links, or whose owner or attributes a new file could not carry, is saved in place after a
// backup copy instead, so every link sees the new contents. A new file is written through a
// temporary file too. On any failure the target is unchanged and nothing is left behind.
#pragma once

#include "platform/FileError.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

namespace platform {

struct SafeFileReplaceOptions
{
    bool keepBackup = false;   // keep the previous contents as backupName(target)
    bool makeWritable = false; // give the saved file the owner-write permission
    bool tryExchange = true;   // false: go straight to the atomic-rename fallback
};

class SafeFileReplace
{
public:
    using Options = SafeFileReplaceOptions;

    explicit SafeFileReplace(const QString &path);
    SafeFileReplace(const QString &path, Options options);
    ~SafeFileReplace(); // discards the temporary file unless committed
    SafeFileReplace(const SafeFileReplace &) = delete;
    SafeFileReplace &operator=(const SafeFileReplace &) = delete;

    // Resolves links, checks the target and creates the temporary file.
    std::optional<FileError> open();
    std::optional<FileError> write(const QByteArray &bytes);
    // Syncs the new contents and puts them in place; afterwards the object is spent.
    std::optional<FileError> commit();
    void discard();

    // The path written in the end: the given path with symbolic links resolved.
    const QString &targetPath() const { return m_target; }
    // Where attributes of the new contents go before commit (records, encoding, Finder info).
    const QString &temporaryPath() const { return m_temporary; }
    bool targetExisted() const { return m_targetExisted; }
    bool savesInPlace() const { return m_inPlace; }

    // Convenience: open, write and commit in one call.
    static std::optional<FileError> replaceContents(const QString &path, const QByteArray &bytes,
                                                    Options options = {});

    // "letter~.txt" for "letter.txt"; "letter~" for "letter" and ".profile~" for ".profile".
    static QString backupName(const QString &path);
    // "<pid>-<seconds since 2001>-<sequence>.<extension>" in the target's folder, not yet taken.
    static QString temporaryFileName(const QString &targetPath);
    // The path with every symbolic link resolved, also when the last link dangles.
    static std::optional<QString> resolvedPath(const QString &path);

private:
    std::optional<FileError> openExisting();
    std::optional<FileError> createTemporaryFile(int mode);
    std::optional<FileError> carryOverMetadata();
    std::optional<FileError> putNewFileInPlace();
    std::optional<FileError> exchangeWithTarget();
    std::optional<FileError> renameOverTarget();
    std::optional<FileError> saveInPlace();
    std::optional<FileError> restoreFrom(const QString &copyPath);
    void moveSidecarsAfterReplace(const QString &oldContentsPath);
    void cleanUp();

    QString m_given;
    QString m_target;
    QString m_temporary;
    Options m_options;
    int m_fd = -1;
    bool m_targetExisted = false;
    bool m_inPlace = false;
    bool m_committed = false;
    unsigned m_mode = 0;
    // The temporary file's attributes as carried over, to tell which ones the caller changed.
    QMap<QByteArray, QByteArray> m_carriedAttributes;
};

} // namespace platform
