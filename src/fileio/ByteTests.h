// Quick tests on raw bytes that the encoding detection runs before and beside its trial decoding.
#pragma once

#include <QtGlobal>

enum class Utf16ByteOrder { None, LittleEndian, BigEndian };

// Well-formed UTF-8 (RFC 3629: no overlong forms, no surrogates, at most U+10FFFF). A sequence cut
// off by the end of the bytes is accepted, since callers may pass a prefix of a longer file.
bool isPossibleUTF8(const char *bytes, qsizetype length);
// The whole bytes are well-formed UTF-8, the last sequence complete, and hold at least one
// multi-byte sequence.
bool isMultiByteUTF8(const char *bytes, qsizetype length);

// UTF-16 without a byte-order mark, judged on the first 2000 bytes by where the NUL bytes stand
// (line ends and ASCII have a zero high byte) and by the pairing of surrogates.
Utf16ByteOrder possibleUTF16ByteOrder(const char *bytes, qsizetype length);
inline bool isPossibleUTF16(const char *bytes, qsizetype length)
{
    return possibleUTF16ByteOrder(bytes, length) != Utf16ByteOrder::None;
}

// Some byte is 0x80 or above, or ESC (0x1B), which starts the ISO-2022 shifts.
bool containHighASCII(const char *bytes, qsizetype length);
// Index of the first such byte, or -1.
qsizetype firstHighASCIIIndex(const char *bytes, qsizetype length);

// Every Shift_JIS lead byte (0x81-0x9F, 0xE0-0xFC) is followed by a trail byte (0x40-0xFC).
// A lead byte in the last position passes: the bytes may be a prefix of a longer file.
bool IsShiftJIS(const char *bytes, qsizetype length);
