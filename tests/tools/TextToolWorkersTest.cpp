// The text tools' workers over a text of their own: what each makes of a range, the attributes
// the new text takes, and the one change each hands on.
#include "platform/text/AttributedString.h"
#include "support/RowNames.h"
#include "tools/KanaConversion.h"
#include "tools/LineTools.h"
#include "tools/RunReplacement.h"
#include "tools/TabStopHit.h"
#include "tools/WidthConversion.h"

#include <gtest/gtest.h>

using platform::AttributedString;
using platform::Range;

namespace {

// The tests look only for the presence of the key, so a run counts as bold wherever the attributes
// contain "bold".
const platform::Attributes Bold{{QStringLiteral("bold"), true}};

// The bold run starts at index plain.size(), which is the boundary the attribute checks below are
// counted from.
AttributedString plainThenBold(const QString &plain, const QString &bold)
{
    AttributedString text(plain + bold);
    text.setAttributes(Range{plain.size(), bold.size()}, Bold);
    return text;
}

TEST(ReplaceWorker, NoMatchMakesNoChange)
{
    // The sink is both the source and the target: a worker reads sink.text() and hands its change
    // back to the same sink, which counts the edits. With no match nothing is handed on, so the
    // count stays 0.
    tools::StringEditSink sink(AttributedString(QStringLiteral("abc")));
    EXPECT_EQ(tools::replaceMatches(sink.text(), Range{0, 3}, QStringLiteral("x"),
                                    QStringLiteral("y"), 0, sink),
              0);
    EXPECT_EQ(sink.edits(), 0);
}

// The pattern fails to compile because its group is never closed. That has an answer of its own,
// so a caller can tell it from 0, which means a valid pattern without a match.
TEST(ReplaceWorker, ABadPatternAnswersMinusOneAndLeavesTheText)
{
    tools::StringEditSink sink(AttributedString(QStringLiteral("a(b")));
    EXPECT_EQ(tools::replaceMatches(sink.text(), Range{0, 3}, QStringLiteral("("),
                                    QStringLiteral("y"), 0, sink),
              tools::BadPattern);
    EXPECT_EQ(sink.edits(), 0);
    EXPECT_EQ(sink.text().string(), QStringLiteral("a(b"));
}

TEST(ReplaceWorker, EachReplacementTakesTheAttributesOfItsMatch)
{
    // The text is "a-a" with only the last character bold. After the change, indices 0 to 2 are
    // the first xyz, 3 is the dash and 4 to 6 are the second xyz, which alone is bold.
    tools::StringEditSink sink(plainThenBold(QStringLiteral("a-"), QStringLiteral("a")));
    EXPECT_EQ(tools::replaceMatches(sink.text(), Range{0, 3}, QStringLiteral("a"),
                                    QStringLiteral("xyz"), 0, sink),
              2);
    // Both matches are replaced, yet they reach the sink as a single edit.
    EXPECT_EQ(sink.edits(), 1);
    EXPECT_EQ(sink.text().string(), QStringLiteral("xyz-xyz"));
    EXPECT_FALSE(sink.text().attributesAt(2).contains(QStringLiteral("bold")));
    EXPECT_FALSE(sink.text().attributesAt(3).contains(QStringLiteral("bold")));
    EXPECT_TRUE(sink.text().attributesAt(4).contains(QStringLiteral("bold")));
    EXPECT_TRUE(sink.text().attributesAt(6).contains(QStringLiteral("bold")));
}

TEST(ReplaceWorker, AnEmptyMatchAtTheEndTakesTheLastCharactersAttributes)
{
    // The pattern matches the empty string at index 2, behind the last character. No character
    // there can lend its attributes, so the new one takes those of the bold b at index 1.
    tools::StringEditSink sink(plainThenBold(QStringLiteral("a"), QStringLiteral("b")));
    EXPECT_EQ(tools::replaceMatches(sink.text(), Range{0, 2}, QStringLiteral("$"),
                                    QStringLiteral("!"), 0, sink),
              1);
    EXPECT_EQ(sink.text().string(), QStringLiteral("ab!"));
    EXPECT_TRUE(sink.text().attributesAt(2).contains(QStringLiteral("bold")));
}

TEST(ReplaceWorker, GroupReferencesExpand)
{
    // The space is not a word character, so "ab" and "cd" match separately and each pair is
    // swapped. References in the replacement are written with a backslash.
    tools::StringEditSink sink(AttributedString(QStringLiteral("ab cd")));
    EXPECT_EQ(tools::replaceMatches(sink.text(), Range{0, 5}, QStringLiteral("(\\w)(\\w)"),
                                    QStringLiteral("\\2\\1"), 0, sink),
              2);
    EXPECT_EQ(sink.text().string(), QStringLiteral("ba dc"));
}

// ---- tab stops --------------------------------------------------------------------------------

struct TabStopRow
{
    const char *name;
    // In the order of the braces: left edge, right edge, end of the line, and whether the
    // character comes after a tab.
    tools::CharacterSpan character;
    QList<platform::TabStop> stops;
    // Distance between the default stops, which take over behind the last explicit stop; 0 means
    // there are none.
    double interval;
    bool hit;
};

class TabStopHit : public ::testing::TestWithParam<TabStopRow>
{
};

TEST_P(TabStopHit, AnswersWhetherAStopFallsInsideTheCharacter)
{
    const TabStopRow &row = GetParam();
    EXPECT_EQ(tools::isCharacterInTabStop(row.character, row.stops, row.interval), row.hit);
}

// The left edge belongs to the character and the right edge does not, so a stop at 28 hits 28 to
// 35 and misses 21 to 28; of two neighbours only the second claims it. Default stops are multiples
// of the interval counted from 0, not from the last explicit stop: with a stop at 10 and an
// interval of 50, the one at 100 hits 100 to 107, while 10 + 50 + 50 = 110 would miss. A line that
// ends at 20 never reaches the stop at 28.
INSTANTIATE_TEST_SUITE_P(
    Rows, TabStopHit,
    ::testing::Values(TabStopRow{"stopOnTheLeftEdgeHits", {28, 35, 500, false}, {}, 28, true},
                      TabStopRow{"stopOnTheRightEdgeMisses", {21, 28, 500, false}, {}, 28, false},
                      TabStopRow{"aSpaceAfterATabNeverHits", {28, 35, 500, true}, {}, 28, false},
                      TabStopRow{"explicitLeftStop",
                                 {40, 47, 500, false},
                                 {{44, platform::TextAlignment::Left}},
                                 28,
                                 true},
                      TabStopRow{"rightAlignedStopsDoNotCount",
                                 {40, 47, 500, false},
                                 {{44, platform::TextAlignment::Right}},
                                 0,
                                 false},
                      TabStopRow{"defaultStopsAfterTheLastExplicitOne",
                                 {100, 107, 500, false},
                                 {{10, platform::TextAlignment::Left}},
                                 50,
                                 true},
                      TabStopRow{"noIntervalNoDefaultStops", {28, 35, 500, false}, {}, 0, false},
                      TabStopRow{"stopsPastTheLineEndMiss", {28, 35, 20, false}, {}, 28, false}),
    [](const auto &info) { return vxtest::testName(info.param.name); });

// ---- width ------------------------------------------------------------------------------------

constexpr quint64 FactoryToHalf = 0xE0000041FFFFFFFEULL;
// Each direction has its own mask, and one is not the complement of the other. Together they bring
// letters and digits to half width and katakana to full width, as the unify test below shows.
constexpr quint64 FactoryToFull = 0x9000003E00000000ULL;

struct WidthRow
{
    const char *name;
    tools::WidthDirection direction;
    quint64 flag;
    const char16_t *text;
    const char16_t *result;
};

class WidthConversion : public ::testing::TestWithParam<WidthRow>
{
};

// The flag selects the classes of characters that may change; the others come through as they
// were.
TEST_P(WidthConversion, ConvertsTheFlagsClassesOnly)
{
    const WidthRow &row = GetParam();
    const QString text = QString::fromUtf16(row.text);
    tools::StringEditSink sink{AttributedString(text)};
    const auto worked =
        tools::convertWidth(sink.text(), Range{0, text.size()}, row.direction, row.flag, sink);
    EXPECT_EQ(sink.text().string(), QString::fromUtf16(row.result));
    // Unlike replaceMatches(), this worker hands on an edit even if no character changed.
    EXPECT_EQ(sink.edits(), 1); // also an identical copy
    // The range answered is the one passed in, measured in the old text. When the voiced katakana
    // split, 7 units become 11, and the answer is still {0, 7}.
    EXPECT_EQ(worked, (Range{0, text.size()}));
}

using tools::WidthDirection;
// The symbol bits alone leave the exclamation mark as it is, because a separate switch must be on
// too. To half width a voiced letter splits into letter and mark, to full width the two join
// again, and a mark that cannot join becomes a full-width mark of its own. Small ヮ and ヵ have no
// half-width form and stay. The middle dot is not part of the katakana class. The full-width yen
// sign becomes U+00A5, not a backslash.
INSTANTIATE_TEST_SUITE_P(
    Rows, WidthConversion,
    ::testing::Values(WidthRow{"lettersOnlyToHalf", WidthDirection::ToHalf,
                               tools::widthflag::letters, u"ＡＢＣ１２３", u"ABC１２３"},
                      WidthRow{"symbolBitsWithoutTheSymbolSwitch", WidthDirection::ToHalf,
                               tools::widthflag::symbolBits, u"！", u"！"},
                      WidthRow{"factoryToFullJoinsVoicedMarks", WidthDirection::ToFull,
                               FactoryToFull, u"ｶﾞｯｺｳ｡", u"ガッコウ。"},
                      WidthRow{"katakanaOnlyKeepsTheMiddleDot", WidthDirection::ToHalf,
                               tools::widthflag::katakana, u"ア・イ", u"ｱ・ｲ"},
                      WidthRow{"factoryToHalf", WidthDirection::ToHalf, FactoryToHalf,
                               u"ＡＢＣ！　ガパヴ￥", u"ABC!　ガパヴ\u00a5"},
                      WidthRow{"katakanaToHalfSplitsVoicedLetters", WidthDirection::ToHalf,
                               tools::widthflag::katakana, u"ガパヴヷヮヵー", u"ｶﾞﾊﾟｳﾞﾜﾞヮヵｰ"},
                      WidthRow{"aMarkThatCannotJoinBecomesAFullWidthMark", WidthDirection::ToFull,
                               tools::widthflag::katakana, u"ｱﾞﾟ", u"ア゛゜"},
                      WidthRow{"nothingConvertible", WidthDirection::ToHalf, FactoryToHalf, u"日本",
                               u"日本"}),
    [](const auto &info) { return vxtest::testName(info.param.name); });

TEST(WidthFlag, TextFormIsSixteenUpperCaseDigitsHighWordFirst)
{
    EXPECT_EQ(tools::widthFlagText(FactoryToHalf), QStringLiteral("E0000041FFFFFFFE"));
    EXPECT_EQ(tools::widthFlagText(FactoryToFull), QStringLiteral("9000003E00000000"));
    EXPECT_EQ(tools::widthFlagFromText(QStringLiteral("9000003E00000000")), FactoryToFull);
    EXPECT_FALSE(tools::widthFlagFromText(QStringLiteral("xyz")));
    // Seventeen digits, with the value 2 to the power of 64, one more than a quint64 can hold. The
    // reader refuses it and does not cut it down.
    EXPECT_FALSE(tools::widthFlagFromText(QStringLiteral("10000000000000000")));
}

TEST(WidthFlag, UnifyUnderTheFactoryFlags)
{
    const QString text = QStringLiteral("ＡＢＣ１ｱｲｳ");
    tools::StringEditSink sink{AttributedString(text)};
    // The order of the passes matters to the reading of the result: the first makes "ABC1ｱｲｳ" and
    // leaves the katakana, the second widens the katakana and leaves the letters and the digit.
    tools::convertWidth(sink.text(), Range{0, text.size()}, WidthDirection::ToHalf, FactoryToHalf,
                        sink);
    // The length is read again from the sink, since a width conversion can change it.
    tools::convertWidth(sink.text(), Range{0, sink.text().length()}, WidthDirection::ToFull,
                        FactoryToFull, sink);
    EXPECT_EQ(sink.text().string(), QStringLiteral("ABC1アイウ"));
}

// ---- kana -------------------------------------------------------------------------------------

struct KanaRow
{
    const char *name;
    QString (*convert)(QStringView);
    const char16_t *text;
    const char16_t *result;
};

class KanaStrings : public ::testing::TestWithParam<KanaRow>
{
};

TEST_P(KanaStrings, Convert)
{
    const KanaRow &row = GetParam();
    // The converter takes a view, and the temporary string behind it lives until the end of the
    // full expression, so the view stays valid during the call.
    EXPECT_EQ(row.convert(QString::fromUtf16(row.text)), QString::fromUtf16(row.result));
}

// Iteration marks change with their syllabary, while the long vowel mark and the middle dot are
// kept. The four letters in ヷヸヹヺ have no single hiragana counterpart and stay. removeDakutens()
// drops both kinds of mark, so が gives か and ぱ gives は, but it leaves ゔ and ヴ whole.
INSTANTIATE_TEST_SUITE_P(
    Rows, KanaStrings,
    ::testing::Values(
        KanaRow{"katakanaToHiragana", tools::katakanaToHiragana, u"コーヒー・カップヽヾ",
                u"こーひー・かっぷゝゞ"},
        KanaRow{"hiraganaToKatakana", tools::hiraganaToKatakana, u"ひらがなゝ", u"ヒラガナヽ"},
        KanaRow{"letterWithoutPairKept", tools::katakanaToHiragana, u"ヷヸヹヺ", u"ヷヸヹヺ"},
        KanaRow{"removeDakutens", tools::removeDakutens, u"がぱガパぼポ", u"かはカハほホ"},
        KanaRow{"removeDakutensKeepsVu", tools::removeDakutens, u"ゔヴ", u"ゔヴ"},
        KanaRow{"readingsOfKanji", tools::kanjiToHiragana, u"東京", u"とうきょう"},
        KanaRow{"readingsKeepDigits", tools::kanjiToHiragana, u"2009年", u"2009ねん"}),
    [](const auto &info) { return vxtest::testName(info.param.name); });

TEST(KanaRuns, TheFirstSyllabaryDecidesTheToggle)
{
    // Indices 0 to 3 are katakana and 4 to 7 hiragana, so the answer depends on where the range
    // starts. Text without kana has no answer at all.
    const AttributedString text(QStringLiteral("カタカナひらがな"));
    EXPECT_EQ(tools::toggleSource(text, Range{0, 8}), tools::KanaRuns::Katakana);
    EXPECT_EQ(tools::toggleSource(text, Range{4, 4}), tools::KanaRuns::Hiragana);
    EXPECT_FALSE(tools::toggleSource(AttributedString(QStringLiteral("abc")), Range{0, 3}));
    tools::StringEditSink sink(text);
    // Only the runs of the named syllabary are converted. The hiragana behind them stays, so the
    // text ends up in one syllabary and the two are not swapped.
    tools::convertKanaRuns(sink.text(), Range{0, 8}, tools::KanaRuns::Katakana, sink);
    EXPECT_EQ(sink.text().string(), QStringLiteral("かたかなひらがな"));
}

// ---- lines and words --------------------------------------------------------------------------

TEST(CaseChange, SharpSGrowsAndAttributesStayRunByRun)
{
    // The upper case of ß is two letters, so 6 units become 7. The bold run began at index 4 and
    // now covers S, S and E at 4 to 6, while the A at index 3 stays plain.
    tools::StringEditSink sink(plainThenBold(QStringLiteral("stra"), QStringLiteral("ße")));
    const auto worked =
        tools::changeCase(sink.text(), Range{0, 6}, tools::CaseConversion::Upper, sink);
    EXPECT_EQ(sink.text().string(), QStringLiteral("STRASSE"));
    // The answer is in the positions of the old text; lengthChange() carries the one unit of
    // growth.
    EXPECT_EQ(worked, (Range{0, 6}));
    EXPECT_EQ(sink.lengthChange(), 1);
    EXPECT_FALSE(sink.text().attributesAt(3).contains(QStringLiteral("bold")));
    for (qsizetype i = 4; i < 7; ++i)
        EXPECT_TRUE(sink.text().attributesAt(i).contains(QStringLiteral("bold"))) << i;
}

TEST(CaseChange, DigitsSplitWordsAndFullWidthLettersStay)
{
    // The digits end the first word, so the d behind them starts a new one and is capitalized. The
    // full-width letters are left in lower case.
    tools::StringEditSink sink{AttributedString(QStringLiteral("abc123def ａｂｃ"))};
    tools::changeCase(sink.text(), Range{0, 13}, tools::CaseConversion::Capitalized, sink);
    EXPECT_EQ(sink.text().string(), QStringLiteral("Abc123Def ａｂｃ"));
}

struct LinesRow
{
    const char *name;
    // A std::function lets plain workers share the column with lambdas that fix the extra argument
    // of removeDuplicateLines().
    std::function<std::optional<Range>(const AttributedString &, Range, tools::ToolEditSink &)>
        worker;
    const char16_t *text;
    const char16_t *result;
};

class LineWorkers : public ::testing::TestWithParam<LinesRow>
{
};

TEST_P(LineWorkers, RewriteTheParagraphs)
{
    const LinesRow &row = GetParam();
    const QString text = QString::fromUtf16(row.text);
    tools::StringEditSink sink{AttributedString(text)};
    row.worker(sink.text(), Range{0, text.size()}, sink);
    EXPECT_EQ(sink.text().string(), QString::fromUtf16(row.result));
}

// Only neighbouring lines count as duplicates: "a a b a" gives 2 a, 1 b and 1 a, because the last
// a starts a new count. Removing duplicates and reversing end the last line with a line feed even
// if it had none, while trimming blanks does not add one. Blanks are the space, the tab and
// U+3000, and one U+3000 is replaced by two ordinary spaces.
INSTANTIATE_TEST_SUITE_P(
    Rows, LineWorkers,
    ::testing::Values(
        LinesRow{
            "countDuplicates",
            [](auto &t, Range r, auto &s) { return tools::removeDuplicateLines(t, r, true, s); },
            u"a\na\nb\na", u"2 a\n1 b\n1 a\n"},
        LinesRow{
            "removeDuplicates",
            [](auto &t, Range r, auto &s) { return tools::removeDuplicateLines(t, r, false, s); },
            u"a\na\nb\nb", u"a\nb\n"},
        LinesRow{"reverse", tools::reverseLines, u"first\nlast", u"last\nfirst\n"},
        LinesRow{"ideographicSpaces", tools::fullwidthSpaceToSingle, u"a\u3000b", u"a  b"},
        LinesRow{"trailingBlanks", tools::removeTrailingBlanks, u"a \t\u3000\nb  \nc", u"a\nb\nc"},
        LinesRow{"leadingBlanks", tools::removeLeadingBlanks, u" \ta\n\u3000b\nc", u"a\nb\nc"}),
    [](const auto &info) { return vxtest::testName(info.param.name); });

// With true the text is decomposed, with false composed. The answer is the size of the change
// without its sign: going from 1 unit to 2 and from 2 back to 1 both give 1, and text already
// composed gives 0.
TEST(Normalization, CountsTheChangeInLength)
{
    tools::StringEditSink sink{AttributedString(QStringLiteral("\u00e9"))};
    EXPECT_EQ(tools::normalizeUnicode(sink.text(), Range{0, 1}, true, sink), 1);
    EXPECT_EQ(sink.text().string(), QStringLiteral("e\u0301"));
    EXPECT_EQ(tools::normalizeUnicode(sink.text(), Range{0, 2}, false, sink), 1);
    EXPECT_EQ(sink.text().string(), QStringLiteral("\u00e9"));
    EXPECT_EQ(tools::normalizeUnicode(sink.text(), Range{0, 1}, false, sink), 0);
}

TEST(SpacesToTabs, ASpaceReachingAStopBecomesATab)
{
    // The spaces are at indices 2, 3 and 4. Once the stop is found at 4, the whole run from 2 to 4
    // becomes one tab. The stop test is passed in as a function, so no layout is needed here.
    const QString text = QStringLiteral("ab   cd\n");
    tools::StringEditSink sink{AttributedString(text)};
    // The stop falls in the third space (index 4).
    tools::spacesToTabs(
        sink.text(), Range{0, 8}, [](qsizetype index, Range) { return index == 4; }, sink);
    EXPECT_EQ(sink.text().string(), QStringLiteral("ab\tcd\n"));
}

} // namespace
