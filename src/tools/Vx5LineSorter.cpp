/*
 * Sorts the lines of a block without touching the text: the outcome lists the original line ranges
 * in their new order. sortLines splits the block, finds where each line's key starts, runs the key
 * through the converters the options ask for, and stable-sorts the items. Delimiters that amount
 * to one character are searched for directly, others through the regex engine. Both ways must
 * agree on where a key begins.
 */
#include "tools/Vx5LineSorter.h"

#include "platform/Regex.h"

#include <algorithm>

namespace sorttools {

namespace {

using platform::Range;

struct SortItem
{
    Range line;
    QString key;
};

// Each range includes its line feed, and a last line without one still counts: "a\nb" gives {0, 2}
// and {2, 1}. A block ending in a line feed adds no empty line after it.
QList<Range> linesOf(QStringView text, Range block)
{
    QList<Range> lines;
    qsizetype start = block.location;
    for (qsizetype i = block.location; i < block.end(); ++i) {
        if (text[i] == u'\n') {
            lines.append({start, i + 1 - start});
            start = i + 1;
        }
    }
    if (start < block.end())
        lines.append({start, block.end() - start});
    return lines;
}

// Where the key starts; nullopt when the line has too few characters or delimiters.
std::optional<qsizetype> keyLocation(QStringView text, Range line, const SortSettings &settings,
                                     const platform::Regex &delimiter,
                                     std::optional<QChar> delimiterCharacter)
{
    const int position = std::max(settings.position, 0);
    if (settings.unit == 1 && position > 0 && delimiterCharacter) {
        // Starting one before the line lets the first search begin at its first character. In
        // "a,b,c" with position 2, the commas at 1 and 3 are passed and the key starts at 4. The
        // search text is cut at the line's end so that a delimiter of a later line is never taken.
        qsizetype at = line.location - 1;
        for (int seen = 0; seen < position; ++seen) {
            at = text.first(line.end()).indexOf(*delimiterCharacter, at + 1);
            if (at < 0)
                return std::nullopt;
        }
        return at + 1;
    }
    if (settings.unit == 1 && position > 0) {
        int seen = 0;
        std::optional<qsizetype> location;
        delimiter.enumerateMatches(text, line, [&](const platform::RegexMatch &match) {
            // Returning true asks for the next match; false stops at the one wanted, and the key
            // starts right after it.
            if (++seen < position)
                return true;
            location = match.range().end();
            return false;
        });
        return location;
    }
    // Reached for character positions, and for position 0 with a delimiter, where the whole line
    // is the key. The line feed counts towards the length.
    if (position < line.length)
        return line.location + position;
    return std::nullopt;
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

int compareKeys(const QString &a, const QString &b, int options)
{
    const bool ignoreCase = options & IgnoreCase;
    if (options & Numeric)
        return compareNumerically(a, b, ignoreCase);
    return sign(QStringView(a).compare(b, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive));
}

qsizetype digitRunEnd(QStringView text, qsizetype from)
{
    while (from < text.size() && text[from] >= u'0' && text[from] <= u'9')
        ++from;
    return from;
}

bool isDigit(QChar character)
{
    return character >= u'0' && character <= u'9';
}

} // namespace

// Digit runs compare by value and everything else one UTF-16 unit at a time. "file10" comes after
// "file9" because its run is longer, and "007" equals "7".
int compareNumerically(QStringView a, QStringView b, bool ignoreCase)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            const qsizetype aEnd = digitRunEnd(a, i);
            const qsizetype bEnd = digitRunEnd(b, j);
            QStringView aRun = a.sliced(i, aEnd - i);
            QStringView bRun = b.sliced(j, bEnd - j);
            // One digit is always left, so "000" becomes "0" and not an empty run.
            while (aRun.size() > 1 && aRun.front() == u'0')
                aRun = aRun.sliced(1);
            while (bRun.size() > 1 && bRun.front() == u'0')
                bRun = bRun.sliced(1);
            // Without leading zeros the longer run is the larger number. No run is converted to an
            // integer, so its length cannot overflow anything.
            if (aRun.size() != bRun.size())
                return aRun.size() < bRun.size() ? -1 : 1;
            if (const int order = sign(aRun.compare(bRun)))
                return order;
            i = aEnd;
            j = bEnd;
            continue;
        }
        const int order = sign(a.sliced(i, 1).compare(
            b.sliced(j, 1), ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive));
        if (order)
            return order;
        ++i;
        ++j;
    }
    // When one text runs out first, the one with characters left is greater; if both end together
    // they are equal.
    return (i < a.size()) - (j < b.size());
}

// The one character a delimiter pattern stands for (a plain character, \t, or an escaped
// metacharacter or separator): such a delimiter is found without the engine, a line at a time.
std::optional<QChar> delimiterCharacter(const QString &pattern)
{
    static const QString special = QStringLiteral(".^$|()[]{}*+?\\");
    if (pattern.size() == 1 && !special.contains(pattern.front()))
        return pattern.front();
    if (pattern.size() == 2 && pattern.front() == u'\\') {
        const QChar escaped = pattern.back();
        if (escaped == u't')
            return QChar(u'\t');
        // Other escapes, such as \d or \s, stand for more than one character and are left to the
        // engine.
        if (special.contains(escaped) || QStringLiteral(",;:/-=").contains(escaped))
            return escaped;
    }
    return std::nullopt;
}

SortOutcome sortLines(QStringView text, Range block, const SortSettings &settings,
                      const KeyConverters &converters)
{
    SortOutcome outcome;
    platform::Regex delimiter;
    if (settings.unit == 1) {
        delimiter = platform::Regex(settings.delimiter);
        // An invalid pattern ends the sort with its message and no lines.
        if (!delimiter.isValid()) {
            outcome.errorMessage = delimiter.errorMessage();
            return outcome;
        }
    }
    const std::optional<QChar> character =
        settings.unit == 1 ? delimiterCharacter(settings.delimiter) : std::nullopt;
    QList<SortItem> items;
    for (const Range line : linesOf(text, block)) {
        const std::optional<qsizetype> location =
            keyLocation(text, line, settings, delimiter, character);
        // The key reads the text in place: the text outlives the sort.
        QString key = location
                          ? QString::fromRawData(text.data() + *location, line.end() - *location)
                          : QString();
        // A line without a key gets an empty one, which sorts first in ascending order unless a
        // converter changes it. Width is normalised after the reading, so it works on the
        // converted key.
        if ((settings.options & ByReading) && converters.reading)
            key = converters.reading(key);
        if ((settings.options & IgnoreWidth) && converters.normalizedWidth)
            key = converters.normalizedWidth(key);
        items.append({line, key});
    }
    if (items.size() >= 2) {
        const int options = settings.options;
        const auto unvoiced = [&](const QString &key) {
            return converters.withoutVoicingMarks ? converters.withoutVoicingMarks(key) : key;
        };
        std::stable_sort(items.begin(), items.end(), [&](const SortItem &a, const SortItem &b) {
            int order = 0;
            // Readings are compared without voicing marks first; the full keys decide only between
            // those that tie.
            if (options & ByReading)
                order = compareKeys(unvoiced(a.key), unvoiced(b.key), options);
            if (order == 0)
                order = compareKeys(a.key, b.key, options);
            // Descending turns the test round instead of reversing the result, so lines with equal
            // keys keep their original order either way.
            return (options & Descending) ? order > 0 : order < 0;
        });
    }
    for (const SortItem &item : items)
        outcome.lines.append(item.line);
    return outcome;
}

} // namespace sorttools
