// A long Japanese file on pages, the way a user goes through it: open it, show it as pages from
// the View menu, read a footer and the margin numbers, type far down, turn the pages vertical
// and back, and return to the window view with the selection where it was.
#include "pageview/PageNumberLabels.h"
#include "pageview/PageStrip.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/PageFlow.h"
#include "support/TextViewInk.h"

#include "PageViewFixture.h"

#include <QApplication>
#include <QScrollBar>

using platform::Range;

namespace {

constexpr int kPages = 300;

QString japaneseLines(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("猫である。名前は無い。行%1\n").arg(i);
    return text;
}

class PageViewEndToEnd : public PageViewFixture
{
protected:
    // How many of these lines one page holds, found on a short file of the same lines.
    int linesPerPage()
    {
        Vx5Document *sample =
            openInPageView(japaneseLines(150).toUtf8(), QStringLiteral("sample.txt"));
        if (!sample)
            return 0;
        return int(sample->pageStrip()->flow()->page(0).lineCount);
    }
};

TEST_F(PageViewEndToEnd, AThreeHundredPageJapaneseFile)
{
    const int perPage = linesPerPage();
    ASSERT_GT(perPage, 10);
    // The empty line after the final line break fills the last page.
    Vx5Document *document =
        openInPageView(japaneseLines(kPages * perPage - 1).toUtf8(), QStringLiteral("長編.txt"));
    ASSERT_TRUE(document);
    ASSERT_EQ(document->docWindowType(), 1);
    pageview::PageStrip *strip = document->pageStrip();
    ASSERT_EQ(strip->numberOfPages(), kPages);

    // Page 3's footer, as drawn.
    EXPECT_EQ(strip->footerTextForPage(2), QStringLiteral("- 3 / 300 -"));
    const QRectF paper = strip->pageRectForPageNumber(2);
    const QMarginsF margins = strip->margins();
    const QImage footer = shotOf(
        document, QRectF(paper.left() + margins.left(), paper.bottom() - margins.bottom(),
                         paper.width() - margins.left() - margins.right(), margins.bottom()));
    EXPECT_FALSE(textviewink::inkBox(footer).isEmpty());

    // Numbers in page 3's margin, running on from the pages before.
    EXPECT_TRUE(menudriving::choose(document, menutag::view::showLineNumbers));
    const auto labels = pageview::PageNumberLabels::forPage(
        textView(document)->layoutManager(), strip->flow()->page(2), strip->numbering().mode);
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.first().text, QStringLiteral("%1:").arg(2 * perPage + 1));
    const QRectF numbers = strip->numberRectForPageNumber(2);
    const QImage margin = shotOf(document, numbers.adjusted(2, 0, -1, -numbers.height() / 2));
    EXPECT_FALSE(textviewink::inkBox(margin, 220).isEmpty());
    // The line questions answer from the pages' tables: page 200's first line.
    const qsizetype page200 = strip->flow()->page(199).glyphRange.location;
    EXPECT_EQ(document->lineIndexOfCharacter(page200), quint32(199 * perPage));
    EXPECT_EQ(document->pageIndexOfCharacter(page200), 199u);

    // Typing on page 200, at its first line.
    Vx5TextView *view = textView(document);
    const QRectF text = strip->documentRectForPageNumber(199);
    const qreal line = strip->flow()->page(199).lineCount > 0
                           ? text.height() / strip->flow()->page(199).lineCount
                           : 10;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      showStripPoint(document, text.topLeft() + QPointF(1, line / 2)));
    ASSERT_EQ(view->selectedRange(), (Range{page200, 0}));
    QTest::keyClicks(view, QStringLiteral("Vellox "));
    document->splitView()->insertText(QStringLiteral("追加")); // what an input method commits
    EXPECT_EQ(document->string().mid(page200, 9), QStringLiteral("Vellox 追加"));
    const Range caret{page200 + 9, 0};
    EXPECT_EQ(view->selectedRange(), caret);
    EXPECT_EQ(strip->numberOfPages(), kPages);

    // Vertical and back on pages: 300 pages from right to left, then one under the other.
    EXPECT_TRUE(menudriving::choose(document, menutag::format::makeLayoutVerticalOrHorizontal));
    ASSERT_TRUE(document->verticalLayoutFlag());
    ASSERT_TRUE(strip->isVertical());
    EXPECT_GT(strip->pageRectForPageNumber(0).left(), strip->pageRectForPageNumber(1).left());
    EXPECT_EQ(view->selectedRange(), caret);
    EXPECT_EQ(document->pageIndexOfCharacter(caret.location),
              quint32(strip->flow()->pageForCharacterIndex(caret.location)));
    EXPECT_TRUE(menudriving::choose(document, menutag::format::makeLayoutVerticalOrHorizontal));
    ASSERT_FALSE(document->verticalLayoutFlag());
    EXPECT_FALSE(strip->isVertical());
    EXPECT_EQ(strip->numberOfPages(), kPages);
    EXPECT_EQ(view->selectedRange(), caret);

    // Back to the window view, the selection kept.
    EXPECT_TRUE(menudriving::choose(document, menutag::view::wrapToPageOrWindow));
    ASSERT_EQ(document->docWindowType(), 0);
    EXPECT_EQ(textView(document)->selectedRange(), caret);
    EXPECT_TRUE(document->isDocumentEdited());
}

} // namespace
