/*
 * Checks multi-replace from three sides: applying a list of find/replace pairs to text, editing
 * the list of rows, and storing the pairs in a tab-separated file. Tables of cases drive most of
 * it through GoogleTest parameters, with a few single tests for behaviour that needs several calls
 * in order. Pairs run one after the other over the same range, so each pair sees the text the
 * earlier ones left. A row whose find string is null or empty is passed over when replacing and
 * writing. The tests that read pairs back register the factory defaults first, because reading
 * depends on those settings.
 */
#include "find/multifile/MultiReplaceApplier.h"
#include "find/multifile/MultiReplacePairList.h"
#include "find/multifile/MultiReplacePairsFile.h"

#include "document/Vx5FactoryDefaults.h"
#include "fileio/ResourceForkAttributes.h"
#include "fileio/TextSearch.h"
#include "find/StopKeyPoll.h"
#include "platform/FinderInfo.h"
#include "platform/UserDefaults.h"
#include "support/BareTextView.h"
#include "support/FileTestHelpers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::Range;

namespace {

using Pairs = QList<Vx5MultiReplacePair>;

// Pairs files are read with the user's reading settings, as the application registers them.
void registerFactoryDefaults()
{
    Vx5FactoryDefaults::registerFactoryDefaults(platform::UserDefaults::standard());
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique
// within a suite, which is why the name fields are written as identifiers.
template <typename Case> std::string caseName(const testing::TestParamInfo<Case> &info)
{
    return info.param.name;
}

struct ApplyCase
{
    const char *name;
    Pairs rows;
    MultiReplaceConditions conditions;
    QString text;
    Range range; // length -1: the whole text
    QString expected;
    // The sum over all pairs, so text that one pair produced and a later one replaces again counts
    // twice.
    int replaced;
};

MultiReplaceConditions regexMode()
{
    MultiReplaceConditions conditions;
    conditions.regularExpression = true;
    return conditions;
}

MultiReplaceConditions ignoreCase()
{
    // Case folding is a compare option, separate from the regular expression flag, so this mode
    // still searches for literal text.
    MultiReplaceConditions conditions;
    conditions.compareOptions = CaseInsensitiveSearch;
    return conditions;
}

using MultiReplaceApply = testing::TestWithParam<ApplyCase>;

// Driven through a text view: the result goes in as one undoable change.
TEST_P(MultiReplaceApply, GivesTextAndCountAsOneUndoableChange)
{
    const ApplyCase &c = GetParam();
    BareTextView editor(c.text, 16, QSize(400, 200));
    // A negative length stands for the whole text, so a table row need not repeat the size of its
    // text.
    const Range range = c.range.length < 0 ? Range{0, c.text.size()} : c.range;
    MultiReplaceApplier applier(c.rows, c.conditions);
    // Checked first because an invalid pair makes the applier replace nothing, which would show up
    // below as a misleading count.
    ASSERT_EQ(applier.invalidPairPosition(), 0);
    EXPECT_EQ(applier.replaceInView(editor.view, range), c.replaced);
    EXPECT_EQ(editor.text(), c.expected);
    if (c.replaced == 0) {
        // A run that replaces nothing must leave no undo step behind, or the user would undo a
        // change that never showed. There is nothing to undo after that, hence the early return.
        EXPECT_FALSE(editor.undo.canUndo());
        return;
    }
    ASSERT_TRUE(editor.undo.undo());
    EXPECT_EQ(editor.text(), c.text);
    // One undo has already restored the text, so a step left over here would mean that the pairs
    // were recorded separately.
    EXPECT_FALSE(editor.undo.canUndo());
}

// In "chained", a to b replaces 2 and gives "b b b", then b to c replaces 3, so the count is 5.
// The range follows the text: "growingSelection" starts with 2 characters, holds 6 after the first
// pair, and the second pair replaces all 6, giving 8 without touching the outer x.
// "shrinkingSelection" goes from 3 characters to 1, so the c outside the brackets stays. A null
// replace string deletes the match, as q shows. A template of a lone backslash leaves its match in
// place and uncounted, while the next pair still runs.
INSTANTIATE_TEST_SUITE_P(
    Cases, MultiReplaceApply,
    testing::Values(
        ApplyCase{"chained", {{"a", "b"}, {"b", "c"}}, {}, "a b a", {0, -1}, "c c c", 5},
        ApplyCase{
            "growingSelection", {{"x", "xxx"}, {"x", "y"}}, {}, "x[xx]x", {2, 2}, "x[yyyyyy]x", 8},
        ApplyCase{
            "shrinkingSelection", {{"ab", ""}, {"c", "d"}}, {}, "c(abc)c", {2, 3}, "c(d)c", 2},
        ApplyCase{"emptyAndNullRowsSkipped",
                  {{QString(), "z"}, {"", "z"}, {"q", QString()}},
                  {},
                  "aqa",
                  {0, -1},
                  "aa",
                  1},
        ApplyCase{"noUsablePair", {{}, {"", "x"}}, {}, "abc", {0, -1}, "abc", 0},
        ApplyCase{"notFound", {{"zz", "y"}}, {}, "abc", {0, -1}, "abc", 0},
        ApplyCase{"ignoreCase", {{"A", "b"}}, ignoreCase(), "aA", {0, -1}, "bb", 2},
        ApplyCase{"regexGroups",
                  {{"(\\w)-(\\w)", "\\2-\\1"}, {"b-a", "ok"}},
                  regexMode(),
                  "a-b",
                  {0, -1},
                  "ok",
                  2},
        ApplyCase{"regexEscapeAloneReplacesNothing",
                  {{"a", "\\"}, {"b", "c"}},
                  regexMode(),
                  "ab",
                  {0, -1},
                  "ac",
                  1}),
    caseName<ApplyCase>);

// The coloured c sits at index 2. Replacing a with the longer xy moves it to index 3, and its
// attribute must move with it.
TEST(MultiReplaceApplier, KeepsAttributesOfUntouchedText)
{
    platform::AttributedString text(QStringLiteral("abc"));
    text.addAttribute(Range{2, 1}, QStringLiteral("colour"), QStringLiteral("red"));
    MultiReplaceApplier applier({{"a", "xy"}}, {});
    EXPECT_EQ(applier.multiReplaceAllinRange(Range{0, 3}, text), 1);
    EXPECT_EQ(text.string(), QStringLiteral("xybc"));
    EXPECT_EQ(text.attributeAt(QStringLiteral("colour"), 3).toString(), QStringLiteral("red"));
}

// A stepped run (one pair a step, as behind a progress sheet) that stops after two of five
// pairs keeps the first two applied.
TEST(MultiReplaceApplier, StepsOnePairAtATime)
{
    platform::AttributedString copy(QStringLiteral("abcde"));
    MultiReplaceApplier applier({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}}, {});
    ASSERT_EQ(applier.pairCount(), 5);
    // The range and the text length are handed over once, before the first pair. The applyPair
    // calls name no range, so the applier has to carry it from pair to pair.
    applier.startInRange(Range{0, copy.length()}, copy.length());
    // This poll never reports a stop, so the run ends after two pairs simply because no further
    // applyPair call is made.
    StopKeyPoll stop([] { return false; });
    EXPECT_EQ(applier.applyPair(0, copy, stop) + applier.applyPair(1, copy, stop), 2);
    EXPECT_EQ(copy.string(), QStringLiteral("12cde"));
}

struct ErrorCase
{
    const char *name;
    Pairs rows;
    // Counted from 1; 0 means that every pair is valid.
    int position;
};

using MultiReplaceError = testing::TestWithParam<ErrorCase>;

// Pairs are counted among the rows that have a find string, empty ones included.
TEST_P(MultiReplaceError, NamesThePairAmongRowsWithFindString)
{
    const ErrorCase &c = GetParam();
    BareTextView editor(QStringLiteral("aaa"), 16, QSize(400, 200));
    MultiReplaceApplier applier(c.rows, regexMode());
    EXPECT_EQ(applier.invalidPairPosition(), c.position);
    if (c.position > 0) {
        // The first pair is valid and would match "aaa", yet a single invalid pair anywhere keeps
        // the whole list from being applied.
        EXPECT_EQ(applier.replaceInView(editor.view, Range{0, 3}), 0);
        EXPECT_EQ(editor.text(), QStringLiteral("aaa"));
    }
}

// The unclosed "(" is the invalid expression. With a null row before it, that row is not counted
// and the position is 2; with an empty find string before it, the row is counted and the position
// is 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, MultiReplaceError,
    testing::Values(ErrorCase{"rowWithoutFindString", {{"a", "b"}, {}, {"(", "x"}}, 2},
                    ErrorCase{"rowWithEmptyFindString", {{"a", "b"}, {"", "y"}, {"(", "x"}}, 3},
                    ErrorCase{"allValid", {{"a", "b"}, {"[a]", "c"}}, 0}),
    caseName<ErrorCase>);

