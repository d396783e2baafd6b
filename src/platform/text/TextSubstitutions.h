// The substitutions a text view makes as the user types: curly quotes for straight ones, a
// dash for two hyphens, the user's text replacements and the correction of a plain typo. Pure
// functions of the text before the caret, so they are tested without a view.
#pragma once

#include "platform/Range.h"

#include <QString>
#include <QStringView>
#include <QVector>

#include <optional>

namespace platform::substitutions {

inline constexpr char16_t emDash = 0x2014;

// The curly quote that a typed straight quote (' or ") becomes after `previous` (0 at the text
// start): an opening one after a space, an opening bracket or a dash, a closing one (or an
// apostrophe) elsewhere.
QChar smartQuote(QChar typed, QChar previous);

// After a hyphen was typed: the two hyphens that end `before` (not part of a longer run), as a
// range inside it, to become one dash.
std::optional<Range> doubleHyphenAtEnd(QStringView before);

struct TextReplacement
{
    QString replace;
    QString with;
    bool operator==(const TextReplacement &) const = default;
};

// The replacements a new user starts with: (c), (r) and (tm) as their signs.
QVector<TextReplacement> standardReplacements();

struct Substitution
{
    Range range; // inside the text given
    QString text;
};

// After a word boundary was typed: the entry of the table that ends `before` (the text up to
// the boundary) and starts where a word may start.
std::optional<Substitution> textReplacementAtEnd(QStringView before,
                                                 const QVector<TextReplacement> &table);

// Whether a guess is a plain typo's fix: one letter added, dropped, changed or two swapped,
// letter case aside.
bool isSingleTypo(QStringView word, QStringView guess);
// The guess written in the case of the word ("Teh" → "The", "TEH" → "THE").
QString inCaseOf(QStringView word, const QString &guess);

// Smart insert: pasted text that would run into a word on either side gets a space there.
QString smartInsertion(QChar before, const QString &text, QChar after);
// Smart delete: a selection of whole words takes one of the spaces around it along, so that no
// double space or space before punctuation is left. The range's neighbours (null at the text's
// ends) and its first and last characters decide.
struct Neighbours
{
    QChar before, first, last, after;
};
Range smartDeletion(Range range, Neighbours around);

} // namespace platform::substitutions
