#include "coloring/Vx5ColoringPass.h"

#include <algorithm>
#include <limits>

using platform::Range;

namespace {
// Past every position of the text: a rule that has finished holds nothing back.
constexpr qsizetype Unbounded = std::numeric_limits<qsizetype>::max();

// The position whose marks decide a match: its last character (its first when empty).
qsizetype decidingEnd(Range match)
{
    return std::max(match.end(), match.location + 1);
}

quint32 markOfRule(int index, const Vx5ColoringRule &rule)
{
    return quint32(index + 1) | (rule.underline ? Vx5ColoringPass::UnderlineFlag : 0) |
           (rule.exclusive ? Vx5ColoringPass::ExclusiveFlag : 0);
}
} // namespace

Vx5ColoringPass::Vx5ColoringPass(QStringView text, Range span, OutsideExclusive outsideExclusive)
    : m_text(text), m_span(span), m_outsideExclusive(std::move(outsideExclusive)),
      m_marksFrom(span.location)
{
}

Range Vx5ColoringPass::covered() const
{
    return Range{m_span.location, std::max(m_span.length, writtenEnd() - m_span.location)};
}

void Vx5ColoringPass::apply(const QList<Vx5ColoringRule> &rules, QStringList *problems)
{
    start(rules);
    advanceTo(m_span.end() + 1, problems);
}

void Vx5ColoringPass::start(const QList<Vx5ColoringRule> &rules)
{
    m_rules.clear();
    for (const Vx5ColoringRule &rule : rules) {
        if (rule.kind == Vx5ColoringRule::Kind::EndOfPass)
            break;
        m_rules.append(rule);
    }
    RuleState fresh;
    fresh.from = m_span.location;
    fresh.retriesLeft = PassRetryFloor + PassRetriesPerCharacter * quint64(m_span.length);
    fresh.stepsLeft = PassStepFloor + PassStepsPerCharacter * quint64(m_span.length) +
                      PassStepsPerCharacterPastTheSpan * quint64(m_text.size() - m_span.end());
    m_states.assign(size_t(m_rules.size()), fresh);
    for (size_t i = 0; i < m_states.size(); ++i)
        m_states[i].finished = m_rules.at(qsizetype(i)).kind == Vx5ColoringRule::Kind::Skipped;
}

bool Vx5ColoringPass::isFinished() const
{
    return std::all_of(m_states.begin(), m_states.end(),
                       [](const RuleState &state) { return state.finished; });
}

// Rule by rule, as far as limit; a match a rule holds back for the earlier ones (it runs past
// where their marks are final) takes them on as far as its end in the next round.
qsizetype Vx5ColoringPass::advanceTo(qsizetype limit, QStringList *problems)
{
    for (;;) {
        // Past the span nothing more starts: take the pass to its end.
        if (limit > m_span.end())
            limit = Unbounded;
        qsizetype earlierFinal = Unbounded;
        qsizetype needed = limit;
        for (int i = 0; i < m_rules.size(); ++i)
            earlierFinal =
                std::min(earlierFinal, advanceRule(i, limit, earlierFinal, &needed, problems));
        if (needed <= limit)
            return earlierFinal == Unbounded ? covered().end() : earlierFinal;
        limit = needed;
    }
}

qsizetype Vx5ColoringPass::advanceRule(int index, qsizetype limit, qsizetype earlierFinal,
                                       qsizetype *needed, QStringList *problems)
{
    const Vx5ColoringRule &rule = m_rules.at(index);
    RuleState &state = m_states[size_t(index)];
    while (!state.finished) {
        if (!state.found) {
            std::optional<Range> match;
            const Outcome outcome =
                state.from <= m_span.end() ? nextMatch(rule, state, &match) : Outcome::Searched;
            if (outcome == Outcome::OverSearchLimit)
                problems->append(QStringLiteral("%1 : the search went over its work limit; the "
                                                "rest of this pass goes without it")
                                     .arg(rule.start.pattern()));
            if (outcome == Outcome::OverPassLimit)
                problems->append(QStringLiteral("%1 : the rule went over its work limit for the "
                                                "pass; the rest of this pass goes without it")
                                     .arg(rule.start.pattern()));
            state.finished = outcome != Outcome::Searched || !match;
            state.found = match;
            continue;
        }
        const Range match = *state.found;
        if (match.location >= limit)
            return match.location;
        if (decidingEnd(match) > earlierFinal) {
            *needed = std::max(*needed, decidingEnd(match));
            return match.location;
        }
        state.found.reset();
        state.finished = !applyMatch(index, match, problems);
    }
    return Unbounded;
}

bool Vx5ColoringPass::applyMatch(int index, Range match, QStringList *problems)
{
    const Vx5ColoringRule &rule = m_rules.at(index);
    RuleState &state = m_states[size_t(index)];
    const bool blocked = isBlocked(match);
    // Just after a blocked match's start: a real opener may lie inside it.
    const qsizetype next = blocked || match.length == 0 ? stepPast(match.location) : match.end();
    if (next <= state.from) {
        // A group outside the matched stretch (one inside a look-behind) can lie before
        // where the search began: searching on from there would find it again forever.
        problems->append(QStringLiteral("%1 : the rule does not move on through the text; "
                                        "the rest of this pass goes without it")
                             .arg(rule.start.pattern()));
        return false;
    }
    if (!blocked)
        paint(match, markOfRule(index, rule));
    state.from = next;
    return true;
}