// The rows are set out of order, but the result follows row order: a from row 1, then b from row
// 3. Row 2 drops out for its empty find string, while row 1 stays although its replace string is
// null.
TEST(MultiReplacePairList, StartsWithEmptyRowsAndPicksUsablePairs)
{
    MultiReplacePairList list;
    EXPECT_EQ(list.rowCount(), 200);
    EXPECT_TRUE(list.actualReplacePairs().isEmpty());
    list.setRow(3, {"b", "c"});
    list.setRow(1, {"a", QString()});
    list.setRow(2, {"", "z"});
    EXPECT_EQ(list.actualFindStrings(), QStringList({"a", "b"}));
    list.clearAll();
    EXPECT_EQ(list.rowCount(), 200);
    EXPECT_TRUE(list.actualReplacePairs().isEmpty());
}

// 250 pairs get a fifth more rows, 250 + 50 = 300, so blank rows follow the last pair.
TEST(MultiReplacePairList, FillingGrowsByAFifthAndRefusesShortLists)
{
    MultiReplacePairList list;
    Pairs many;
    for (int i = 0; i < 250; ++i)
        many.append({QString::number(i), "r"});
    list.fillWith(many);
    EXPECT_EQ(list.rowCount(), 300);
    EXPECT_EQ(list.replacePairsArray().at(249).findString, QStringLiteral("249"));
    // Tested with isNull because a null and an empty QString compare equal in Qt, and the two
    // differ when pairs are counted for error positions.
    EXPECT_TRUE(list.replacePairsArray().at(250).findString.isNull());

    // Fewer replace strings than find strings, or no strings at all, is refused as a whole, and
    // the 250 pairs already there stay. Surplus replace strings are accepted and dropped, like z
    // below.
    EXPECT_FALSE(list.loadArrays({"a", "b"}, {"x"}));
    EXPECT_FALSE(list.loadArrays({}, {}));
    EXPECT_EQ(list.actualReplacePairs().size(), 250);
    EXPECT_TRUE(list.loadArrays({"a", "b"}, {"x", "y", "z"}));
    EXPECT_EQ(list.actualReplacePairs(), Pairs({{"a", "x"}, {"b", "y"}}));
    // Loading two pairs does not shrink the table; the rows behind them become blank.
    EXPECT_EQ(list.rowCount(), 300);
}

