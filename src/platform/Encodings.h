// The registry of every text encoding the editor can offer and the codecs behind them.
// Encodings travel as Cocoa string-encoding numbers (defaults, files, pop-up tags) and as
// Core Foundation numbers (detection table, "com.apple.TextEncoding"); both are kept here.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <vector>

namespace platform {

using StringEncoding = quint32;   // Cocoa string-encoding number
using CFStringEncoding = quint32; // Core Foundation string-encoding number

constexpr StringEncoding InvalidStringEncoding = 0xFFFFFFFF;
constexpr CFStringEncoding InvalidCFStringEncoding = 0xFFFFFFFF;

// Cocoa numbers with a name of their own; every other encoding is 0x80000000 + its CF number.
namespace StringEncodings {
constexpr StringEncoding ASCII = 1;
constexpr StringEncoding NEXTSTEP = 2;
constexpr StringEncoding JapaneseEUC = 3;
constexpr StringEncoding UTF8 = 4;
constexpr StringEncoding ISOLatin1 = 5;
constexpr StringEncoding Symbol = 6;
constexpr StringEncoding NonLossyASCII = 7;
constexpr StringEncoding ShiftJIS = 8; // DOS Japanese, code page 932
constexpr StringEncoding ISOLatin2 = 9;
constexpr StringEncoding Unicode = 10; // UTF-16 with a byte-order mark
constexpr StringEncoding WindowsCP1251 = 11;
constexpr StringEncoding WindowsCP1252 = 12;
constexpr StringEncoding WindowsCP1253 = 13;
constexpr StringEncoding WindowsCP1254 = 14;
constexpr StringEncoding WindowsCP1250 = 15;
constexpr StringEncoding ISO2022JP = 21;
constexpr StringEncoding MacOSRoman = 30;
constexpr StringEncoding UTF16BigEndian = 0x90000100;
constexpr StringEncoding UTF16LittleEndian = 0x94000100;
constexpr StringEncoding UTF32 = 0x8C000100;
constexpr StringEncoding UTF32BigEndian = 0x98000100;
constexpr StringEncoding UTF32LittleEndian = 0x9C000100;
constexpr StringEncoding MacJapanese = 0x80000001;
constexpr StringEncoding MacChineseTraditional = 0x80000002;
constexpr StringEncoding MacKorean = 0x80000003;
constexpr StringEncoding MacChineseSimplified = 0x80000019;
constexpr StringEncoding JIS_ShiftJIS = 0x80000A01; // CF Shift_JIS (0x0A01)
} // namespace StringEncodings

// Core Foundation numbers used by name elsewhere in the editor.
namespace CFStringEncodings {
constexpr CFStringEncoding MacRoman = 0x0000;
constexpr CFStringEncoding MacJapanese = 0x0001;
constexpr CFStringEncoding MacChineseTrad = 0x0002;
constexpr CFStringEncoding MacKorean = 0x0003;
constexpr CFStringEncoding MacChineseSimp = 0x0019;
constexpr CFStringEncoding Unicode = 0x0100;
constexpr CFStringEncoding UTF8 = 0x08000100;
constexpr CFStringEncoding WindowsLatin1 = 0x0500;
constexpr CFStringEncoding ASCII = 0x0600;
constexpr CFStringEncoding ShiftJIS_X0213 = 0x0628;
constexpr CFStringEncoding DOSJapanese = 0x0420;
constexpr CFStringEncoding DOSChineseSimplif = 0x0421;
constexpr CFStringEncoding DOSKorean = 0x0422;
constexpr CFStringEncoding DOSChineseTrad = 0x0423;
constexpr CFStringEncoding ISO_2022_JP = 0x0820;
constexpr CFStringEncoding ISO_2022_KR = 0x0840;
constexpr CFStringEncoding EUC_JP = 0x0920;
constexpr CFStringEncoding EUC_CN = 0x0930;
constexpr CFStringEncoding EUC_TW = 0x0931;
constexpr CFStringEncoding EUC_KR = 0x0940;
constexpr CFStringEncoding ShiftJIS = 0x0A01;
constexpr CFStringEncoding Big5 = 0x0A03;
constexpr CFStringEncoding Big5_HKSCS_1999 = 0x0A06;
} // namespace CFStringEncodings

struct EncodingInfo
{
    StringEncoding encoding = InvalidStringEncoding;
    CFStringEncoding cfEncoding = InvalidCFStringEncoding;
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
    static StringEncoding encodingForIanaName(QStringView name); // Invalid when unknown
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
