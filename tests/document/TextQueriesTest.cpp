// The document's answers about its text: the drawer statistics as a pure function of text and
// ranges, paragraphs at the edges of the text, clamped selections and attribute runs.
#include "document/Vx5Document.h"
#include "document/Vx5TextStatistics.h"
#include "document/Vx5TextStorage.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "support/EventLoopWaits.h"
#include "support/PlainDocumentFixture.h"
#include "support/RowNames.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QTest>

using platform::Range;

namespace {

// A row holds one text, the selected ranges and the figures expected for them. The text is read up
// to its terminating null, so a row cannot hold U+0000.
struct StatisticsCase
{
    const char16_t *text;
    QVector<Range> ranges;
    // Filled by position from seven bare numbers, so the rows depend on the order in which
    // Vx5TextStatistics declares its fields.
    Vx5TextStatistics expected;
};

class Statistics : public ::testing::TestWithParam<StatisticsCase>
{
};

TEST_P(Statistics, CountsWordsVisiblesBytesAndCharacters)
{
    const StatisticsCase &row = GetParam();
    // Counting needs neither a document nor a view. For "ab cd" with {1, 3} the selection is "b
    // c": both words are touched, so 2 words, and the blank counts, so 3 visibles, 3 bytes and 3
    // characters.
    const Vx5TextStatistics counts =
        Vx5TextStatistics::count(QString::fromUtf16(row.text), row.ranges);
    EXPECT_EQ(counts.wordsInSelection, row.expected.wordsInSelection);
    EXPECT_EQ(counts.wordsInDocument, row.expected.wordsInDocument);
    EXPECT_EQ(counts.visiblesInSelection, row.expected.visiblesInSelection);
    EXPECT_EQ(counts.visiblesInDocument, row.expected.visiblesInDocument);
    // Bytes differ from characters once wide characters occur: "a\tb\n日本" has four characters of 1
    // byte and two of 2 bytes, 8 in the document, 4 in the selected pair.
    EXPECT_EQ(counts.bytesInSelection, row.expected.bytesInSelection);
    EXPECT_EQ(counts.bytesInDocument, row.expected.bytesInDocument);
    EXPECT_EQ(counts.charactersInSelection, row.expected.charactersInSelection);
}

// Fields: words sel/doc, visibles sel/doc, bytes sel/doc, characters sel.
INSTANTIATE_TEST_SUITE_P(
    Texts, Statistics,
    ::testing::Values(
        StatisticsCase{u"ab cd", {Range{1, 3}}, {2, 2, 3, 5, 3, 5, 3}},
        StatisticsCase{u"ab cd", {Range{0, 0}}, {0, 2, 0, 5, 0, 5, 0}},
        StatisticsCase{u"", {Range{0, 0}}, {0, 0, 0, 0, 0, 0, 0}},
        // Tabs and line ends are no visibles; a character from U+0100 is a word and 2 bytes.
        StatisticsCase{u"a\tb\n日本", {Range{4, 2}}, {1, 3, 2, 4, 4, 8, 2}},
        // Dashes and blanks end words; a blank counts as visible.
        StatisticsCase{u"a\u2014b c", {}, {0, 3, 0, 5, 0, 6, 0}},
        // Several ranges, in order.
        StatisticsCase{u"one two three", {Range{0, 2}, Range{8, 3}}, {2, 3, 5, 13, 5, 13, 5}}),
    [](const ::testing::TestParamInfo<StatisticsCase> &info) {
        // The index keeps the names apart, since GoogleTest wants them unique and "ab cd" occurs
        // in two rows.
        return vxtest::testName(QString::fromUtf16(info.param.text)) + "_" +
               std::to_string(info.index);
    });

class TextQueries : public PlainDocumentFixture
{
protected:
    void SetUp() override
    {
        PlainDocumentFixture::SetUp();
        document = openUntitledPlain();
        // A fatal failure here returns before viewOf gets a null document, and GoogleTest then
        // skips the test body.
        ASSERT_TRUE(document);
        view = viewOf(document);
    }
    // Inserts at the caret, which stands after the last insertion, so repeated calls append. The
    // paragraph and layout tests build their texts that way.
    void putText(const QString &text) { view->insertText(text); }

