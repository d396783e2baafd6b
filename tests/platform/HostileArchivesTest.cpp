// Archived colours and paragraph texts from a file: values no colour or layout can take are
// clamped or dropped.
#include "platform/Archive.h"
#include "platform/ArchivedColor.h"
#include "platform/ArchivedParagraphText.h"

#include <QPalette>

#include <gtest/gtest.h>

#include <limits>

using platform::ArchiveRecord;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();

} // namespace

TEST(HostileArchives, ColourComponentsAreClampedAndNaNCountsAsZero)
{
    ArchiveRecord record(QStringLiteral("Color"), 1);
    record.setString("space", "rgb");
    record.setReal("red", NaN);
    record.setReal("green", Infinity);
    record.setReal("blue", -7);
    record.setReal("alpha", NaN);
    // Traced through: red NaN becomes 0, green infinity becomes 1, blue -7 becomes 0 and alpha NaN
    // becomes 0, which gives a transparent green.
    const auto color =
        platform::ArchivedColor::unarchive(platform::Archive::write(record), QPalette());
    ASSERT_TRUE(color);
    EXPECT_TRUE(color->isValid());
    // Comparing the packed 8-bit rgba() values keeps floating-point rounding out of the test.
    EXPECT_EQ(color->rgba(), QColor::fromRgbF(0, 1, 0, 0).rgba());
}

TEST(HostileArchives, TabStopsOutsideThePageAreDropped)
{
    ArchiveRecord text(QStringLiteral("ParagraphText"), 1);
    text.setString("text", "header");
    QList<ArchiveRecord> tabs;
    // 1e300 is finite, so a check for finite numbers alone would let it through; a bound on size
    // is needed too. Of the six, 36 and 72 remain, in their order.
    for (double location : {36.0, NaN, -5.0, 1e300, Infinity, 72.0}) {
        ArchiveRecord tab(QStringLiteral("TabStop"), 1);
        tab.setReal("location", location);
        tabs.append(tab);
    }
    text.setRecords("tabStops", tabs);
    const auto read = platform::ArchivedParagraphText::unarchive(platform::Archive::write(text));
    ASSERT_TRUE(read);
    // Fatal on a mismatch, because the indexing below needs both elements.
    ASSERT_EQ(read->tabStops.size(), 2);
    EXPECT_EQ(read->tabStops[0].location, 36.0);
    EXPECT_EQ(read->tabStops[1].location, 72.0);
}
