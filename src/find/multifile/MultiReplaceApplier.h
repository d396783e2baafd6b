// Applies multi-replace pairs in table order to one range of a text: each pair works on the
// text as the pairs before it left it, and the range follows the growth or shrinkage they cause
// (the text before and after it keeps its size). The work is done on a copy; a text view gets
// the result as one undoable change of its whole text, so text no pair touched keeps its
// attributes.
#pragma once

#include "find/multifile/Vx5MultiReplacePair.h"
#include "platform/Range.h"
#include "platform/Regex.h"
#include "platform/text/AttributedString.h"

#include <QList>

namespace platform {
class TextViewBase;
}
class StopKeyPoll;

struct MultiReplaceConditions
{
    bool regularExpression = false;
    unsigned compareOptions = 0; // plain: CaseInsensitiveSearch or 0
    int wordMode = 0;            // plain: WordMode
    platform::Regex::Options regexOptions = 0;
    platform::Regex::Syntax syntax = platform::Regex::Ruby;
    QChar escapeCharacter = u'\\';
};

class MultiReplaceApplier
{
public:
    // rows: every row of the table, in order; the ones with a non-empty find string are applied.
    MultiReplaceApplier(const QList<Vx5MultiReplacePair> &rows, MultiReplaceConditions conditions);

    // In regular-expression mode, the position (from 1) of the first rejected pattern among the
    // rows that have a find string at all; 0 when every pattern compiles.
    int invalidPairPosition() const { return m_invalidPairPosition; }
    qsizetype pairCount() const { return m_pairs.size(); }
    // A regular-expression engine that gave up left the text of some pair unchanged.
    bool engineFailed() const { return m_engineFailed; }

    // Sets the range for applyPair: the characters before and after it keep their count.
    void startInRange(platform::Range range, qsizetype textLength);
    // Replaces every match of pair `index` in the current range of the copy; answers the count.
    int applyPair(qsizetype index, platform::AttributedString &copy, StopKeyPoll &stop);

    // Every pair in turn on `text`, at once; answers the number of replacements.
    int multiReplaceAllinRange(platform::Range range, platform::AttributedString &text);
    // Every pair on a copy of the view's text, put in as one undoable change when anything was
    // replaced. Answers the number of replacements (0 also when the view refused the change).
    int replaceInView(platform::TextViewBase &view, platform::Range range);

private:
    struct CompiledPair
    {
        Vx5MultiReplacePair pair;
        platform::Regex regex;
        bool replacesNothing = false;
    };
    CompiledPair compile(const Vx5MultiReplacePair &pair) const;
    platform::Range currentRange(qsizetype length) const;

    MultiReplaceConditions m_conditions;
    QList<CompiledPair> m_pairs;
    int m_invalidPairPosition = 0;
    bool m_engineFailed = false;
    qsizetype m_upperOffset = 0;
    qsizetype m_lowerOffset = 0;
};
