/*
 * Checks where a full line of text is broken, as an index into its UTF-16 units. A table of texts
 * runs through chooseLineBreak, one row to a test, each with a rule set built by rules(). Two
 * further tests sweep line starts, widths and the option over a string of awkward characters and
 * check bounds only: a break lies past the line start and, under the Japanese rules, not past the
 * width. The rest cover a paragraph's last line and character sets.
 */
#include "platform/text/LineBreakRules.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

using platform::CharacterSet;
using platform::chooseLastLineBreak;
using platform::chooseLineBreak;
using platform::LineBreakMode;
using platform::LineBreakRules;

namespace {

// The sets are the same for each mode, so a row that differs between modes shows the mode at work.
// The comma and full stop marks are in both mayNotBeginLine and hanging, and hanging wins in the
// last cell: with natural 4, あいう。えお breaks at 4, while あいう）えお breaks at 2 because ） takes う down
// with it.
LineBreakRules rules(LineBreakMode mode, bool pullNextOntoLine = false)
{
    LineBreakRules r;
    r.mode = mode;
    r.mayNotBeginLine = CharacterSet(QStringLiteral("、。，．）」』ーぁぃぅぇぉっゃゅょ"));
    r.mayNotEndLine = CharacterSet(QStringLiteral("（「『"));
    r.hanging = CharacterSet(QStringLiteral("、。，．"));
    r.inseparable = CharacterSet(QStringLiteral("…‥"));
    // Decides what happens to an opening bracket left at the line's end. For あい（うえ with natural 4,
    // a break at 3 would leave it there: off, the bracket moves down and the result is 2; on, the
    // next character joins it and the result is 4.
    r.pullNextOntoLine = pullNextOntoLine;
    return r;
}

struct BreakCase
{
    const char *name;
    const char16_t *text;
    qsizetype lineStart;
    qsizetype natural;
    // Where an ordinary word break is possible, or -1 for none. Word wrap takes it only when it
    // lies past lineStart, so 0 on a line starting at 0 counts as none.
    qsizetype opportunity;
    LineBreakMode mode;
    bool pullNextOntoLine;
    // Counted in UTF-16 units like the other positions, so in the surrogate pair row stepping back
    // one character goes from 3 to 1, not to 2.
    qsizetype expected;
};

constexpr auto Word = LineBreakMode::WordWrap;
constexpr auto Rules = LineBreakMode::JapaneseRules;
constexpr auto Any = LineBreakMode::AnyCharacter;

// `natural` is the first character that does not fit: in the rules mode the character before
// it fills the line's last cell, which an ordinary break leaves free.
const BreakCase cases[] = {
    {"word wrap takes the opportunity", u"hello world", 0, 8, 6, Word, false, 6},
    {"word wrap without opportunity breaks where full", u"helloworld", 0, 8, -1, Word, false, 8},
    {"word wrap ignores an opportunity at the line start", u"hello world", 0, 8, 0, Word, false, 8},
    {"any character breaks where full", u"hello world", 0, 8, 6, Any, false, 8},
    {"any character ignores the rules", u"あいう。えお", 0, 3, 3, Any, false, 3},
    {"plain Japanese leaves the last cell free", u"あいうえお", 0, 3, 3, Rules, false, 2},
    {"hanging punctuation takes the last cell", u"あいう。えお", 0, 4, -1, Rules, false, 4},
    {"punctuation past the last cell does not hang", u"あいう。えお", 0, 3, 3, Rules, false, 2},
    {"ideographic space takes the last cell", u"あいう\u3000えお", 0, 4, -1, Rules, false, 4},
    {"space takes the last cell", u"あいう えお", 0, 4, -1, Rules, false, 4},
    {"may not begin a line takes the one before down", u"あいう）えお", 0, 4, -1, Rules, false, 2},
    {"long vowel mark goes down with its kana", u"あいカーお", 0, 4, -1, Rules, false, 2},
    {"small kana may not begin a line", u"あいきょう", 0, 4, -1, Rules, false, 2},
    {"a run of marks is checked one step only", u"あいうーーー", 2, 5, -1, Rules, false, 3},
    {"may not end a line, option off: it moves down", u"あい（うえ", 0, 4, -1, Rules, false, 2},
    {"may not end a line, option on: next pulled back", u"あい（うえ", 0, 4, -1, Rules, true, 4},
    {"inseparable pair stays together", u"あい……う", 0, 4, -1, Rules, false, 2},
    {"one inseparable character alone breaks", u"あい…うえ", 0, 4, -1, Rules, false, 3},
    {"Latin word walks back to its first letter", u"日本語foo_bar2", 0, 8, -1, Rules, false, 3},
    {"Latin word after kana without opportunity", u"あfoo_bar2", 0, 6, -1, Rules, false, 1},
    {"Latin full stop stays on the line", u"日本語abc.def", 0, 7, -1, Rules, false, 7},
    {"opportunity before Latin is used unchanged", u"日本語 hello world", 0, 14, 10, Rules, false,
     10},
    {"a word filling the line breaks where full", u"abcdefgh", 0, 5, -1, Rules, false, 5},
    {"never at the line start for one cell", u"あ）い", 0, 1, -1, Rules, false, 1},
    {"never at or before the line start", u"あ）い", 0, 2, -1, Rules, false, 1},
    {"never at or before a later line start", u"ああ）いう", 1, 3, -1, Rules, false, 2},
    {"never inside a surrogate pair", u"あ\U00020BB7）い", 0, 4, -1, Rules, false, 1},
    {"rules apply after a line start", u"ああああ。い", 2, 5, -1, Rules, false, 5},
    {"natural at the end gives the end", u"あいう", 0, 3, -1, Rules, false, 3},
    {"natural before the start is clamped", u"あいう", 1, 0, -1, Word, false, 2},
};

class LineBreakRulesTest : public ::testing::TestWithParam<BreakCase>
{
};

TEST_P(LineBreakRulesTest, ChoosesTheBreak)
{
    const BreakCase &c = GetParam();
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(chooseLineBreak(text, c.lineStart, c.natural, c.opportunity,
                              rules(c.mode, c.pullNextOntoLine)),
              c.expected)
        << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, LineBreakRulesTest, ::testing::ValuesIn(cases),
                         vxtest::RowNameField());

TEST(LineBreakRules, EveryBreakLeavesAtLeastOneCharacter)
{
    const QString text = QStringLiteral("）」。、ーっ（「…‥ abc");
    for (LineBreakMode mode : {Word, Rules, Any}) {
        for (bool option : {false, true}) {
            for (qsizetype start = 0; start < text.size(); ++start) {
                // With natural equal to start not even one character fits. The break must still
                // move on, or a caller laying out line after line would never reach the end.
                for (qsizetype natural = start; natural <= text.size(); ++natural) {
                    const qsizetype end =
                        chooseLineBreak(text, start, natural, -1, rules(mode, option));
                    EXPECT_GT(end, start);
                    EXPECT_LE(end, text.size());
                }
            }
        }
    }
}

TEST(LineBreakRules, TheLastCharacterOfAParagraphInTheKeptCell)
{
    EXPECT_EQ(chooseLastLineBreak(u"あいうえおか", 0, -1, rules(Rules)), 5);
    EXPECT_EQ(chooseLastLineBreak(u"あいうえお。", 0, -1, rules(Rules)), 6);
    EXPECT_EQ(chooseLastLineBreak(u"あいうえ「か", 0, -1, rules(Rules, true)), 6);
    EXPECT_EQ(chooseLastLineBreak(u"あいうえ「か", 0, -1, rules(Rules)), 4);
    EXPECT_EQ(chooseLastLineBreak(u"abcdefghijkl", 0, 12, rules(Rules)), 12);
    // Keeping the last cell free would put the break at 8, between d and e, so it walks back to
    // the start of that word at 7.
    EXPECT_EQ(chooseLastLineBreak(u"あいうabc de", 0, 9, rules(Rules)), 7);
    EXPECT_EQ(chooseLastLineBreak(u"あいうえおか", 0, -1, rules(LineBreakMode::AnyCharacter)), 6);
    EXPECT_EQ(chooseLastLineBreak(u"あ", 0, -1, rules(Rules)), 1);
}

TEST(LineBreakRules, JapaneseRulesNeverBreakPastTheWidth)
{
    const QString text = QStringLiteral("）」。、ーっ（「…‥ abc　日本");
    for (bool option : {false, true}) {
        for (qsizetype start = 0; start < text.size(); ++start) {
            // Begins at start + 1 because a line keeps at least one character: with natural equal
            // to start the break has to lie past natural.
            for (qsizetype natural = start + 1; natural < text.size(); ++natural) {
                EXPECT_LE(chooseLineBreak(text, start, natural, -1, rules(Rules, option)), natural)
                    << start << " " << natural;
            }
        }
    }
}

TEST(CharacterSet, HoldsCharactersBeyondTheBasicPlane)
{
    const CharacterSet set(QStringLiteral("a\U00020BB7"));
    EXPECT_TRUE(set.contains(U'a'));
    EXPECT_TRUE(set.contains(U'\U00020BB7'));
    EXPECT_FALSE(set.contains(U'b'));
    EXPECT_TRUE(CharacterSet().isEmpty());
}

} // namespace
