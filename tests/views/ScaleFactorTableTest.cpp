/*
 * Checks the table of zoom steps: its titles, the search for a row, the snapping of a free factor
 * and the steps in and out. A factor is the inverse of the percentage, so 10.0 is 10% and 0.5 is
 * 200%. The rows run from the largest factor to the smallest, so zooming in moves down the table.
 */
#include "views/ScaleFactorTable.h"

#include <gtest/gtest.h>

using views::ScaleFactorTable;

TEST(ScaleFactorTable, TitlesReadAsPercentages)
{
    const char *titles[] = {"10%",  "25%",  "50%",  "75%",  "100%", "125%", "150%", "175%",
                            "200%", "250%", "300%", "400%", "600%", "800%", "1200%"};
    ASSERT_EQ(ScaleFactorTable::count(), 15);
    for (int item = 0; item < ScaleFactorTable::count(); ++item)
        EXPECT_EQ(ScaleFactorTable::titleAt(item), QString::fromLatin1(titles[item])) << item;
}

TEST(ScaleFactorTable, ItemForFactorAcceptsOnePercentEitherWay)
{
    struct Row
    {
        float factor;
        int item;
    };
    // 0.503 and 0.497 are 0.003 away from 0.5 and still find item 8, while 0.7 lies between 0.8
    // and 0.66666, too far from both, and gives -1.
    const Row rows[] = {{0.5f, 8}, {0.503f, 8}, {0.497f, 8},     {0.7f, -1},
                        {1.0f, 4}, {10.0f, 0},  {0.083333f, 14}, {0.0f, -1}};
    for (const Row &row : rows)
        EXPECT_EQ(ScaleFactorTable::itemForFactor(row.factor), row.item) << row.factor;
}

TEST(ScaleFactorTable, AdjustSnapsToTheFirstFactorNotGreater)
{
    struct Row
    {
        float factor;
        float adjusted;
    };
    // 1.1 is passed over by 1.3333 and stops at 1.0. A factor below the last row, even a negative
    // one, gets the last row.
    const Row rows[] = {{1.1f, 1.0f},       {0.9f, 0.8f}, {25.0f, 10.0f},
                        {0.01f, 0.083333f}, {0.5f, 0.5f}, {-3.0f, 0.083333f}};
    for (const Row &row : rows)
        EXPECT_FLOAT_EQ(ScaleFactorTable::adjustScaleFactor(row.factor), row.adjusted);
}

TEST(ScaleFactorTable, ZoomStepsWalkTheTable)
{
    EXPECT_FLOAT_EQ(*ScaleFactorTable::zoomedInFactor(1.0f), 0.8f);     // 100% -> 125%
    EXPECT_FLOAT_EQ(*ScaleFactorTable::zoomedOutFactor(1.0f), 1.3333f); // 100% -> 75%
    EXPECT_FALSE(ScaleFactorTable::zoomedInFactor(0.083333f));          // 1200% stays
    EXPECT_FALSE(ScaleFactorTable::zoomedOutFactor(10.0f));             // 10% stays
    EXPECT_FALSE(ScaleFactorTable::zoomedInFactor(0.01f));              // below the table
    // A factor between two rows steps from the row below it.
    EXPECT_FLOAT_EQ(*ScaleFactorTable::zoomedInFactor(0.9f), 0.66666f);
    // 0.9 first snaps to 0.8; one row down from there is 0.66666 and one row up is 1.0.
    EXPECT_FLOAT_EQ(*ScaleFactorTable::zoomedOutFactor(0.9f), 1.0f);
}
