/*
 * Checks from a table that ranges lying apart intersect in an empty range at the later start, and
 * that their union also covers the gap between them.
 */
#include "platform/Range.h"

#include <gtest/gtest.h>

using platform::Range;

TEST(Range, IntersectionAndUnion)
{
    struct Row
    {
        Range a, b, intersection, united;
    };
    const Row rows[] = {
        {{0, 5}, {3, 5}, {3, 2}, {0, 8}},
        {{0, 2}, {5, 1}, {5, 0}, {0, 6}},
        {{4, 0}, {0, 10}, {4, 0}, {0, 10}},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(row.a.intersection(row.b), row.intersection);
        EXPECT_EQ(row.a.united(row.b), row.united);
    }
}
