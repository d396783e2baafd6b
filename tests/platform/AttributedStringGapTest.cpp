// The gap buffer of an attributed string: tables of edits at scattered places, each followed by
// reads of ranges across and around the gap, compared with the same edits on a plain QString.
#include "platform/text/AttributedString.h"
#include "platform/text/ParagraphIndex.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

#include <vector>

using platform::AttributedString;
using platform::Range;

namespace {

// Replaces `length` characters at `location` with `text`: length 0 inserts, and an empty text
// deletes. In a table, each location refers to the text as the edits before it left it.
struct Edit
{
    qsizetype location;
    qsizetype length;
    QString text;
};

// Every character, several ranges and the whole string of `actual` agree with `expected`.
void expectSame(const AttributedString &actual, const QString &expected)
{
    ASSERT_EQ(actual.length(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        ASSERT_EQ(actual.characterAt(i), expected.at(i)) << "at " << i;
    // Many of these ranges run past the end. QString::mid cuts them there, so both mid and view
    // must do the same, including for a start exactly at the end.
    for (qsizetype from = 0; from <= expected.size(); from += 7) {
        for (qsizetype length : {0, 1, 5, 40, 1000}) {
            const QString wanted = expected.mid(from, length);
            EXPECT_EQ(actual.mid(from, length), wanted) << from << "+" << length;
            EXPECT_EQ(actual.view(Range{from, length}).toString(), wanted) << from << "+" << length;
        }
    }
    EXPECT_EQ(actual.string(), expected);
}

// The line number's digits set the length of a line: 200 lines make 10 * 7 + 90 * 8 + 100 * 9 =
// 1690 characters, which is why the tables use 1690 as the end of the text.
QString numbered(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    return text;
}

} // namespace

class AttributedStringGap : public ::testing::TestWithParam<std::vector<Edit>>
{
};

TEST_P(AttributedStringGap, EditsMatchAPlainString)
{
    QString model = numbered(200);
    AttributedString text(model);
    for (const Edit &edit : GetParam()) {
        text.replaceCharacters(Range{edit.location, edit.length}, edit.text);
        model.replace(edit.location, edit.length, edit.text);
        ASSERT_EQ(text.length(), model.size());
        // A sample of every 13th character after each edit catches a fault near the edit that
        // caused it; the full comparison is left for the end.
        for (qsizetype i = 0; i < model.size(); i += 13)
            ASSERT_EQ(text.characterAt(i), model.at(i));
    }
    expectSame(text, model);
}

const QString Long = QString(9000, QChar(u'界'));

// Locations and lengths depend on the 1690 characters of the starting text. The 1691 that empties
// it includes the "x" inserted just before. The replacement of 10000 characters at 4000 crosses
// the border between the two long insertions at 9000.
INSTANTIATE_TEST_SUITE_P(
    Tables, AttributedStringGap,
    ::testing::Values(
        // Typing at the start, in the middle and at the end.
        std::vector<Edit>{{0, 0, "a"}, {1, 0, "b"}, {2, 0, "c"}},
        std::vector<Edit>{{700, 0, "x"}, {701, 0, "y"}, {702, 0, "\n"}},
        std::vector<Edit>{{1690, 0, "end"}, {1693, 0, "!"}},
        // Backspacing, forward deletes and replacements across the old gap.
        std::vector<Edit>{{500, 0, "abc"}, {502, 1, ""}, {501, 1, ""}, {500, 1, ""}},
        std::vector<Edit>{{100, 0, "abc"}, {103, 5, ""}, {90, 20, "Z"}},
        std::vector<Edit>{{300, 0, "q"}, {10, 600, "short"}, {0, 5, ""}},
        // Jumping between far places, before and after the gap.
        std::vector<Edit>{{1000, 0, "a"}, {5, 0, "b"}, {1500, 2, "c"}, {0, 0, "d"}, {1000, 1, "e"}},
        // An insertion bigger than the gap, then deleting it again.
        std::vector<Edit>{{50, 0, "x"}, {60, 0, Long}, {60, 9000, ""}},
        std::vector<Edit>{{0, 0, Long}, {9000, 0, Long}, {4000, 10000, "mid"}},
        // Emptying the text and filling it again.
        std::vector<Edit>{{10, 0, "x"}, {0, 1691, ""}, {0, 0, "new\ntext"}, {3, 0, "er"}}),
    [](const ::testing::TestParamInfo<std::vector<Edit>> &info) {
        // Gives names such as "at_500_502_501_500". Test names must be unique and hold only
        // letters, digits and underscores, so two tables may not visit the same locations in the
        // same order.
        std::string places = "at";
        for (const Edit &edit : info.param)
            places += "_" + std::to_string(edit.location);
        return places;
    });

TEST(AttributedStringGapAttributes, RunsFollowEditsAroundTheGap)
{
    AttributedString text(QStringLiteral("abcdefghij"));
    text.replaceCharacters(Range{5, 0}, QStringLiteral("XY"));
    text.setAttributes(Range{0, 3}, {{QStringLiteral("bold"), true}});
    // The underscore goes in after the bold "a" and becomes bold too, so the run grows from three
    // characters to four and "b" moves to 2, where the substring starts.
    text.replaceCharacters(Range{1, 0}, QStringLiteral("_"));
    Range run;
    EXPECT_EQ(text.attributesAt(0, &run).value(QStringLiteral("bold")), true);
    EXPECT_EQ(run, (Range{0, 4}));
    const AttributedString part = text.substring(Range{2, 6});
    EXPECT_EQ(part.string(), QStringLiteral("bcdeXY"));
    EXPECT_EQ(text.string(), QStringLiteral("a_bcdeXYfghij"));
}

// The left string reached its text by an edit and the right one was built whole; equality must
// depend on the contents alone.
TEST(AttributedStringGapAttributes, EqualityIgnoresWhereTheGapIs)
{
    AttributedString edited(QStringLiteral("hello world"));
    edited.replaceCharacters(Range{5, 0}, QStringLiteral(","));
    EXPECT_TRUE(edited == AttributedString(QStringLiteral("hello, world")));
}

TEST(AttributedStringGapAttributes, ACopyOfTheWholeTextStaysAsItWas)
{
    AttributedString text(QStringLiteral("first"));
    text.replaceCharacters(Range{5, 0}, QStringLiteral(" second"));
    // The returned string must own its characters: one that only pointed into the buffer would
    // change with the next insertion.
    const QString before = text.string();
    text.replaceCharacters(Range{0, 0}, QStringLiteral(">"));
    EXPECT_EQ(before, QStringLiteral("first second"));
    EXPECT_EQ(text.string(), QStringLiteral(">first second"));
}

TEST(ParagraphIndexReader, ReadsOnlyTheTouchedPartAndMatchesTheWholeText)
{
    QString model = numbered(3000);
    platform::ParagraphIndex byReader;
    platform::ParagraphIndex byWhole;
    byReader.reset(model);
    byWhole.reset(model);
    // The location for "tail" is worked out when the list is built, from the original 28890
    // characters, giving 28880. When its turn comes the text has 28892, so it lands 12 before the
    // end.
    const std::vector<Edit> edits{{0, 0, "a\nb"},
                                  {15000, 3, ""},
                                  {30, 0, "\n\n"},
                                  {model.size() - 10, 0, "tail\n"},
                                  {500, 900, "x"}};
    for (const Edit &edit : edits) {
        // The text is edited before either index is told, since both read the new text to find the
        // paragraph ends.
        model.replace(edit.location, edit.length, edit.text);
        // The limits start the wrong way round, so the first read sets both of them.
        qsizetype lowest = model.size();
        qsizetype highest = 0;
        byReader.replace(
            [&](qsizetype from, qsizetype to) {
                lowest = std::min(lowest, from);
                highest = std::max(highest, to);
                return QStringView(model).mid(from, to - from);
            },
            model.size(), edit.location, edit.length);
        byWhole.replace(model, edit.location, edit.length);
        // The bound depends on the inserted text, not on the removed part: deleting 900 characters
        // for an "x" may read at most 41. The extra 40 leaves room for the lines around the edit,
        // which are about ten characters long.
        EXPECT_LE(highest - lowest, edit.text.size() + 40) << "read more than the edit's lines";
        ASSERT_EQ(byReader.paragraphCount(), byWhole.paragraphCount());
        for (qsizetype p = 0; p < byWhole.paragraphCount(); p += 97)
            ASSERT_EQ(byReader.record(p).length, byWhole.record(p).length);
    }
}
