// The numeric-aware order of names: digit runs by value, of any length, everything else by
// character code.
#include "windows/NumericStringCompare.h"

#include <QString>
#include <gtest/gtest.h>

TEST(NumericStringCompare, OrdersDigitRunsByValue)
{
    const struct
    {
        const char *left;
        const char *right;
        int order;
    } cases[] = {
        {"file2.txt", "file10.txt", -1},
        {"a9", "a10", -1},
        {"x007y", "x7y", 0},
        {"x07y1", "x7y2", -1},
        {"abc", "abd", -1},
        {"abc", "ab", 1},
        {"ab", "ab", 0},
        {"", "a", -1},
        {"a1b", "a1", 1},
        // runs beyond 64 bits compare exactly instead of wrapping
        {"n18446744073709551616", "n18446744073709551615", 1},
        {"n99999999999999999999999", "n100000000000000000000000", -1},
        {"n000000000000000000000000001", "n1", 0},
        {"v1.10", "v1.9", 1},
        {"a-1", "a1", -1}, // '-' sorts below the digits by its code
    };
    for (const auto &c : cases) {
        const QString l = QString::fromLatin1(c.left);
        const QString r = QString::fromLatin1(c.right);
        EXPECT_EQ(compareNumerically(l, r), c.order) << c.left << " / " << c.right;
        EXPECT_EQ(compareNumerically(r, l), -c.order) << c.right << " / " << c.left;
    }
}

TEST(NumericStringCompare, TheCaseIgnoringFormUpperCasesBothSides)
{
    EXPECT_EQ(compareNumericallyIngoringCase(u"File10", u"file10"), 0);
    EXPECT_EQ(compareNumericallyIngoringCase(u"file2", u"FILE10"), -1);
    EXPECT_NE(compareNumerically(u"File10", u"file10"), 0);
}
