// Our own tables for the widths of Japanese text: full-width Roman characters and their ASCII
// forms, the ideographic space, the yen sign, the Japanese punctuation and katakana with their
// half-width forms (voiced letters split into letter and mark and joined back). Characters
// without a pair pass through unchanged.
#pragma once

#include <QString>
#include <QStringView>

namespace tools {

// Full-width Roman characters and katakana to their half-width forms.
QString toHankaku(QStringView text);
// Half-width Roman characters and katakana to their full-width forms; a voiced or semi-voiced
// mark joins the letter before it where such a letter exists, else becomes a full-width mark.
QString toZenkaku(QStringView text);
// Roman characters half-width, katakana full-width: the form texts are compared in.
QString normalizeCharWidth(QStringView text);

// The symbol lists of the width-conversion flag, by bit: 0 the space, 1-32 the ASCII
// punctuation in code order, 33-37 the Japanese full stop, brackets, comma and middle dot,
// 38 the yen sign; full-width and half-width forms.
QString zenkakuSymbols();
QString hankakuSymbols();

} // namespace tools
