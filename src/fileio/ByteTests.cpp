/*
 * Judges raw bytes by their patterns, without decoding them. Both UTF-8 tests share one scanner
 * and differ in whether they accept a sequence cut off at the end and whether they ask for
 * multi-byte text. The UTF-16 test counts zero bytes and line breaks for each byte order, then
 * checks the surrogates in the order it chose. The scans for high bytes take eight bytes at a time
 * where they can.
 */
#include "fileio/ByteTests.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr qsizetype utf16ScanLimit = 2000;

// Whether one of the eight bytes has its high bit set or is ESC.
bool holdsHighOrEscape(const unsigned char *bytes)
{
    constexpr quint64 ones = 0x0101010101010101ULL;
    constexpr quint64 highs = 0x8080808080808080ULL;
    quint64 word;
    // memcpy reads the word from any address, where a cast pointer would need alignment. The byte
    // order does not matter, since only the presence of a hit is asked for.
    std::memcpy(&word, bytes, sizeof word);
    const quint64 escapes = word ^ (ones * 0x1B);
    // The XOR above turns each ESC into 0, and this finds zero bytes: 0x00 - 0x01 borrows to 0xFF,
    // whose high bit survives the mask, while 'A' (0x41) becomes 0x5A, then 0x59, and leaves
    // nothing. A borrow can mark a neighbouring byte as well, but only when there is a real zero,
    // so the yes or no is right.
    const quint64 zeroByte = (escapes - ones) & ~escapes & highs;
    return ((word & highs) | zeroByte) != 0;
}

// Whether one of the eight bytes has its high bit set.
bool holdsHighByte(const unsigned char *bytes)
{
    quint64 word;
    std::memcpy(&word, bytes, sizeof word);
    return (word & 0x8080808080808080ULL) != 0;
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the sequence a UTF-8 lead byte starts and the range its second byte must lie in
// (which rules out overlong forms, surrogates and values above U+10FFFF); 0 for a bad lead byte.
int utf8SequenceLength(unsigned char lead, unsigned char &secondMin, unsigned char &secondMax)
{
    secondMin = 0x80;
    secondMax = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // E0 80 80 would be an overlong U+0000, and ED A0 80 would be the surrogate U+D800.
        if (lead == 0xE0)
            secondMin = 0xA0;
        else if (lead == 0xED)
            secondMax = 0x9F;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // F0 80 80 80 would be overlong, and F4 90 80 80 would be U+110000, just past the limit.
        if (lead == 0xF0)
            secondMin = 0x90;
        else if (lead == 0xF4)
            secondMax = 0x8F;
        return 4;
    }
    return 0;
}

enum class Utf8CutEnd { Accepted, Refused };
enum class Utf8ScanResult { Invalid, OnlyASCII, MultiByte };

// cutEnd decides only about a sequence that runs past the end: E3 81 alone is MultiByte when
// accepted and Invalid when refused. The bytes that are present are checked first, so E0 80 is
// Invalid either way.
Utf8ScanResult scanUtf8Bytes(const char *bytes, qsizetype length, Utf8CutEnd cutEnd)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes);
    bool multiByte = false;
    qsizetype i = 0;
    while (i < length) {
        if (i + 8 <= length && !holdsHighByte(data + i)) {
            i += 8; // mostly ASCII text goes by eight bytes at a time
            continue;
        }
        const unsigned char lead = data[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        unsigned char secondMin, secondMax;
        const int sequenceLength = utf8SequenceLength(lead, secondMin, secondMax);
        if (sequenceLength == 0)
            return Utf8ScanResult::Invalid;
        for (int k = 1; k < sequenceLength; ++k) {
            if (i + k >= length)
                return cutEnd == Utf8CutEnd::Accepted ? Utf8ScanResult::MultiByte
                                                      : Utf8ScanResult::Invalid;
            const unsigned char byte = data[i + k];
            // Only the second byte has a range that depends on the lead byte; later ones need just
            // the continuation pattern.
            if (k == 1 ? (byte < secondMin || byte > secondMax) : !isContinuation(byte))
                return Utf8ScanResult::Invalid;
        }
        multiByte = true;
        i += sequenceLength;
    }
    return multiByte ? Utf8ScanResult::MultiByte : Utf8ScanResult::OnlyASCII;
}

bool isLineBreakByte(unsigned char byte)
{
    return byte == '\n' || byte == '\r';
}

