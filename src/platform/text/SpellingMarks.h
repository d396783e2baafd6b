// The misspelled words one view marks, and what it has not checked yet. Checking is lazy and
// local: a view checks what it shows and what the user changed, never the whole text at once,
// so the work per keystroke does not grow with the text. Both lists follow edits.
#pragma once

#include "platform/Range.h"

#include <QStringView>
#include <QVector>

#include <functional>

namespace platform {

struct TextEdit;

class SpellingMarks
{
public:
    // Answers whether a word is spelled right.
    using WordCheck = std::function<bool(QStringView word)>;

    // Nothing marked; the whole text of this length waits to be checked.
    void reset(qsizetype textLength);
    // Nothing marked and nothing to check (checking is off).
    void clear();

    const QVector<Range> &misspelled() const { return m_misspelled; }
    const QVector<Range> &unchecked() const { return m_unchecked; }
    // The marks that meet a range.
    QVector<Range> misspelledIn(Range range) const;
    bool hasUncheckedIn(Range range) const;

    // Follows an edit: marks after it move, marks it touched go, and `recheck` (the edited
    // range grown to whole words) waits to be checked again.
    void textEdited(const TextEdit &edit, Range recheck);

    // Checks the words of `text`, the characters of `range`, that are not checked yet. The
    // word ending at `holdBack` (the one being typed) stays unchecked. Answers whether any
    // mark came or went.
    bool check(Range range, QStringView text, const WordCheck &isCorrect,
               qsizetype holdBack = NotFound);

private:
    QVector<Range> m_misspelled; // sorted, disjoint
    QVector<Range> m_unchecked;  // sorted, disjoint, not touching
};

} // namespace platform
