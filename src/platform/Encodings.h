// The registry of every text encoding the editor can offer and the codecs behind them.
// Encodings travel as Cocoa string-encoding numbers (defaults, files, pop-up tags) and as
// Core Foundation numbers (detection table, "com.apple.TextEncoding"); cfEncoding and
// stringEncoding are the only way from one numbering to the other.
#pragma once

#include "platform/EncodingNumbers.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <vector>

namespace platform {

struct EncodingInfo
{
    StringEncoding encoding = NoEncoding;
    CFStringEncoding cfEncoding = NoEncoding;
    const char *ianaName = "";  // preferred IANA character-set name; "" when it has none
    const char *name = "";      // English name, shown in menus and used as the non-localized name
    const char *codecName = ""; // ICU converter name, or the name of one of our own tables
};

struct DecodeResult
{
    QString text;
    bool ok = false;
    qsizetype errorOffset = -1; // byte offset of the first byte not valid in the encoding
};

struct EncodeResult
{
    QByteArray bytes;
    bool ok = false;
    qsizetype errorIndex = -1; // UTF-16 index of the first character the encoding cannot hold
};

enum class EncodeMode {
    Strict, // stop at the first character the encoding cannot hold and report it
    Lossy,  // substitute best-fit characters or "?" and always give bytes
};

class Encodings
{
public:
    // Every encoding with a codec, in registry order: the Unicode family first, then by the
    // most compatible Mac script, ties by Core Foundation number.
    static const std::vector<EncodingInfo> &available();

    static const EncodingInfo *info(StringEncoding encoding);
    static const EncodingInfo *infoForCFEncoding(CFStringEncoding cfEncoding);
    // Case-insensitive; knows the usual aliases ("sjis", "x-sjis", "utf8", "windows-31j" …).
    static const EncodingInfo *infoForIanaName(QStringView ianaName);
    // Exact comparison with `name` (the non-localized name).
    static const EncodingInfo *infoForName(QStringView name);

    // The platform's conversion rules; they work for every number, listed or not.
    static CFStringEncoding cfEncoding(StringEncoding encoding);
    static StringEncoding stringEncoding(CFStringEncoding cfEncoding);

    static bool isAvailable(StringEncoding encoding);
    static QString ianaName(StringEncoding encoding);            // "" when unknown
    static StringEncoding encodingForIanaName(QStringView name); // NoEncoding when unknown
    static QString name(StringEncoding encoding);                // "" when unknown

    // Strict decoding: ok is false (with the offset of the first bad byte) when the bytes are not
    // valid in the encoding. A leading byte-order mark of a Unicode encoding is consumed.
    static DecodeResult decode(QByteArrayView bytes, StringEncoding encoding);
    // Both members of the usual Japanese pairs (U+301C/U+FF5E, U+2016/U+2225, U+2212/U+FF0D,
    // U+00A2/U+FFE0, U+00A3/U+FFE1, U+00AC/U+FFE2) encode to the same bytes wherever one of
    // them can be encoded. Unicode (10) is written with a byte-order mark, UTF-8 without.
    static EncodeResult encode(QStringView text, StringEncoding encoding,
                               EncodeMode mode = EncodeMode::Strict);
    static bool canEncode(QStringView text, StringEncoding encoding);
};

} // namespace platform
