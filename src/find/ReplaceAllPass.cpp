/*
 * Walks the matches of one range, feeds each to a builder that assembles the new text with its
 * attributes, and puts the result into the view in a single step. The storage stays unchanged
 * during the walk, so match positions remain valid throughout. A throttle beside the builder
 * limits how often progress is reported.
 */
#include "find/ReplaceAllPass.h"

#include "find/ReplacementBuilder.h"
#include "find/UndoableReplacement.h"
#include "platform/text/TextStorage.h"
#include "platform/text/TextViewBase.h"

#include <QElapsedTimer>

#include <optional>

using platform::Range;

namespace {

// Reports at the first match and then when half a second has passed; the clock is read every
// 64 matches, which is often enough and keeps a walk over a million matches cheap.
class ProgressThrottle
{
public:
    ProgressThrottle(const ReplaceAllPass::Progress &progress, Range range)
        : m_progress(progress), m_range(range)
    {
    }
    void matched(Range match, int built)
    {
        // Counts 2 to 63 return here without touching the clock; 64 is the next to read it.
        if (!m_progress || (built > 1 && (built & 63) != 0))
            return;
        // The test for the first match must come first, as the timer has not been started until
        // that report.
        if (built == 1 || m_sinceReport.elapsed() >= ReplaceAllPass::reportIntervalMs) {
            m_progress(share(match), built);
            m_sinceReport.start();
        }
    }
    void finished(int built)
    {
        if (m_progress && built > 0)
            m_progress(1.0, built);
    }

private:
    // Measured from the first match, not from the start of the range. With a range of 0 to 1000
    // and a first match at 200, a match at 600 gives 400 / 800 = 0.5.
    double share(Range match)
    {
        if (m_start < 0)
            m_start = match.location;
        const double whole = double(m_range.end() - m_start);
        return whole > 0 ? double(match.location - m_start) / whole : 0.0;
    }

    const ReplaceAllPass::Progress &m_progress;
    Range m_range;
    qsizetype m_start = -1;
    QElapsedTimer m_sinceReport;
};

MatchingEnd buildReplacement(const QString &text, Range range, const ReplaceAllPattern &pattern,
                             StopKeyPoll &stop, ReplacementBuilder &builder,
                             ProgressThrottle &throttle)
{
    if (!pattern.regularExpression) {
        return enumeratePlainMatches(text, pattern.findString, range, pattern.compareOptions,
                                     pattern.wordMode, stop, [&](Range match) {
                                         builder.replaceMatch(match, pattern.replaceString);
                                         throttle.matched(match, builder.count());
                                         // The visitor never ends the walk itself; only the stop
                                         // key, the engine or the end of the range does.
                                         return true;
                                     });
    }
    return enumerateRegexMatches(
        text, pattern.regex, range, pattern.searchOptions, stop,
        [&](const platform::RegexMatch &match) {
            const std::optional<QString> expansion =
                pattern.regex.expandTemplate(pattern.replaceString, match, text);
            // A template that cannot be expanded puts in an empty string.
            builder.replaceMatch(match.range(), expansion.value_or(QString()));
            throttle.matched(match.range(), builder.count());
            return true;
        });
}

} // namespace

ReplaceAllPassResult ReplaceAllPass::run(platform::TextViewBase &view, Range range,
                                         const ReplaceAllPattern &pattern, StopKeyPoll &stop,
                                         const Progress &progress, const BeforeChange &beforeChange)
{
    ReplaceAllPassResult result;
    platform::TextStorage *storage = view.textStorage();
    if (!storage)
        return result;
    const QString &text = storage->string();
    // Cuts the range to the text, so that positions beyond its end are never used.
    range = range.intersection(Range{0, text.size()});
    ProgressThrottle throttle(progress, range);
    ReplacementBuilder builder(storage->attributedString());
    builder.reserve(range.length);
    const bool wholeText = range.location == 0 && range.length == text.size();
    // For the whole text the replaced span runs from 0 to its end. Otherwise it starts at the
    // first match, and the text before that is not touched.
    if (wholeText)
        builder.startAt(0);
    // A stop by the user is not a failure: the replacements built up to then still go in, and for
    // a whole text the unsearched rest is copied over unchanged.
    result.end = buildReplacement(text, range, pattern, stop, builder, throttle);
    result.matched = builder.count() > 0;
    // An engine that gave up leaves matches unseen: nothing is replaced from such a list.
    if (!result.matched || result.end == MatchingEnd::Failed)
        return result;
    if (wholeText)
        builder.finishAt(text.size());
    throttle.finished(builder.count());
    // The callback must leave the text alone, since the span below still counts in the old text.
    if (beforeChange)
        beforeChange();
    const int built = builder.count();
    const Range span = builder.span();
    // On refusal the result says matched but keeps 0 replacements.
    if (!replaceCharactersUndoably(view, span, builder.takeResult())) {
        result.refused = true;
        return result;
    }
    result.replaced = built;
    return result;
}
