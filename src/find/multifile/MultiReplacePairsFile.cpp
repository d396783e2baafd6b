/*
 * Turns rows into text and back, and carries that text to and from disk. Writing runs pairsData
 * first and puts the type and encoding records on the file only once its contents have been
 * replaced. Reading runs readMarkedFile and then pairsFromText, and a failure comes back as a
 * message in the result. The functions share no state.
 */
#include "find/multifile/MultiReplacePairsFile.h"

#include "fileio/EditorFileStamp.h"
#include "find/marklist/MarkedFileReading.h"
#include "platform/SafeFileReplace.h"

#include <QStringView>

QByteArray MultiReplacePairsFile::pairsData(const QList<Vx5MultiReplacePair> &rows)
{
    QString text;
    for (const Vx5MultiReplacePair &pair : rows) {
        if (!pair.isUsable())
            continue;
        text += pair.findString;
        text += u'\t';
        text += pair.replaceString;
        text += u'\n';
    }
    return text.toUtf8();
}

QList<Vx5MultiReplacePair> MultiReplacePairsFile::pairsFromText(const QString &text)
{
    QList<Vx5MultiReplacePair> pairs;
    for (QStringView line : QStringView(text).split(u'\n')) {
        // The last TAB splits, so "a\tb\tc" gives find "a\tb" and replace "c". The LF that ends
        // the text leaves an empty last piece, which has no TAB and drops out here.
        const qsizetype tab = line.lastIndexOf(u'\t');
        if (tab < 0)
            continue;
        // Empty strings, not null ones: a line with nothing before its TAB still counts as a row
        // with a find string.
        QString find = line.left(tab).toString();
        QString replace = line.mid(tab + 1).toString();
        if (find.isNull())
            find = QLatin1String("");
        if (replace.isNull())
            replace = QLatin1String("");
        pairs.append({find, replace});
    }
    return pairs;
}

MultiReplacePairsRead MultiReplacePairsFile::read(const QString &path)
{
    MultiReplacePairsRead result;
    const ReadResult read = readMarkedFile(path);
    if (!read.ok) {
        // The title stands in when the error has no message of its own.
        result.errorMessage = read.error.message.isEmpty() ? read.error.title : read.error.message;
        return result;
    }
    result.ok = true;
    result.pairs = pairsFromText(read.text);
    return result;
}

std::optional<platform::FileError>
MultiReplacePairsFile::write(const QString &path, const QList<Vx5MultiReplacePair> &rows)
{
    if (std::optional<platform::FileError> error =
            platform::SafeFileReplace::replaceContents(path, pairsData(rows)))
        return error;
    EditorFileStamp::setTypeAndCreator(path, platform::fourCharCode("TEXT"));
    EditorFileStamp::saveReducedUtf8Record(path);
    return std::nullopt;
}
