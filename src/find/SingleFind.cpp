/*
 * Turns a text, a selection and search options into a result value, and changes neither text nor
 * selection. Both searches and the replace plan first clamp the selection to the text. The literal
 * search is one call of the global findString; the regular-expression search goes through
 * searchOnce, which picks firstIn or lastIn by direction and may be run a second time to leave an
 * empty match. An engine failure travels up beside the match, so that it is not taken for "no
 * match".
 */
#include "find/SingleFind.h"

#include "fileio/TextSearch.h"
#include "find/Vx5FindOptions.h"

using platform::Range;
using platform::Regex;
using platform::RegexMatch;

namespace {

// The start-of-word bit is tested first, so it wins when both word bits are set.
int wordModeFor(unsigned optionWord)
{
    if (optionWord & FindOption::WordStart)
        return WordModeStart;
    if (optionWord & FindOption::WholeWord)
        return WordModeWhole;
    return WordModeNone;
}

// The outcome of one run of the engine. Test failed before found: lastIn may have recorded a match
// before the engine gave up.
struct Pass
{
    bool found = false;
    bool failed = false;
    Range range;
};

Pass firstIn(const Regex &regex, QStringView text, Range range, Regex::Options extra)
{
    Pass pass;
    const auto match = regex.firstMatch(
        text, range, Regex::optionsForRange(text, range, regex.options() | extra), &pass.failed);
    if (match) {
        pass.found = true;
        pass.range = match->range();
    }
    return pass;
}

// The engine is run forward over the whole range and each match overwrites the one before, so the
// last one remains. A backward search therefore costs a full scan of its range.
Pass lastIn(const Regex &regex, QStringView text, Range range, Regex::Options extra)
{
    Pass pass;
    pass.failed = !regex.enumerateMatches(
        text, range,
        [&pass](const RegexMatch &match) {
            pass.found = true;
            pass.range = match.range();
            return true;
        },
        Regex::optionsForRange(text, range, regex.options() | extra));
    return pass;
}

// With a length of 10 and a selection of {4, 2}, forward searches {6, 4} and backward {0, 4}. The
// wrapped pass takes the whole text rather than the part left over, so it can also find the
// selection itself or a match that crosses its edge.
SingleFindResult searchOnce(const Regex &regex, QStringView text, Range selection, bool forward,
                            bool wrap, Regex::Options extra)
{
    const qsizetype length = text.size();
    const Range before{0, selection.location};
    const Range after{selection.end(), length - selection.end()};
    Pass pass = forward ? firstIn(regex, text, after, extra) : lastIn(regex, text, before, extra);
    SingleFindResult result;
    // A failed pass is not repeated over the whole text.
    if (!pass.failed && !pass.found && wrap) {
        const Range whole{0, length};
        pass = forward ? firstIn(regex, text, whole, extra) : lastIn(regex, text, whole, extra);
        // Set even when the second pass finds nothing, so wrapped means something only together
        // with Found.
        result.wrapped = true;
    }
    result.status = pass.failed  ? SingleFindResult::EngineFailed
                    : pass.found ? SingleFindResult::Found
                                 : SingleFindResult::NotFound;
    result.range = pass.range;
    return result;
}

// In a text of 10, {8, 5} becomes {8, 2} and {12, 3} becomes {10, 0}; a negative length becomes 0.
Range clampedToLength(Range range, qsizetype length)
{
    const qsizetype location = std::clamp<qsizetype>(range.location, 0, length);
    return {location, std::clamp<qsizetype>(range.length, 0, length - location)};
}

} // namespace

