/*
 * Each find string is searched for with the run's own conditions, and the search ends at the first
 * match. existStrings goes through the strings and stops at the first one that is present or whose
 * search fails.
 */
#include "find/multifile/MultiFileStringTest.h"

#include "find/FindMatching.h"
#include "find/StopKeyPoll.h"

using platform::Range;
using platform::Regex;

namespace {

MatchingEnd findFirst(const QString &string, const QString &text,
                      const MultiReplaceConditions &conditions, bool &found)
{
    // This poll always answers false, so the search is not interrupted by the user.
    StopKeyPoll never([] { return false; });
    const Range whole{0, text.size()};
    if (!conditions.regularExpression) {
        return enumeratePlainMatches(text, string, whole, conditions.compareOptions,
                                     conditions.wordMode, never, [&](Range match) {
                                         // Returning false ends the enumeration; a match of no
                                         // length does not count and the search goes on. In the
                                         // regular-expression branch an empty match does count.
                                         found = match.length > 0;
                                         return !found;
                                     });
    }
    const Regex regex(string, conditions.regexOptions, conditions.syntax,
                      conditions.escapeCharacter);
    // Completed with found still false makes existStrings go on to the next string.
    if (!regex.isValid())
        return MatchingEnd::Completed;
    return enumerateRegexMatches(text, regex, whole, 0, never, [&](const platform::RegexMatch &) {
        found = true;
        return false;
    });
}

} // namespace

StringPresence existStrings(const QStringList &strings, const QString &text,
                            const MultiReplaceConditions &conditions)
{
    for (const QString &string : strings) {
        if (string.isEmpty())
            continue;
        bool found = false;
        // A failure ends the test at once, since absence can no longer be claimed; strings found
        // earlier have already returned Present.
        if (findFirst(string, text, conditions, found) == MatchingEnd::Failed)
            return StringPresence::Failed;
        if (found)
            return StringPresence::Present;
    }
    return StringPresence::Absent;
}
