/*
 * Checks the size and place of the marks drawn for tabs, spaces and line ends. placeOf() describes
 * a standard spot on a line, forPlace() turns it into a mark or into nothing, and the tests
 * compare the bounding rectangle with sizes worked out by hand. Tab marks follow the distance from
 * the used top to the baseline, space marks the width of the space, and line end marks the height
 * of the line.
 */
#include "views/Vx5InvisibleMark.h"

#include <gtest/gtest.h>

namespace {

// A character on a baseline 20 points below the top of a 25-point used rectangle.
Vx5MarkPlace placeOf(char16_t c, qreal width = 0)
{
    Vx5MarkPlace place;
    place.character = QChar(c);
    place.base = QPointF(100, 120);
    place.usedTop = 100;
    place.usedHeight = 25;
    // Both heights are 25, so the tests do not show which of the two a line end mark is scaled by.
    place.fragmentHeight = 25;
    place.width = width;
    return place;
}

QSizeF sizeOf(const Vx5MarkPlace &place)
{
    const auto mark = Vx5InvisibleMark::forPlace(place);
    // A place without a mark gives a size of -1 by -1, so a comparison fails plainly instead of
    // reading an empty result.
    return mark ? mark->boundingRect().size() : QSizeF(-1, -1);
}

TEST(Vx5InvisibleMark, TabMarkHeightIsCappedAt14)
{
    EXPECT_NEAR(sizeOf(placeOf(0x0009)).height(), 8.4, 1e-9); // 0.6 × min(14, 20)
    EXPECT_NEAR(sizeOf(placeOf(0x0009)).width(), 2.8, 1e-9);  // 0.2 × 14
}

TEST(Vx5InvisibleMark, VerticalTabDiamondHasNoCap)
{
    EXPECT_NEAR(sizeOf(placeOf(0x000B)).height(), 12.0, 1e-9); // 0.6 × 20
    EXPECT_NEAR(sizeOf(placeOf(0x000B)).width(), 4.0, 1e-9);   // 0.2 × 20
}

TEST(Vx5InvisibleMark, TabsAtOrAboveTheUsedTopGetNoMark)
{
    Vx5MarkPlace place = placeOf(0x0009);
    // The top now lies on the baseline, 120 - 120 = 0, so no height is left to scale either of the
    // tab marks from.
    place.usedTop = 120;
    EXPECT_FALSE(Vx5InvisibleMark::forPlace(place));
    place.character = QChar(0x000B);
    EXPECT_FALSE(Vx5InvisibleMark::forPlace(place));
}

TEST(Vx5InvisibleMark, SpaceTrianglesFollowTheRoomOfTheSpace)
{
    const auto space = Vx5InvisibleMark::forPlace(placeOf(0x0020, 10));
    ASSERT_TRUE(space);
    EXPECT_NEAR(space->boundingRect().width(), 8, 1e-9);  // 0.1w to 0.9w
    EXPECT_NEAR(space->boundingRect().height(), 8, 1e-9); // 0.8w
    // The plain space is not filled, while the no-break space below is both filled and stroked;
    // this tells the two apart.
    EXPECT_FALSE(space->pieces.first().fill);
    const auto noBreak = Vx5InvisibleMark::forPlace(placeOf(0x00A0, 10));
    ASSERT_TRUE(noBreak);
    EXPECT_TRUE(noBreak->pieces.first().fill);
    EXPECT_TRUE(noBreak->pieces.first().stroke);
}

TEST(Vx5InvisibleMark, IdeographicSpaceIsASquareOfSixTenths)
{
    const auto mark = Vx5InvisibleMark::forPlace(placeOf(0x3000, 20));
    ASSERT_TRUE(mark);
    // The side is 0.6 × 20 = 12. The square is centred in the width, 100 + 0.2 × 20 = 104, and
    // stands on the baseline, 108 + 12 = 120.
    EXPECT_EQ(mark->boundingRect(), QRectF(104, 108, 12, 12));
}

TEST(Vx5InvisibleMark, LineEndMarksScaleWithTheLineUpToNinePoints)
{
    // s = min(9, 0.3 × 25) = 7.5; the arrow sits right of the glyph origin by 0.2s.
    const auto lf = Vx5InvisibleMark::forPlace(placeOf(0x000A));
    ASSERT_TRUE(lf);
    EXPECT_NEAR(lf->boundingRect().left(), 101.5, 1e-6);
    EXPECT_LE(lf->boundingRect().height(), 7.5 + 1e-6);
    const auto formFeed = Vx5InvisibleMark::forPlace(placeOf(0x000C));
    ASSERT_TRUE(formFeed);
    // 0.5 × 25 is 12.5, so the cap decides here, whereas the line feed's 7.5 stayed below it.
    EXPECT_NEAR(formFeed->boundingRect().width(), 9, 1e-6); // min(9, 0.5 × 25)
    const auto carriageReturn = Vx5InvisibleMark::forPlace(placeOf(0x000D));
    ASSERT_TRUE(carriageReturn);
    // A return has two pieces, so code that looks only at the first one misses part of the mark.
    EXPECT_EQ(carriageReturn->pieces.size(), 2); // the arrow in its box
    EXPECT_TRUE(Vx5InvisibleMark::forPlace(placeOf(0x2028)));
    EXPECT_TRUE(Vx5InvisibleMark::forPlace(placeOf(0x2029)));
}

TEST(Vx5InvisibleMark, RightToLeftMovesTheMarkLeftOfTheOrigin)
{
    Vx5MarkPlace place = placeOf(0x000A);
    place.direction = -1;
    const auto mark = Vx5InvisibleMark::forPlace(place);
    ASSERT_TRUE(mark);
    // The far end of the mark is now its left edge, so the offset is 0.8s and not 0.2s: 100 - 6 =
    // 94.
    EXPECT_NEAR(mark->boundingRect().left(), 100 - 0.8 * 7.5, 1e-6);
}

TEST(Vx5InvisibleMark, OtherCharactersHaveNoMark)
{
    EXPECT_FALSE(Vx5InvisibleMark::forPlace(placeOf(u'a')));
    // This is a control character without a glyph, but that alone does not earn it a mark.
    EXPECT_FALSE(Vx5InvisibleMark::forPlace(placeOf(0x0001)));
}

} // namespace