struct MoveCase
{
    const char *name;
    QList<qsizetype> rows;
    // Counted in the list as it stands before the move; a value equal to the row count means
    // behind the last row.
    qsizetype dropRow;
    // Index of the first moved row after the move, or -1 when the move is refused.
    qsizetype target;
    QString order;
};

using MultiReplacePairMove = testing::TestWithParam<MoveCase>;

TEST_P(MultiReplacePairMove, MovesRowsBeforeTheDropRow)
{
    const MoveCase &c = GetParam();
    Pairs rows;
    for (char name = 'a'; name <= 'h'; ++name)
        rows.append({QString(QChar(name)), {}});
    MultiReplacePairList list(rows);
    EXPECT_EQ(list.moveRows(c.rows, c.dropRow), c.target);
    EXPECT_EQ(list.actualFindStrings().join(QString()), c.order);
}

// In "downward", rows 1 and 2 leave from above drop row 6, so they land at 6 - 2 = 4. In
// "toTheEnd", 8 - 1 gives 7. One row out of range or listed twice refuses the whole move, even if
// the other rows are valid, and the order stays as it was.
INSTANTIATE_TEST_SUITE_P(Cases, MultiReplacePairMove,
                         testing::Values(MoveCase{"downward", {1, 2}, 6, 4, "adefbcgh"},
                                         MoveCase{"upward", {5}, 0, 0, "fabcdegh"},
                                         MoveCase{"toTheEnd", {0}, 8, 7, "bcdefgha"},
                                         MoveCase{"rowsThatDontExist", {2, 9}, 0, -1, "abcdefgh"},
                                         MoveCase{"repeatedRows", {2, 2}, 0, -1, "abcdefgh"}),
                         caseName<MoveCase>);

