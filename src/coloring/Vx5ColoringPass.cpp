#include "coloring/Vx5ColoringPass.h"

#include <algorithm>

#include <time.h>

using platform::Range;

namespace {
qint64 threadProcessorNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}
} // namespace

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
    m_retriesLeft = PassRetryFloor + PassRetriesPerCharacter * quint64(m_span.length);
    m_deadline = threadProcessorNanoseconds() + PassNanosecondsFloor +
                 PassNanosecondsPerCharacter * qint64(m_span.length);
    EndMemo memo;
    qsizetype from = m_span.location;
    while (from <= m_span.end()) {
        std::optional<Range> match;
        const Outcome outcome = nextMatch(rule, from, memo, &match);
        if (outcome == Outcome::OverSearchLimit) {
            problems->append(QStringLiteral("%1 : the search went over its work limit; the "
                                            "rest of this pass goes without it")
                                 .arg(rule.start.pattern()));
            return;
        }
        if (outcome == Outcome::OverPassLimit) {
            problems->append(QStringLiteral("%1 : the rule went over its work limit for the "
                                            "pass; the rest of this pass goes without it")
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

Vx5ColoringPass::Outcome Vx5ColoringPass::nextMatch(const Vx5ColoringRule &rule, qsizetype from,
                                                    EndMemo &memo, std::optional<Range> *match)
{
    std::optional<platform::RegexMatch> found;
    if (rule.kind == Vx5ColoringRule::Kind::Combined) {
        const Outcome outcome = search(rule.combined, m_span, from, &found);
        if (found) {
            const bool lone = found->group(rule.onlyGroup).location != platform::NotFound;
            *match = lone ? found->group(rule.onlyGroup) : found->range();
        }
        return outcome;
    }
    const Outcome outcome = search(rule.start, m_span, from, &found);
    if (outcome != Outcome::Searched || !found)
        return outcome;
    const Range opener = found->range();
    if (rule.kind == Vx5ColoringRule::Kind::StartOnly) {
        *match = opener;
        return outcome;
    }
    std::optional<Range> closer;
    const Outcome endOutcome = endAfter(rule, opener.end(), memo, &closer);
    if (endOutcome != Outcome::Searched)
        return endOutcome;
    const qsizetype end = closer ? closer->end() : m_text.size();
    *match = Range{opener.location, end - opener.location};
    return endOutcome;
}

// The end pattern's first match at or after `from`, up to the text end. What one search found
// (or that there is none) answers the later openers of the pass too, so many openers without
// an end cost one search, not one each.
Vx5ColoringPass::Outcome Vx5ColoringPass::endAfter(const Vx5ColoringRule &rule, qsizetype from,
                                                   EndMemo &memo, std::optional<Range> *end)
{
    const bool memoHolds =
        memo.from >= 0 && from >= memo.from && (!memo.found || from <= memo.found->location);
    if (memoHolds) {
        *end = memo.found;
        return Outcome::Searched;
    }
    std::optional<platform::RegexMatch> found;
    const Outcome outcome =
        search(rule.end, Range{m_span.location, m_text.size() - m_span.location}, from, &found);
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
// third more than alone, and the count never goes above what the rule really took.
Vx5ColoringPass::Outcome Vx5ColoringPass::search(const platform::Regex &regex, Range subject,
                                                 qsizetype from,
                                                 std::optional<platform::RegexMatch> *found)
{
    using platform::Regex;
    const quint64 searchBudget = Regex::retryBudget(subject.end() - from);
    quint64 limit = FreeRetries;
    quint64 taken = 0;
    for (;;) {
        const bool lastTry = limit >= searchBudget;
        bool overLimit = false;
        *found = regex.firstMatchFrom(m_text, subject, from, Regex::NoOptions, &overLimit,
                                      lastTry ? Regex::UsualRetryLimit : limit);
        if (!overLimit) {
            m_retriesLeft -= std::min(m_retriesLeft, taken);
            // The clock is read every few searches: reading it costs about as much as one.
            const bool late = ++m_searches % 16 == 0 && threadProcessorNanoseconds() > m_deadline;
            return late ? Outcome::OverPassLimit : Outcome::Searched;
        }
        if (lastTry)
            return Outcome::OverSearchLimit;
        taken = limit;
        if (taken >= m_retriesLeft)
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
