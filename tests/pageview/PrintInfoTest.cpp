// The print information as a value: the paper as oriented, the line length on paper and the
// sheet the page strip lays out, for paper, margins and scale. The table is in points; lines and
// sheets come in the layout's units (a point is 96 / 72 of them at 96 dpi).
#include "pageview/PrintInfo.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct PrintInfoCase
{
    const char *name;
    QSizeF paper;
    QMarginsF margins; // left, top, right, bottom
    qreal scale;
    qreal horizontalLine;
    qreal verticalLine;
    QSizeF sheet;
};

class PrintInfoGeometry : public ::testing::TestWithParam<PrintInfoCase>
{
};

TEST_P(PrintInfoGeometry, LinesAndSheetFollowPaperMarginsAndScale)
{
    const PrintInfoCase &row = GetParam();
    const pageview::PrintInfo info(row.paper, row.margins, row.scale);
    EXPECT_NEAR(info.paperSize().width(), row.paper.width(), 0.5);
    EXPECT_NEAR(info.paperSize().height(), row.paper.height(), 0.5);
    const qreal unit = pageview::PrintInfo::layoutUnitsPerPoint();
    // False asks for the line between the left and right margins, true for the one between top and
    // bottom. The tolerance is half a point, so it is taken to layout units too.
    EXPECT_NEAR(info.virtualWidth(false), row.horizontalLine * unit, 0.5 * unit);
    EXPECT_NEAR(info.virtualWidth(true), row.verticalLine * unit, 0.5 * unit);
    EXPECT_NEAR(info.sheetSize().width(), row.sheet.width() * unit, 0.5 * unit);
    EXPECT_NEAR(info.sheetSize().height(), row.sheet.height() * unit, 0.5 * unit);
    // The margins come back in points, not divided by the scale, so they compare exactly.
    EXPECT_EQ(info.margins(), row.margins);
}

// The function at the end names each test after its row. GoogleTest takes only letters, digits and
// underscores there, so a new row needs a unique name without spaces.
INSTANTIATE_TEST_SUITE_P(
    Papers, PrintInfoGeometry,
    ::testing::Values(
        PrintInfoCase{
            "A4", {595.28, 841.89}, {72, 90, 72, 90}, 1.0, 451.28, 661.89, {595.28, 841.89}},
        PrintInfoCase{"A4_at_80_percent",
                      {595.28, 841.89},
                      {72, 90, 72, 90},
                      0.8,
                      564.1,
                      827.36,
                      {744.1, 1052.36}},
        PrintInfoCase{"landscape_A5",
                      {595.28, 419.53},
                      {36, 36, 36, 36},
                      1.0,
                      523.28,
                      347.53,
                      {595.28, 419.53}},
        PrintInfoCase{"odd_paper", {500, 700}, {0, 0, 0, 0}, 2.0, 250, 350, {250, 350}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PrintInfo, ScaleStaysInItsRangeAndIgnoresNonNumbers)
{
    pageview::PrintInfo info;
    info.setScalingFactor(0.0);
    EXPECT_DOUBLE_EQ(info.scalingFactor(), pageview::PrintInfo::MinimumScale);
    info.setScalingFactor(100);
    EXPECT_DOUBLE_EQ(info.scalingFactor(), pageview::PrintInfo::MaximumScale);
    // Not-a-number leaves the scale as it was, so the maximum expected here is the one set just
    // before.
    info.setScalingFactor(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(info.scalingFactor(), pageview::PrintInfo::MaximumScale);
}

TEST(PrintInfo, AnUnsoundPaperIsIgnoredAndAKnownOneKeepsItsName)
{
    // 612 by 792 points is 8.5 by 11 inches, which is recognised as Letter from the size alone.
    pageview::PrintInfo info(QSizeF(612, 792), QMarginsF(72, 72, 72, 72));
    EXPECT_EQ(info.pageSize().id(), QPageSize::Letter);
    info.setPaperSize(QSizeF(std::numeric_limits<double>::infinity(), 10));
    EXPECT_EQ(info.pageSize().id(), QPageSize::Letter);
    info.setPaperSize(QSizeF(-5, 10));
    EXPECT_EQ(info.pageSize().id(), QPageSize::Letter);
}

} // namespace

// The 100 by 5000 strip is refused for its length alone, and JIS B0 on its side shows that a large
// sheet fits when turned as well.
TEST(PrintInfo, APaperPastTheLargestSheetsPrintersKnowIsIgnored)
{
    const struct
    {
        const char *name;
        QSizeF paper;
        bool fits;
    } rows[] = {
        {"A4", QPageSize(QPageSize::A4).size(QPageSize::Point), true},
        {"ISO B0", QPageSize(QPageSize::B0).size(QPageSize::Point), true},
        {"JIS B0 landscape", QPageSize(QPageSize::JisB0).size(QPageSize::Point).transposed(), true},
        {"ANSI E", QPageSize(QPageSize::AnsiE).size(QPageSize::Point), true},
        {"a strip longer than any sheet", QSizeF(100, 5000), false},
        {"100,000 points square", QSizeF(100000, 100000), false},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(pageview::PrintInfo::fitsLargestSheet(row.paper), row.fits) << row.name;
        // A new object for each row, so that a refused paper can be compared with the untouched
        // default.
        pageview::PrintInfo info;
        info.setPaperSize(row.paper);
        if (row.fits)
            EXPECT_NEAR(info.paperSize().width(), row.paper.width(), 1) << row.name;
        else
            EXPECT_EQ(info, pageview::PrintInfo()) << row.name;
    }
}
