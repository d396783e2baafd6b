/*
 * The constructor compiles the rows into m_pairs, startInRange records the range, and applyPair
 * then runs one pair on an attributed copy. multiReplaceAllinRange does this for all pairs in
 * turn, and replaceInView wraps it for a text view. A caller that steps through applyPair itself
 * must call startInRange first, and must pass the same copy on from pair to pair.
 */
#include "find/multifile/MultiReplaceApplier.h"

#include "find/FindMatching.h"
#include "find/ReplacementBuilder.h"
#include "find/StopKeyPoll.h"
#include "find/UndoableReplacement.h"
#include "platform/text/TextStorage.h"
#include "platform/text/TextViewBase.h"

#include <algorithm>
#include <optional>

using platform::Range;
using platform::Regex;

MultiReplaceApplier::MultiReplaceApplier(const QList<Vx5MultiReplacePair> &rows,
                                         MultiReplaceConditions conditions)
    : m_conditions(conditions)
{
    int position = 0;
    for (const Vx5MultiReplacePair &pair : rows) {
        if (!pair.hasFindString())
            continue;
        // Counts rows with a find string, including those not usable for replacing. With the find
        // strings "a", empty and "(", the rejected pattern is at position 2.
        ++position;
        CompiledPair compiled = compile(pair);
        if (m_conditions.regularExpression && !compiled.regex.isValid()) {
            m_invalidPairPosition = position;
            // One bad pattern empties the whole list, so no pair is applied, not even the valid
            // ones before it.
            m_pairs.clear();
            return;
        }
        if (pair.isUsable())
            m_pairs.append(compiled);
    }
}

MultiReplaceApplier::CompiledPair
MultiReplaceApplier::compile(const Vx5MultiReplacePair &pair) const
{
    // A missing replace string becomes an empty one, so the pair deletes its matches.
    CompiledPair compiled{pair, {}, false};
    if (compiled.pair.replaceString.isNull())
        compiled.pair.replaceString = QLatin1String("");
    if (!m_conditions.regularExpression)
        return compiled;
    compiled.regex = Regex(pair.findString, m_conditions.regexOptions | Regex::CaptureGroup,
                           m_conditions.syntax, m_conditions.escapeCharacter);
    // The template is tried once against an empty match in an empty text, so a bad one is found
    // here and not at every match. An invalid regex is not asked to expand anything.
    const QString &replace = compiled.pair.replaceString;
    // The escape character alone, or a template the engine can't expand, replaces nothing.
    compiled.replacesNothing =
        replace == QString(m_conditions.escapeCharacter) ||
        (compiled.regex.isValid() &&
         !compiled.regex.expandTemplate(replace, platform::RegexMatch{{Range{0, 0}}}, u""));
    return compiled;
}

void MultiReplaceApplier::startInRange(Range range, qsizetype textLength)
{
    // The range is kept as the counts of characters before and after it. In a text of 100,
    // location 20 and length 30 give 20 and 50; when a pair adds 5 characters, currentRange
    // answers location 20 and length 35.
    range = range.intersection(Range{0, textLength});
    m_upperOffset = range.location;
    m_lowerOffset = textLength - range.end();
}

Range MultiReplaceApplier::currentRange(qsizetype length) const
{
    return Range{m_upperOffset, std::max<qsizetype>(0, length - m_lowerOffset - m_upperOffset)};
}

int MultiReplaceApplier::applyPair(qsizetype index, platform::AttributedString &copy,
                                   StopKeyPoll &stop)
{
    if (index < 0 || index >= m_pairs.size() || m_pairs.at(index).replacesNothing)
        return 0;
    const CompiledPair &compiled = m_pairs.at(index);
    // Matches are looked for in this string while the builder collects the replacements. The copy
    // changes only after the enumeration, so match offsets stay valid throughout.
    const QString text = copy.string();
    const Range range = currentRange(text.size());
    ReplacementBuilder builder(copy);
    MatchingEnd end;
    if (m_conditions.regularExpression) {
        end = enumerateRegexMatches(
            text, compiled.regex, range, 0, stop, [&](const platform::RegexMatch &match) {
                const std::optional<QString> expansion =
                    compiled.regex.expandTemplate(compiled.pair.replaceString, match, text);
                builder.replaceMatch(match.range(), expansion.value_or(QString()));
                return true;
            });
    } else {
        end = enumeratePlainMatches(text, compiled.pair.findString, range,
                                    m_conditions.compareOptions, m_conditions.wordMode, stop,
                                    [&](Range match) {
                                        builder.replaceMatch(match, compiled.pair.replaceString);
                                        return true;
                                    });
    }
    if (end == MatchingEnd::Failed) {
        // Replacing from an incomplete list of matches would look complete.
        m_engineFailed = true;
        // The copy is left as the earlier pairs made it, and the later pairs still run. The flag
        // is not reset by a new run on the same object.
        return 0;
    }
    const int count = builder.count();
    if (count == 0)
        return 0;
    const Range span = builder.span();
    // One replacement covers the builder's whole span instead of one edit per match.
    copy.replaceCharacters(span, builder.takeResult());
    return count;
}

int MultiReplaceApplier::multiReplaceAllinRange(Range range, platform::AttributedString &text)
{
    startInRange(range, text.length());
    StopKeyPoll stop([] { return false; });
    int replaced = 0;
    for (qsizetype i = 0; i < m_pairs.size(); ++i)
        replaced += applyPair(i, text, stop);
    return replaced;
}

int MultiReplaceApplier::replaceInView(platform::TextViewBase &view, Range range)
{
    platform::TextStorage *storage = view.textStorage();
    if (!storage || m_pairs.isEmpty())
        return 0;
    platform::AttributedString copy = storage->attributedString();
    const int replaced = multiReplaceAllinRange(range, copy);
    if (replaced == 0)
        return 0;
    // Measured on the storage, which still has the old text; the copy may have another length by
    // now.
    const Range whole{0, storage->length()};
    return replaceCharactersUndoably(view, whole, copy) ? replaced : 0;
}