bool hasUnpairedSurrogate(const unsigned char *bytes, qsizetype length, bool littleEndian)
{
    bool expectLow = false;
    for (qsizetype i = 0; i + 1 < length; i += 2) {
        const unsigned unit =
            littleEndian ? bytes[i] | bytes[i + 1] << 8 : bytes[i] << 8 | bytes[i + 1];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        // One comparison covers both faults: a high surrogate without a low one after it, and a
        // low one without a high one before it. D800 0041 fails at the second unit. A high
        // surrogate in the last unit passes, since its partner may lie beyond the bytes examined.
        if (expectLow != low)
            return true;
        expectLow = high;
    }
    return false;
}

} // namespace

bool isPossibleUTF8(const char *bytes, qsizetype length)
{
    // Plain ASCII and empty input pass too; isMultiByteUTF8 refuses both.
    return scanUtf8Bytes(bytes, length, Utf8CutEnd::Accepted) != Utf8ScanResult::Invalid;
}

bool isMultiByteUTF8(const char *bytes, qsizetype length)
{
    return scanUtf8Bytes(bytes, length, Utf8CutEnd::Refused) == Utf8ScanResult::MultiByte;
}

Utf16ByteOrder possibleUTF16ByteOrder(const char *bytes, qsizetype length)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes);
    // Clearing the lowest bit drops an odd last byte, so 7 bytes are read as three units and
    // data[i + 1] stays in range.
    const qsizetype end = std::min(length, utf16ScanLimit) & ~qsizetype(1);
    int lineBreaksLE = 0, lineBreaksBE = 0, zeroHighLE = 0, zeroHighBE = 0;
    for (qsizetype i = 0; i < end; i += 2) {
        const unsigned char first = data[i], second = data[i + 1];
        // A unit of two zero bytes fits both orders and counts for neither.
        if (second == 0 && first != 0) {
            ++zeroHighLE;
            lineBreaksLE += isLineBreakByte(first);
        } else if (first == 0 && second != 0) {
            ++zeroHighBE;
            lineBreaksBE += isLineBreakByte(second);
        }
    }
    // Line breaks found in one order only decide first: 41 00 0A 00 has one in little-endian and
    // none in big-endian. Otherwise one order needs more than twice the other's zero high bytes,
    // so 5 against 2 decides and 4 against 2 does not.
    Utf16ByteOrder order = Utf16ByteOrder::None;
    if (lineBreaksLE > 0 && lineBreaksBE == 0)
        order = Utf16ByteOrder::LittleEndian;
    else if (lineBreaksBE > 0 && lineBreaksLE == 0)
        order = Utf16ByteOrder::BigEndian;
    else if (zeroHighLE > 2 * zeroHighBE)
        order = Utf16ByteOrder::LittleEndian;
    else if (zeroHighBE > 2 * zeroHighLE)
        order = Utf16ByteOrder::BigEndian;
    if (order != Utf16ByteOrder::None &&
        hasUnpairedSurrogate(data, end, order == Utf16ByteOrder::LittleEndian))
        return Utf16ByteOrder::None;
    return order;
}

qsizetype firstHighASCIIIndex(const char *bytes, qsizetype length)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes);
    // Eight bytes at a time up to the word holding the first hit: a large file is mostly
    // plain ASCII, and this scan runs over all of it before decoding.
    qsizetype i = 0;
    for (; i + 8 <= length; i += 8) {
        if (holdsHighOrEscape(data + i))
            break;
    }
    // Starts at the word that holds the hit, or at the last bytes too few for a word. With an ESC
    // at index 13 the loop above stops at 8 and this one returns 13.
    for (; i < length; ++i) {
        if (data[i] >= 0x80 || data[i] == 0x1B)
            return i;
    }
    return -1;
}

bool containHighASCII(const char *bytes, qsizetype length)
{
    return firstHighASCIIIndex(bytes, length) >= 0;
}

// Only the pairs are tested: bytes that are not lead bytes pass unexamined, so ASCII and empty
// input give true. 82 A0 passes, while 82 20 fails on its trail byte.
bool IsShiftJIS(const char *bytes, qsizetype length)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes);
    for (qsizetype i = 0; i < length; ++i) {
        const unsigned char byte = data[i];
        const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        if (!lead)
            continue;
        if (i + 1 >= length)
            return true;
        const unsigned char trail = data[i + 1];
        if (trail < 0x40 || trail > 0xFC)
            return false;
        // Steps over the trail byte, which may itself look like a lead byte: in 83 83 the second
        // 83 belongs to the first.
        ++i;
    }
    return true;
}
