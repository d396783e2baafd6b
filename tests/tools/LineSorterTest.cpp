// Sorting lines by key: position in characters or fields, numeric and reading order, the
// direction, and a delimiter that does not compile.
#include "support/RowNames.h"
#include "tools/Vx5LineSorter.h"

#include <gtest/gtest.h>

using namespace sorttools;
using platform::Range;

namespace {

// The outcome holds ranges into text, not copies, so the lines are cut from the same string that
// was sorted. A last line without a line feed gets one, so "b\na\nc" gives "a\nb\nc\n". An error
// is not reported here: it shows as an empty result.
QString sorted(const QString &text, const SortSettings &settings, const KeyConverters &keys = {})
{
    const SortOutcome outcome = sortLines(text, Range{0, text.size()}, settings, keys);
    QString result;
    for (const Range line : outcome.lines) {
        result += text.mid(line.location, line.length);
        if (!result.endsWith(u'\n'))
            result += u'\n';
    }
    return result;
}

struct SortRow
{
    const char *name;
    // In order: the option flags, 0 to count characters or 1 to count fields, the position counted
    // from zero, and the delimiter as a regular expression. {0, 1, 2, "\\t"} is thus the third tab
    // field.
    SortSettings settings;
    const char *text;
    const char *expected;
};

// A line without the wanted field has an empty key: "x\ty" comes first ascending and last
// descending. With "." as delimiter the first character is skipped, so "zb" and "ya" compare as b
// and a.
const SortRow sortRows[] = {
    {"literal", {0, 0, 0, "\\t"}, "b\na\nc", "a\nb\nc\n"},
    {"descending", {Descending, 0, 0, "\\t"}, "b\na\nc\n", "c\nb\na\n"},
    {"character position", {0, 0, 1, "\\t"}, "xb\nya\n", "ya\nxb\n"},
    {"third field ascending",
     {0, 1, 2, "\\t"},
     "a\tb\tc\nx\ty\nd\te\ta\n",
     "x\ty\nd\te\ta\na\tb\tc\n"},
    {"third field descending",
     {Descending, 1, 2, "\\t"},
     "a\tb\tc\nx\ty\nd\te\ta\n",
     "a\tb\tc\nd\te\ta\nx\ty\n"},
    {"numeric", {Numeric, 0, 0, "\\t"}, "item10\nitem9\n", "item9\nitem10\n"},
    {"literal puts ten first", {0, 0, 0, "\\t"}, "item9\nitem10\n", "item10\nitem9\n"},
    {"ignore case", {IgnoreCase, 0, 0, "\\t"}, "b\nA\n", "A\nb\n"},
    {"equal keys keep their order", {0, 0, 1, "\\t"}, "2x\n1x\n3a\n", "3a\n2x\n1x\n"},
    {"second comma field", {0, 1, 1, ","}, "a,c\nb\nz,a,x\n", "b\nz,a,x\na,c\n"},
    {"second field after an escaped bar", {0, 1, 1, "\\|"}, "a|c\nz|a\n", "z|a\na|c\n"},
    {"second field after a pattern", {0, 1, 1, ", *"}, "a,   c\nz, a\n", "z, a\na,   c\n"},
    {"a dot is any character", {0, 1, 1, "."}, "zb\nya\n", "ya\nzb\n"},
};

class LineSorter : public ::testing::TestWithParam<SortRow>
{
};

TEST_P(LineSorter, OrdersTheLines)
{
    EXPECT_EQ(sorted(QString::fromUtf8(GetParam().text), GetParam().settings),
              QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Rows, LineSorter, ::testing::ValuesIn(sortRows), vxtest::RowNameField());

TEST(LineSorterReading, UnvoicedFirstThenVoiced)
{
    KeyConverters keys;
    keys.reading = [](const QString &key) { return key; };
    // With the marks removed, the three lines have the same key, はは. The order within that tie
    // comes from the marks: none, then one on the second character, then one on the first.
    keys.withoutVoicingMarks = [](QString key) {
        return key.replace(QStringLiteral("ば"), QStringLiteral("は"));
    };
    EXPECT_EQ(sorted(QStringLiteral("ばば\nはは\nはば\n"), {ByReading, 0, 0, "\\t"}, keys),
              QStringLiteral("はは\nはば\nばば\n"));
}

TEST(LineSorterDelimiter, BadPatternGivesTheEnginesMessage)
{
    const QString text = QStringLiteral("a\nb\n");
    // Field counting is switched on so that the delimiter is needed; "(" opens a group that is not
    // closed.
    const SortOutcome outcome =
        sortLines(text, Range{0, text.size()}, {0, 1, 1, QStringLiteral("(")}, {});
    EXPECT_TRUE(outcome.lines.isEmpty());
    EXPECT_FALSE(outcome.errorMessage.isEmpty());
}

} // namespace
