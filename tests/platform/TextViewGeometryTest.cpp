/*
 * Checks how a text container is placed in the viewport that shows it: the frame size, the scroll
 * limits and the conversions between the two. The geometry is a plain value with no widget behind
 * it, so results are compared with numbers worked out by hand. A container point gains the inset
 * to become a bounds point, is divided by the scale, and then loses the scroll offset to become a
 * viewport point. In vertical layout the axes swap and the first line lies at the right edge, so
 * distances across the lines are measured leftward.
 */
#include "platform/text/TextViewGeometry.h"

#include <gtest/gtest.h>

using platform::TextViewGeometry;

namespace {

TextViewGeometry geometry(qreal scale)
{
    TextViewGeometry g;
    g.setTextContainerInset(QSizeF(0, 3));
    g.setViewportSize(QSizeF(400, 300));
    g.setContentSize(QSizeF(400, 2000));
    g.setScaleFactor(scale);
    return g;
}

// The inset counts at top and bottom, so the height is 2000 + 2 × 3 = 2006. At scale 2 the
// viewport's 400 points hold 800 text points, so the bounds widen to 800 although the content is
// 400 wide; divided by 2, the frame is 400 by 1003.
TEST(TextViewGeometry, FrameIsTheBoundsShownAtTheZoom)
{
    const TextViewGeometry normal = geometry(1);
    EXPECT_EQ(normal.bounds(), QRectF(0, 0, 400, 2006));
    EXPECT_EQ(normal.frame(), QRectF(0, 0, 400, 2006));
    const TextViewGeometry half = geometry(2); // text at 50%
    EXPECT_EQ(half.bounds(), QRectF(0, 0, 800, 2006));
    EXPECT_EQ(half.frame(), QRectF(0, 0, 400, 1003));
    EXPECT_EQ(half.trackingContainerWidth(), 800);
}

// The furthest offset is 2006 - 300 = 1706 down. Across it is 0, because the frame is no wider
// than the viewport.
TEST(TextViewGeometry, ScrollingIsClampedToTheFrame)
{
    TextViewGeometry g = geometry(1);
    g.setScrollOffset(QPointF(50, 5000));
    EXPECT_EQ(g.scrollOffset(), QPointF(0, 1706));
    g.setScrollOffset(QPointF(-3, -3));
    EXPECT_EQ(g.scrollOffset(), QPointF(0, 0));
}

TEST(TextViewGeometry, ConvertsBetweenViewportAndContainer)
{
    TextViewGeometry g = geometry(2);
    g.setScrollOffset(QPointF(0, 100));
    const QPointF container = g.viewportToContainer(QPointF(10, 20));
    EXPECT_EQ(container, QPointF(20, 237)); // (20 + 100) × 2 − 3
    EXPECT_EQ(g.containerToViewport(container), QPointF(10, 20));
    // The top left corner gives 100 × 2 - 3 = 197, and the viewport's 400 by 300 doubles to 800 by
    // 600.
    EXPECT_EQ(g.visibleContainerRect(), QRectF(0, 197, 800, 600));
}

// The result is an offset for the caller to apply; asking does not scroll. A rect already in view
// keeps the current offset, one below is brought to the bottom edge, and one above to the top
// edge, where 100 + 3 for the inset gives 103.
TEST(TextViewGeometry, RevealingARectMovesAsLittleAsNeeded)
{
    TextViewGeometry g = geometry(1);
    EXPECT_EQ(g.scrollOffsetToReveal(QRectF(0, 100, 1, 20)), QPointF(0, 0));
    EXPECT_EQ(g.scrollOffsetToReveal(QRectF(0, 400, 1, 20)), QPointF(0, 123)); // 423 − 300
    g.setScrollOffset(QPointF(0, 500));
    EXPECT_EQ(g.scrollOffsetToReveal(QRectF(0, 100, 1, 20)), QPointF(0, 103));
}

// Text of 1000 in a clip of 400 with margin 0.5 gets 1000 + 200 = 1200. Text that fits, including
// an exact fit of 400, gets no margin. Fractions are cut from the sum: 1000.7 + 100 gives 1100,
// and 1000 + 200.5 gives 1200.
TEST(TextViewGeometry, TextTallerThanTheViewGetsRoomBelowItsEnd)
{
    struct Row
    {
        qreal text, clip, margin, frame;
    };
    for (const Row &row :
         {Row{1000, 400, 0.5, 1200}, Row{300, 400, 0.5, 300}, Row{400, 400, 0.5, 400},
          Row{1000.7, 400, 0.25, 1100}, Row{1000, 401, 0.5, 1200}, Row{1000, 400, 0, 1000}})
        EXPECT_EQ(TextViewGeometry::frameHeightForTextHeight(row.text, row.clip, row.margin),
                  row.frame)
            << row.text << " in " << row.clip << " with " << row.margin;
}

// The margin has to be worked out from the text height and not from the previous frame, or a
// second identical call would give 1400.
TEST(TextViewGeometry, MarginIsNeverAddedOnTopOfAMargin)
{
    TextViewGeometry g;
    g.setViewportSize(QSizeF(300, 400));
    g.setMarginForDocumentEnd(0.5);
    g.setContentSize(QSizeF(300, 1000));
    EXPECT_EQ(g.frame().height(), 1200);
    g.setContentSize(QSizeF(300, 1000)); // the same text height asked again
    EXPECT_EQ(g.frame().height(), 1200);
    g.setContentSize(QSizeF(300, 300)); // shorter than the view: the view's height
    EXPECT_EQ(g.frame().height(), 400);
    g.setScrollOffset(QPointF(0, 5000));
    EXPECT_EQ(g.scrollOffset(), QPointF(0, 0));
}

// Fractions are dropped, not rounded, so 20.9 becomes 20. Slightly negative offsets end at the
// lower limit of 0 and not at -1.
TEST(TextViewGeometry, FramesAndScrollingStayOnWholePoints)
{
    TextViewGeometry g;
    g.setViewportSize(QSizeF(300, 200));
    g.setScaleFactor(1.5);
    g.setContentSize(QSizeF(1000.9, 1500.8)); // 667.27 × 1000.53 screen points
    EXPECT_EQ(g.frame(), QRectF(0, 0, 667, 1000));
    g.setScrollOffset(QPointF(10.7, 20.9));
    EXPECT_EQ(g.scrollOffset(), QPointF(10, 20));
    g.setScrollOffset(QPointF(-0.5, -0.9));
    EXPECT_EQ(g.scrollOffset(), QPointF(0, 0));
}

// A scale of zero would leave the conversions dividing by zero, so the scale stays 1; a huge one
// is cut to 100.
TEST(TextViewGeometry, AbsurdScalesAreClamped)
{
    TextViewGeometry g;
    g.setScaleFactor(0);
    EXPECT_EQ(g.scaleFactor(), 1);
    g.setScaleFactor(1e9);
    EXPECT_EQ(g.scaleFactor(), 100);
}

} // namespace

