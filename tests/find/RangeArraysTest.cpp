/*
 * Checks helpers that turn lists of text ranges into other lists: the gaps between them, the
 * paragraphs around them, the ranges that hold characters, and positions counted from the other
 * end. The functions are independent of each other. They keep the order of their input, and an
 * empty list gives an empty one except for the gaps, where it gives the whole range.
 */
#include "tools/RangeArrays.h"

#include "platform/text/TextStorage.h"

#include <QVariantMap>
#include <gtest/gtest.h>

using platform::Range;

namespace {

// Here loc counts from 1, so record(1, 4) stands for the range {0, 4}.
QVariantMap record(qsizetype loc, qsizetype len)
{
    return {{QStringLiteral("loc"), loc}, {QStringLiteral("len"), len}};
}

struct InvertCase
{
    const char *name;
    Range whole;
    RangeArray listed;
    RangeArray gaps;
};

} // namespace

// n ranges give n + 1 gaps, empty ones included, so gap i lies before range i. In the first case
// the ranges 0-5 and 5-8 touch, which leaves {5, 0} between them.
TEST(RangeArrays, InvertKeepsEmptyGapsAndAlwaysOneMore)
{
    const InvertCase cases[] = {
        {"touching and at both ends",
         {0, 20},
         {{0, 5}, {5, 3}, {15, 5}},
         {{0, 0}, {5, 0}, {8, 7}, {20, 0}}},
        {"nothing listed", {4, 10}, {}, {{4, 10}}},
        {"inside a range that does not start at 0", {10, 10}, {{12, 2}}, {{10, 2}, {14, 6}}},
        {"empty matches", {0, 3}, {{0, 0}, {3, 0}}, {{0, 0}, {0, 3}, {3, 0}}},
    };
    for (const InvertCase &row : cases)
        EXPECT_EQ(invertRangeArray(row.whole, row.listed), row.gaps) << row.name;
}

TEST(RangeArrays, RecordsBecomeZeroBasedRanges)
{
    EXPECT_EQ(convertRangeArray({record(1, 4)}), (RangeArray{{0, 4}}));
    EXPECT_EQ(convertRangeArray({record(2, 2), record(5, 2)}), (RangeArray{{1, 2}, {4, 2}}));
    EXPECT_TRUE(convertRangeArray({}).isEmpty());
}

// A range is skipped if the last paragraph range added already covers it: {4, 6} crosses the line
// end and gives {0, 14}, which holds {9, 2}. Just that last entry is compared, so going back to an
// earlier paragraph adds it again.
TEST(RangeArrays, ParagraphsOfRanges)
{
    const QString text = QStringLiteral("one two\nthree\nfour five six\nseven");
    const struct
    {
        const char *name;
        RangeArray ranges;
        RangeArray paragraphs;
    } cases[] = {
        {"two matches in one paragraph", {{0, 3}, {4, 3}}, {{0, 8}}},
        {"adjacent paragraphs stay apart", {{0, 3}, {8, 5}}, {{0, 8}, {8, 6}}},
        {"a range over two paragraphs takes in the next range", {{4, 6}, {9, 2}}, {{0, 14}}},
        {"an unsorted list may give a paragraph twice",
         {{0, 1}, {8, 1}, {2, 1}},
         {{0, 8}, {8, 6}, {0, 8}}},
        {"the unterminated last line", {{text.size(), 0}}, {{28, 5}}},
        {"nothing listed", {}, {}},
    };
    for (const auto &row : cases)
        EXPECT_EQ(expandToParagraphRangeArray(text, row.ranges), row.paragraphs) << row.name;
}

TEST(RangeArrays, OnlyRangesThatHoldCharacters)
{
    EXPECT_EQ(nonEmptyRanges({{0, 0}, {3, 2}, {9, 0}, {12, 1}}), (RangeArray{{3, 2}, {12, 1}}));
    EXPECT_TRUE(nonEmptyRanges({{4, 0}}).isEmpty());
}

// The location is the distance from the end of the text to the end of the range, so the start is
// length - location - size: 100 - 50 - 5 = 45.
TEST(RangeArrays, EndRelativeRangesFromTheStart)
{
    EXPECT_EQ(convertRangesFromStart(100, {{0, 10}}), (RangeArray{{90, 10}}));
    EXPECT_EQ(convertRangesFromStart(100, {{30, 0}}), (RangeArray{{70, 0}}));
    // Recorded from the last range to the first, they come back in that order.
    const platform::TextStorage storage(QString(100, u'x'));
    EXPECT_EQ(convertRangesFromStart(storage, {{0, 10}, {50, 5}}), (RangeArray{{90, 10}, {45, 5}}));
    EXPECT_TRUE(convertRangesFromStart(storage, {}).isEmpty());
}
