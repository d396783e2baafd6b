// Which stretches of a text are words a dictionary can judge: runs of letters of alphabetic
// scripts, with apostrophes inside. Scripts written without spaces between words (Han, kana,
// Thai and the like) are never split into words here, so Japanese text is not flagged piece by
// piece; identifiers, file names and numbers are left alone too.
#pragma once

#include "platform/Range.h"

#include <QStringView>
#include <QVector>

namespace platform::spelling {

// A letter (or combining mark) of a script that separates its words with spaces.
bool isWordCharacter(char32_t character);
// An apostrophe, straight or curly, which may stand inside a word.
bool isApostrophe(char32_t character);

// The words of text worth checking, as ranges inside text.
QVector<Range> checkableWords(QStringView text);

// How far a range must grow so that it cuts no word: the start moves back and the end forward
// over word characters and apostrophes, by at most `limit` units each.
Range extendToWordBoundaries(QStringView text, Range range, qsizetype limit = 64);

// The word that ends exactly at `end` (empty when none does).
Range wordEndingAt(QStringView text, qsizetype end, qsizetype limit = 64);

} // namespace platform::spelling