Vx5ColoringPass::Outcome Vx5ColoringPass::nextMatch(const Vx5ColoringRule &rule, RuleState &state,
                                                    std::optional<Range> *match)
{
    std::optional<platform::RegexMatch> found;
    if (rule.kind == Vx5ColoringRule::Kind::Combined) {
        const Outcome outcome = search(rule.combined, state, m_span, state.from, &found);
        if (found) {
            const bool lone = found->group(rule.onlyGroup).location != platform::NotFound;
            *match = lone ? found->group(rule.onlyGroup) : found->range();
        }
        return outcome;
    }
    const Outcome outcome = search(rule.start, state, m_span, state.from, &found);
    if (outcome != Outcome::Searched || !found)
        return outcome;
    const Range opener = found->range();
    if (rule.kind == Vx5ColoringRule::Kind::StartOnly) {
        *match = opener;
        return outcome;
    }
    std::optional<Range> closer;
    const Outcome endOutcome = endAfter(rule, state, opener.end(), &closer);
    if (endOutcome != Outcome::Searched)
        return endOutcome;
    const qsizetype end = closer ? closer->end() : m_text.size();
    *match = Range{opener.location, end - opener.location};
    return endOutcome;
}

// The end pattern's first match at or after `from`, up to the text end. What one search found
// (or that there is none) answers the later openers of the pass too, so many openers without
// an end cost one search, not one each.
Vx5ColoringPass::Outcome Vx5ColoringPass::endAfter(const Vx5ColoringRule &rule, RuleState &state,
                                                   qsizetype from, std::optional<Range> *end)
{
    EndMemo &memo = state.memo;
    const bool memoHolds =
        memo.from >= 0 && from >= memo.from && (!memo.found || from <= memo.found->location);
    if (memoHolds) {
        *end = memo.found;
        return Outcome::Searched;
    }
    std::optional<platform::RegexMatch> found;
    const Outcome outcome = search(
        rule.end, state, Range{m_span.location, m_text.size() - m_span.location}, from, &found);
    if (outcome != Outcome::Searched)
        return outcome;
    memo.from = from;
    memo.found = found ? std::optional<Range>(found->range()) : std::nullopt;
    *end = memo.found;
    return outcome;
}

// The engine cannot say how many retries a search took, only that it took more than a limit:
// a search first gets FreeRetries, then four times as many each time it goes over, and is
// counted as the last limit it went over (it took at least that). So a search costs at most a
// third more than alone, and the count never goes above what the rule really took. Its steps
// are counted exactly, each try's, unless they are no more than FreeSteps: a search's set-up
// takes a few hundred with some patterns (ignoring case), however near its match.
Vx5ColoringPass::Outcome Vx5ColoringPass::search(const platform::Regex &regex, RuleState &state,
                                                 Range subject, qsizetype from,
                                                 std::optional<platform::RegexMatch> *found)
{
    using platform::Regex;
    const quint64 searchBudget = Regex::retryBudget(subject.end() - from);
    quint64 stepsBefore = Regex::stepsTaken();
    // Each try's steps are taken once, when it ends.
    const auto overSteps = [&] {
        const quint64 taken = Regex::stepsTaken() - stepsBefore;
        stepsBefore += taken;
        const quint64 steps = taken > FreeSteps ? taken : 0;
        const bool over = steps >= state.stepsLeft;
        state.stepsLeft -= std::min(state.stepsLeft, steps);
        return over;
    };
    quint64 limit = FreeRetries;
    quint64 taken = 0;
    for (;;) {
        const bool lastTry = limit >= searchBudget;
        bool overLimit = false;
        *found = regex.firstMatchFrom(m_text, subject, from, Regex::NoOptions, &overLimit,
                                      lastTry ? Regex::UsualRetryLimit : limit);
        if (!overLimit) {
            state.retriesLeft -= std::min(state.retriesLeft, taken);
            return overSteps() ? Outcome::OverPassLimit : Outcome::Searched;
        }
        if (lastTry)
            return Outcome::OverSearchLimit;
        taken = limit;
        if (taken >= state.retriesLeft || overSteps())
            return Outcome::OverPassLimit;
        limit *= 4;
    }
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
    if (index >= m_span.location && index < covered().end())
        return markAt(index) & ExclusiveFlag;
    return m_outsideExclusive && m_outsideExclusive(index);
}

// A later rule's mark stays under an earlier rule painted after it (a pass taken on a part at
// a time); an exclusive mark stays under every later rule.
void Vx5ColoringPass::paint(Range match, quint32 mark)
{
    const qsizetype end = std::min(match.end(), m_text.size());
    if (end > writtenEnd())
        m_marks.resize(size_t(end - m_marksFrom), 0);
    // A group inside a look-behind may begin before the marks still kept.
    for (qsizetype i = std::max(match.location, m_marksFrom); i < end; ++i) {
        quint32 &cell = m_marks[size_t(i - m_marksFrom)];
        if ((cell & RuleMask) <= (mark & RuleMask))
            cell = mark | (cell & ExclusiveFlag);
        else
            cell |= mark & ExclusiveFlag;
    }
}

void Vx5ColoringPass::forgetBefore(qsizetype index)
{
    const qsizetype forgotten = std::min(index, writtenEnd()) - m_marksFrom;
    // Only when most of the marks go: moving the rest costs no more than writing them did.
    if (forgotten <= 0 || forgotten < qsizetype(m_marks.size()) / 2)
        return;
    m_marks.erase(m_marks.begin(), m_marks.begin() + forgotten);
    m_marksFrom += forgotten;
}

qsizetype Vx5ColoringPass::stepPast(qsizetype index) const
{
    const bool pair = index + 1 < m_text.size() && m_text[index].isHighSurrogate() &&
                      m_text[index + 1].isLowSurrogate();
    return index + (pair ? 2 : 1);
}
