// One colouring pass over a span of text: the rules in order, each later rule over the earlier
// ones except where an exclusive match of an earlier rule blocks it (its first or last
// character carries the exclusive mark). The marks are kept one per character, so testing for
// exclusive data and writing a match cost no search among runs; the caller turns them into
// runs once at the end.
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

    void applyRule(int index, const Vx5ColoringRule &rule, QStringList *problems);
    // The stretch a rule colours for a match found at `from` or later; false when the search
    // gave up (over the work limit).
    bool nextMatch(const Vx5ColoringRule &rule, qsizetype from, EndMemo &memo,
                   std::optional<platform::Range> *match) const;
    std::optional<platform::Range> endAfter(const Vx5ColoringRule &rule, qsizetype from,
                                            EndMemo &memo, bool *failed) const;
    bool isBlocked(platform::Range match) const;
    bool isExclusive(qsizetype index) const;
    void paint(platform::Range match, quint32 mark);
    qsizetype stepPast(qsizetype index) const;

    QStringView m_text;
    platform::Range m_span;
    OutsideExclusive m_outsideExclusive;
    std::vector<quint32> m_marks; // from m_span.location on
};
