#include "fileio/JapaneseFixUps.h"
#include "fileio/EncodingAdapter.h"
#include "fileio/EncodingFitness.h"

#include <gtest/gtest.h>

namespace {
const quint32 macJapanese = 0x80000001;
const quint32 shiftJIS = 0x80000A01;
const JapaneseFixUpSwitches allOn{true, true, true};
} // namespace

TEST(JapaneseFixUps, FullWidthTildeOnlyFromLegacyJapanese)
{
    struct Row
    {
        quint32 encoding;
        int replaced;
    };
    const Row rows[] = {
        {encodings::ShiftJISDOS, 1}, {encodings::EUCJP, 1},
        {encodings::ISO2022JP, 1},   {macJapanese, 1},
        {encodings::UTF8, 0},        {encodings::Unicode, 0},
    };
    for (const Row &row : rows) {
        QString text = QString::fromUtf8("a\uFF5Eb");
        EXPECT_EQ(replaceUnsafeCharacters(text, row.encoding, allOn), row.replaced) << row.encoding;
        EXPECT_EQ(text.at(1).unicode(), row.replaced ? 0x301C : 0xFF5E);
    }
    QString off = QString::fromUtf8("\uFF5E");
    EXPECT_EQ(replaceUnsafeCharacters(off, encodings::ShiftJISDOS, {false, false, false}), 0);
}

TEST(JapaneseFixUps, YenAndOverline)
{
    struct Row
    {
        quint32 encoding;
        bool yen;
        bool overline;
    };
    const Row rows[] = {
        {encodings::ShiftJISDOS, true, false},
        {macJapanese, true, false},
        {shiftJIS, true, true},
        {encodings::UTF8, false, false},
        {encodings::EUCJP, false, false},
    };
    for (const Row &row : rows) {
        QString text = QString::fromUtf8("\u00A5\u203E");
        EXPECT_EQ(applyReadingFixUps(text, row.encoding, allOn), int(row.yen) + int(row.overline));
        EXPECT_EQ(text.at(0) == u'\\', row.yen) << row.encoding;
        EXPECT_EQ(text.at(1) == u'~', row.overline) << row.encoding;
    }
    // Mac Japanese writes the yen sign as 0x5C; code page 932 has none, so its backslash stays.
    QString back = "\\~";
    EXPECT_EQ(replaceBackSlashToYen(back, macJapanese, allOn), 1);
    EXPECT_EQ(back, QString::fromUtf8("\u00A5~"));
    QString windows = "\\~";
    EXPECT_EQ(replaceBackSlashToYen(windows, encodings::ShiftJISDOS, allOn), 0);
    EXPECT_EQ(replaceTildeToOverline(windows, shiftJIS, allOn), 0);
    EXPECT_EQ(windows, QString("\\~"));
    QString defaultsOff = QString::fromUtf8("\u00A5");
    EXPECT_EQ(replaceYenToBackSlash(defaultsOff, shiftJIS, JapaneseFixUpSwitches{}), 0);
}

TEST(EncodingFitness, IncompatibleCharacters)
{
    const QString text = QString::fromUtf8("caf\u00E9 \u65E5\u672C \u00E9 \uFFFC");
    EXPECT_EQ(incompatibleCharactersForTextEncoding(text, encodings::ASCII),
              QStringList({QString::fromUtf8("\u00E9"), QString::fromUtf8("\u65E5"),
                           QString::fromUtf8("\u672C"), QString::fromUtf8("\u00E9")}));
    EXPECT_TRUE(incompatibleCharactersForTextEncoding(text, encodings::UTF8).isEmpty());
    EXPECT_TRUE(
        canBeConvertedToEncoding2(QString::fromUtf8("\u65E5\u672C"), encodings::ShiftJISDOS, {}));
    EXPECT_FALSE(
        canBeConvertedToEncoding2(QString::fromUtf8("\U00020BB7"), encodings::ShiftJISDOS, {}));
}

TEST(EncodingFitness, PercentEscaping)
{
    EXPECT_EQ(URLStringInEncoding("a b%\x10<\n", encodings::UTF8, 1),
              QByteArray("a%20b%\x10%3C%0D"));
    EXPECT_EQ(URLStringInEncoding("\n", encodings::UTF8, 2), QByteArray("%0D%0A"));
    EXPECT_EQ(URLStringInEncoding("\n", encodings::UTF8, 3), QByteArray("%0A"));
    EXPECT_EQ(URLStringInEncoding(QString::fromUtf8("\u00E9"), encodings::UTF8, 3),
              QByteArray("%C3%A9"));
}

TEST(EncodingFitness, NamesRoundTrip)
{
    const QString name = nonelocalizedNameOfStringEncoding(encodings::EUCJP);
    EXPECT_FALSE(name.isEmpty());
    EXPECT_EQ(encodingFromName(name), qint64(encodings::EUCJP));
    EXPECT_EQ(encodingFromName("No Such Encoding"), -1);
}
