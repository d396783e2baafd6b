// The two numberings encodings travel in, and the encodings the editor names. A Cocoa number
// (defaults, files, pop-up tags) is a StringEncoding; a Core Foundation number (detection
// table, "com.apple.TextEncoding") is a CFStringEncoding. Both are types of their own, so
// neither is taken for the other or for a plain number: Encodings::cfEncoding and
// Encodings::stringEncoding convert between them; the ...FromNumber functions and numberOf
// convert where numbers are stored.
#pragma once

#include <QtGlobal>

namespace platform {

// Cocoa string-encoding numbers with a name of their own; every other encoding is
// 0x80000000 + its CF number, and any stored number is held as it is.
enum class StringEncoding : quint32 {
    ASCII = 1,
    NEXTSTEP = 2,
    JapaneseEUC = 3,
    UTF8 = 4,
    ISOLatin1 = 5,
    Symbol = 6,
    NonLossyASCII = 7,
    ShiftJIS = 8, // DOS Japanese, code page 932
    ISOLatin2 = 9,
    Unicode = 10, // UTF-16 with a byte-order mark
    WindowsCP1251 = 11,
    WindowsCP1252 = 12,
    WindowsCP1253 = 13,
    WindowsCP1254 = 14,
    WindowsCP1250 = 15,
    ISO2022JP = 21,
    MacOSRoman = 30,
    UTF16BigEndian = 0x90000100,
    UTF16LittleEndian = 0x94000100,
    UTF32 = 0x8C000100,
    UTF32BigEndian = 0x98000100,
    UTF32LittleEndian = 0x9C000100,
    MacJapanese = 0x80000001,
    MacChineseTraditional = 0x80000002,
    MacKorean = 0x80000003,
    MacChineseSimplified = 0x80000019,
    JIS_ShiftJIS = 0x80000A01, // CF Shift_JIS (0x0A01)
};
enum class CFStringEncoding : quint32 {};

// Made from a stored Cocoa number (a setting, a record, an argument, a menu item's data).
constexpr StringEncoding stringEncodingFromNumber(quint32 number)
{
    return StringEncoding(number);
}
constexpr quint32 numberOf(StringEncoding encoding)
{
    return quint32(encoding);
}

// Made from a stored Core Foundation number (an attribute, a table entry).
constexpr CFStringEncoding cfStringEncodingFromNumber(quint32 number)
{
    return CFStringEncoding(number);
}
constexpr quint32 numberOf(CFStringEncoding encoding)
{
    return quint32(encoding);
}

// "No encoding" in either numbering: unknown, not chosen, or rich text without one.
struct NoEncodingValue
{
    constexpr operator StringEncoding() const { return StringEncoding(0xFFFFFFFF); }
    constexpr operator CFStringEncoding() const { return CFStringEncoding(0xFFFFFFFF); }
};
inline constexpr NoEncodingValue NoEncoding;

// The named Cocoa numbers under the name the editor has always used for them.
namespace StringEncodings {
using enum StringEncoding;
} // namespace StringEncodings

// Core Foundation numbers used by name elsewhere in the editor.
namespace CFStringEncodings {
constexpr CFStringEncoding MacRoman{0x0000};
constexpr CFStringEncoding MacJapanese{0x0001};
constexpr CFStringEncoding MacChineseTrad{0x0002};
constexpr CFStringEncoding MacKorean{0x0003};
constexpr CFStringEncoding MacChineseSimp{0x0019};
constexpr CFStringEncoding Unicode{0x0100};
constexpr CFStringEncoding UTF8{0x08000100};
constexpr CFStringEncoding WindowsLatin1{0x0500};
constexpr CFStringEncoding ASCII{0x0600};
constexpr CFStringEncoding ShiftJIS_X0213{0x0628};
constexpr CFStringEncoding DOSJapanese{0x0420};
constexpr CFStringEncoding DOSChineseSimplif{0x0421};
constexpr CFStringEncoding DOSKorean{0x0422};
constexpr CFStringEncoding DOSChineseTrad{0x0423};
constexpr CFStringEncoding ISO_2022_JP{0x0820};
constexpr CFStringEncoding ISO_2022_KR{0x0840};
constexpr CFStringEncoding EUC_JP{0x0920};
constexpr CFStringEncoding EUC_CN{0x0930};
constexpr CFStringEncoding EUC_TW{0x0931};
constexpr CFStringEncoding EUC_KR{0x0940};
constexpr CFStringEncoding ShiftJIS{0x0A01};
constexpr CFStringEncoding Big5{0x0A03};
constexpr CFStringEncoding Big5_HKSCS_1999{0x0A06};
} // namespace CFStringEncodings

} // namespace platform
