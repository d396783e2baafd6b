// Our own tables for the widths of Japanese text: full-width Roman characters and their ASCII
// forms, the ideographic space, the yen sign, the Japanese punctuation and katakana with their
// half-width forms (voiced letters split into letter and mark and joined back). Characters
// without a pair pass through unchanged.
#pragma once

#include "platform/WidthFlag.h"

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

// The symbol lists of the width-conversion flag, by bit.
using platform::hankakuSymbols;
using platform::zenkakuSymbols;

} // namespace tools
