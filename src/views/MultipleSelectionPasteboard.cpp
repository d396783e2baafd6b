/*
 * Carries a multiple selection through QMimeData as joined plain text plus a list of line counts,
 * and cuts it apart again. writePieces takes the counts from the very pieces it joins, so the two
 * agree; on the way back, lineCounts checks the list before piecesOfText cuts by it. Counts that
 * fail the check mean there is no multiple selection. normalizedForInsertion is independent of the
 * counts.
 */
#include "views/MultipleSelectionPasteboard.h"

#include "fileio/RtfReader.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/UserDefaults.h"

namespace MultipleSelectionPasteboard {

namespace {
const QString rtfType = QStringLiteral("text/rtf");
const QString rtfAltType = QStringLiteral("application/rtf");
} // namespace

QByteArray encodeLineCounts(const QVector<qsizetype> &counts)
{
    QByteArrayList numbers;
    for (qsizetype count : counts)
        numbers.append(QByteArray::number(qlonglong(count)));
    return numbers.join(',');
}

std::optional<QVector<qsizetype>> decodeLineCounts(const QByteArray &data)
{
    if (data.isEmpty() || data.size() > 64 * 1024 * 1024)
        return std::nullopt;
    QVector<qsizetype> counts;
    for (const QByteArray &number : data.split(',')) {
        bool ok = false;
        const qlonglong count = number.toLongLong(&ok);
        // One bad entry rejects the whole list: "3,0,2" gives nullopt, since even an empty piece
        // has one line.
        if (!ok || count < 1 || count > 0x7FFFFFFF)
            return std::nullopt;
        counts.append(qsizetype(count));
    }
    return counts;
}

std::optional<QVector<qsizetype>> lineCounts(const QMimeData *data)
{
    if (!data || !data->hasFormat(mimeType))
        return std::nullopt;
    return decodeLineCounts(data->data(mimeType));
}

bool isMultipleSelection(const QMimeData *data)
{
    return lineCounts(data).has_value();
}

QVector<qsizetype> lineCountsOfPieces(const QStringList &pieces)
{
    QVector<qsizetype> counts;
    counts.reserve(pieces.size());
    for (const QString &piece : pieces)
        counts.append(piece.count(u'\n') + 1);
    return counts;
}

void writePieces(QMimeData *data, const QStringList &pieces)
{
    data->setText(pieces.join(u'\n'));
    // An empty list of pieces stores empty counts, which decode to nullopt and so do not read back
    // as a multiple selection.
    data->setData(mimeType, encodeLineCounts(lineCountsOfPieces(pieces)));
}

QStringList piecesOfText(const QString &text, const QVector<qsizetype> &counts)
{
    QStringList pieces;
    if (counts.isEmpty())
        return pieces;
    qsizetype start = 0;
    for (qsizetype k = 0; k + 1 < counts.size(); ++k) {
        // One before the piece, so that the first search begins at start itself. With "a\nb\nc"
        // and counts 2, 1, the second feed is found at 3, giving "a\nb" and leaving "c" as the
        // last piece.
        qsizetype separator = start - 1;
        for (qsizetype feeds = 0; feeds < counts[k] && separator < text.size(); ++feeds) {
            separator = text.indexOf(u'\n', separator + 1);
            // Too few line feeds: the text's size ends both loops, and everything from start on
            // becomes the last piece.
            if (separator < 0)
                separator = text.size();
        }
        if (separator >= text.size())
            break;
        pieces.append(text.mid(start, separator - start));
        start = separator + 1;
    }
    pieces.append(text.mid(start));
    return pieces;
}

QStringList pieces(const QMimeData *data, bool forcePlain)
{
    const auto counts = lineCounts(data);
    if (!counts)
        return {};
    QString text = data->text();
    // With forcePlain the RTF is left unread, so data without plain text yields a single empty
    // piece.
    if (!data->hasText() && !forcePlain) {
        const QString type = data->hasFormat(rtfType) ? rtfType : rtfAltType;
        text = RtfReader::plainText(data->data(type)).value_or(QString());
    }
    return piecesOfText(text, *counts);
}

QString normalizedForInsertion(QString text)
{
    // Pairs go first; replacing lone carriage returns first would turn each CRLF into two line
    // feeds.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    if (platform::UserDefaults::standard().boolForKey(settingskey::convertFullWidthTilde))
        text.replace(QChar(0xFF5E), QChar(0x301C));
    return text;
}

} // namespace MultipleSelectionPasteboard