// Vertical layout: lines run down as columns, the first at the right edge.
static TextViewGeometry verticalGeometry()
{
    TextViewGeometry g;
    g.setTextContainerInset(QSizeF(0, 3));
    g.setViewportSize(QSizeF(300, 400));
    g.setVertical(true);
    g.setContentSize(QSizeF(400, 1000)); // lines 400 long, 1000 across all of them
    return g;
}

// The lines stack leftward, so the width is 1000 + 2 × 3 = 1006 and the start of the text needs
// the largest offset, 1006 - 300 = 706. The inset now lies right of the first column, which puts
// its edge at 300 - 3 = 297.
TEST(TextViewGeometry, VerticalFrameRunsTheLinesDownAndStartsAtTheRightEdge)
{
    const TextViewGeometry g = verticalGeometry();
    EXPECT_EQ(g.frame(), QRectF(0, 0, 1006, 400));
    EXPECT_EQ(g.trackingContainerWidth(), 400);   // the viewport's height
    EXPECT_EQ(g.scrollOffset(), QPointF(706, 0)); // the start of the text is in view
    // The first character's top right corner is at the viewport's top right.
    EXPECT_EQ(g.containerToViewport(QPointF(0, 0)), QPointF(297, 0));
    // Down a line is down the viewport; the next line is left of the first.
    EXPECT_EQ(g.containerToViewport(QPointF(50, 0)), QPointF(297, 50));
    EXPECT_EQ(g.containerToViewport(QPointF(0, 20)), QPointF(277, 0));
    EXPECT_EQ(g.viewportToContainer(QPointF(277, 50)), QPointF(50, 20));
    // A caret bar across the line lies across the column.
    EXPECT_EQ(g.containerToViewport(QRectF(50, 0, 1, 20)), QRectF(277, 50, 20, 1));
    EXPECT_EQ(g.visibleContainerRect(), QRectF(0, -3, 400, 300));
}

// Growth of 200 is added at the left, so the offset has to rise by 200 for the first column to
// stay put. Widening the viewport by 50 keeps the right edge fixed, which moves the column 50 to
// the right in viewport terms.
TEST(TextViewGeometry, VerticalTextGrowingLeftwardKeepsTheViewStill)
{
    TextViewGeometry g = verticalGeometry();
    const QPointF first = g.containerToViewport(QPointF(0, 0));
    g.setContentSize(QSizeF(400, 1200));
    EXPECT_EQ(g.containerToViewport(QPointF(0, 0)), first);
    g.setViewportSize(QSizeF(350, 400));
    EXPECT_EQ(g.containerToViewport(QPointF(0, 0)), first + QPointF(50, 0));
}

// The column spans 600 to 620, which is 297 - 620 = -323 to -303 in the viewport. The offset must
// therefore fall by at least 323.
TEST(TextViewGeometry, VerticalRevealScrollsLeftToLaterColumns)
{
    const TextViewGeometry g = verticalGeometry();
    const QRectF laterColumn(10, 600, 1, 20); // 600 across: left of the viewport
    const QPointF offset = g.scrollOffsetToReveal(laterColumn);
    EXPECT_LT(offset.x(), g.scrollOffset().x());
    TextViewGeometry moved = g;
    moved.setScrollOffset(offset);
    const QRectF shown = moved.containerToViewport(laterColumn);
    EXPECT_GE(shown.left(), 0);
    EXPECT_LE(shown.right(), 300);
}

// The turn takes points that already include the inset, hence the 3 added first. Container point
// (50, 20) becomes (50, 23) and lands at (1006 - 23, 50) = (983, 50). If the two disagreed, clicks
// would miss the painted text.
TEST(TextViewGeometry, VerticalTurnPaintsWhereTheConversionsPoint)
{
    const TextViewGeometry g = verticalGeometry();
    const QTransform turn = TextViewGeometry::verticalTurn(g.bounds().width());
    for (const QPointF container : {QPointF(0, 0), QPointF(50, 20), QPointF(399, 997)}) {
        const QPointF inset = container + QPointF(0, 3);
        EXPECT_EQ(turn.map(inset), g.containerToBounds(container)) << container.x();
    }
}
