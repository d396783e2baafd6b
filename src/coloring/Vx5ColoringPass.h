// One colouring pass over a span of text: the rules in order, each later rule over the earlier
// ones except where an exclusive match of an earlier rule blocks it (its first or last
// character carries the exclusive mark). The marks are kept one per character, so testing for
// exclusive data and writing a match cost no search among runs; the caller turns them into
// runs once at the end, or a part at a time.
// A pass may be taken on a part at a time (a long text coloured in slices): each rule then
// searches exactly as in one go and decides a match only once the earlier rules' marks under
// its ends are final, and a later rule's mark wins whatever the order of painting, so every
// part comes out as one pass over the whole span colours it.
// Each rule has a work limit for the pass: a rule whose every match searches on to the text end
// (a look-ahead or an end that refers to the start's groups) stops there, logged, and the
// later rules still run. The limit counts the regex engine's retries and its steps (one for
// each character a search moves over), each a floor plus so many per character of the span:
// a search that only reads on (a look-ahead that finds its end at the text end) takes no
// retries but a step a character. Neither depends on the clock, so the same set over the same
// text gives the same colours however busy the machine is.
#pragma once

#include "coloring/Vx5ColoringRule.h"
#include "platform/Range.h"

#include <QList>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>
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
    // A rule's engine steps in one pass: the floor plus so many per character of the span, and
    // a few per character after it, where an end pattern reads on (an opener typed near the
    // top of a long text searches the rest for its end). A search that takes no more than
    // FreeSteps is not counted. The factory sets take at most a few per character of real
    // text; a rule whose matches each read to the text end takes the text's length for each.
    static constexpr quint64 PassStepFloor = 2'000'000;
    static constexpr quint64 PassStepsPerCharacter = 16;
    static constexpr quint64 PassStepsPerCharacterPastTheSpan = 2;
    static constexpr quint64 FreeSteps = 256;

    // Whether a character outside the span (reached by a match running past it) carries the
    // exclusive mark from an earlier pass.
    using OutsideExclusive = std::function<bool(qsizetype index)>;

    Vx5ColoringPass(QStringView text, platform::Range span, OutsideExclusive outsideExclusive);

    // Applies the rules in order over the whole span; a rule without a start pattern ends the
    // pass. Log lines of bad patterns and of searches over the work limit go to problems.
    void apply(const QList<Vx5ColoringRule> &rules, QStringList *problems);

    // The same a part at a time: start, then advance as far as wanted.
    void start(const QList<Vx5ColoringRule> &rules);
    // Takes the rules on until the marks before limit are final, and answers where the final
    // marks end (at or past limit; the end of what the pass wrote once it is finished).
    qsizetype advanceTo(qsizetype limit, QStringList *problems);
    bool isFinished() const;
    // The rules applied (those before a rule without a start pattern).
    const QList<Vx5ColoringRule> &rules() const { return m_rules; }
    // The same characters, wherever the text holds them now, and what lies outside the span.
    void reattach(QStringView text, OutsideExclusive outsideExclusive)
    {
        m_text = text;
        m_outsideExclusive = std::move(outsideExclusive);
    }
    // The marks before index are no longer asked for.
    void forgetBefore(qsizetype index);

    // The characters the pass wrote: the span, or further when a start without an end ran on.
    platform::Range covered() const;
    quint32 markAt(qsizetype index) const
    {
        const qsizetype cell = index - m_marksFrom;
        return cell >= 0 && cell < qsizetype(m_marks.size()) ? m_marks[size_t(cell)] : 0;
    }

private:
    struct EndMemo
    {
        qsizetype from = -1; // where the last search of the end pattern began
        std::optional<platform::Range> found;
    };
    // Where a rule is in the pass.
    struct RuleState
    {
        qsizetype from = 0;
        std::optional<platform::Range> found; // its next match, not yet applied
        bool finished = false;
        quint64 retriesLeft = 0;
        quint64 stepsLeft = 0;
        EndMemo memo;
    };

    enum class Outcome { Searched, OverSearchLimit, OverPassLimit };

    // Applies the rule's matches that start before limit and whose ends the earlier rules have
    // made final (before earlierFinal); answers where its own final marks end. A match held
    // back for the earlier rules raises *needed to where they must go.
    qsizetype advanceRule(int index, qsizetype limit, qsizetype earlierFinal, qsizetype *needed,
                          QStringList *problems);
    // Applies one match found; false when the rule stops there.
    bool applyMatch(int index, platform::Range match, QStringList *problems);
    // The stretch a rule colours for a match found at `from` or later.
    Outcome nextMatch(const Vx5ColoringRule &rule, RuleState &state,
                      std::optional<platform::Range> *match);
    Outcome endAfter(const Vx5ColoringRule &rule, RuleState &state, qsizetype from,
                     std::optional<platform::Range> *end);
    // The first match of regex in subject from `from` on, its work taken from what the rule
    // has left for the pass.
    Outcome search(const platform::Regex &regex, RuleState &state, platform::Range subject,
                   qsizetype from, std::optional<platform::RegexMatch> *found);
    bool isBlocked(platform::Range match) const;
    bool isExclusive(qsizetype index) const;
    void paint(platform::Range match, quint32 mark);
    qsizetype stepPast(qsizetype index) const;
    qsizetype writtenEnd() const { return m_marksFrom + qsizetype(m_marks.size()); }

    QStringView m_text;
    platform::Range m_span;
    OutsideExclusive m_outsideExclusive;
    QList<Vx5ColoringRule> m_rules;
    std::vector<RuleState> m_states;
    std::vector<quint32> m_marks; // from m_marksFrom on
    qsizetype m_marksFrom = 0;
};
