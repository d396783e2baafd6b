// The code pages of RTF files: \ansicpg, \cpg and the character sets of the font table, as
// encodings of this system.
#pragma once

#include "platform/Encodings.h"

namespace rtf {

inline constexpr int DefaultCodePage = 1252;

// The encoding of a Windows or Mac code page; Windows Latin 1 for one this system lacks.
platform::StringEncoding encodingOfCodePage(int codePage);
// The code page of a font table's \fcharset; 0 for the document's own (ANSI, default, symbol).
int codePageOfCharset(int charset);
// Bytes of an encoding, with U+FFFD for each byte that does not decode.
QString decodeBytes(QByteArrayView bytes, platform::StringEncoding encoding);

} // namespace rtf