SingleFindResult findPlainMatch(const QString &text, Range selection, const QString &findString,
                                unsigned optionWord, bool forward)
{
    SingleFindResult result;
    if (text.isEmpty() || findString.isEmpty())
        return result;
    selection = clampedToLength(selection, text.size());
    unsigned options = forward ? 0u : unsigned(BackwardsSearch);
    if (optionWord & FindOption::IgnoreCase)
        options |= CaseInsensitiveSearch;
    const bool wrap = optionWord & FindOption::WrapAround;
    const Range found =
        ::findString(text, findString, selection, options, wordModeFor(optionWord), wrap);
    // A length of 0 is the sign of no match here; the location is not looked at.
    if (found.length == 0)
        return result;
    result.status = SingleFindResult::Found;
    result.range = found;
    result.wrapped =
        forward ? found.location < selection.end() : found.location >= selection.location;
    return result;
}

SingleFindResult findRegExpMatch(const Regex &regex, QStringView text, Range selection,
                                 bool forward, bool wrap)
{
    const qsizetype length = text.size();
    const Range original = clampedToLength(selection, length);
    SingleFindResult result = searchOnce(regex, text, original, forward, wrap, 0);
    // Only an empty match exactly at an empty selection would leave the caret where it is, and a
    // repeated find would then never advance.
    const bool emptyAtCaret = result.status == SingleFindResult::Found && original.length == 0 &&
                              result.range == original;
    if (!emptyAtCaret)
        return result;
    // Step past the empty match at the caret, once.
    qsizetype position = original.location + (forward ? 1 : -1);
    bool steppedAround = false;
    // With wrap in a text of 5, a caret at 4 or 5 goes on from 0. Without wrap, a caret at 4 still
    // searches the empty range at 5, while one at 5 steps to 6 and ends below as not found.
    if (forward && position >= length && wrap) {
        position = 0;
        steppedAround = true;
    } else if (!forward && position < 0) {
        if (!wrap)
            return {};
        position = length;
        steppedAround = true;
    }
    if (position > length)
        return {};
    // searchOnce can wrap by itself here too, and the extra options then hold for its second pass
    // as well.
    result = searchOnce(regex, text, Range{position, 0}, forward, wrap,
                        Regex::NotBeginOfLine | Regex::NotEndOfLine);
    if (result.status == SingleFindResult::Found && result.range == original)
        return {};
    // Either the step itself or the search after it may have gone round the end of the text.
    result.wrapped = result.wrapped || steppedAround;
    return result;
}

RegExpReplacePlan planRegExpReplace(const Regex &regex, QStringView text, Range selection,
                                    const QString &replaceTemplate)
{
    RegExpReplacePlan plan;
    selection = clampedToLength(selection, text.size());
    bool failed = false;
    std::optional<RegexMatch> match = regex.firstMatch(text, selection, 0, &failed);
    // A match that starts later in the selection ends the plan at once, without trying the whole
    // text. For a selection of {4, 6}, a match of {4, 2} is accepted and one of {6, 4} is not.
    if (match && match->range().location != selection.location)
        return plan;
    // Matches are listed from the start of the text until one equals the selection or starts
    // beyond it, so the rest of the text is not listed.
    if (!match && !failed) {
        failed = !regex.enumerateMatches(
            text, Range{0, text.size()},
            [&](const RegexMatch &candidate) {
                if (candidate.range().location > selection.location)
                    return false;
                if (candidate.range() == selection) {
                    match = candidate;
                    return false;
                }
                return true;
            },
            0);
    }
    if (failed) {
        plan.status = RegExpReplacePlan::TooComplex;
        return plan;
    }
    if (!match)
        return plan;
    // A template that is just the escape character has nothing left to escape, and is reported as
    // an error without being expanded.
    const std::optional<QString> replacement =
        replaceTemplate == QString(regex.escapeCharacter())
            ? std::nullopt
            : regex.expandTemplate(replaceTemplate, *match, text);
    if (!replacement) {
        plan.status = RegExpReplacePlan::RegexError;
        return plan;
    }
    plan.status = RegExpReplacePlan::Replace;
    plan.range = match->range();
    plan.replacement = *replacement;
    return plan;
}
