// The two numberings encodings travel in, and the encodings the editor names. A Cocoa number
// (defaults, files, pop-up tags) is a plain StringEncoding; a Core Foundation number (detection
// table, "com.apple.TextEncoding") is a CFStringEncoding, a type of its own, so neither is taken
// for the other: Encodings::cfEncoding and Encodings::stringEncoding convert between them.
#pragma once

#include <QtGlobal>

namespace platform {

using StringEncoding = quint32; // Cocoa string-encoding number
enum class CFStringEncoding : quint32 {};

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
    constexpr operator StringEncoding() const { return 0xFFFFFFFF; }
    constexpr operator CFStringEncoding() const { return CFStringEncoding(0xFFFFFFFF); }
};
inline constexpr NoEncodingValue NoEncoding;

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
