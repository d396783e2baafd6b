// Reads a Word 97–2003 document from its streams: the text through the piece table, its runs
// of character and paragraph properties over the style sheet, fonts, pictures set in the text
// and information. What the text cannot hold (tables, fields' codes, drawn objects, notes,
// headers) is dropped and the read marked lossy ("Converted" -1).
#pragma once

#include "fileio/rich/RichFormatCodec.h"

namespace rich::word {

class WordBinaryReader
{
public:
    // A refused read answers the fault for the user.
    static RichReadOutcome read(const QByteArray &contents);
};

} // namespace rich::word
