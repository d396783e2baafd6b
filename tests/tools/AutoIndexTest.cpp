// The auto index over a text: the items its rows give, previous and next place, and the rows'
// text form.
#include "tools/Vx6AutoIndex.h"

#include <gtest/gtest.h>

using platform::Range;
using Vx6AutoIndex::Row;

namespace {
// Separators appear as "---", so one list comparison checks both the titles and where the
// separators stand.
QStringList itemTitles(const QList<Vx6AutoIndex::Item> &items)
{
    QStringList list;
    for (const auto &item : items)
        list.append(item.separator ? QStringLiteral("---") : item.title);
    return list;
}

// The templates take the pattern's groups by number: "1.1 intro" matches the second row and gives
// "  1.1", with the template's leading spaces kept as an indent.
const QList<Row> chapterRows{
    {QStringLiteral("^Chapter (\\d+)"), QStringLiteral("Ch \\1"), true},
    {QStringLiteral("^(\\d+)\\.(\\d+) "), QStringLiteral("  \\1.\\2"), false}};
} // namespace

TEST(AutoIndex, ItemsFollowTheTextWithRowsInTheirOrderAtOnePlace)
{
    const QString text = QStringLiteral("Chapter 1\n1.1 intro\nChapter 2\n2.1 more\n");
    const QList<Vx6AutoIndex::Item> items = Vx6AutoIndex::items(text, chapterRows);
    EXPECT_EQ(itemTitles(items), QStringList({"Ch 1", "  1.1", "Ch 2", "  2.1"}));
    EXPECT_TRUE(items.at(0).bold);
    EXPECT_FALSE(items.at(1).bold);
    // The first two lines take 10 characters each with their line ends, so "Chapter 2" starts at
    // 20 and is 9 long.
    EXPECT_EQ(items.at(2).range, Range(20, 9));

    // Both patterns match at index 1 of "xab". The shorter match comes first because its row does.
    const QList<Row> twoAtOnePlace{{QStringLiteral("a"), QStringLiteral("first"), false},
                                   {QStringLiteral("ab"), QStringLiteral("second"), false}};
    EXPECT_EQ(itemTitles(Vx6AutoIndex::items(QStringLiteral("xab"), twoAtOnePlace)),
              QStringList({"first", "second"}));
}

TEST(AutoIndex, LineEndsBecomeSpacesSeparatorsStandAndBadRowsAreSkipped)
{
    // The first row's title is its whole match, line end included, which must come out as a space.
    // The title "separator" makes the second row's matches separators. The third pattern does not
    // compile and the last template ends in a lone backslash, so neither row gives an item.
    const QList<Row> rows{{QStringLiteral("one\\ntwo"), QStringLiteral("\\0"), false},
                          {QStringLiteral("^-+$"), QStringLiteral("separator"), false},
                          {QStringLiteral("(unclosed"), QStringLiteral("x"), false},
                          {QStringLiteral("three"), QStringLiteral("bad\\"), false}};
    EXPECT_EQ(itemTitles(Vx6AutoIndex::items(QStringLiteral("one\ntwo\n---\nthree\n"), rows)),
              QStringList({"one two", "---"}));
}

TEST(AutoIndex, PreviousAndNextPlace)
{
    const QString text = QStringLiteral("Chapter 1\n1.1 intro\nChapter 2\n");
    // Next starts after the selection, so the selected place is not found again.
    EXPECT_EQ(Vx6AutoIndex::nextPlace(text, chapterRows, Range(0, 0)), Range(0, 9));
    // The place is 4 long because the pattern takes in the space after "1.1".
    EXPECT_EQ(Vx6AutoIndex::nextPlace(text, chapterRows, Range(0, 9)), Range(10, 4));
    EXPECT_EQ(Vx6AutoIndex::nextPlace(text, chapterRows, Range(20, 9)), std::nullopt);
    // The chapter at 20 starts where the selection does, so it does not count as previous.
    EXPECT_EQ(Vx6AutoIndex::previousPlace(text, chapterRows, Range(20, 0)), Range(10, 4));
    EXPECT_EQ(Vx6AutoIndex::previousPlace(text, chapterRows, Range(10, 4)), Range(0, 9));
    EXPECT_EQ(Vx6AutoIndex::previousPlace(text, chapterRows, Range(0, 0)), std::nullopt);

    // On a tie the earlier row wins; separator rows take no part.
    const QList<Row> tie{{QStringLiteral("-"), QStringLiteral("separator"), false},
                         {QStringLiteral("ab"), QStringLiteral("x"), false},
                         {QStringLiteral("abc"), QStringLiteral("y"), false}};
    // The dashes at 0 and 1 are passed over. Both other rows match at 3, and the length 2 shows
    // that "ab" won over the longer "abc".
    EXPECT_EQ(Vx6AutoIndex::nextPlace(QStringLiteral("-- abc"), tie, Range(0, 0)), Range(3, 2));
    // Going back from the end passes the dashes at 4 and 5 and reaches the tie at 0.
    EXPECT_EQ(Vx6AutoIndex::previousPlace(QStringLiteral("abc --"), tie, Range(6, 0)), Range(0, 2));
}

TEST(AutoIndex, TheTextFormRoundTripsAndIgnoresLinesWithoutATab)
{
    const QString text = Vx6AutoIndex::textOfRows(chapterRows);
    // A tab parts the pattern from the template, and a third field is written for the bold row
    // alone. The space that ends the second pattern must survive before its tab.
    EXPECT_EQ(text,
              QStringLiteral("^Chapter (\\d+)\tCh \\1\tBold\n^(\\d+)\\.(\\d+) \t  \\1.\\2\n"));
    const QList<Row> back = Vx6AutoIndex::rowsFromText(text + QStringLiteral("no tab here\n"));
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back.at(0).pattern, chapterRows.at(0).pattern);
    EXPECT_EQ(back.at(0).titleTemplate, chapterRows.at(0).titleTemplate);
    EXPECT_TRUE(back.at(0).bold);
    EXPECT_FALSE(back.at(1).bold);
    // The form for the settings is a second round trip, separate from the text form.
    EXPECT_EQ(Vx6AutoIndex::rowsFrom(Vx6AutoIndex::storedRows(back)).size(), 2);
}
