/*
 * Works out paragraph ranges and makes small edited copies of strings. The range functions share
 * startOfParagraph and endOfParagraph, so they agree on what ends a paragraph and count the line
 * end as part of it. Positions and lengths are in UTF-16 units.
 */
#include "fileio/TextHelpers.h"

#include <algorithm>

using platform::Range;

namespace {

bool isParagraphEnd(QChar unit)
{
    return unit == u'\n' || unit == u'\r' || unit == QChar(0x2028) || unit == QChar(0x2029);
}

// Index just past the paragraph end that starts at or after from.
qsizetype endOfParagraph(const QString &text, qsizetype from)
{
    qsizetype i = from;
    while (i < text.size() && !isParagraphEnd(text.at(i)))
        ++i;
    if (i >= text.size())
        return text.size();
    // CRLF is one end, not two: in "a\r\nb" the first paragraph runs from 0 to 3.
    if (text.at(i) == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
        return i + 2;
    return i + 1;
}

qsizetype startOfParagraph(const QString &text, qsizetype at)
{
    qsizetype i = std::clamp<qsizetype>(at, 0, text.size());
    while (i > 0 && !isParagraphEnd(text.at(i - 1)))
        --i;
    return i;
}

bool isSkippedInHeadLine(QChar unit)
{
    return unit.category() == QChar::Other_Control || unit.isPunct() || unit == QChar(0xFFFC);
}

bool isTrailingSpace(QChar unit)
{
    return unit == u' ' || unit == u'\t' || unit == QChar(0x3000);
}

} // namespace

int paragraphIndexForCharacterLocation(const QString &text, qsizetype location)
{
    const qsizetype end = std::clamp<qsizetype>(location, 0, text.size());
    return int(QStringView(text).left(end).count(u'\n'));
}

Range paragraphRangeForRange(const QString &text, Range range)
{
    const qsizetype start = startOfParagraph(text, range.location);
    // Takes the last unit inside the range, not the one after it: in "ab\ncd" the range (1, 2)
    // ends with the LF and gives (0, 3), without pulling in the second paragraph.
    const qsizetype last = range.length > 0 ? range.end() - 1 : range.location;
    const qsizetype end = endOfParagraph(text, std::max(startOfParagraph(text, last), start));
    return {start, std::max(end, start) - start};
}

Range paragraphRangeAtParaIndex(const QString &text, qsizetype index)
{
    qsizetype start = 0;
    // Walks from the start of the text, so the cost grows with the index. In "a\n" index 1 gives
    // (2, 0), as nothing follows the line end.
    for (qsizetype paragraph = 0; start < text.size(); ++paragraph) {
        const qsizetype end = endOfParagraph(text, start);
        if (paragraph == index)
            return {start, end - start};
        start = end;
    }
    return {text.size(), 0};
}

// Not to be applied twice: the backslash is in the list itself, so "a.b" becomes "a\.b" and then
// "a\\\.b".
QString normalize(const QString &text)
{
    static const QString metacharacters = QStringLiteral(".*?\\+{}^$[]");
    QString result;
    result.reserve(text.size() * 2);
    for (QChar unit : text) {
        if (metacharacters.contains(unit))
            result.append(u'\\');
        result.append(unit);
    }
    return result;
}

QString headLine(const QString &text)
{
    constexpr qsizetype maximumTitle = 32;
    constexpr qsizetype enoughBeforeLineEnd = 7;
    QString title;
    for (QChar unit : text) {
        if (isSkippedInHeadLine(unit)) {
            // LF and CR are control characters and so land in this branch. A line end stops the
            // title only once it has eight characters; "Hi\nthere" gives "Hithere".
            if ((unit == u'\n' || unit == u'\r') && title.size() > enoughBeforeLineEnd)
                break;
            continue;
        }
        if (title.isEmpty() && unit.isSpace())
            continue;
        title.append(unit);
        if (title.size() >= maximumTitle)
            break;
    }
    return title;
}

QString complementURLString(const QString &text)
{
    QString url = text;
    if (!url.contains(QStringLiteral("://")))
        url.prepend(QStringLiteral("https://"));
    // Searching from behind "://" keeps its own slashes from being taken for the one after the
    // host.
    const qsizetype host = url.indexOf(QStringLiteral("://")) + 3;
    if (url.indexOf(u'/', host) < 0)
        url.append(u'/');
    return url;
}

QString stringTailingWhiteSpace(const QString &text)
{
    qsizetype start = text.size();
    while (start > 0 && isTrailingSpace(text.at(start - 1)))
        --start;
    return text.mid(start);
}

QString stringTrimmedTailingWihiteSpace(const QString &text)
{
    return text.left(text.size() - stringTailingWhiteSpace(text).size());
}

QString shortenStringTo(const QString &text, qsizetype maximum)
{
    QString result;
    if (text.size() < maximum) {
        result = text;
    } else {
        // Four units go to the dots: a maximum of 20 keeps 8 at each end. A text of exactly the
        // maximum is shortened too, and a maximum of 5 or less leaves only the dots.
        const qsizetype keep = std::max<qsizetype>((maximum - 4) / 2, 0);
        result = text.left(keep) + QStringLiteral("....") + text.right(keep);
    }
    // Done after the cut, so each LF that was kept makes the result one unit longer.
    result.replace(u'\n', QStringLiteral("\\n"));
    return result;
}
