/*
 * Converts between the values scripts exchange and the types the editor works with, and builds the
 * error answers. Four-character codes come in as text or number and are compared with the
 * line-ending codes; ranges change between the 1-based loc of a record and the 0-based location of
 * the editor. A caller reads a record, checks it against the text length and only then turns it
 * into a range, because the conversion itself checks nothing.
 */
#include "scripting/ScriptConventions.h"

namespace scriptconventions {

QString errorMessage(const QString &reason)
{
    return QStringLiteral("VelloxX:AppleScript Error:") + reason;
}

ScriptError error(ScriptErrorKind kind, const QString &reason)
{
    return ScriptError{kind, errorMessage(reason)};
}

ScriptError invalidRangeError()
{
    return error(ScriptErrorKind::Range,
                 QStringLiteral("The values of selected range are invalid."));
}

ScriptError missingError(const QString &what)
{
    return error(ScriptErrorKind::Failed,
                 what + QStringLiteral(" is not available in this editor."));
}

std::optional<platform::FourCharCode> fourCharCodeOf(const QVariant &value)
{
    // Text is tried before number, so "1234" means four characters and not the number 1234.
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        const QString text = value.toString();
        if (text.isEmpty() || text.size() > 4)
            return std::nullopt;
        platform::FourCharCode code = 0;
        for (int i = 0; i < 4; ++i) {
            const QChar c = i < text.size() ? text.at(i) : QLatin1Char(' ');
            if (c.unicode() > 0x7F)
                return std::nullopt;
            // Each character is shifted in from the right, and short text is filled up with
            // blanks: "LF" goes 0x4C, 0x4C46, 0x4C4620, 0x4C462020.
            code = (code << 8) | c.unicode();
        }
        return code;
    }
    bool ok = false;
    const qulonglong number = value.toULongLong(&ok);
    // A bool would convert to 0 or 1, and a number over 32 bits would be cut by the cast below, so
    // both are refused.
    if (!ok || number > 0xFFFFFFFFull || value.typeId() == QMetaType::Bool)
        return std::nullopt;
    return platform::FourCharCode(number);
}

QString fourCharCodeText(platform::FourCharCode code)
{
    QString text = QString::fromLatin1(platform::fourCharCodeBytes(code));
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

std::optional<LineEnding> lineEndingsOfCode(const QVariant &value)
{
    const std::optional<platform::FourCharCode> code = fourCharCodeOf(value);
    // An empty optional equals none of the codes, so an unreadable value falls through to nullopt.
    if (code == kCR)
        return LineEnding::CR;
    if (code == kCRLF)
        return LineEnding::CRLF;
    if (code == kLF)
        return LineEnding::LF;
    return std::nullopt;
}

platform::FourCharCode codeOfLineEndings(LineEnding lineEndings)
{
    switch (lineEndings) {
    case LineEnding::CR:
        return kCR;
    case LineEnding::CRLF:
        return kCRLF;
    default:
        return kLF;
    }
}

// A value that is not a map converts to an empty one and so reads as having no loc. Text that is
// no number becomes 0, which as a loc is then refused by isValidRangeRecord.
std::optional<RangeRecord> readRangeRecord(const QVariant &value)
{
    const QVariantMap record = value.toMap();
    const QVariant loc = record.value(QStringLiteral("loc"));
    const QVariant len = record.value(QStringLiteral("len"));
    if (!loc.isValid() || !len.isValid())
        return std::nullopt;
    return RangeRecord{loc.toLongLong(), len.toLongLong()};
}

// In a text of 10 units, loc 11 with len 0 is valid, a caret at the end, while loc 10 with len 2
// is not: 9 + 2 = 11.
bool isValidRangeRecord(const RangeRecord &record, qint64 textLength)
{
    return record.loc >= 1 && record.len >= 0 && record.loc - 1 + record.len <= textLength;
}

platform::Range rangeOfRecord(const RangeRecord &record)
{
    return platform::Range{qsizetype(record.loc - 1), qsizetype(record.len)};
}

QVariantMap recordOf(qint64 loc, qint64 len)
{
    return QVariantMap{{QStringLiteral("loc"), loc}, {QStringLiteral("len"), len}};
}

QVariantMap recordOfRange(platform::Range range)
{
    return recordOf(qint64(range.location) + 1, qint64(range.length));
}

// Stricter than readRangeRecord: one entry with another key or number type drops the whole list,
// so the pairs stand for the list without loss.
std::optional<QList<qlonglong>> rangeRecordPairs(const QVariantList &list)
{
    if (list.isEmpty())
        return std::nullopt;
    QList<qlonglong> pairs;
    pairs.reserve(list.size() * 2);
    for (const QVariant &each : list) {
        if (each.typeId() != QMetaType::QVariantMap)
            return std::nullopt;
        const QVariantMap record = each.toMap();
        const auto location = record.constFind(QStringLiteral("loc"));
        const auto length = record.constFind(QStringLiteral("len"));
        if (record.size() != 2 || location == record.cend() || length == record.cend() ||
            location->typeId() != QMetaType::LongLong || length->typeId() != QMetaType::LongLong)
            return std::nullopt;
        pairs.append(location->toLongLong());
        pairs.append(length->toLongLong());
    }
    return pairs;
}

QVariant rangeRecordsAnswer(const QList<platform::Range> &ranges)
{
    // No match stays a plain list, so the RangeRecordPairs type is met only with pairs in it.
    // Ranges {0, 3} and {7, 2} become 1, 3, 8, 2.
    if (ranges.isEmpty())
        return QVariantList();
    RangeRecordPairs records;
    records.pairs.reserve(ranges.size() * 2);
    for (const platform::Range &range : ranges) {
        records.pairs.append(range.location + 1);
        records.pairs.append(range.length);
    }
    return QVariant::fromValue(records);
}

bool flag(const QVariantMap &arguments, const QString &key, bool absent)
{
    const QVariant value = arguments.value(key);
    return value.isValid() ? value.toBool() : absent;
}

QString titleWithoutMnemonic(const QString &title)
{
    QString plain;
    plain.reserve(title.size());
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (title.at(i) == QLatin1Char('&')) {
            // Skipping the second marker keeps pairs apart: "&&&&" gives "&&", while a single or
            // final "&" is dropped.
            if (i + 1 < title.size() && title.at(i + 1) == QLatin1Char('&')) {
                plain.append(QLatin1Char('&'));
                ++i;
            }
            continue;
        }
        plain.append(title.at(i));
    }
    return plain;
}

} // namespace scriptconventions
