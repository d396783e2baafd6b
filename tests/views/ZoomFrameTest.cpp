// The zoom frame and the ruler gauge: pure figures, no widgets.
#include "views/ZoomFrame.h"
#include "views/RulerGauge.h"

#include <gtest/gtest.h>

using views::RulerGauge;
using views::ZoomFrame;

// Checks the arithmetic that turns paper size, document width and zoom into a content size and a
// window frame, and a ruler position into its text. The functions are called on plain values;
// RulerGauge alone keeps state between calls, the last ruler type.
TEST(ZoomFrame, WidthIsDividedByTheZoomOnceInEveryMode)
{
    struct Row
    {
        int mode;
        double scale;
        double width;
    };
    // Paper 600 x 800, a number column of 40, a scroller of 15, a document width of 500.
    const Row rows[] = {
        {1, 1.0, 600}, {1, 0.5, 1200}, {3, 0.5, 1200},  {3, 2.0, 300},
        {0, 1.0, 557}, {0, 0.5, 1114}, {2, 2.0, 278.5},
    };
    // Modes 1 and 3 start from the paper width: 600 / 0.5 = 1200. Modes 0 and 2 start from 500 +
    // 40 + 15 and a further 2, so 557 / 2.0 = 278.5.
    for (const Row &row : rows) {
        ZoomFrame::Input input;
        input.widthMode = row.mode;
        input.scale = row.scale;
        input.documentWidth = 500;
        input.numberColumnWidth = 40;
        input.scrollerWidth = 15;
        input.paper = QSizeF(600, 800);
        EXPECT_DOUBLE_EQ(ZoomFrame::contentSize(input).width(), row.width)
            << row.mode << " at " << row.scale;
        // The zoom divides the width but leaves the height alone.
        EXPECT_DOUBLE_EQ(ZoomFrame::contentSize(input).height(), 800);
    }
}

TEST(ZoomFrame, FrameKeepsTheLeftAndTopEdgesAndAddsTheWindowAround)
{
    ZoomFrame::Input input;
    input.paper = QSizeF(600, 800);
    input.chrome = QSize(10, 60);
    // The old size of 300 x 200 plays no part: 600 + 10 = 610 and 800 + 60 = 860.
    const QRect frame = ZoomFrame::frame(input, QRect(100, 50, 300, 200));
    EXPECT_EQ(frame, QRect(100, 50, 610, 860));
}

TEST(RulerGauge, ValueInRulerUnitsAndTheLabelOnlyOnAChange)
{
    // The text is the distance from the origin divided by the unit, with one decimal: (35 - 5) /
    // 12 = 2.5. A unit of 0 must still give "0.0".
    EXPECT_EQ(RulerGauge::valueText(5, 5, 1), QStringLiteral("0.0"));
    EXPECT_EQ(RulerGauge::valueText(5 + 72, 5, 72), QStringLiteral("1.0"));
    EXPECT_EQ(RulerGauge::valueText(5 + 56.7, 5, 28.35), QStringLiteral("2.0"));
    EXPECT_EQ(RulerGauge::valueText(5 + 30, 5, 12), QStringLiteral("2.5"));
    EXPECT_EQ(RulerGauge::valueText(5, 5, 0), QStringLiteral("0.0"));

    RulerGauge gauge;
    // Starting at -1 makes type 0 count as a change on the first call; repeating a type then
    // yields no label.
    EXPECT_EQ(gauge.rulerType(), -1);
    EXPECT_EQ(gauge.unitLabelFor(0, QStringLiteral("pt.")), QStringLiteral("pt."));
    EXPECT_FALSE(gauge.unitLabelFor(0, QStringLiteral("pt.")));
    EXPECT_EQ(gauge.unitLabelFor(1, QStringLiteral("cm")), QStringLiteral("cm"));
    EXPECT_EQ(gauge.rulerType(), 1);
}
