// Line and page questions in page view, answered from each page's table of lines: the numbers
// run on over page breaks, the ends of the text and of the pages answer soundly, and the tables
// follow typing and undo.
#include "pageview/PageLineTables.h"
#include "pageview/PageStrip.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/PageFlow.h"

#include "PageViewFixture.h"

using platform::Range;

namespace {

// Twenty short lines, a paragraph long enough to run over the first page break, then eighty
// short lines: 101 paragraphs on at least three pages.
QString textOverPages()
{
    // Paragraphs 0 to 19 are the short lines, 20 is the long one and 21 to 100 are the tail. The
    // final line break leaves an empty line behind it, which answers as paragraph 101.
    QString text;
    for (int i = 0; i < 20; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    for (int i = 0; i < 600; ++i)
        text += QStringLiteral("word%1 ").arg(i);
    text += u'\n';
    for (int i = 0; i < 80; ++i)
        text += QStringLiteral("tail %1\n").arg(i);
    return text;
}

// What a question answers and what it should, worked out from the pages and the layout.
struct Answer
{
    // A Range serves here as a plain pair of numbers too, such as a line and a paragraph index, so
    // that one comparison covers all the questions.
    Range actual;
    Range expected;
};

// The expected value is worked out by the function as well, since where pages and lines break is
// known only after layout.
struct QueryCase
{
    const char *name;
    std::function<Answer(Vx5Document *, pageview::PageStrip *)> ask;
};

qsizetype pageStart(pageview::PageStrip *strip, int page)
{
    // The glyph location is used as a character index throughout these tests, which takes the two
    // to be the same for this text.
    return strip->flow()->page(page).glyphRange.location;
}

// Visual lines holding characters (the empty line after the final line break holds none).
quint32 linesWithText(pageview::PageStrip *strip)
{
    // The subtraction holds only for text ending in a line break, as textOverPages() does.
    qsizetype count = 0;
    for (int page = 0; page < strip->numberOfPages(); ++page)
        count += strip->flow()->page(page).lineCount;
    return quint32(count - 1);
}

platform::LayoutManager *layoutOf(Vx5Document *document)
{
    return document->splitView()->firstTextView()->layoutManager();
}

// The characters of the nth visual line of the whole text, from the layout itself.
Range lineFromLayout(Vx5Document *document, quint32 line)
{
    Range found;
    quint32 seen = 0;
    layoutOf(document)->enumerateLineFragments(Range{0, document->textStorage()->length()},
                                               [&](const platform::LineFragment &fragment) {
                                                   if (seen++ < line)
                                                       return true;
                                                   found = fragment.characterRange;
                                                   return false;
                                               });
    return found;
}

Range indexes(quint32 line, quint32 paragraph)
{
    // Packs both indexes into one Range, the line as location and the paragraph as length.
    return Range{qsizetype(line), qsizetype(paragraph)};
}

Range indexesOf(Vx5Document *document, qsizetype index)
{
    quint32 line = 0, paragraph = 0;
    document->lineIndexAndParaIndexOfCharacterIndex(&line, &paragraph, index);
    return indexes(line, paragraph);
}

const QueryCase kQueries[] = {
    {"TheTextLengthAnswersTheLastLinePlusOne",
     [](Vx5Document *d, pageview::PageStrip *s) {
         // Lines count from 0, so the number of lines with text is also the index of the empty
         // line after them.
         return Answer{indexesOf(d, d->textStorage()->length()), indexes(linesWithText(s), 101)};
     }},
    {"TheLastCharacterAnswersTheLastLine",
     [](Vx5Document *d, pageview::PageStrip *s) {
         // The last character is the final line break, which still belongs to the last tail line,
         // paragraph 100.
         return Answer{indexesOf(d, d->textStorage()->length() - 1),
                       indexes(linesWithText(s) - 1, 100)};
     }},
    {"AParagraphOverAPageBreakKeepsItsIndexAndLinesRunOn",
     [](Vx5Document *d, pageview::PageStrip *s) {
         // If page 0 has n lines, they are 0 to n - 1 and the next page starts with line n. The
         // paragraph stays 20, because the break falls inside the long one.
         return Answer{indexesOf(d, pageStart(s, 1)),
                       indexes(quint32(s->flow()->page(0).lineCount), 20)};
     }},
    {"APageIndexBeyondTheLastAnswersTheLastPage",
     [](Vx5Document *d, pageview::PageStrip *s) {
         return Answer{d->pageRangeAtPageIndex(999),
                       d->pageRangeAtPageIndex(s->numberOfPages() - 1)};
     }},
    {"APageRunsToTheNextPagesFirstLine",
     [](Vx5Document *d, pageview::PageStrip *s) {
         // The length is the distance between two page starts, so consecutive pages leave no gap
         // and share no character.
         return Answer{d->pageRangeAtPageIndex(1),
                       Range{pageStart(s, 1), pageStart(s, 2) - pageStart(s, 1)}};
     }},
    {"ALineIndexBeyondAllLinesAnswersTheTextLengthAndNothing",
     [](Vx5Document *d, pageview::PageStrip *) {
         return Answer{d->lineRangeAtLineIndex(100000), Range{d->textStorage()->length(), 0}};
     }},
    {"ALineIndexOnTheSecondPageAnswersItsLine",
     [](Vx5Document *d, pageview::PageStrip *s) {
         // Adding 3 to the first page's line count gives the fourth line of the second page.
         const quint32 line = quint32(s->flow()->page(0).lineCount + 3);
         return Answer{d->lineRangeAtLineIndex(line), lineFromLayout(d, line)};
     }},
    {"ALineIndexAtAPageBreakRunsToTheNextPage",
     [](Vx5Document *d, pageview::PageStrip *s) {
         // The last line of the first page. Its range must reach exactly to the start of the next
         // page, so the length is measured from there.
         const quint32 line = quint32(s->flow()->page(0).lineCount - 1);
         const Range range = d->lineRangeAtLineIndex(line);
         return Answer{range,
                       Range{lineFromLayout(d, line).location, pageStart(s, 1) - range.location}};
     }},
    {"ACharacterAnswersTheLineItStandsIn",
     [](Vx5Document *d, pageview::PageStrip *s) {
         // A position some way into the third page, so that the answer has to be the start of a
         // line found from within it.
         const qsizetype inside = pageStart(s, 2) + 17;
         return Answer{d->lineRangeAtCharIndex(inside),
                       layoutOf(d)->lineFragmentForGlyphAtIndex(inside).characterRange};
     }},
    {"ACharacterAnswersThePageItStandsOn",
     [](Vx5Document *d, pageview::PageStrip *s) {
         // Asks on both sides of a break: the first character of the third page gives page 2, the
         // one before it page 1.
         return Answer{Range{qsizetype(d->pageIndexOfCharacter(pageStart(s, 2))),
                             qsizetype(d->pageIndexOfCharacter(pageStart(s, 2) - 1))},
                       Range{2, 1}};
     }},
    {"TheTextLengthStandsOnTheLastPage",
     [](Vx5Document *d, pageview::PageStrip *s) {
         // The second number is unused and 0 on both sides.
         return Answer{Range{qsizetype(d->pageIndexOfCharacter(d->textStorage()->length())), 0},
                       Range{s->numberOfPages() - 1, 0}};
     }},
};

class PageQueries : public PageViewFixture, public ::testing::WithParamInterface<QueryCase>
{
};

TEST_P(PageQueries, AnswerFromThePagesLines)
{
    Vx5Document *document = openInPageView(textOverPages().toUtf8());
    ASSERT_TRUE(document);
    pageview::PageStrip *strip = document->pageStrip();
    // These checks guard the setup. The questions need a third page and a paragraph lying across
    // the first break; with another font or page size they could otherwise pass without testing
    // the break.
    ASSERT_GE(strip->numberOfPages(), 3);
    // The long paragraph runs over the first page break.
    const qsizetype paragraph = document->paragraphRangeAtParaIndex(20).location;
    ASSERT_LT(paragraph, pageStart(strip, 1));
    ASSERT_GT(document->paragraphRangeAtParaIndex(21).location, pageStart(strip, 1));

    const Answer answer = GetParam().ask(document, strip);
    EXPECT_EQ(answer.actual, answer.expected);
}

// The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, PageQueries, ::testing::ValuesIn(kQueries),
                         [](const ::testing::TestParamInfo<QueryCase> &info) {
                             return std::string(info.param.name);
                         });

class PageTables : public PageViewFixture
{
protected:
    static pageview::PageLineTables *tablesOf(Vx5Document *document)
    {
        return document->pageStrip()->lineTables();
    }
    // Puts the caret at a character and presses Return there.
    static void breakLineAt(Vx5Document *document, qsizetype index)
    {
        // The break goes in as a key press, so it takes the same path as a user's typing. The
        // selection is empty, so nothing is replaced and the text grows by one character.
        Vx5TextView *view = textView(document);
        view->setFocus();
        view->setSelectedRange(Range{index, 0});
        QTest::keyClick(view, Qt::Key_Return);
    }
};

TEST_F(PageTables, WithNumbersHiddenLayoutLeavesTheTablesToTheNextQuestion)
{
    Vx5Document *document = openInPageView(lines(120).toUtf8());
    ASSERT_TRUE(document);
    ASSERT_FALSE(document->lineNumberVisible());
    pageview::PageLineTables *tables = tablesOf(document);
    // Asking now brings the tables up to date, so what is stale later comes from the edit below.
    const quint32 before = document->lineIndexOfCharacter(document->textStorage()->length());
    breakLineAt(document, 0);
    eventloopwaits::queuedEventsHandled();
    // Laid out to the end, the document told location 0, and nothing rebuilt.
    EXPECT_EQ(tables->lineInfoInvalidLocation(), 0);
    // A value other than 0 marks the tables as out of date. It is read before any question is
    // asked, because asking would rebuild them.
    EXPECT_NE(tables->lastInvalidLineInfo(), 0);
    // The question rebuilds first and answers the current text.
    EXPECT_EQ(document->lineIndexOfCharacter(document->textStorage()->length()), before + 1);
    EXPECT_EQ(tables->lastInvalidLineInfo(), 0);
    // -1 stands for no invalid location, as 0 is a real one: the start of the text.
    EXPECT_EQ(tables->lineInfoInvalidLocation(), -1);
}

TEST_F(PageTables, WithNumbersShownTheTablesFollowTypingByThemselves)
{
    Vx5Document *document = openInPageView(lines(120).toUtf8());
    ASSERT_TRUE(document);
    EXPECT_TRUE(menudriving::choose(document, menutag::view::showLineNumbers));
    pageview::PageLineTables *tables = tablesOf(document);
    breakLineAt(document, 0);
    // No line question is asked before this, so the rebuild must have come from the editor itself.
    EXPECT_TRUE(eventually([&] { return tables->lastInvalidLineInfo() == 0; }));
    // The second page's first line moved down by one.
    const pageview::PageLineTables::PageTable &second = tables->tableOfPage(1);
    ASSERT_FALSE(second.lineInfoArray.empty());
    // Lines count from 0 over all pages, so the first page's line count is the index of this line.
    EXPECT_EQ(second.lineInfoArray.front().lineIndex(),
              quint32(document->pageStrip()->flow()->page(0).lineCount));
    EXPECT_EQ(second.lineInfoArray.front().charIndex(),
              quint32(document->pageStrip()->flow()->page(1).glyphRange.location));
}

TEST_F(PageTables, AnUndoThatChangesTheLineCountRebuildsAtOnce)
{
    Vx5Document *document = openInPageView(lines(120).toUtf8());
    ASSERT_TRUE(document);
    pageview::PageLineTables *tables = tablesOf(document);
    const qsizetype length = document->textStorage()->length();
    // This local hides the lines() helper used above for the rest of the test.
    const quint32 lines = document->lineIndexOfCharacter(length);
    breakLineAt(document, 10);
    eventloopwaits::queuedEventsHandled();
    // Besides checking the first break, this question brings the tables up to date, so what is out
    // of date afterwards is due to the second break.
    ASSERT_EQ(document->lineIndexOfCharacter(length + 1), lines + 1);

    breakLineAt(document, 20);
    eventloopwaits::queuedEventsHandled();
    // Shows that the tables are stale just before the undo; without it the check after the undo
    // would prove nothing.
    ASSERT_NE(tables->lastInvalidLineInfo(), 0);
    EXPECT_TRUE(menudriving::choose(document, menutag::edit::undo));
    // Rebuilt by the undo itself, before any question or idle moment.
    EXPECT_EQ(tables->lastInvalidLineInfo(), 0);
    const int last = tables->numberOfPages() - 1;
    const pageview::PageLineTables::PageTable &lastPage = tables->tableOfPage(last);
    // The last page's table can be empty, and then the page before it holds the last entries.
    const pageview::PageLineTables::PageTable &table =
        lastPage.lineInfoArray.empty() ? tables->tableOfPage(last - 1) : lastPage;
    // One more than at the start: the undo took back the second break and the first one remains.
    EXPECT_EQ(table.nextPageLineIndex, lines + 1);
}

TEST_F(PageTables, TheLineAtAPointIsTheLastWhoseTopIsAtOrAboveIt)
{
    Vx5Document *document = openInPageView(lines(120).toUtf8());
    ASSERT_TRUE(document);
    pageview::PageLineTables *tables = tablesOf(document);
    const std::vector<Vx5LineInfo> &second = tables->tableOfPage(1).lineInfoArray;
    ASSERT_GT(second.size(), 3u);
    // The distance between the first two tops is taken as the height of each line; the text is
    // made of like lines.
    const qreal height = second[1].fragmentRect().top() - second[0].fragmentRect().top();
    const size_t last = second.size() - 1;
    // Points outside the lines are held to the nearest end, so -30 gives entry 0. Halfway into the
    // third line is 2.5 heights, and the last top at or above that belongs to entry 2. A point
    // exactly on a top already belongs to that line.
    const struct
    {
        const char *where;
        qreal y;
        size_t line;
    } cases[] = {
        {"above the first line", -30, 0},
        {"on the first line's top", 0, 0},
        {"inside the third line", 2 * height + height / 2, 2},
        {"on the fourth line's top", second[3].fragmentRect().top(), 3},
        {"below the last line", second.back().fragmentRect().bottom() + 500, last},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(tables->lineInfoIndexAtPoint(1, QPointF(10, c.y)), c.line);
    }
    // A page of one line, or none, answers its first entry.
    Vx5Document *single = openInPageView("one line\n", QStringLiteral("single.txt"));
    ASSERT_TRUE(single);
    // The point lies far below the single line and still gives entry 0.
    EXPECT_EQ(tablesOf(single)->lineInfoIndexAtPoint(0, QPointF(10, 300)), 0u);
}

TEST_F(PageTables, LinesLinkToTheNextOneAcrossPages)
{
    Vx5Document *document = openInPageView(lines(120).toUtf8());
    ASSERT_TRUE(document);
    pageview::PageLineTables *tables = tablesOf(document);
    const pageview::PageLineTables::PageTable &first = tables->tableOfPage(0);
    const pageview::PageLineTables::PageTable &second = tables->tableOfPage(1);
    ASSERT_FALSE(first.lineInfoArray.empty());
    ASSERT_FALSE(second.lineInfoArray.empty());
    // Compares addresses: the last entry of one page points at the first entry stored for the
    // next, so a rebuild has to renew these links along with the entries.
    EXPECT_EQ(first.lineInfoArray.back().nextLineInfo(), &second.lineInfoArray.front());
    // Where a page says the next one begins must agree with that page's own first entry, for
    // characters and for lines.
    EXPECT_EQ(first.nextPageCharIndex, second.lineInfoArray.front().charIndex());
    EXPECT_EQ(first.nextPageLineIndex, second.lineInfoArray.front().lineIndex());
    // Rectangles are the page's own: its first line at its top.
    EXPECT_EQ(second.lineInfoArray.front().fragmentRect().top(), 0);
}

} // namespace
