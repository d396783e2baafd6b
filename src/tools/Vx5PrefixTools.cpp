/*
 * Works out the edits that add, set, lower or strip quoting levels at the start of lines, and the
 * edits that join lines. The text is only read: each worker answers replacements whose positions
 * refer to the unchanged text, in ascending order and without overlap. The prefix workers split a
 * range into line starts, step over blanks, then over copies of the trimmed prefix, then over one
 * optional set of trailing blanks. The skip helpers pass a position from one to the next and stay
 * below the limit they are given.
 */
#include "tools/Vx5PrefixTools.h"

#include "fileio/TextHelpers.h"

namespace prefixtools {

namespace {

using platform::Range;

// An empty part answers false, which is what ends the loop in skipCopies and makes skipOptional
// stand still for a prefix without trailing blanks. The limit is tested before slicing, since
// sliced() needs a range inside the text.
bool startsWithAt(QStringView text, qsizetype position, qsizetype limit, QStringView part)
{
    return !part.isEmpty() && position + part.size() <= limit &&
           text.sliced(position, part.size()) == part;
}

qsizetype skipBlanks(QStringView text, qsizetype position, qsizetype limit)
{
    while (position < limit && isBlank(text[position]))
        ++position;
    return position;
}

// Copies must touch each other. With the prefix "> ", the line ">> a" holds two, but "> > a" holds
// one, as the blank after the first mark ends the run.
qsizetype skipCopies(QStringView text, qsizetype position, qsizetype limit, QStringView copy,
                     int *count = nullptr)
{
    int copies = 0;
    while (startsWithAt(text, position, limit, copy)) {
        position += copy.size();
        ++copies;
    }
    if (count)
        *count = copies;
    return position;
}

qsizetype skipOptional(QStringView text, qsizetype position, qsizetype limit, QStringView part)
{
    return startsWithAt(text, position, limit, part) ? position + part.size() : position;
}

// Where a line's levels begin: its start, or after its leading blanks.
qsizetype levelsStart(QStringView text, qsizetype lineStart, qsizetype limit,
                      const PrefixStyle &style)
{
    return style.afterIndent ? skipBlanks(text, lineStart, limit) : lineStart;
}

} // namespace

QString PrefixStyle::trimmed() const
{
    return stringTrimmedTailingWihiteSpace(prefix);
}

QString PrefixStyle::trailingBlanks() const
{
    return stringTailingWhiteSpace(prefix);
}

// A negative count is taken as 0, and the blanks are added once whatever the count is: for "> ", 3
// gives ">>> ".
QString PrefixStyle::levels(int count) const
{
    return trimmed().repeated(std::max(count, 0)) + trailingBlanks();
}

bool isBlank(QChar character)
{
    return character == u' ' || character == u'\t' || character == QChar(0x3000);
}

// Only ASCII counts. The bound also keeps isalnum() within the values it is defined for, as a
// UTF-16 unit can be far larger.
bool isEnglishWordComponent(QChar character)
{
    const char16_t c = character.unicode();
    return c == u'_' || (c < 0x80 && (std::isalnum(int(c)) != 0));
}

bool isEnglishPunctuation(QChar character)
{
    return character == u'.' || character == u'?' || character == u',' || character == u'!';
}

QList<qsizetype> lineStarts(QStringView text, Range range)
{
    QList<qsizetype> starts;
    for (qsizetype i = range.location; i < range.end(); ++i) {
        // The start of the range counts as a line start without a look at the text before it, so
        // text[i - 1] is never read at position 0. "a\nb\n" taken whole gives 0 and 2; an empty
        // range gives nothing.
        if (i == range.location || text[i - 1] == u'\n')
            starts.append(i);
    }
    return starts;
}

PrefixCount prefixCountAt(QStringView text, qsizetype lineStart, const PrefixStyle &style)
{
    const QString trimmed = style.trimmed();
    const qsizetype limit = text.size();
    const qsizetype position = levelsStart(text, lineStart, limit, style);
    // Past this test at least one unit is left at position, so reading text[lineStart] below stays
    // inside the text.
    if (trimmed.isEmpty() || limit - position < trimmed.size())
        return {};
    int levels = 0;
    qsizetype after = skipCopies(text, position, limit, trimmed, &levels);
    if (levels == 0)
        return {0, text[lineStart] == u'\n'};
    after = skipOptional(text, after, limit, style.trailingBlanks());
    return {levels, after < limit && text[after] == u'\n'};
}

QList<ToolReplacement> addPrefix(QStringView text, Range range, const PrefixStyle &style)
{
    QList<ToolReplacement> replacements;
    if (!style.isUsable())
        return replacements;
    const QString trimmed = style.trimmed();
    const QString trailing = style.trailingBlanks();
    // The new copy goes in behind the existing ones, and the old trailing blanks are replaced
    // along with it so that they are not doubled. For "> ", ">> a" gets "> " in place of the blank
    // at 2 and becomes ">>> a"; a plain "a" becomes "> a".
    for (const qsizetype start : lineStarts(text, range)) {
        const qsizetype copiesEnd =
            skipCopies(text, levelsStart(text, start, range.end(), style), range.end(), trimmed);
        const qsizetype end = skipOptional(text, copiesEnd, range.end(), trailing);
        replacements.append({Range{copiesEnd, end - copiesEnd}, trimmed + trailing});
    }
    return replacements;
}

QList<ToolReplacement> setPrefixLevels(QStringView text, Range range, const PrefixStyle &style,
                                       int count)
{
    QList<ToolReplacement> replacements;
    if (!style.isUsable())
        return replacements;
    const QString trimmed = style.trimmed();
    // Old levels and their blanks go in one replacement. With "> " and a count of 1, ">>> a" has
    // units 0 to 3 replaced by "> ". A line without levels gets an insertion, a range of length 0.
    for (const qsizetype start : lineStarts(text, range)) {
        const qsizetype levels = levelsStart(text, start, range.end(), style);
        const qsizetype end = skipOptional(text, skipCopies(text, levels, range.end(), trimmed),
                                           range.end(), style.trailingBlanks());
        replacements.append({Range{levels, end - levels}, style.levels(count)});
    }
    return replacements;
}

QList<ToolReplacement> removePrefix(QStringView text, Range range, const PrefixStyle &style)
{
    QList<ToolReplacement> replacements;
    if (!style.isUsable())
        return replacements;
    const QString trimmed = style.trimmed();
    for (const qsizetype start : lineStarts(text, range)) {
        const qsizetype levels = levelsStart(text, start, range.end(), style);
        if (!startsWithAt(text, levels, range.end(), trimmed))
            continue;
        // The blanks go only if they directly follow the first copy: "> a" becomes "a", while ">>
        // a" loses one mark and becomes "> a".
        const qsizetype end =
            skipOptional(text, levels + trimmed.size(), range.end(), style.trailingBlanks());
        replacements.append({Range{levels, end - levels}, QString()});
    }
    return replacements;
}

QList<ToolReplacement> removeAllPrefixes(QStringView text, Range range, const PrefixStyle &style)
{
    QList<ToolReplacement> replacements;
    if (!style.isUsable())
        return replacements;
    const QString trimmed = style.trimmed();
    const QString trailing = style.trailingBlanks();
    const QChar firstOfPrefix = style.prefix.at(0);
    for (const qsizetype start : lineStarts(text, range)) {
        // Leading blanks are stepped over here whatever afterIndent says.
        const qsizetype blanksEnd = skipBlanks(text, start, range.end());
        int copies = 0;
        skipCopies(text, blanksEnd, range.end(), trimmed, &copies);
        // The levels must end in the trailing blanks; fewer levels may do where more do not.
        for (; copies > 0; --copies) {
            const qsizetype copiesEnd = blanksEnd + copies * trimmed.size();
            if (trailing.isEmpty() || startsWithAt(text, copiesEnd, range.end(), trailing))
                break;
        }
        if (copies == 0)
            continue;
        qsizetype keep = start;
        while (keep < blanksEnd && text[keep] != firstOfPrefix)
            ++keep;
        // For "> ", the line "  >> a" has blanksEnd 2 and two copies, so end is 2 + 2 + 1 = 5;
        // units 0 to 4 are replaced by the two leading blanks, which leaves "  a". A line ">>a"
        // has no blank after its marks and is left alone.
        const qsizetype end = blanksEnd + copies * trimmed.size() + trailing.size();
        replacements.append(
            {Range{start, end - start}, text.sliced(start, keep - start).toString()});
    }
    return replacements;
}

QList<ToolReplacement> joinLines(QStringView text, Range range, bool smartInsert)
{
    QList<ToolReplacement> replacements;
    const auto isLineStart = [&](qsizetype i) { return i == 0 || text[i - 1] == u'\n'; };
    const auto isLineEnd = [&](qsizetype i) { return i >= text.size() || text[i] == u'\n'; };
    for (qsizetype i = range.location; i < range.end(); ++i) {
        // A line feed at a line start ends an empty line and stays. Together with the test below,
        // both line feeds of "a\n\nb" survive.
        if (text[i] != u'\n' || isLineStart(i))
            continue;
        const qsizetype after = skipBlanks(text, i + 1, range.end());
        if (after == i + 1 && isLineEnd(after))
            continue; // the line feed before an empty line: paragraphs stay apart
        // i is at least 1 here, because isLineStart answers true for 0.
        const QChar before = text[i - 1];
        // Both sides must fit: "end.\nThe" gets a space, but text next to kana or kanji is joined
        // without one. In "one\n  two" units 3 to 5 become one space.
        const bool space = smartInsert && after < text.size() &&
                           (isEnglishWordComponent(before) || isEnglishPunctuation(before)) &&
                           isEnglishWordComponent(text[after]);
        replacements.append({Range{i, after - i}, space ? QStringLiteral(" ") : QString()});
        // The loop's own step then resumes at after, behind the blanks just taken.
        i = after - 1;
    }
    return replacements;
}

} // namespace prefixtools
