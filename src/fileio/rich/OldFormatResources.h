// The resources of the older own format and of text clippings, read from their big-endian
// records: settings ('VSET'), character styles ('styl'), embedded objects ('SOUP') and paragraph
// formats ('Para'). Counts, sizes and offsets come from the file: a record that runs past its
// data ends the list.
#pragma once

#include "fileio/LineEndings.h"
#include "platform/EncodingNumbers.h"
#include "platform/FourCharCode.h"
#include "platform/ResourceFile.h"

#include <QByteArray>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace oldformat {

inline constexpr std::int16_t SettingsResourceId = 131;

// 'VSET': the encoding and line endings the text was saved in.
struct Settings
{
    quint16 encodingCode = 0;
    quint16 lineEndingCode = 0;

    platform::StringEncoding cocoaEncoding() const; // codes outside the table are Mac Japanese
    LineEnding lineEndings() const;                 // codes outside the table are CR
};

// One element of the TextEdit style scrap.
struct StyleElement
{
    qint64 start = 0; // a byte offset in the Mac Japanese text, until turned into a character index
    quint16 fontNumber = 0;
    quint8 face = 0;
    quint16 size = 0;
    quint16 red = 0, green = 0, blue = 0;
};

struct SoupRecord
{
    quint32 offset = 0; // byte offset of the object's place in the Mac Japanese text
    platform::FourCharCode type = 0;
    QByteArray data;
};

struct ParaRecord
{
    quint32 firstParagraph = 0;
    quint32 paragraphAfter = 0;
    quint8 alignment = 0;
    qint16 lineSpacing = 0;
    qint16 firstLineIndent = 0; // relative to the left indent
    qint16 leftIndent = 0;
    qint16 rightIndent = 0;
};

// QuickDraw face bits.
enum Face : quint8 {
    FaceBold = 1,
    FaceItalic = 2,
    FaceUnderline = 4,
    FaceOutline = 8,
    FaceShadow = 16,
    FaceCondensed = 32,
    FaceExtended = 64,
};

std::optional<Settings> readSettings(const platform::ResourceFile &fork);
std::vector<StyleElement> readStyles(const QByteArray &styl);
// Every 'SOUP' resource of the fork in order, concatenated, as records.
std::vector<SoupRecord> ReadSoup(const platform::ResourceFile &fork);
std::vector<SoupRecord> readSoupRecords(const QByteArray &soup);
std::vector<ParaRecord> readParaRecords(const QByteArray &para);

// A Shift JIS lead byte: the byte and the next make one character.
inline bool isKanji(quint8 byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
// The character index of a byte offset in Mac Japanese bytes; an offset inside a two-byte
// character counts that character.
qsizetype ConvertShiftJisToUnicodeLoaction(const QByteArray &bytes, qint64 byteOffset);
// Turns the elements' byte offsets into character indices in one walk over the bytes; returns
// the characters walked.
qsizetype convertStyleOffsets(const QByteArray &bytes, std::vector<StyleElement> &elements);

} // namespace oldformat
