// List markers counted as word processors count them: per list, deeper levels starting again,
// numbers in the level's format and the text around them, symbol-font bullets as bullets.
#include "fileio/rich/ListMarkers.h"

#include <gtest/gtest.h>

using rich::ListLevel;
using rich::ListMarkers;
using rich::ListNumbering;

// Feeds list items to ListMarkers one by one and compares the marker texts it returns. The counts
// live in the ListMarkers object, so the order of the calls decides the result.
TEST(ListMarkers, CountPerListAndLevel)
{
    // The last value is the number a level starts from: the third level begins at 3, so its first
    // marker is "(III)".
    const QList<ListLevel> levels = {{ListNumbering::Decimal, QStringLiteral("%1."), 1},
                                     {ListNumbering::LowerLetter, QStringLiteral("%1.%2)"), 1},
                                     {ListNumbering::UpperRoman, QStringLiteral("(%3)"), 3}};
    ListMarkers markers;
    QStringList shown;
    for (const auto &[list, level] : std::vector<std::pair<QString, int>>{
             {"a", 0}, {"a", 1}, {"a", 1}, {"a", 2}, {"a", 0}, {"a", 1}, {"b", 0}, {"a", 0}})
        shown << markers.next(list, level, levels);
    // The second "a" item at level 0 gives "2." and restarts level 1 at "a". List "b" has its own
    // count, and "a" goes on with "3." after it.
    EXPECT_EQ(shown, (QStringList{"1.", "1.a)", "1.b)", "(III)", "2.", "2.a)", "1.", "3."}));
}

TEST(ListMarkers, BulletsAndNumberFormats)
{
    ListMarkers markers;
    // U+F0B7 is a private use character that shows a bullet only in a symbol font, so it becomes a
    // real one.
    EXPECT_EQ(markers.next("s", 0, {{ListNumbering::Bullet, QString(QChar(0xF0B7)), 1}}),
              QStringLiteral("•"));
    EXPECT_EQ(markers.next("d", 0, {{ListNumbering::Bullet, QStringLiteral("–"), 1}}),
              QStringLiteral("–"));
    // Without numbering the marker is empty even though the format has a placeholder.
    EXPECT_EQ(markers.next("n", 0, {{ListNumbering::None, QStringLiteral("%1"), 1}}), QString());
    EXPECT_EQ(ListMarkers::numberText(1994, ListNumbering::UpperRoman), QStringLiteral("MCMXCIV"));
    // After z the letters are doubled: 26 is "z", 27 "aa", 28 "bb".
    EXPECT_EQ(ListMarkers::numberText(28, ListNumbering::LowerLetter), QStringLiteral("bb"));
    // Roman numerals have no zero, so the plain digit is given.
    EXPECT_EQ(ListMarkers::numberText(0, ListNumbering::LowerRoman), QStringLiteral("0"));
}
