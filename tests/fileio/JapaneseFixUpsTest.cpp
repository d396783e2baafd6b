/*
 * Checks the character swaps made around decoding and encoding Japanese text, the search for
 * characters an encoding cannot hold, percent escaping, and the lookup of encodings by name. The
 * fix-up functions change the string in place and return how many characters they replaced, so the
 * table tests check both the count and the text. The outcome hangs on two inputs, the encoding of
 * the file and the switches, and the tests vary one while holding the other still.
 */
#include "fileio/JapaneseFixUps.h"
#include "fileio/EncodingAdapter.h"
#include "fileio/EncodingFitness.h"
#include "support/EncodingNumbersInTests.h"

#include <gtest/gtest.h>

namespace {
// With the three switches on, a row's result depends on its encoding alone.
const JapaneseFixUpSwitches allOn{true, true, true};
} // namespace

TEST(JapaneseFixUps, FullWidthTildeOnlyFromLegacyJapanese)
{
    struct Row
    {
        platform::StringEncoding encoding;
        int replaced;
    };
    // The four legacy encodings turn U+FF5E at index 1 into U+301C and report 1; the two Unicode
    // forms leave it and report 0.
    const Row rows[] = {
        {platform::StringEncodings::ShiftJIS, 1},  {platform::StringEncodings::JapaneseEUC, 1},
        {platform::StringEncodings::ISO2022JP, 1}, {platform::StringEncodings::MacJapanese, 1},
        {platform::StringEncodings::UTF8, 0},      {platform::StringEncodings::Unicode, 0},
    };
    for (const Row &row : rows) {
        QString text = QString::fromUtf8("a\uFF5Eb");
        EXPECT_EQ(replaceUnsafeCharacters(text, row.encoding, allOn), row.replaced) << row.encoding;
        EXPECT_EQ(text.at(1).unicode(), row.replaced ? 0x301C : 0xFF5E);
    }
    QString off = QString::fromUtf8("\uFF5E");
    // Shift_JIS replaced one character above, so the 0 here comes from the switches.
    EXPECT_EQ(
        replaceUnsafeCharacters(off, platform::StringEncodings::ShiftJIS, {false, false, false}),
        0);
}

TEST(JapaneseFixUps, YenAndOverline)
{
    struct Row
    {
        platform::StringEncoding encoding;
        bool yen;
        bool overline;
    };
    // JIS_ShiftJIS changes both characters and so returns 2, ShiftJIS and MacJapanese change just
    // the yen sign and return 1, and the last two rows return 0.
    const Row rows[] = {
        {platform::StringEncodings::ShiftJIS, true, false},
        {platform::StringEncodings::MacJapanese, true, false},
        {platform::StringEncodings::JIS_ShiftJIS, true, true},
        {platform::StringEncodings::UTF8, false, false},
        {platform::StringEncodings::JapaneseEUC, false, false},
    };
    for (const Row &row : rows) {
        QString text = QString::fromUtf8("\u00A5\u203E");
        EXPECT_EQ(applyReadingFixUps(text, row.encoding, allOn), int(row.yen) + int(row.overline));
        EXPECT_EQ(text.at(0) == u'\\', row.yen) << row.encoding;
        EXPECT_EQ(text.at(1) == u'~', row.overline) << row.encoding;
    }
    // Mac Japanese writes the yen sign as 0x5C; code page 932 has none, so its backslash stays.
    QString back = "\\~";
    EXPECT_EQ(replaceBackSlashToYen(back, platform::StringEncodings::MacJapanese, allOn), 1);
    EXPECT_EQ(back, QString::fromUtf8("\u00A5~"));
    QString windows = "\\~";
    EXPECT_EQ(replaceBackSlashToYen(windows, platform::StringEncodings::ShiftJIS, allOn), 0);
    // Reading under JIS_ShiftJIS turned the overline into a tilde, but the way back leaves a tilde
    // alone: the count is 0 and the string stays as it was.
    EXPECT_EQ(replaceTildeToOverline(windows, platform::StringEncodings::JIS_ShiftJIS, allOn), 0);
    EXPECT_EQ(windows, QString("\\~"));
    QString defaultsOff = QString::fromUtf8("\u00A5");
    // Default-built switches leave the yen sign alone, even for an encoding that replaces it when
    // the switches are on.
    EXPECT_EQ(replaceYenToBackSlash(defaultsOff, platform::StringEncodings::JIS_ShiftJIS,
                                    JapaneseFixUpSwitches{}),
              0);
}

TEST(EncodingFitness, IncompatibleCharacters)
{
    const QString text = QString::fromUtf8("caf\u00E9 \u65E5\u672C \u00E9 \uFFFC");
    // The answer follows the order of the text and keeps repeats, so U+00E9 is listed twice.
    // U+FFFC, the placeholder for an attachment, is left out although ASCII cannot hold it either.
    EXPECT_EQ(incompatibleCharactersForTextEncoding(text, platform::StringEncodings::ASCII),
              QStringList({QString::fromUtf8("\u00E9"), QString::fromUtf8("\u65E5"),
                           QString::fromUtf8("\u672C"), QString::fromUtf8("\u00E9")}));
    EXPECT_TRUE(
        incompatibleCharactersForTextEncoding(text, platform::StringEncodings::UTF8).isEmpty());
    EXPECT_TRUE(canBeConvertedToEncoding2(QString::fromUtf8("\u65E5\u672C"),
                                          platform::StringEncodings::ShiftJIS, {}));
    // U+20BB7 lies beyond U+FFFF and takes two QChars, a surrogate pair; Shift_JIS has no code for
    // it.
    EXPECT_FALSE(canBeConvertedToEncoding2(QString::fromUtf8("\U00020BB7"),
                                           platform::StringEncodings::ShiftJIS, {}));
}

TEST(EncodingFitness, PercentEscaping)
{
    // The line feed is first turned into the requested line ending and then escaped, which gives
    // %0D here. The percent sign and the control byte 0x10 pass through as they are.
    EXPECT_EQ(URLStringInEncoding("a b%\x10<\n", platform::StringEncodings::UTF8, LineEndingCR),
              QByteArray("a%20b%\x10%3C%0D"));
    EXPECT_EQ(URLStringInEncoding("\n", platform::StringEncodings::UTF8, LineEndingCRLF),
              QByteArray("%0D%0A"));
    EXPECT_EQ(URLStringInEncoding("\n", platform::StringEncodings::UTF8, LineEndingLF),
              QByteArray("%0A"));
    // Escaping works on encoded bytes, not on characters: one U+00E9 becomes the two UTF-8 bytes
    // C3 A9.
    EXPECT_EQ(URLStringInEncoding(QString::fromUtf8("\u00E9"), platform::StringEncodings::UTF8,
                                  LineEndingLF),
              QByteArray("%C3%A9"));
}

TEST(EncodingFitness, NamesRoundTrip)
{
    const QString name = nonelocalizedNameOfStringEncoding(platform::StringEncodings::JapaneseEUC);
    EXPECT_FALSE(name.isEmpty());
    // The lookup returns a signed number, which leaves -1 free to mean an unknown name.
    EXPECT_EQ(encodingFromName(name), qint64(platform::StringEncodings::JapaneseEUC));
    EXPECT_EQ(encodingFromName("No Such Encoding"), -1);
}
