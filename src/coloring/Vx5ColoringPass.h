// One colouring pass over a span of text: the rules in order, each later rule over the earlier
// ones except where an exclusive match of an earlier rule blocks it (its first or last
// character carries the exclusive mark). The marks are kept one per character, so testing for
// exclusive data and writing a match cost no search among runs; the caller turns them into
// runs once at the end.
// Each rule has a work limit for the pass: a rule whose every match searches on to the text end
// (a look-ahead or an end that refers to the start's groups) stops there, logged, and the
// later rules still run. The limit counts the regex engine's retries, a few per character of
// the span; a search that only reads on (a look-ahead that finds its end at the text end)
// takes no retries, so the rule's processor time is bounded too, far above what any sound rule
// takes.
#pragma once

#include "coloring/Vx5ColoringRule.h"
#include "platform/Range.h"

#include <QList>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <vector>

class Vx5ColoringPass
{
public:
    // A character's mark: the rule that coloured it last (index + 1, 0 for none) and flags.
    static constexpr quint32 RuleMask = 0xffff;
    static constexpr quint32 UnderlineFlag = 1u << 16;
    static constexpr quint32 ExclusiveFlag = 1u << 17;

    // A rule's retries in one pass: the floor plus so many per character of the span. A search
    // that takes no more than FreeRetries is not counted.
    static constexpr quint64 PassRetryFloor = 100000;
    static constexpr quint64 PassRetriesPerCharacter = 16;
    static constexpr quint64 FreeRetries = 4096;
    static constexpr qint64 PassNanosecondsFloor = 50'000'000;
    static constexpr qint64 PassNanosecondsPerCharacter = 100;

    // Whether a character outside the span (reached by a match running past it) carries the
    // exclusive mark from an earlier pass.
    using OutsideExclusive = std::function<bool(qsizetype index)>;

    Vx5ColoringPass(QStringView text, platform::Range span, OutsideExclusive outsideExclusive);

    // Applies the rules in order; a rule without a start pattern ends the pass. Log lines of
    // bad patterns and of searches over the work limit go to problems.
    void apply(const QList<Vx5ColoringRule> &rules, QStringList *problems);

    // The characters the pass wrote: the span, or further when a start without an end ran on.
    platform::Range covered() const;
    quint32 markAt(qsizetype index) const { return m_marks[size_t(index - m_span.location)]; }

private:
    struct EndMemo
    {
        qsizetype from = -1; // where the last search of the end pattern began
        std::optional<platform::Range> found;
    };

    enum class Outcome { Searched, OverSearchLimit, OverPassLimit };

    void applyRule(int index, const Vx5ColoringRule &rule, QStringList *problems);
    // The stretch a rule colours for a match found at `from` or later.
    Outcome nextMatch(const Vx5ColoringRule &rule, qsizetype from, EndMemo &memo,
                      std::optional<platform::Range> *match);
    Outcome endAfter(const Vx5ColoringRule &rule, qsizetype from, EndMemo &memo,
                     std::optional<platform::Range> *end);
    // The first match of regex in subject from `from` on, its retries taken from the rule's
    // work left for the pass.
    Outcome search(const platform::Regex &regex, platform::Range subject, qsizetype from,
                   std::optional<platform::RegexMatch> *found);
    bool isBlocked(platform::Range match) const;
    bool isExclusive(qsizetype index) const;
    void paint(platform::Range match, quint32 mark);
    qsizetype stepPast(qsizetype index) const;

    QStringView m_text;
    platform::Range m_span;
    OutsideExclusive m_outsideExclusive;
    std::vector<quint32> m_marks; // from m_span.location on
    quint64 m_retriesLeft = 0;    // of the rule being applied
    qint64 m_deadline = 0;        // of the rule being applied, in this thread's processor time
    quint64 m_searches = 0;
};
