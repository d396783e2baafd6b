/*
 * Finds literal strings in UTF-16 text, optionally bound to word limits. Both findString overloads
 * go through searchBetween to rangeOfString, which does the matching, and then ask
 * acceptedByWordRule, which compares the match with the word around it; a rejected match moves the
 * search on. A failed search has length 0, and the loops test that length rather than the
 * location.
 */
#include "fileio/TextSearch.h"

#include "platform/LiteralSearch.h"

#include <algorithm>

using platform::NotFound;
using platform::Range;

namespace {

constexpr Range notFound{NotFound, 0};

bool isAlphanumeric(char16_t unit)
{
    return unit < 0x80 && ((unit >= u'0' && unit <= u'9') || (unit >= u'a' && unit <= u'z') ||
                           (unit >= u'A' && unit <= u'Z'));
}

// The end is clamped against the start already clamped, so the length is never negative.
Range clampedToText(const QString &text, Range range)
{
    const qsizetype start = std::clamp<qsizetype>(range.location, 0, text.size());
    const qsizetype end = std::clamp<qsizetype>(range.end(), start, text.size());
    return {start, end - start};
}

// In "foobar" the word is (0, 6): a match of "foo" passes as a word start but not as a whole word,
// and "bar" at 3 fails both.
bool acceptedByWordRule(const QString &text, Range match, int wordMode)
{
    if (wordMode != WordModeStart && wordMode != WordModeWhole)
        return true;
    const Range word = wordRangeForProposedRange(text, match);
    if (word.location != match.location)
        return false;
    return wordMode == WordModeStart || word.length == match.length;
}

Range searchBetween(const QString &text, const QString &needle, unsigned options, qsizetype start,
                    qsizetype end)
{
    return rangeOfString(text, needle, options | LiteralSearch,
                         {start, std::max<qsizetype>(end - start, 0)});
}

} // namespace

// Units above U+00FF all count, but those from U+0080 to U+00FF do not, so an accented Latin-1
// letter ends a word.
bool isWordComponent(char16_t unit)
{
    return unit > 0xFF || unit == u'_' || isAlphanumeric(unit);
}

bool isCompletionWordComponent(char16_t unit)
{
    return unit == u'\'' || unit == u'-' || unit == u'_' || isAlphanumeric(unit);
}

// Works by exclusion: control characters, space, no-break space and the en and em dash are out,
// while ASCII punctuation counts.
bool isWordComponent2(char16_t unit)
{
    const bool control = unit < 0x20 || (unit >= 0x7F && unit < 0xA0);
    if (control || unit == 0x2013 || unit == 0x2014)
        return false;
    const bool space = unit == u' ' || unit == 0xA0;
    return unit > 0xFF || !space;
}

Range rangeOfString(const QString &text, const QString &needle, unsigned options, Range range)
{
    range = clampedToText(text, range);
    // The length check also keeps the anchored position below from going negative.
    if (needle.isEmpty() || needle.size() > range.length)
        return notFound;
    const Qt::CaseSensitivity sensitivity =
        (options & CaseInsensitiveSearch) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QStringView inside = QStringView(text).mid(range.location, range.length);
    const bool backwards = options & BackwardsSearch;
    qsizetype found = -1;
    if (options & AnchoredSearch) {
        // Anchored and backwards tests the tail alone: in a range of 10, a needle of 3 is compared
        // at 7.
        const qsizetype at = backwards ? range.length - needle.size() : 0;
        if (inside.mid(at, needle.size()).compare(needle, sensitivity) == 0)
            found = at;
    } else {
        found = backwards ? platform::lastIndexOfLiteral(inside, needle, sensitivity)
                          : platform::indexOfLiteral(inside, needle, sensitivity);
    }
    return found < 0 ? notFound : Range{range.location + found, needle.size()};
}

Range findString(const QString &text, const QString &needle, Range searchRange, unsigned options,
                 int wordMode)
{
    const Range range = clampedToText(text, searchRange);
    const bool backwards = options & BackwardsSearch;
    qsizetype start = range.location, end = range.end();
    // Ends because a match has at least one unit, so the range shrinks each round.
    for (;;) {
        const Range match = searchBetween(text, needle, options, start, end);
        if (match.length == 0 || acceptedByWordRule(text, match, wordMode))
            return match;
        // Go on past the rejected match, towards the far end of the range.
        if (backwards)
            end = match.location;
        else
            start = match.end();
    }
}

// True only when the needle fills the whole range: "ab" does not match the range (0, 3) of "abc".
bool isMachString(const QString &text, const QString &needle, Range range, unsigned options)
{
    return rangeOfString(text, needle, options | LiteralSearch, range) ==
               clampedToText(text, range) &&
           range.length > 0;
}

// Starts after the selection, or before it when searching backwards, and wraps at most once, over
// the whole text. In "cat dog cat" with (8, 3) selected, nothing follows, so a search for "cat"
// wraps and finds (0, 3).
Range findString(const QString &text, const QString &needle, Range selectedRange, unsigned options,
                 int wordMode, bool wrap)
{
    const bool backwards = options & BackwardsSearch;
    const qsizetype wrapLimit = selectedRange.location;
    Range current = clampedToText(text, selectedRange);
    bool wrapped = false;
    for (;;) {
        Range match = backwards ? searchBetween(text, needle, options, 0, current.location)
                                : searchBetween(text, needle, options, current.end(), text.size());
        if (match.length == 0 && wrap && !wrapped) {
            match = searchBetween(text, needle, options, 0, text.size());
            wrapped = true;
        }
        if (match.length == 0 || acceptedByWordRule(text, match, wordMode))
            return match;
        current = match;
        // Once wrapped, a rejected match beyond the selection's start ends the search; without
        // this it would go again over text covered before the wrap.
        const bool beyondStart =
            backwards ? match.location < wrapLimit : match.location > wrapLimit;
        if (wrapped && beyondStart)
            return notFound;
    }
}

Range wordRangeForProposedRange(const QString &text, Range range)
{
    range = clampedToText(text, range);
    qsizetype start = range.location;
    while (start > 0 && isWordComponent(text.at(start - 1).unicode()))
        --start;
    // Starts on the range's last unit, so that unit is tested too; an empty range at 5 in "foo
    // bar" grows to (4, 3).
    qsizetype end = std::max(range.end() - 1, range.location);
    while (end < text.size() && isWordComponent(text.at(end).unicode()))
        ++end;
    return {start, end - start};
}

// Moves only the end. The scan begins one unit before it, so a caret at 3 in "foobar" gives (3,
// 3), while a caret just after a space keeps its empty range because the space stops the scan. At
// 0 there is no unit before, and the scan begins at the caret.
Range wordRangeForCompletion(const QString &text, Range range)
{
    range = clampedToText(text, range);
    qsizetype end =
        (range.location == 0 && range.length == 0) ? 0 : std::max<qsizetype>(range.end() - 1, 0);
    while (end < text.size() && isCompletionWordComponent(text.at(end).unicode()))
        ++end;
    return {range.location, end > range.location ? end - range.location : range.length};
}
