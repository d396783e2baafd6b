/*
 * Turns runs of a text into a single edit. matchRanges collects them for callers with their own
 * conversion; replaceMatches keeps the whole matches, since expanding the template needs them, and
 * prepares every replacement before passing the runs to replaceRuns. That function rebuilds the
 * span and makes the only call to the sink.
 */
#include "tools/RunReplacement.h"

#include "tools/SpanBuilder.h"

#include <QDebug>
#include <QStringList>

using platform::Range;
using platform::Regex;
using platform::RegexMatch;

namespace tools {

// The span is taken from the first and last run, so the list must ascend. The converter is called
// once per run, in list order.
bool replaceRuns(const platform::AttributedString &text, const QList<Range> &runs,
                 const RunConverter &convert, ToolEditSink &sink)
{
    if (runs.isEmpty())
        return false;
    const Range span{runs.first().location, runs.last().end() - runs.first().location};
    SpanBuilder builder(text, span.location);
    const QStringView whole(text.string());
    for (const Range &run : runs)
        builder.replace(run, convert(whole.mid(run.location, run.length)));
    builder.copyUpTo(span.end());
    return sink.replaceSpan(span, builder.takeContents());
}

QList<Range> matchRanges(const platform::AttributedString &text, Range range, const Regex &pattern)
{
    QList<Range> ranges;
    const QStringView whole(text.string());
    const bool completed = pattern.enumerateMatches(
        whole, range,
        [&](const RegexMatch &match) {
            ranges.append(match.range());
            return true;
        },
        Regex::optionsForRange(whole, range, Regex::NoOptions));
    // Matches found before the engine gave up are dropped, so a caller changes nothing rather than
    // just the front of the range.
    if (!completed) {
        qWarning() << "The text tools' pattern" << pattern.pattern() << "gave up on the text";
        return {};
    }
    return ranges;
}

int replaceMatches(const platform::AttributedString &text, Range range, const QString &pattern,
                   const QString &replacementTemplate, Regex::Options options, ToolEditSink &sink)
{
    const Regex regex(pattern, options);
    if (!regex.isValid()) {
        qWarning("Regular Expression Error in doReplaceFrom:to:ofRange:withOptions:");
        return BadPattern;
    }
    QList<RegexMatch> matches;
    const QStringView whole(text.string());
    const bool completed = regex.enumerateMatches(
        whole, range,
        [&](const RegexMatch &match) {
            matches.append(match);
            return true;
        },
        Regex::optionsForRange(whole, range, Regex::NoOptions));
    // A search that broke off is treated like one without matches, so no partial replacement
    // reaches the sink.
    if (!completed || matches.isEmpty())
        return 0;
    QList<Range> runs;
    QStringList replacements;
    for (const RegexMatch &match : matches) {
        runs.append(match.range());
        // A template that cannot be expanded is inserted as it was written.
        replacements.append(
            regex.expandTemplate(replacementTemplate, match, whole).value_or(replacementTemplate));
    }
    // replaceRuns converts the runs in order, so the i-th call belongs to the i-th match.
    qsizetype next = 0;
    const bool replaced = replaceRuns(
        text, runs, [&](QStringView) { return replacements.at(next++); }, sink);
    return replaced ? int(matches.size()) : 0;
}

} // namespace tools
