#include "coloring/Vx5ColoringPass.h"

#include <algorithm>

using platform::Range;

Vx5ColoringPass::Vx5ColoringPass(QStringView text, Range span, OutsideExclusive outsideExclusive)
    : m_text(text), m_span(span), m_outsideExclusive(std::move(outsideExclusive)),
      m_marks(size_t(span.length), 0)
{
}

Range Vx5ColoringPass::covered() const
{
    return Range{m_span.location, qsizetype(m_marks.size())};
}

void Vx5ColoringPass::apply(const QList<Vx5ColoringRule> &rules, QStringList *problems)
{
    for (int i = 0; i < rules.size(); ++i) {
        if (rules.at(i).kind == Vx5ColoringRule::Kind::EndOfPass)
            return;
        applyRule(i, rules.at(i), problems);
    }
}

void Vx5ColoringPass::applyRule(int index, const Vx5ColoringRule &rule, QStringList *problems)
{
    if (rule.kind == Vx5ColoringRule::Kind::Skipped)
        return;
    const quint32 mark = quint32(index + 1) | (rule.underline ? UnderlineFlag : 0) |
                         (rule.exclusive ? ExclusiveFlag : 0);
    EndMemo memo;
    qsizetype from = m_span.location;
    while (from <= m_span.end()) {
        std::optional<Range> match;
        if (!nextMatch(rule, from, memo, &match)) {
            problems->append(QStringLiteral("%1 : the search went over its work limit; the "
                                            "rest of this pass goes without it")
                                 .arg(rule.start.pattern()));
            return;
        }
        if (!match)
            return;
        const bool blocked = isBlocked(*match);
        // Just after a blocked match's start: a real opener may lie inside it.
        const qsizetype next =
            blocked || match->length == 0 ? stepPast(match->location) : match->end();
        if (next <= from) {
            // A group outside the matched stretch (one inside a look-behind) can lie before
            // where the search began: searching on from there would find it again forever.
            problems->append(QStringLiteral("%1 : the rule does not move on through the text; "
                                            "the rest of this pass goes without it")
                                 .arg(rule.start.pattern()));
            return;
        }
        if (!blocked)
            paint(*match, mark);
        from = next;
    }
}

bool Vx5ColoringPass::nextMatch(const Vx5ColoringRule &rule, qsizetype from, EndMemo &memo,
                                std::optional<Range> *match) const
{
    bool failed = false;
    if (rule.kind == Vx5ColoringRule::Kind::Combined) {
        const auto found =
            rule.combined.firstMatchFrom(m_text, m_span, from, platform::Regex::NoOptions, &failed);
        if (found) {
            const bool lone = found->group(rule.onlyGroup).location != platform::NotFound;
            *match = lone ? found->group(rule.onlyGroup) : found->range();
        }
        return !failed;
    }
    const auto start =
        rule.start.firstMatchFrom(m_text, m_span, from, platform::Regex::NoOptions, &failed);
    if (failed || !start)
        return !failed;
    const Range opener = start->range();
    if (rule.kind == Vx5ColoringRule::Kind::StartOnly) {
        *match = opener;
        return true;
    }
    const std::optional<Range> closer = endAfter(rule, opener.end(), memo, &failed);
    if (failed)
        return false;
    const qsizetype end = closer ? closer->end() : m_text.size();
    *match = Range{opener.location, end - opener.location};
    return true;
}

// The end pattern's first match at or after `from`, up to the text end. What one search found
// (or that there is none) answers the later openers of the pass too, so many openers without
// an end cost one search, not one each.
std::optional<Range> Vx5ColoringPass::endAfter(const Vx5ColoringRule &rule, qsizetype from,
                                               EndMemo &memo, bool *failed) const
{
    const bool memoHolds =
        memo.from >= 0 && from >= memo.from && (!memo.found || from <= memo.found->location);
    if (memoHolds)
        return memo.found;
    const Range rest{m_span.location, m_text.size() - m_span.location};
    const auto found =
        rule.end.firstMatchFrom(m_text, rest, from, platform::Regex::NoOptions, failed);
    if (*failed)
        return std::nullopt;
    memo.from = from;
    memo.found = found ? std::optional<Range>(found->range()) : std::nullopt;
    return memo.found;
}

bool Vx5ColoringPass::isBlocked(Range match) const
{
    if (match.location >= m_text.size())
        return false;
    if (match.length == 0)
        return isExclusive(match.location);
    return isExclusive(match.location) || isExclusive(match.end() - 1);
}

bool Vx5ColoringPass::isExclusive(qsizetype index) const
{
    const Range written = covered();
    if (index >= written.location && index < written.end())
        return markAt(index) & ExclusiveFlag;
    return m_outsideExclusive && m_outsideExclusive(index);
}

void Vx5ColoringPass::paint(Range match, quint32 mark)
{
    const qsizetype end = std::min(match.end(), m_text.size());
    if (end > covered().end())
        m_marks.resize(size_t(end - m_span.location), 0);
    for (qsizetype i = match.location; i < end; ++i) {
        quint32 &cell = m_marks[size_t(i - m_span.location)];
        cell = mark | (cell & ExclusiveFlag); // an exclusive mark stays under later rules
    }
}

qsizetype Vx5ColoringPass::stepPast(qsizetype index) const
{
    const bool pair = index + 1 < m_text.size() && m_text[index].isHighSurrogate() &&
                      m_text[index + 1].isLowSurrogate();
    return index + (pair ? 2 : 1);
}
