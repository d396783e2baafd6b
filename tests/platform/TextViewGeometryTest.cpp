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
    EXPECT_EQ(g.visibleContainerRect(), QRectF(0, 197, 800, 600));
}

TEST(TextViewGeometry, RevealingARectMovesAsLittleAsNeeded)
{
    TextViewGeometry g = geometry(1);
    EXPECT_EQ(g.scrollOffsetToReveal(QRectF(0, 100, 1, 20)), QPointF(0, 0));
    EXPECT_EQ(g.scrollOffsetToReveal(QRectF(0, 400, 1, 20)), QPointF(0, 123)); // 423 − 300
    g.setScrollOffset(QPointF(0, 500));
    EXPECT_EQ(g.scrollOffsetToReveal(QRectF(0, 100, 1, 20)), QPointF(0, 103));
}

TEST(TextViewGeometry, AbsurdScalesAreClamped)
{
    TextViewGeometry g;
    g.setScaleFactor(0);
    EXPECT_EQ(g.scaleFactor(), 1);
    g.setScaleFactor(1e9);
    EXPECT_EQ(g.scaleFactor(), 100);
}

} // namespace
