// Extracts the text of an RTF document: groups, control words and symbols are read, the
// destinations that hold no body text (font and colour tables, style sheet, document info,
// pictures, headers and footers …) are skipped, and bytes are decoded with the document's code
// page. Malformed or truncated input gives the text read so far; nothing in it can crash.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class RtfReader
{
public:
    // The text with LF paragraphs, or nullopt when the bytes are not RTF.
    static std::optional<QString> plainText(const QByteArray &rtf);
    static bool isRtf(const QByteArray &bytes);
};
