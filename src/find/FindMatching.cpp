/*
 * Three ways to walk the matches in a range, each handing them to a visitor that returns false to
 * end the walk. All poll the stop key before a visit, and all report an end by the visitor as
 * completed.
 */
#include "find/FindMatching.h"

#include "fileio/TextSearch.h"
#include "find/StopKeyPoll.h"

using platform::Range;

MatchingEnd enumeratePlainMatches(const QString &text, const QString &needle, Range range,
                                  unsigned compareOptions, int wordMode, StopKeyPoll &stop,
                                  const std::function<bool(Range)> &visit)
{
    // Other option bits are dropped, so callers cannot change the search direction or the like
    // through them.
    const unsigned options = compareOptions & CaseInsensitiveSearch;
    const qsizetype end = std::min(range.end(), text.size());
    qsizetype position = std::max<qsizetype>(range.location, 0);
    while (position < end) {
        if (stop.stopRequested())
            return MatchingEnd::Stopped;
        const Range match =
            findString(text, needle, Range{position, end - position}, options, wordMode);
        // An empty match would leave the position where it is and repeat forever, so it ends the
        // walk.
        if (match.length == 0 || !visit(match))
            break;
        position = match.end();
    }
    return MatchingEnd::Completed;
}

MatchingEnd enumerateRegexMatches(QStringView text, const platform::Regex &regex, Range range,
                                  platform::Regex::Options searchOptions, StopKeyPoll &stop,
                                  const std::function<bool(const platform::RegexMatch &)> &visit)
{
    // The stop key is asked before each match is taken, which is between engine calls.
    bool stopped = false;
    const platform::Regex::SearchEnd end = regex.search(
        text, range,
        [&](const platform::RegexMatch &match) {
            // Remembered outside the callback, because the engine's own result does not tell a
            // stop from a visitor that has had enough.
            stopped = stop.stopRequested();
            return !stopped && visit(match);
        },
        searchOptions);
    if (stopped)
        return MatchingEnd::Stopped;
    return end == platform::Regex::SearchEnd::TooComplex ? MatchingEnd::Failed
                                                         : MatchingEnd::Completed;
}

MatchingEnd enumerateRegexMatchRanges(QStringView text, const platform::Regex &regex, Range range,
                                      StopKeyPoll &stop, const std::function<bool(Range)> &visit)
{
    bool engineFailed = false;
    // The search is finished before the first visit, so the stop key has no effect while it runs.
    const QList<Range> matches = regex.matchRangesAtOnce(text, range, &engineFailed);
    for (const Range &match : matches) {
        if (stop.stopRequested())
            return MatchingEnd::Stopped;
        if (!visit(match))
            return MatchingEnd::Completed;
    }
    // A failure is known to the caller only after the gathered matches were visited.
    return engineFailed ? MatchingEnd::Failed : MatchingEnd::Completed;
}
