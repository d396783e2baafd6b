#include "fileio/ByteTests.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace {
bool utf8(const QByteArray &bytes)
{
    return isPossibleUTF8(bytes.constData(), bytes.size());
}
Utf16ByteOrder utf16(const QByteArray &bytes)
{
    return possibleUTF16ByteOrder(bytes.constData(), bytes.size());
}
} // namespace

TEST(ByteTests, Utf8ValidationChecksEverySequence)
{
    EXPECT_TRUE(utf8("plain ascii"));
    EXPECT_TRUE(utf8("\xE6\x97\xA5\xE6\x9C\xAC")); // 日本
    EXPECT_TRUE(utf8("\xF0\xA0\xAE\xB7"));         // U+20BB7, four bytes
    EXPECT_TRUE(utf8("\xE6\x97"));                 // cut off at the end of a prefix
    EXPECT_FALSE(utf8("\xE6\x41\xA5"));            // bad second byte
    EXPECT_FALSE(utf8("\xE6\x97\x41"));            // bad third byte
    EXPECT_FALSE(utf8("\xF0\xA0\x41\xB7"));        // bad third byte of four
    EXPECT_FALSE(utf8("\xC0\xAF"));                // overlong
    EXPECT_FALSE(utf8("\xED\xA0\x80"));            // surrogate
    EXPECT_FALSE(utf8("\xF5\x80\x80\x80"));        // beyond U+10FFFF
    EXPECT_FALSE(utf8("a\x80"));                   // stray continuation byte
    EXPECT_FALSE(utf8("\x93\xFA\x96\x7B"));        // Shift_JIS 日本
}

TEST(ByteTests, MultiByteUtf8IsWholeAndBeyondAscii)
{
    struct Row
    {
        QByteArray bytes;
        bool expected;
    };
    const Row rows[] = {
        {"\xE6\x97\xA5\xE6\x9C\xAC", true}, // 日本
        {"x = 1; // \xE2\x80\xA6\n", true}, // one ellipsis
        {"\xF0\xA0\xAE\xB7", true},         // four bytes
        {"plain ascii", false},
        {"\x1B$B$\\\x1B(B", false},  // ISO-2022-JP: seven bits only
        {"\xE6\x97", false},         // cut off at the end
        {"\xC0\xAF", false},         // overlong
        {"\xED\xA0\x80", false},     // surrogate
        {"\x93\xFA\x96\x7B", false}, // Shift_JIS 日本
    };
    for (const Row &row : rows)
        EXPECT_EQ(isMultiByteUTF8(row.bytes.constData(), row.bytes.size()), row.expected)
            << row.bytes.toHex().toStdString();
}

// ASCII goes by in words of eight bytes: a sequence, good or bad, must be found at every place
// after a run of ASCII, across a word's edge or cut off at the end of the bytes.
TEST(ByteTests, Utf8SequencesAfterAsciiAreCheckedAtEveryPlace)
{
    struct Row
    {
        const char *sequence;
        bool possible;
        bool multiByte;
    };
    const Row rows[] = {
        {"\xE6\x97\xA5", true, true},     // 日
        {"\xF0\xA0\xAE\xB7", true, true}, // four bytes
        {"\xE6\x41\xA5", false, false},   // bad second byte
        {"\x80", false, false},           // stray continuation byte
        {"\xC0\xAF", false, false},       // overlong
    };
    for (const Row &row : rows) {
        for (int before = 0; before < 20; ++before) {
            const QByteArray ascii(before, 'a');
            const QByteArray middle = ascii + row.sequence + QByteArray(11, 'z');
            EXPECT_EQ(utf8(middle), row.possible) << row.sequence << before;
            EXPECT_EQ(isMultiByteUTF8(middle.constData(), middle.size()), row.multiByte) << before;
            const QByteArray cut = ascii + QByteArray(row.sequence).chopped(1);
            EXPECT_FALSE(isMultiByteUTF8(cut.constData(), cut.size())) << before;
        }
    }
}

TEST(ByteTests, Utf16WithoutMarkFindsByteOrder)
{
    EXPECT_EQ(utf16(QByteArray("a\0b\0\n\0", 6)), Utf16ByteOrder::LittleEndian);
    EXPECT_EQ(utf16(QByteArray("\0a\0b\0\n", 6)), Utf16ByteOrder::BigEndian);
    // Japanese without ASCII, the line feed shows the order.
    EXPECT_EQ(utf16(QByteArray("\xE5\x65\x2C\x67\n\0", 6)), Utf16ByteOrder::LittleEndian);
    EXPECT_EQ(utf16("no nul bytes at all"), Utf16ByteOrder::None);
    EXPECT_EQ(utf16(QByteArray("\x00\xD8\x41\x00\n\x00", 6)),
              Utf16ByteOrder::None); // lone surrogate
}

// The scan takes eight bytes at a time: every place in and between the words, from every start.
TEST(ByteTests, FirstHighByteAtEveryPlace)
{
    for (const char found : {'\x80', '\xFF', '\xE6', '\x1B'}) {
        for (qsizetype start = 0; start < 8; ++start) {
            for (qsizetype at = 0; at < 24; ++at) {
                QByteArray bytes(start + 24, 'a');
                bytes[start + at] = found;
                if (at + 1 < 24)
                    bytes[start + at + 1] = '\x80';
                EXPECT_EQ(firstHighASCIIIndex(bytes.constData() + start, 24), at)
                    << int(found) << " " << start << " " << at;
            }
        }
    }
    // Neighbours of the escape byte and the highest ASCII byte are plain ASCII.
    const QByteArray plain = QByteArray("\x1A\x1C\x7F\x00\x3B", 5).repeated(5);
    EXPECT_EQ(firstHighASCIIIndex(plain.constData(), plain.size()), -1);
    EXPECT_EQ(firstHighASCIIIndex(plain.constData(), 0), -1);
}

TEST(ByteTests, HighBytesAndShiftJis)
{
    EXPECT_FALSE(containHighASCII("ascii only", 10));
    EXPECT_TRUE(containHighASCII("\x1B$B", 3));
    EXPECT_TRUE(containHighASCII("a\x80", 2));
    EXPECT_EQ(firstHighASCIIIndex("abc\xE6", 4), 3);
    EXPECT_TRUE(IsShiftJIS("\x93\xFA\x96\x7B", 4));
    EXPECT_TRUE(IsShiftJIS("\x93", 1));
    EXPECT_FALSE(IsShiftJIS("\x93\x20", 2));
    EXPECT_TRUE(IsShiftJIS("\xB1\xB2", 2)); // half-width kana are single bytes
}
