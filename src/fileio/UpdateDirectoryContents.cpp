#include "fileio/UpdateDirectoryContents.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
// Writes a complete copy beside the destination and renames it over; the copy keeps the
// source's modification date so that the next refresh does not take it for an older file.
bool copyFile(const QFileInfo &source, const QString &destination)
{
    QFile in(source.filePath());
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    char buffer[65536];
    for (;;) {
        const qint64 read = in.read(buffer, sizeof buffer);
        if (read < 0) {
            out.cancelWriting();
            break;
        }
        if (read == 0)
            break;
        if (out.write(buffer, read) != read) {
            out.cancelWriting();
            break;
        }
    }
    if (!out.commit())
        return false;
    QFile copied(destination);
    // Shipped files may be read-only (compiled-in resources); the user's copies are theirs.
    copied.setPermissions(source.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QDateTime modified = source.lastModified();
    if (modified.isValid() && copied.open(QIODevice::ReadWrite))
        copied.setFileTime(modified, QFileDevice::FileModificationTime);
    return true;
}
} // namespace

int UpdateDirectoryContents(const QString &sourceFolder, const QString &destinationFolder)
{
    const QDir source(sourceFolder);
    const QDir destination(destinationFolder);
    int count = 0;
    QDirIterator it(sourceFolder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        const QString relative = source.relativeFilePath(entry.filePath());
        const QString target = destination.filePath(relative);
        const QFileInfo existing(target);
        if (entry.isDir()) {
            if (!existing.exists())
                QDir().mkpath(target);
            continue;
        }
        if (existing.exists() || existing.isSymLink()) {
            // Only a file is ever replaced; a folder in its place holds the user's things.
            if (!existing.isFile() || !(entry.lastModified() > existing.lastModified()))
                continue;
            if (!copyFile(entry, target)) {
                qWarning("Couldn't update %s", qPrintable(relative));
                continue;
            }
            qInfo("%s is updated...", qPrintable(relative));
            ++count;
            continue;
        }
        QDir().mkpath(existing.absolutePath());
        if (copyFile(entry, target))
            ++count;
        else
            qWarning("Couldn't copy %s", qPrintable(relative));
    }
    return count;
}