TEST(MultiReplacePairList, InsertsAfterARowAndDeletes)
{
    MultiReplacePairList list(Pairs({{"a", "1"}, {"b", "2"}}));
    // The new row goes behind row 0, so its index is 1. Without an argument the row goes to the
    // end, at index 3.
    EXPECT_EQ(list.insertNewRow(0), 1);
    EXPECT_EQ(list.insertNewRow(), 3);
    EXPECT_EQ(list.rowCount(), 4);
    // Row 0 is listed twice but removed once, and the indexes refer to the list before any
    // removal. Removing a and the blank row at the end leaves the blank row 1 and b.
    list.deleteRows({0, 3, 0});
    EXPECT_EQ(list.replacePairsArray(), Pairs({{}, {"b", "2"}}));
}

struct FileCase
{
    const char *name;
    QByteArray bytes;
    Pairs pairs;
};

using MultiReplacePairsFileRead = testing::TestWithParam<FileCase>;

TEST_P(MultiReplacePairsFileRead, ReadsTheLinesWithATab)
{
    registerFactoryDefaults();
    const FileCase &c = GetParam();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("pairs.txt"));
    filetest::writeBytes(path, c.bytes);
    const MultiReplacePairsRead read = MultiReplacePairsFile::read(path);
    ASSERT_TRUE(read.ok) << qPrintable(read.errorMessage);
    EXPECT_EQ(read.pairs, c.pairs);
}

// The last tab of a line divides it, so a find string may contain tabs but a replace string can't.
// Blank lines and lines without a tab are skipped, and the carriage return of a CRLF line end does
// not become part of the replace string. A line with an empty find string is still read as a pair.
INSTANTIATE_TEST_SUITE_P(
    Cases, MultiReplacePairsFileRead,
    testing::Values(FileCase{"lastTabSplits", "a\tb\tc\n", {{"a\tb", "c"}}},
                    FileCase{"noReplaceString", "a\t\n", {{"a", ""}}},
                    FileCase{"linesWithoutTabSkipped", "x\na\tb\n\ny", {{"a", "b"}}},
                    FileCase{"crlf", "a\tb\r\nc\td\r\n", {{"a", "b"}, {"c", "d"}}},
                    FileCase{"emptyFindString", "\tb\n", {{"", "b"}}},
                    FileCase{"utf8", "\xc3\xa9\t\xe2\x82\xac\n", {{"\u00e9", "\u20ac"}}}),
    caseName<FileCase>);

TEST(MultiReplacePairsFile, WritesUsableRowsAndReadsThemBack)
{
    registerFactoryDefaults();
    QTemporaryDir folder;
    const QString path =
        folder.filePath(QString::fromLatin1(MultiReplacePairsFile::defaultFileName));
    const Pairs rows{{"a", QString()}, {}, {"", "x"}, {"\u00e9", "b"}};
    // The returned optional holds an error, so an empty one means success.
    ASSERT_FALSE(MultiReplacePairsFile::write(path, rows).has_value());
    EXPECT_EQ(filetest::readBytes(path), QByteArray("a\t\n\xc3\xa9\tb\n"));
    // Marked as the editor's text, with only the encoding and the date in the record.
    const std::optional<platform::FinderInfo> info = platform::FinderInfo::read(path);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->type(), platform::fourCharCode("TEXT"));
    EXPECT_EQ(info->creator(), platform::fourCharCode("VLXQ"));
    const std::optional<OtherAttributeRecord> record =
        ResourceForkAttributes::loadOtherAttribute(path);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->encoding, std::optional<qint64>(4));
    EXPECT_TRUE(record->savedDate.has_value());
    EXPECT_FALSE(record->foregroundColor.has_value());
    const MultiReplacePairsRead read = MultiReplacePairsFile::read(path);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.pairs, Pairs({{"a", ""}, {"\u00e9", "b"}}));
}

// Writing does not create the missing folder. It reports an error with a message and leaves
// nothing behind in the parent folder.
TEST(MultiReplacePairsFile, ReportsFailures)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("missing/pairs.txt"));
    const std::optional<platform::FileError> error =
        MultiReplacePairsFile::write(path, {{"a", "b"}});
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->message().isEmpty());
    EXPECT_TRUE(filetest::entries(folder.path()).isEmpty());
    EXPECT_FALSE(MultiReplacePairsFile::read(folder.filePath(QStringLiteral("none.txt"))).ok);
}

} // namespace
