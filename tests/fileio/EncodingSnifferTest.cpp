/*
 * Exercises EncodingSniffer directly, without the detector's settings or dialogs. Rows of its
 * table are enabled by StringEncoding, the bytes are sniffed, and the hits are read back as Core
 * Foundation numbers. The returned result is 1 for a single hit, while SniffOnlyASCII and
 * SniffNothingFound mark outcomes of their own.
 */
#include "fileio/EncodingSniffer.h"
#include "fileio/EncodingAdapter.h"
#include "fileio/Vx5EncodingManager.h"

#include <gtest/gtest.h>

namespace {

// Shift_JIS bytes of "日本語のテキスト" (not valid UTF-8).
const QByteArray shiftJISText("\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67");

struct Sniffed
{
    int result;
    QList<quint32> hits;
};

// Builds a new sniffer each time, so rows and hits from one call cannot leak into the next.
Sniffed sniff(const QByteArray &bytes, const QList<platform::StringEncoding> &enabled,
              bool filter = true)
{
    EncodingSniffer sniffer;
    sniffer.enableRows(enabled);
    const int result = sniffer.sniffWithEnabledEncodings(bytes.constData(), bytes.size(), filter);
    return {result, sniffer.hitEncodings()};
}

const QList<platform::StringEncoding> factory = Vx5EncodingManager::factoryEnabledSniffers();
const QList<platform::StringEncoding> unicodeOnly = {platform::StringEncodings::Unicode,
                                                     platform::StringEncodings::UTF8};

} // namespace

TEST(EncodingSniffer, TableHasEighteenRowsInOrder)
{
    const EncodingSniffer table;
    const auto &rows = table.rows();
    ASSERT_EQ(rows.size(), 18u);
    EXPECT_EQ(rows[0].encoding, 0x0100u);
    EXPECT_EQ(rows[3].encoding, 0x0420u);
    // The 0x0420 row names 0x0001 as its sniffer: DOS and Mac Japanese share one trial, which is
    // why sniffing without the filter hits both.
    EXPECT_EQ(rows[3].sniffer, 0x0001u);
    EXPECT_EQ(rows[3].lineEndingKind, 2);
    EXPECT_EQ(rows[17].encoding, 0x0A06u);
    EXPECT_EQ(rows[17].sniffer, 0x0A03u);
    EncodingSniffer sniffer;
    sniffer.enableRows(factory);
    int enabled = 0;
    for (const SnifferRow &row : sniffer.rows())
        enabled += row.enabled;
    EXPECT_EQ(enabled, 6);
    EXPECT_EQ(sniffer.rows()[6].hit, -1);
    EXPECT_EQ(sniffer.rows()[2].hit, 0);
}

TEST(EncodingSniffer, MarksAndAscii)
{
    // The explicit size of 4 keeps the zero byte, at which a plain literal would end. The literal
    // is split because an "a" straight after \xFE would be read as part of the hex escape.
    EXPECT_EQ(sniff(QByteArray("\xFF\xFE"
                               "a\0",
                               4),
                    factory)
                  .hits,
              QList<quint32>{0x0100});
    EXPECT_EQ(sniff(QByteArray("\xFE\xFF\0"
                               "a",
                               4),
                    factory)
                  .hits,
              QList<quint32>{0x0100});
    // Both marks hit the same row, 0x0100, so the byte order has to be read separately.
    EncodingSniffer bigEndian;
    bigEndian.enableRows(factory);
    bigEndian.sniffWithEnabledEncodings("\xFE\xFF\0a", 4, true);
    EXPECT_EQ(bigEndian.utf16ByteOrder(), Utf16ByteOrder::BigEndian);
    EXPECT_EQ(sniff("\xEF\xBB\xBFx", factory).hits, QList<quint32>{0x08000100});
    EXPECT_EQ(sniff("plain ascii\n", factory).result, SniffOnlyASCII);
    // With no trial enabled, plain ASCII is taken for UTF-8.
    EXPECT_EQ(sniff("plain ascii\n", unicodeOnly).hits, QList<quint32>{0x08000100});
    EXPECT_EQ(sniff(shiftJISText, unicodeOnly).result, SniffNothingFound);
}

TEST(EncodingSniffer, Utf16WithoutMarkBeatsTheTrials)
{
    // Four characters, each with its zero byte second, as little-endian order puts it.
    const QByteArray utf16("a\0b\0\n\0c\0", 8);
    EncodingSniffer sniffer;
    sniffer.enableRows(factory);
    EXPECT_EQ(sniffer.sniffWithEnabledEncodings(utf16.constData(), utf16.size(), true), 1);
    EXPECT_EQ(sniffer.hitEncodings(), QList<quint32>{0x0100});
    EXPECT_EQ(sniffer.utf16ByteOrder(), Utf16ByteOrder::LittleEndian);
}

TEST(EncodingSniffer, LineEndingsChooseBetweenMacAndDos)
{
    struct Row
    {
        QByteArray lineEnd;
        QList<quint32> hits;
    };
    const Row rows[] = {
        {"\r\n", {0x0420}},
        {"\n", {0x0420}}, // LF is native here: DOS Japanese
        {"", {0x0420}},
        {"\r", {0x0001}},
    };
    for (const Row &row : rows) {
        // The same text stands on both sides, so the line end is the only difference between rows,
        // and CR alone picks 0x0001.
        const Sniffed result = sniff(shiftJISText + row.lineEnd + shiftJISText, factory);
        EXPECT_EQ(result.hits, row.hits) << row.lineEnd.toHex().constData();
        EXPECT_EQ(result.result, 1);
    }
    // Without the filter both rows of the one trial are hit.
    EXPECT_EQ(sniff(shiftJISText, factory, false).hits, (QList<quint32>{0x0001, 0x0420}));
}

TEST(EncodingSniffer, PlausibleUtf8AndShiftJisListsUtf8First)
{
    // UTF-8 "ああ" is also valid code page 932 (縺ゅ≠).
    const QByteArray both("\xE3\x81\x82\xE3\x81\x82\n");
    const Sniffed result = sniff(both, factory);
    ASSERT_GE(result.hits.size(), 2);
    EXPECT_EQ(result.hits.first(), 0x08000100u);
    EXPECT_TRUE(result.hits.contains(0x0420));
}

TEST(EncodingSniffer, Iso2022JpIsFoundByItsEscapes)
{
    // ESC $ B switches to two-byte characters and ESC ( B back to ASCII. All bytes are below 0x80,
    // so without the escapes this would pass for ASCII.
    const QByteArray jis("\x1B$BF|K\\\x1B(B\n");
    EXPECT_EQ(sniff(jis, factory).hits, QList<quint32>{0x0820});
}
