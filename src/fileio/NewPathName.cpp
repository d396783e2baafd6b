/*
 * Builds a sibling file name from path, comment and extension and counts up until lstat finds
 * nothing there; the name is not reserved.
 */
#include "fileio/NewPathName.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

bool isTaken(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

QString withoutExtension(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // A leading dot starts no extension, so ".profile" stays whole; "/d/letter.txt" is cut by 4 to
    // "/d/letter".
    return dot > 0 ? path.left(path.size() - (name.size() - dot)) : path;
}

} // namespace

QString makeNewPathNameWithExtension(const QString &path, const QString &extension,
                                     const QString &comment)
{
    const QString stem = withoutExtension(path) + u' ' + comment;
    QString candidate = stem + u'.' + extension;
    for (int number = 1; isTaken(candidate); ++number)
        candidate = stem + QString::number(number) + u'.' + extension;
    return candidate;
}
