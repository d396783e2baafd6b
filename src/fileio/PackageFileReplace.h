// Puts a package folder (RTFD) in place of another so that the target is never left half
// written: the files go into a temporary folder beside the target, which then exchanges places
// with it; the previous package becomes the "name~.ext" backup or is removed. A failure before
// the exchange leaves the old package as it was and removes the temporary folder.
#pragma once

#include "platform/FileError.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

using PackageFiles = QList<QPair<QString, QByteArray>>;

class PackageFileReplace
{
public:
    PackageFileReplace(const QString &target, bool keepBackup);
    ~PackageFileReplace(); // removes the temporary folder unless committed
    PackageFileReplace(const PackageFileReplace &) = delete;
    PackageFileReplace &operator=(const PackageFileReplace &) = delete;

    // Creates the temporary folder beside the target.
    std::optional<platform::FileError> open();
    // Writes each file into the temporary folder; a name that is not a single path component
    // ("..", "a/b", empty) is refused.
    std::optional<platform::FileError> write(const PackageFiles &files);
    std::optional<platform::FileError> writeFile(const QString &name, const QByteArray &bytes);
    std::optional<platform::FileError> commit();
    void discard();

    const QString &targetPath() const { return m_target; }
    const QString &temporaryPath() const { return m_temporary; }
    bool targetExisted() const { return m_targetExisted; }

    // A file name that stays inside its folder.
    static bool isSingleComponent(const QString &name);
    // Removes a folder and everything in it, never following links out of it.
    static bool removeTree(const QString &path);

private:
    std::optional<platform::FileError> exchangeWithTarget();

    QString m_target;
    QString m_temporary;
    bool m_keepBackup = false;
    bool m_targetExisted = false;
    bool m_committed = false;
};
