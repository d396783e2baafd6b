// Writes a minimal Word 97 document: one UTF-16 piece, character and paragraph property pages,
// a font table and a style sheet of "Normal" alone. No tables, lists or pictures: a text with
// attachments is refused (such texts are saved as RTFD).
#pragma once

#include "fileio/rich/RichFormatCodec.h"

namespace rich::word {

class WordBinaryWriter
{
public:
    static RichWriteOutcome write(const RichDocument &document);
};

} // namespace rich::word