    Vx5Document *document = nullptr;
    Vx5TextView *view = nullptr;
};

TEST_F(TextQueries, TheDrawerCountsTheSelectionTheUserMade)
{
    QTest::keyClicks(view, QStringLiteral("ab cd"));
    // Same text and range as the first row of the table above, so the document has to report the
    // same seven figures.
    view->setSelectedRange(Range{1, 3});
    qint32 counts[7] = {};
    document->wordsInSelection(&counts[0], &counts[1], &counts[2], &counts[3], &counts[4],
                               &counts[5], &counts[6]);
    EXPECT_EQ(QVector<qint32>(std::begin(counts), std::end(counts)),
              (QVector<qint32>{2, 2, 3, 5, 3, 5, 3}));
}

TEST_F(TextQueries, ParagraphsAtTheEndOfTheText)
{
    putText(QStringLiteral("abc"));
    // The end of "abc" still belongs to its paragraph when asked by range. Asked by character
    // index, 3 names no character and gives an empty range at the end.
    EXPECT_EQ(document->paragraphRangeForRange(Range{3, 0}), (Range{0, 3}));
    EXPECT_EQ(document->paragraphRangeAtCharIndex(3), (Range{3, 0}));
    putText(QStringLiteral("\n"));
    // After the line feed the end is a new, empty paragraph at 4, and the first one has grown to
    // {0, 4}, its line feed included.
    EXPECT_EQ(document->paragraphRangeForRange(Range{4, 0}), (Range{4, 0}));
    EXPECT_EQ(document->paragraphRangeAtCharIndex(1), (Range{0, 4}));
    putText(QStringLiteral("de\nfg"));
    // The text is now "abc\nde\nfg". {1, 4} ends inside the second paragraph, so the answer widens
    // to both, 4 + 3 characters. Paragraph indexes count from 0, which makes 2 the final "fg".
    EXPECT_EQ(document->paragraphRangeForRange(Range{1, 4}), (Range{0, 7}));
    EXPECT_EQ(document->paragraphRangeAtParaIndex(2), (Range{7, 2}));
}

TEST_F(TextQueries, SelectingPastTheEndSelectsTheEndAndNothingInsideABatch)
{
    putText(QStringLiteral("hello"));
    // The text has 5 characters: location 40 is cut to 5 with no length left, and {3, 40} below
    // keeps its start and is cut to length 2.
    document->setSelectedRange(Range{40, 3}, false);
    EXPECT_EQ(view->selectedRange(), (Range{5, 0}));
    document->setSelectedRange(Range{3, 40}, false);
    EXPECT_EQ(view->selectedRange(), (Range{3, 2}));
    document->textStorage()->beginEditing();
    // A selection asked for during a batch is dropped, not put off: {3, 2} still stands after
    // endEditing.
    document->setSelectedRange(Range{0, 1}, false);
    document->textStorage()->endEditing();
    EXPECT_EQ(view->selectedRange(), (Range{3, 2}));
    ASSERT_TRUE(document->selectedRanges().has_value());
    EXPECT_EQ(document->selectedRanges()->size(), 1);
}

TEST_F(TextQueries, AttributeRunsPastTheLastAnswerTheLastRun)
{
    putText(QStringLiteral("aaabbbccc"));
    // Colouring the middle three characters splits the text into three runs: 0 to 2, 3 to 5 and 6
    // to 8.
    document->textStorage()->addAttribute(Range{3, 3}, platform::ForegroundColorAttributeName,
                                          QColor(Qt::red));
    EXPECT_EQ(document->characterRangeForAttributeRunIndex(0), (Range{0, 3}));
    EXPECT_EQ(document->characterRangeForAttributeRunIndex(1), (Range{3, 3}));
    EXPECT_EQ(document->characterRangeForAttributeRunIndex(7), (Range{6, 3}));
    EXPECT_EQ(document->attributeRunIndexOfCharacter(4), 1);
    // Past the end the two lookups differ: character 9 gives 3, the number of runs, while run
    // index 7 falls back to the last run.
    EXPECT_EQ(document->attributeRunIndexOfCharacter(9), 3);
}

TEST_F(TextQueries, WindowViewHasOnePageAndLinesOfTheLayout)
{
    putText(QStringLiteral("one\ntwo\nthree"));
    eventloopwaits::queuedEventsHandled();
    EXPECT_EQ(document->pageIndexOfCharacter(7), 0u);
    EXPECT_EQ(document->pageRangeAtPageIndex(3), (Range{0, 13}));
    EXPECT_EQ(document->substringWithRange(Range{4, 40}), QStringLiteral("two\nthree"));
    EXPECT_EQ(document->countLinesInCharRange(Range{0, 13}), 3u);
    // {5, 4} runs from inside "two" to the first letter of "three", so both lines are taken whole:
    // 4 to 13.
    EXPECT_EQ(document->lineRangeForRange(Range{5, 4}), (Range{4, 9}));
    const QPointF endOfLine = document->locationForCharacterAtIndex(13);
    EXPECT_GT(endOfLine.x(), document->locationForCharacterAtIndex(8).x());
    putText(QStringLiteral("\n"));
    // Index 14 follows the new line feed and lies on the empty last line, hence lower than the end
    // of "three" measured before the insertion.
    const QPointF afterLineFeed = document->locationForCharacterAtIndex(14);
    EXPECT_GT(afterLineFeed.y(), endOfLine.y());
}

} // namespace
