// What the file readers need of the encoding table: the two numberings, names, strict decoding
// and encoding. Everything else in fileio reaches the codecs only through here.
#pragma once

#include "platform/Encodings.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace encodings {

platform::CFStringEncoding cfFromCocoa(platform::StringEncoding cocoa);
platform::StringEncoding cocoaFromCF(platform::CFStringEncoding cf);

// IANA character-set name ("UTF-8", "Shift_JIS"); empty when the encoding has none.
QString ianaName(platform::StringEncoding cocoa);
// The encoding an IANA name (any case) stands for, or platform::NoEncoding.
platform::StringEncoding encodingFromIANAName(const QString &name);
// The name shown in menus; empty for an encoding the table does not know.
QString displayName(platform::StringEncoding cocoa);
// The non-localized name ("Japanese (Shift JIS)").
QString nonLocalizedName(platform::StringEncoding cocoa);
bool isKnown(platform::StringEncoding cocoa);
// Every encoding of the table in Core Foundation numbers.
QList<platform::CFStringEncoding> availableCFEncodings();

// The text, or nothing when some bytes are not valid in the encoding (no byte is ever replaced).
// A leading byte-order mark of a Unicode encoding is not part of the text.
std::optional<QString> decode(const QByteArray &bytes, platform::StringEncoding cocoa);

// Strictly valid UTF-8 decoded as decode() gives it, and whether it held more than ASCII (a
// byte-order mark counts); nothing for other bytes, given up at their first bad piece.
struct Utf8Text
{
    QString text;
    bool multiByte = false;
};
std::optional<Utf8Text> decodeValidUTF8(const QByteArray &bytes);

struct Encoded
{
    QByteArray bytes;
    bool lossless = true; // no character had to be substituted
};
// Whether the bytes begin with the byte-order mark of the encoding (false for encodings without
// one; Unicode takes either order).
bool startsWithByteOrderMark(const QByteArray &bytes, platform::StringEncoding cocoa);

// The bytes of the text; characters the encoding lacks become its substitute when allowLossy,
// else bytes stays empty and lossless is false.
Encoded encode(const QString &text, platform::StringEncoding cocoa, bool allowLossy);

} // namespace encodings
