/*
 * Feeds shortened and altered copies of a valid archive to the unarchiver and checks that a
 * refusal comes with a reason. The intact archive must read first, so later refusals come from the
 * damage.
 */
#include "fileio/rich/robustness/ReaderTorture.h"
#include "fileio/rich/robustness/SampleAttributedText.h"
#include "platform/text/AttributedTextArchive.h"

#include <gtest/gtest.h>

using platform::AttributedTextArchive;

namespace {
bool readArchive(const QByteArray &bytes, QString *fault)
{
    return AttributedTextArchive::unarchive(bytes, fault).has_value();
}
} // namespace

TEST(AttributedTextArchiveRobustness, DamagedArchivesAnswerAndSayWhy)
{
    const QByteArray good = AttributedTextArchive::archive(sample::everyAttribute());
    ASSERT_TRUE(AttributedTextArchive::unarchive(good).has_value());
    const torture::Tally cut = torture::cutAtEveryByte(good, readArchive);
    EXPECT_GT(cut.reads, 0);
    EXPECT_EQ(cut.refusedWithoutReason, 0);
    const torture::Tally flipped = torture::flipBytes(good, readArchive);
    // No count is passed, so this relies on the default of flipBytes.
    EXPECT_EQ(flipped.reads, 400);
    EXPECT_EQ(flipped.refusedWithoutReason, 0);
}
