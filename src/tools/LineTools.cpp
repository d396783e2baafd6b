/*
 * Edits attributed text span by span: a worker settles its range, collects the matches, lines or
 * attribute runs in it, builds new contents beside the source and hands them to the sink. The line
 * workers first widen the range to whole paragraphs, so the span they replace and the lines they
 * read agree. Blank removal and the ideographic space go through replaceMatches, the others build
 * their contents here. Except in normalizeUnicode, the sink is called at most once, after all
 * reading is done.
 */
#include "tools/LineTools.h"

#include "fileio/TextHelpers.h"
#include "platform/Regex.h"
#include "tools/RunReplacement.h"
#include "tools/SpanBuilder.h"

using platform::AttributedString;
using platform::Range;

namespace tools {

namespace {
// Only Capitalized looks at wordStart: the first piece of a match gets a capital and the rest in
// lower case, later pieces are lowered whole. "heLLO" split after "he" gives "He" and "llo". The
// result can differ in length, as "ß" becomes "SS" in upper case.
QString converted(QStringView piece, CaseConversion conversion, bool wordStart)
{
    switch (conversion) {
    case CaseConversion::Upper:
        return piece.toString().toUpper();
    case CaseConversion::Lower:
        return piece.toString().toLower();
    case CaseConversion::Capitalized:
        if (!wordStart || piece.isEmpty())
            return piece.toString().toLower();
        return piece.left(1).toString().toUpper() + piece.mid(1).toString().toLower();
    }
    return piece.toString();
}

// The match converted piece by piece along its attribute runs, each piece keeping its run's
// attributes, so a conversion of another length shifts no attribute onto other letters.
void appendConvertedMatch(const AttributedString &text, Range match, CaseConversion conversion,
                          SpanBuilder &builder)
{
    builder.copyUpTo(match.location);
    const QStringView whole(text.string());
    qsizetype index = match.location;
    while (index < match.end()) {
        Range run;
        const platform::Attributes attributes = text.attributesAt(index, &run);
        // The attribute run can reach past the match, so the piece ends at whichever stops first;
        // otherwise characters behind the match would be converted too.
        const qsizetype stop = std::min(run.end(), match.end());
        builder.append(
            converted(whole.mid(index, stop - index), conversion, index == match.location),
            attributes);
        index = stop;
    }
    // append leaves the cursor at the start of the match, so without this step the next copyUpTo
    // would bring in the unconverted letters as well.
    builder.skipTo(match.end());
}

// Cuts the range into adjoining lines that cover it without gap or overlap, asking for the
// paragraph at each start in turn. An empty range gives an empty list.
QList<Range> lineRanges(const QString &text, Range paragraphs)
{
    QList<Range> lines;
    qsizetype start = paragraphs.location;
    while (start < paragraphs.end()) {
        const Range line = paragraphRangeForRange(text, Range{start, 0});
        // Takes at least one character per step, so the loop ends even if the paragraph found is
        // empty, and stops the last line at the end of the range.
        const qsizetype end = std::min(std::max(line.end(), start + 1), paragraphs.end());
        lines.append(Range{start, end - start});
        start = end;
    }
    return lines;
}

// An empty line answers false before a character is read, since end() - 1 would lie in front of
// it.
bool endsWithLineFeed(const QString &text, Range line)
{
    return line.length > 0 && text.at(line.end() - 1) == u'\n';
}

// The line with its attributes, and a line feed (with the line's last attributes) when it has
// none.
void appendLine(const AttributedString &text, Range line, SpanBuilder &builder)
{
    builder.appendSource(line);
    if (!endsWithLineFeed(text.string(), line))
        builder.append(QStringLiteral("\n"),
                       text.attributesAt(std::max<qsizetype>(line.end() - 1, 0)));
}

Range paragraphsOf(const AttributedString &text, Range range)
{
    return paragraphRangeForRange(text.string(), range);
}
} // namespace

// With no match the sink is not called, yet the range is still answered; only an empty range gives
// nullopt.
std::optional<Range> changeCase(const AttributedString &text, Range range,
                                CaseConversion conversion, ToolEditSink &sink)
{
    if (range.length <= 0)
        return std::nullopt;
    static const platform::Regex letters(QStringLiteral("[A-Za-z\\x{00c0}-\\x{02af}]+"));
    const QList<Range> matches = matchRanges(text, range, letters);
    if (!matches.isEmpty()) {
        // Matches {4, 3} and {10, 2} give the span {4, 8}. The builder starts at 4 and copies
        // characters 7 to 9 between them unchanged.
        const Range span{matches.first().location, matches.last().end() - matches.first().location};
        SpanBuilder builder(text, span.location);
        for (const Range &match : matches)
            appendConvertedMatch(text, match, conversion, builder);
        sink.replaceSpan(span, builder.takeContents());
    }
    return range;
}

// Each match is a single character, so three ideographic spaces in a row become six spaces.
std::optional<Range> fullwidthSpaceToSingle(const AttributedString &text, Range range,
                                            ToolEditSink &sink)
{
    if (range.length <= 0)
        return std::nullopt;
    replaceMatches(text, range, QStringLiteral("\\x{3000}"), QStringLiteral("  "),
                   platform::Regex::NoOptions, sink);
    return range;
}

// The range is widened first, so a selection in the middle of a line still reaches the blanks at
// its end.
std::optional<Range> removeTrailingBlanks(const AttributedString &text, Range range,
                                          ToolEditSink &sink)
{
    const Range paragraphs = paragraphsOf(text, range);
    if (paragraphs.length <= 0)
        return std::nullopt;
    replaceMatches(text, paragraphs, QStringLiteral("[ \\t\\x{3000}]+$"), QString(),
                   platform::Regex::NoOptions, sink);
    return paragraphs;
}

// The length test is made on the widened paragraphs, so a bare caret in a line with text is enough
// to work on that line.
std::optional<Range> removeLeadingBlanks(const AttributedString &text, Range range,
                                         ToolEditSink &sink)
{
    const Range paragraphs = paragraphsOf(text, range);
    if (paragraphs.length <= 0)
        return std::nullopt;
    replaceMatches(text, paragraphs, QStringLiteral("^[ \\t\\x{3000}]+"), QString(),
                   platform::Regex::NoOptions, sink);
    return paragraphs;
}

// Compares a line only with the last one kept, so equal lines further apart both stay: a, a, b, a
// gives a, b, a, or with counting "2 a", "1 b", "1 a". Only the characters are compared; the kept
// line brings the attributes of the first of its group.
std::optional<Range> removeDuplicateLines(const AttributedString &text, Range range, bool withCount,
                                          ToolEditSink &sink)
{
    const Range paragraphs = paragraphsOf(text, range);
    if (paragraphs.length <= 0)
        return std::nullopt;
    const QString &whole = text.string();
    AttributedString result;
    QString keptLine;
    qsizetype keptAt = -1; // where the kept line starts in the result
    int groupSize = 0;
    // The size of a group is known only once it ends, so the count is inserted afterwards in front
    // of the kept line. That line is still the last in the result, so no other offset shifts. A
    // keptAt of -1 means no line has been kept yet.
    auto putCount = [&] {
        if (withCount && keptAt >= 0)
            result.replaceCharacters(Range{keptAt, 0},
                                     AttributedString(QString::asprintf("%d ", groupSize)));
    };
    for (const Range &line : lineRanges(whole, paragraphs)) {
        QString plain = whole.mid(line.location, line.length);
        // The last line of a text may lack its line feed; with one added, the two b of "a\nb\nb"
        // compare equal.
        if (!plain.endsWith(u'\n'))
            plain += u'\n';
        if (keptAt >= 0 && plain == keptLine) {
            ++groupSize;
            continue;
        }
        // Must come before keptAt is taken, because the inserted count lengthens the result.
        putCount();
        keptAt = result.length();
        keptLine = plain;
        groupSize = 1;
        SpanBuilder lineBuilder(text, line.location);
        appendLine(text, line, lineBuilder);
        result.replaceCharacters(Range{result.length(), 0}, lineBuilder.contents());
    }
    // No further line follows to close the last group.
    putCount();
    sink.replaceSpan(paragraphs, result);
    return paragraphs;
}

// Lines can be appended against the source order because appendLine never moves the builder's
// cursor. "a\nb" becomes "b\na\n", one character longer, as the last line gains a line feed.
std::optional<Range> reverseLines(const AttributedString &text, Range range, ToolEditSink &sink)
{
    const Range paragraphs = paragraphsOf(text, range);
    if (paragraphs.length <= 0)
        return std::nullopt;
    const QList<Range> lines = lineRanges(text.string(), paragraphs);
    SpanBuilder builder(text, paragraphs.location);
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        appendLine(text, lines.at(i), builder);
    sink.replaceSpan(paragraphs, builder.takeContents());
    return paragraphs;
}

// Each attribute run is normalised by itself, so a letter and a combining mark with different
// attributes are not composed into one character.
qsizetype normalizeUnicode(const AttributedString &text, Range range, bool decompose,
                           ToolEditSink &sink)
{
    range = range.intersection(Range{0, text.length()});
    QList<Range> runs;
    for (qsizetype index = range.location; index < range.end();) {
        Range run;
        text.attributesAt(index, &run);
        const qsizetype stop = std::min(run.end(), range.end());
        runs.append(Range{index, stop - index});
        index = stop;
    }
    const QString::NormalizationForm form =
        decompose ? QString::NormalizationForm_D : QString::NormalizationForm_C;
    qsizetype count = 0;
    // Goes from the last run to the first: a replacement moves only the text behind it, so the
    // runs still to come keep their offsets.
    for (qsizetype i = runs.size() - 1; i >= 0; --i) {
        const Range run = runs.at(i);
        const QString original = text.mid(run.location, run.length);
        const QString normalized = original.normalized(form);
        if (normalized.size() == original.size())
            continue;
        const AttributedString contents(normalized, text.attributesAt(run.location));
        // Only accepted changes count. A single "é" decomposes into a letter and a mark and adds
        // 1; composing those two adds 1 as well.
        if (sink.replaceSpan(run, contents))
            count += decompose ? normalized.size() - original.size()
                               : original.size() - normalized.size();
    }
    return count;
}

// runStart marks the first space not yet covered by a tab, -1 outside a run. Spaces from there up
// to the one that holds a stop collapse into one tab, and those behind the last stop stay. With
// four spaces at 0 to 3 and a stop inside the one at 2, a tab and one space remain.
std::optional<Range> spacesToTabs(const AttributedString &text, Range range,
                                  const TabStopProbe &tabStopHit, ToolEditSink &sink)
{
    const Range paragraphs = paragraphsOf(text, range);
    if (paragraphs.length <= 0)
        return std::nullopt;
    const QString &whole = text.string();
    SpanBuilder builder(text, paragraphs.location);
    for (const Range &line : lineRanges(whole, paragraphs)) {
        const platform::Attributes tabAttributes = text.attributesAt(line.location);
        qsizetype runStart = -1;
        for (qsizetype index = line.location; index < line.end(); ++index) {
            const QChar character = whole.at(index);
            if (character != u' ' && character != QChar(0x3000)) {
                runStart = -1;
                continue;
            }
            if (runStart < 0)
                runStart = index;
            // The probe gets source offsets, which stay valid through the loop because the text is
            // replaced only after it.
            if (!tabStopHit(index, line))
                continue;
            // The order matters: the text before the run is copied, the tab goes in, then skipTo
            // passes the replaced spaces so that they are not copied later.
            builder.copyUpTo(runStart);
            builder.append(QStringLiteral("\t"), tabAttributes);
            builder.skipTo(index + 1);
            // The next space starts a new run, so a long row of spaces can give several tabs.
            runStart = -1;
        }
        builder.copyUpTo(line.end());
    }
    sink.replaceSpan(paragraphs, builder.takeContents());
    return paragraphs;
}

} // namespace tools
