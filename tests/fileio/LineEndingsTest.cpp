/*
 * Checks how a file's line ending is chosen by counting its breaks, once in raw bytes and once in
 * decoded text, and how mixed breaks are turned into line feeds. Both counters have to agree on
 * ties and on where they stop.
 */
#include "fileio/LineEndings.h"

#include <gtest/gtest.h>

TEST(LineEndings, CountedInBytes)
{
    struct Row
    {
        QByteArray bytes;
        LineEnding expected;
    };
    // The rows with zero bytes pass an explicit length, because a plain literal would end at its
    // first zero.
    const Row rows[] = {
        {"a\rb\rc\r\nd", LineEndingCR}, // two lone CR beat one CRLF
        {"a\rb\nc", LineEndingCR},      // a tie goes to CR
        {"a\r\nb\nc", LineEndingCRLF},  // a tie goes to CRLF before LF
        {"no line break", LineEndingNone},
        {"", LineEndingNone},
        {QByteArray("\r\0\n\0", 4), LineEndingCRLF}, // UTF-16 little-endian CRLF
        {QByteArray("a\0\r\0\n", 5), LineEndingCRLF},
        {QByteArray(21, '\n') + QByteArray(30, '\r'), LineEndingLF}, // counting stops at 21
    };
    for (const Row &row : rows)
        EXPECT_EQ(SniffLineBreakType(row.bytes), row.expected) << row.bytes.toHex().constData();
}

TEST(LineEndings, CountedInText)
{
    struct Row
    {
        QString text;
        LineEnding expected;
    };
    const Row rows[] = {
        {"a\rb\rc\r\nd", LineEndingCR}, {"a\rb\nc", LineEndingCR},
        {"a\r\nb\nc", LineEndingCRLF},  {"a\nb\n", LineEndingLF},
        {"none", LineEndingNone},       {QString(21, u'\n') + QString(30, u'\r'), LineEndingLF},
    };
    for (const Row &row : rows)
        EXPECT_EQ(lineEndingType(row.text), row.expected) << row.text.toStdString();
}

TEST(LineEndings, NormalizedToLineFeeds)
{
    // The closing "\r\r\n" is a lone CR followed by a CRLF pair, so it gives two line feeds, not
    // three.
    EXPECT_EQ(normalizeLineEndings("a\r\nb\rc\nd\r\r\n"), QString("a\nb\nc\nd\n\n"));
    EXPECT_EQ(normalizeLineEndings("plain"), QString("plain"));
    EXPECT_EQ(normalizeLineEndings(""), QString(""));
}
