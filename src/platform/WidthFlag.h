// The width-conversion flag's text form and symbol lists, shared by the editor's text tools,
// its scripting and the width-conversion action, which links none of the editor's code.
#pragma once

#include <QString>
#include <QStringView>

namespace platform {

// The Japanese full stop, brackets, comma and middle dot, in flag order; their half-width forms
// start at U+FF61 in the same order.
inline constexpr char16_t japanesePunctuation[] = {u'。', u'「', u'」', u'、', u'・'};
inline constexpr char16_t firstHalfPunctuation = 0xFF61;

// The flag written as hexadecimal digits, last character lowest; any other character counts as
// the digit 0 and digits beyond the sixteenth from the end add nothing.
quint64 ConvertHexadecimalStringToUInt64(QStringView text);
// The flag's text form: 16 upper-case hexadecimal digits, high word first.
QString hexadecimalFlagText(quint64 flag);

// The symbol lists of the flag, by bit: 0 the space, 1-32 the ASCII punctuation in code order,
// 33-37 the Japanese full stop, brackets, comma and middle dot, 38 the yen sign; full-width
// and half-width forms.
QString zenkakuSymbols();
QString hankakuSymbols();

} // namespace platform
