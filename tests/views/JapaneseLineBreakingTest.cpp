// The Japanese line-breaking rules in a real layout: a monospaced CJK font, the factory
// character sets, a line of a few cells. Each line is checked by its characters and by where
// its ink falls.
#include "JapaneseLayoutFixture.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

using vxviews::JapaneseLayout;

namespace {

// One text and the lines it must break into at six cells. The bar is the separator in the expected
// string, so the text itself must not contain one.
struct BreakingCase
{
    const char *name;
    const char16_t *text;
    // Two rows share one text to show the effect: with the option off the opening bracket starts
    // the next line, with it on the bracket stays and the next kana fills the sixth cell.
    bool endKinsokuOption;
    const char16_t *lines; // the lines, separated by "|"
};

// Six cells: five characters and the cell kept for a hanging character.
const BreakingCase breakingCases[] = {
    {"plain kana fill five cells", u"あいうえおかきくけこさしすせそ", false,
     u"あいうえお|かきくけこ|さしすせそ"},
    {"a hanging full stop takes the sixth cell", u"あいうえお。かきくけこ、さ", false,
     u"あいうえお。|かきくけこ、|さ"},
    {"a full stop past the sixth cell does not hang", u"あいうえおか。き", false,
     u"あいうえお|か。き"},
    {"a long vowel mark goes down with its kana", u"あいうえカーキ", false, u"あいうえ|カーキ"},
    {"an opening bracket goes down, option off", u"あいうえ「かきく", false, u"あいうえ|「かきく"},
    {"an opening bracket pulls the next one back, option on", u"あいうえ「かきく", true,
     u"あいうえ「か|きく"},
    {"an ellipsis stays together", u"あいうえ……か", false, u"あいうえ|……か"},
    {"an ideographic space takes the sixth cell", u"あいうえお\u3000かき", false,
     u"あいうえお\u3000|かき"},
    {"a space takes the sixth cell", u"あいうえお かき", false, u"あいうえお |かき"},
    {"an ideographic space past the sixth cell does not hang", u"あいうえおか\u3000き", false,
     u"あいうえお|か\u3000き"},
    {"a space past the sixth cell does not hang", u"あいうえおか きく", false,
     u"あいうえお|か きく"},
    {"a run of long vowel marks moves one step only", u"あいうーーーーか", false,
     u"あいうー|ーーーか"},
    {"a Latin word walks back to its first letter", u"あいうえabcdefかき", false,
     u"あいうえ|abcdefかき"},
    {"Latin words break at a space", u"あいうabc defghi", false, u"あいうabc |defghi"},
    {"a Latin word longer than the line fills it", u"abcdefghijklmnopq", false,
     u"abcdefghijkl|mnopq"},
};

class JapaneseLineBreaking : public ::testing::TestWithParam<BreakingCase>
{
};

TEST_P(JapaneseLineBreaking, BreaksAndKeepsTheInkInsideTheLine)
{
    const BreakingCase &c = GetParam();
    JapaneseLayout layout(QString::fromUtf16(c.text), JapaneseLayout::widthOfCells(6),
                          c.endKinsokuOption);
    // Joining the lines compares their number and every break position in one string, and a
    // failure prints the whole layout.
    EXPECT_EQ(layout.lineTexts().join(u'|'), QString::fromUtf16(c.lines)) << c.name;
    // The right characters on a line do not prove that they fit, so the drawn glyphs are checked
    // against the edge as well.
    EXPECT_EQ(layout.inkColumnsPastTheLineEnd(), 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, JapaneseLineBreaking, ::testing::ValuesIn(breakingCases),
                         vxtest::RowNameField());

// The same check with the width given by each row, so that breaks can be tried on both sides of a
// cell boundary.
struct HalfWidthCase
{
    const char *name;
    const char16_t *text;
    // Fractions are allowed. In the text used most often, five full cells and a space end at 5.5
    // and the two half-width kana at 6.5, so widths from 5.9 to 6.6 run from too narrow to wide
    // enough, yet the break must stay after the space.
    qreal cells; // the width of the line
    const char16_t *lines;
};

// Half-width kana are half a cell wide, so a line can end exactly on the edge of its last cell.
const HalfWidthCase halfWidthCases[] = {
    {"half-width kana after a space, six cells", u"かな\u3000カナ ｶﾅ", 6, u"かな\u3000カナ |ｶﾅ"},
    {"half-width kana after a space, a little more than six cells", u"かな\u3000カナ ｶﾅ", 6.25,
     u"かな\u3000カナ |ｶﾅ"},
    {"half-width kana after a space, almost six and a half cells", u"かな\u3000カナ ｶﾅ", 6.45,
     u"かな\u3000カナ |ｶﾅ"},
    {"half-width kana after a space that all fit in the width", u"かな\u3000カナ ｶﾅ", 6.6,
     u"かな\u3000カナ |ｶﾅ"},
    {"a sixth kana at the paragraph end goes down", u"あいうえおか", 6, u"あいうえお|か"},
    {"a full stop at the paragraph end hangs", u"あいうえお。", 6, u"あいうえお。"},
    {"a short last line stays", u"あいうえおかき", 6.6, u"あいうえお|かき"},
    {"half-width kana after a space, a little less than six cells", u"かな\u3000カナ ｶﾅ", 5.9,
     u"かな\u3000カナ |ｶﾅ"},
    {"half-width kana after a space, more of them", u"かな\u3000カナ ｶﾅｶﾅ", 6,
     u"かな\u3000カナ |ｶﾅｶﾅ"},
    {"half-width kana after a space in the fifth cell", u"あいうえ ｶﾅｶﾅ", 6, u"あいうえ ｶﾅ|ｶﾅ"},
};

class JapaneseLineBreakingHalfWidth : public ::testing::TestWithParam<HalfWidthCase>
{
};

TEST_P(JapaneseLineBreakingHalfWidth, BreaksAndKeepsTheInkInsideTheLine)
{
    const HalfWidthCase &c = GetParam();
    // The half pixel that widthOfCells() adds is left out on purpose, because these rows are about
    // lines that end exactly on an edge.
    const qreal width = c.cells * JapaneseLayout::cell() + 2 * JapaneseLayout::padding;
    JapaneseLayout layout(QString::fromUtf16(c.text), width, false);
    EXPECT_EQ(layout.lineTexts().join(u'|'), QString::fromUtf16(c.lines)) << c.name;
    EXPECT_EQ(layout.inkColumnsPastTheLineEnd(), 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, JapaneseLineBreakingHalfWidth, ::testing::ValuesIn(halfWidthCases),
                         vxtest::RowNameField());

// The constructor sets wrapping mode 1, which holds the sixth cell back for a hanging character,
// so 13 kana break as 5, 5 and 3. Mode 2 has no such reserve and gives 6, 6 and 1.
TEST(JapaneseLineBreakingModes, AnyCharacterFillsTheCellTheRulesKeepFree)
{
    const QString text = QStringLiteral("あいうえおかきくけこさしす");
    JapaneseLayout layout(text, JapaneseLayout::widthOfCells(6), false);
    EXPECT_EQ(layout.lineTexts().join(u'|'), QStringLiteral("あいうえお|かきくけこ|さしす"));
    // The mode is changed after the lines have been read once, so the new breaks also show that
    // the storage makes an attached layout start over.
    layout.storage.setWrappingMode(2);
    EXPECT_EQ(layout.lineTexts().join(u'|'), QStringLiteral("あいうえおか|きくけこさし|す"));
    EXPECT_EQ(layout.inkColumnsPastTheLineEnd(), 0);
}

// Guards the other tests in this file: an ink count that was zero for every layout, say because
// nothing was painted, would let their checks pass.
TEST(JapaneseLineBreakingInk, TheInkOfTheLastCellIsSeen)
{
    // The check itself: a hanging full stop's ink lies past five cells.
    JapaneseLayout layout(QStringLiteral("あいうえお。か"), JapaneseLayout::widthOfCells(6), false);
    ASSERT_EQ(layout.lineTexts().join(u'|'), QStringLiteral("あいうえお。|か"));
    // The position is the left edge of the sixth cell. The second line has a single kana at its
    // start, so ink found here can come from the hanging full stop alone.
    EXPECT_GT(layout.inkColumnsPast(JapaneseLayout::padding + 5 * JapaneseLayout::cell()), 0);
}

} // namespace
