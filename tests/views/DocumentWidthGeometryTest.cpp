/*
 * Checks the arithmetic that turns a width mode, a document width, a zoom scale and the visible
 * width into the geometry of a line. The same settings are put through the three entry points: a
 * new pane, a change of width or mode, and a change of scale. The expected values are plain
 * numbers, so no view or font is needed.
 */
#include "views/DocumentWidthGeometry.h"

#include <gtest/gtest.h>

using namespace views;

TEST(DocumentWidthGeometry, NewPaneInEachMode)
{
    struct Row
    {
        int mode;
        double scale;
        double clip;
        double docWidth;
        LineGeometry expected;
    };
    // Modes 0 and 2 divide the document width by the scale, so 400 at 0.5 gives 800. Mode 1 takes
    // the visible width and multiplies for the second figure: 500 at 0.5 gives 250. Mode 3 ignores
    // both widths.
    const Row rows[] = {
        {0, 1.0, 500, 400, {400, 400, false, false}}, {0, 0.5, 500, 400, {800, 400, false, false}},
        {1, 1.0, 500, 400, {500, 500, true, false}},  {1, 0.5, 500, 400, {500, 250, true, false}},
        {2, 2.0, 500, 600, {300, 600, false, false}}, {3, 1.0, 500, 400, {1e9, 1e9, false, true}},
    };
    for (const Row &row : rows) {
        const WidthSettings settings{row.mode, row.docWidth, row.scale};
        EXPECT_EQ(DocumentWidthGeometry::forNewPane(settings, row.clip), row.expected)
            << "mode " << row.mode << " scale " << row.scale;
    }
}

TEST(DocumentWidthGeometry, WindowModeInVerticalLayoutLeavesRoomForTheRuler)
{
    const LineGeometry geometry = DocumentWidthGeometry::forNewPane({1, 0, 1.0}, 300, 16);
    EXPECT_DOUBLE_EQ(geometry.lineLength, 284);
}

TEST(DocumentWidthGeometry, UnchangedRequestsChangeNothing)
{
    EXPECT_FALSE(DocumentWidthGeometry::forWidthChange({0, 400, 1}, 400, 0, 500));
    EXPECT_FALSE(DocumentWidthGeometry::forWidthChange({1, 400, 1}, 400, 1, 500));
    // Mode 3 does not use the width, so even 999 in place of 400 is no change. The unknown mode 7
    // in the next case is ignored too.
    EXPECT_FALSE(DocumentWidthGeometry::forWidthChange({3, 400, 1}, 999, 3, 500));
    EXPECT_FALSE(DocumentWidthGeometry::forWidthChange({0, 400, 1}, 400, 7, 500));
}

TEST(DocumentWidthGeometry, WidthChangesBetweenModes)
{
    EXPECT_EQ(*DocumentWidthGeometry::forWidthChange({3, 400, 0.5}, 400, 1, 600),
              (LineGeometry{600, 300, true, false}));
    EXPECT_EQ(*DocumentWidthGeometry::forWidthChange({1, 400, 0.5}, 300, 0, 600),
              (LineGeometry{600, 300, false, false}));
    // Switching to mode 3 keeps the line at 400, unlike a new pane in that mode, where both
    // figures are 1e9.
    EXPECT_EQ(*DocumentWidthGeometry::forWidthChange({0, 400, 1}, 400, 3, 600),
              (LineGeometry{400, 1e9, false, true}));
    EXPECT_EQ(*DocumentWidthGeometry::forWidthChange({0, 400, 1}, 500, 2, 600),
              (LineGeometry{500, 500, false, false}));
}

TEST(DocumentWidthGeometry, ZoomRewrapsInWindowModeAndScalesOtherwise)
{
    const LineGeometry window = DocumentWidthGeometry::forNewPane({1, 0, 1.0}, 600);
    EXPECT_EQ(DocumentWidthGeometry::forScaleChange({1, 0, 1.0}, window, 0.5, 600),
              (LineGeometry{600, 300, true, false}));
    const LineGeometry fixed = DocumentWidthGeometry::forNewPane({0, 400, 1.0}, 600);
    // The settings still hold the old scale and the new one is passed separately. The second
    // figure stays 400 while the first becomes 400 / 0.5 = 800, or 200 at a scale of 2.
    EXPECT_EQ(DocumentWidthGeometry::forScaleChange({0, 400, 1.0}, fixed, 0.5, 600),
              (LineGeometry{800, 400, false, false}));
    EXPECT_EQ(DocumentWidthGeometry::forScaleChange({0, 400, 1.0}, fixed, 2.0, 600),
              (LineGeometry{200, 400, false, false}));
}
