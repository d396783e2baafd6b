#include "views/DocumentWidthUnits.h"

#include "JapaneseLayoutFixture.h"

#include <gtest/gtest.h>

using views::DocumentWidthUnits;
using vxviews::JapaneseLayout;

namespace {

struct UnitCase
{
    int unit;
    int wrappingMode;
    double pointsPerUnit;
    double shown;
    double stored; // padding of 5 on each side included
};

const UnitCase unitCases[] = {
    {3, 1, 12, 80, 10 + 81 * 12},  // one more character for the hanging cell
    {3, 0, 12, 80, 10 + 80 * 12},  // word wrap: no correction
    {3, 2, 12, 80, 10 + 80 * 12},  // any character: none either
    {0, 1, 1, 465, 475},           // points
    {2, 1, 72, 2, 10 + 144},       // inches
    {1, 1, 28.35, 10, 10 + 283.5}, // centimetres
};

TEST(DocumentWidthUnits, ConvertsBothWaysWithTheCharacterCorrection)
{
    for (const UnitCase &row : unitCases) {
        const DocumentWidthUnits units{5, row.pointsPerUnit, row.unit, row.wrappingMode};
        EXPECT_DOUBLE_EQ(units.storedWidth(row.shown), row.stored) << row.unit << row.wrappingMode;
        EXPECT_DOUBLE_EQ(units.shownWidth(row.stored), row.shown) << row.unit << row.wrappingMode;
    }
}

TEST(DocumentWidthUnits, AZeroFactorIsTakenAsOnePoint)
{
    const DocumentWidthUnits units{5, 0, 0, 0};
    EXPECT_DOUBLE_EQ(units.storedWidth(100), 110);
    EXPECT_DOUBLE_EQ(units.shownWidth(110), 100);
}

// A width of five characters under the line-breaking rules: five kana on every line, and a
// hanging full stop inside the extra cell.
TEST(DocumentWidthUnits, FiveCharactersHoldFiveKanaAndAHangingFullStop)
{
    const DocumentWidthUnits units{JapaneseLayout::padding, JapaneseLayout::cell(), 3, 1};
    const qreal width = units.storedWidth(5);
    JapaneseLayout plain(QStringLiteral("あいうえおかきくけこさしすせそたち"), width, false);
    EXPECT_EQ(plain.lineTexts().join(u'|'),
              QStringLiteral("あいうえお|かきくけこ|さしすせそ|たち"));
    JapaneseLayout hanging(QStringLiteral("あいうえお。かきくけこ、さ"), width, false);
    EXPECT_EQ(hanging.lineTexts().join(u'|'), QStringLiteral("あいうえお。|かきくけこ、|さ"));
    EXPECT_EQ(hanging.inkColumnsPastTheLineEnd(), 0);
}

} // namespace
