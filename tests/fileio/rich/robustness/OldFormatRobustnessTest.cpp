// The older-format reader given damaged forks: every prefix and flipped bytes of a fork with
// settings, styles, pictures and paragraph formats. A fork the resource reader refuses is
// named; any other is read, with records that run past their data ending their lists.
#include "fileio/rich/OldFormatReader.h"
#include "fileio/rich/OldFormatResources.h"
#include "fileio/rich/robustness/OldFormatSamples.h"
#include "fileio/rich/robustness/ReaderTorture.h"

#include <gtest/gtest.h>

using samples::code;

namespace {

// Builds one small healthy fork in memory, turns it into bytes and hands those bytes, whole or
// damaged, to the older-format reader. goodFork makes the bytes, and readFork is the callback that
// the torture helpers run on each copy. The later tests skip that round trip: they call the list
// readers directly, or pass a fork built in place, so that chosen lengths and indexes reach the
// reader exactly as written.
QByteArray goodFork()
{
    platform::ResourceFile fork;
    fork.setResource(code("VSET"), 131, samples::vset(1, 1));
    fork.setResource(code("styl"), 128,
                     samples::styl({{0, 16384, 1, 12, Qt::red}, {3, 20, 2, 14, Qt::blue}}));
    fork.setResource(
        code("SOUP"), 128,
        samples::soupRecord(4, samples::pictV2(6, 4, samples::directBits32(6, 4, Qt::red))));
    fork.setResource(code("Para"), 128,
                     samples::para({{0, 1, 1, 2, 0, 10, 0}, {1, 2, 2, 0, 0, 0, 0}}));
    return fork.toBytes().value_or(QByteArray());
}

// Both false returns fill fault, which is what the tally looks at; on success it is left
// untouched.
bool readFork(const QByteArray &bytes, QString *fault)
{
    const std::optional<platform::ResourceFile> fork = platform::ResourceFile::fromBytes(bytes);
    if (!fork) {
        *fault = QStringLiteral("The resource fork is damaged.");
        return false;
    }
    LegacyRequest request;
    // The literal is split because a hex escape takes in all hex digits after it, so "\x7Bab"
    // would be one escape. The length is four high-half or double-byte codes' bytes plus six more,
    // 10 in all.
    request.contents = QByteArray("\x93\xFA\x96\x7B"
                                  "ab \rcd",
                                  10);
    const LegacyRead read = OldFormatReader::readWithFork(request, *fork);
    if (!read.ok)
        *fault = QStringLiteral("The text does not decode.");
    return read.ok;
}

} // namespace

TEST(OldFormatRobustness, DamagedForksAreReadOrRefusedWithAReason)
{
    const QByteArray good = goodFork();
    ASSERT_FALSE(good.isEmpty());
    QString fault;
    ASSERT_TRUE(readFork(good, &fault));
    for (const torture::Tally &tally :
         {torture::cutAtEveryByte(good, readFork), torture::flipBytes(good, readFork)}) {
        // reads counts attempts, not successes, so this only shows that the loop ran.
        EXPECT_GT(tally.reads, 0);
        EXPECT_EQ(tally.refusedWithoutReason, 0);
    }
}

TEST(OldFormatRobustness, RecordsRunningPastTheirDataEndTheirLists)
{
    using namespace oldformat;
    const QByteArray twoStyles =
        samples::styl({{0, 3, 0, 12, Qt::black}, {2, 3, 0, 12, Qt::black}}, 5);
    EXPECT_EQ(readStyles(twoStyles).size(), 2u);
    // Two count bytes and 20 for each style make 42; 30 bytes hold the count, one whole style and
    // 8 bytes of the next.
    EXPECT_EQ(readStyles(twoStyles.left(30)).size(), 1u);
    EXPECT_TRUE(readStyles(QByteArray("\xFF", 1)).empty());

    const QByteArray pict = samples::pictV2(4, 4, {});
    EXPECT_EQ(readSoupRecords(samples::soupRecord(0, pict) + samples::soupRecord(1, pict)).size(),
              2u);
    EXPECT_EQ(readSoupRecords(samples::soupRecord(0, pict, "PICT", 0x7FFFFFFF)).size(), 0u);
    EXPECT_EQ(readSoupRecords(samples::soupRecord(0, pict, "PICT", 0xFFFFFFFF)).size(), 0u);
    // A record's header takes 24 bytes, so 20 end inside it, before any picture data.
    EXPECT_EQ(readSoupRecords(samples::soupRecord(0, pict).left(20)).size(), 0u);

    const QByteArray paras = samples::para({{0, 1, 1, 0, 0, 0, 0}, {1, 2, 2, 0, 0, 0, 0}});
    EXPECT_EQ(readParaRecords(paras).size(), 2u);
    // Each record is 18 bytes, so 35 is one byte short of two.
    EXPECT_EQ(readParaRecords(paras.left(35)).size(), 1u);
}

TEST(OldFormatRobustness, OffsetsAndParagraphIndexesBeyondTheTextAreLeftOut)
{
    platform::ResourceFile fork;
    fork.setResource(code("styl"), 128,
                     samples::styl({{0, 3, 0, 12, Qt::red}, {0xFFFFFFF0, 3, 0, 12, Qt::blue}}));
    fork.setResource(code("SOUP"), 128,
                     samples::soupRecord(0xFFFFFFFF, samples::pictV2(4, 4, {})) +
                         samples::soupRecord(2, QByteArray("not a picture")));
    // The first record starts past the only paragraph, and the second ends before it starts.
    fork.setResource(
        code("Para"), 128,
        samples::para({{7, 0xFFFFFFFF, 1, 0, 0, 0, 0}, {0xFFFFFFFF, 0, 1, 0, 0, 0, 0}}));
    LegacyRequest request;
    request.contents = "abcd";
    const LegacyRead read = OldFormatReader::readWithFork(request, fork);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.text, QStringLiteral("abcd"));
}
