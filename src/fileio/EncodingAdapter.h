// What the file readers need of the encoding table: the two numberings, names, strict decoding
// and encoding. Everything else in fileio reaches the codecs only through here.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace encodings {

constexpr quint32 invalidEncoding = 0xFFFFFFFF;

// Cocoa numbers of the encodings the readers name.
enum Cocoa : quint32 {
    ASCII = 1,
    EUCJP = 3,
    UTF8 = 4,
    ShiftJISDOS = 8,
    Unicode = 10,
    WindowsLatin1 = 12,
    ISO2022JP = 21,
    MacRoman = 30,
    UTF16BigEndian = 0x90000100,
    UTF16LittleEndian = 0x94000100,
};

// Core Foundation numbers used by the detection table and the fix-ups.
enum CF : quint32 {
    cfMacRoman = 0x0000,
    cfMacJapanese = 0x0001,
    cfUnicode = 0x0100,
    cfDOSJapanese = 0x0420,
    cfASCII = 0x0600,
    cfShiftJISX0213 = 0x0628,
    cfISO2022JP = 0x0820,
    cfISO2022KR = 0x0840,
    cfEUCJP = 0x0920,
    cfShiftJIS = 0x0A01,
    cfUTF8 = 0x08000100,
};

quint32 cfFromCocoa(quint32 cocoa);
quint32 cocoaFromCF(quint32 cf);

// IANA character-set name ("UTF-8", "Shift_JIS"); empty when the encoding has none.
QString ianaName(quint32 cocoa);
// The encoding an IANA name (any case) stands for, or invalidEncoding.
quint32 encodingFromIANAName(const QString &name);
// The name shown in menus; empty for an encoding the table does not know.
QString displayName(quint32 cocoa);
// The non-localized name ("Japanese (Shift JIS)").
QString nonLocalizedName(quint32 cocoa);
bool isKnown(quint32 cocoa);
// Every encoding of the table in Core Foundation numbers.
QList<quint32> availableCFEncodings();

// The text, or nothing when some bytes are not valid in the encoding (no byte is ever replaced).
// A leading byte-order mark of a Unicode encoding is not part of the text.
std::optional<QString> decode(const QByteArray &bytes, quint32 cocoa);

struct Encoded
{
    QByteArray bytes;
    bool lossless = true; // no character had to be substituted
};
// Whether the bytes begin with the byte-order mark of the encoding (false for encodings without
// one; Unicode takes either order).
bool startsWithByteOrderMark(const QByteArray &bytes, quint32 cocoa);

// The bytes of the text; characters the encoding lacks become its substitute when allowLossy,
// else bytes stays empty and lossless is false.
Encoded encode(const QString &text, quint32 cocoa, bool allowLossy);

} // namespace encodings
