// Vertical text on pages: columns run down each page from its right edge, and the pages follow
// one another from right to left; the menu items and clicks work as on horizontal pages.
#include "pageview/PageStrip.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/PageFlow.h"
#include "support/TextViewInk.h"

#include "PageViewFixture.h"

#include <QApplication>
#include <QScrollBar>

using platform::Range;

namespace {

// A first column of kanji, kana and punctuation, then short columns enough for several pages.
QString verticalText()
{
    QString text = QStringLiteral("縦書きの文、「かな」ー。\n");
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("行%1\n").arg(i);
    return text;
}

class VerticalPages : public PageViewFixture
{
protected:
    Vx5Document *openVerticalPages()
    {
        Vx5Document *document = openInPageView(verticalText().toUtf8());
        if (!document)
            return nullptr;
        EXPECT_TRUE(menudriving::choose(document, menutag::format::makeLayoutVerticalOrHorizontal));
        eventloopwaits::queuedEventsHandled();
        return document;
    }
};

TEST_F(VerticalPages, MakeLayoutVerticalTurnsThePagesRightToLeft)
{
    Vx5Document *document = openVerticalPages();
    ASSERT_TRUE(document);
    ASSERT_TRUE(document->verticalLayoutFlag());
    pageview::PageStrip *strip = document->pageStrip();
    ASSERT_TRUE(strip);
    EXPECT_TRUE(strip->isVertical());
    ASSERT_GE(strip->numberOfPages(), 2);
    // Page 0 rightmost, the next to its left.
    EXPECT_GT(strip->pageRectForPageNumber(0).left(), strip->pageRectForPageNumber(1).left());
    EXPECT_NEAR(strip->boundsSize().height(), strip->paperSize().height(), 0.5);
    // The footer counts the pages as before.
    EXPECT_EQ(strip->footerTextForPage(0),
              QStringLiteral("- 1 / %1 -").arg(strip->numberOfPages()));
    // The first column stands at the right edge of page 0's text area, from its top down;
    // its lower part and the top left of the area (where the last columns are short) stay
    // blank, since the columns are short.
    const QRectF text = strip->documentRectForPageNumber(0);
    const qreal column = textView(document)->layoutManager()->defaultLineHeight();
    const QImage firstColumn =
        shotOf(document, QRectF(text.right() - 2 * column, text.top(), 2 * column, 120));
    EXPECT_FALSE(textviewink::inkBox(firstColumn).isEmpty());
    const QImage columnFoot =
        shotOf(document, QRectF(text.right() - 2 * column, text.bottom() - 200, 2 * column, 190));
    EXPECT_TRUE(textviewink::inkBox(columnFoot).isEmpty());
    // No numbers beside columns.
    EXPECT_EQ(strip->numberRectForPageNumber(0).width(), 0);

    // Back to horizontal: pages one under the other again, the text kept.
    const QString before = document->string();
    EXPECT_TRUE(menudriving::choose(document, menutag::format::makeLayoutVerticalOrHorizontal));
    EXPECT_FALSE(strip->isVertical());
    EXPECT_GT(strip->pageRectForPageNumber(1).top(), strip->pageRectForPageNumber(0).top());
    EXPECT_EQ(document->string(), before);
}

TEST_F(VerticalPages, AClickInTheSecondPagesFirstColumnPutsTheCaretThereAndTypingLandsThere)
{
    Vx5Document *document = openVerticalPages();
    ASSERT_TRUE(document);
    pageview::PageStrip *strip = document->pageStrip();
    ASSERT_GE(strip->numberOfPages(), 2);
    const qsizetype pageTwo = strip->flow()->page(1).glyphRange.location;
    const QRectF text = strip->documentRectForPageNumber(1);
    const qreal column = textView(document)->layoutManager()->defaultLineHeight();
    Vx5TextView *view = textView(document);
    const QPoint at = showStripPoint(document, QPointF(text.right() - column / 2, text.top() + 3));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(view->selectedRange(), (Range{pageTwo, 0}));
    QTest::keyClicks(view, QStringLiteral("AB"));
    EXPECT_EQ(document->string().mid(pageTwo, 2), QStringLiteral("AB"));
}

TEST_F(VerticalPages, VerticalTextInTheWindowViewGoesOnPagesThroughTheViewMenu)
{
    Vx5Document *document = openInPageView(verticalText().toUtf8());
    ASSERT_TRUE(document);
    EXPECT_TRUE(menudriving::choose(document, menutag::view::wrapToPageOrWindow));
    ASSERT_EQ(document->docWindowType(), 0);
    EXPECT_TRUE(menudriving::choose(document, menutag::format::makeLayoutVerticalOrHorizontal));
    ASSERT_TRUE(document->verticalLayoutFlag());
    textView(document)->setSelectedRange(Range{40, 3});
    ASSERT_TRUE(menudriving::isEnabled(document, menutag::view::wrapToPageOrWindow));
    EXPECT_TRUE(menudriving::choose(document, menutag::view::wrapToPageOrWindow));
    ASSERT_TRUE(document->pageStrip());
    EXPECT_TRUE(document->pageStrip()->isVertical());
    EXPECT_EQ(textView(document)->selectedRange(), (Range{40, 3}));
    // The start of the text shows first: the right end of the strip.
    Vx5TextView *view = textView(document);
    EXPECT_EQ(view->horizontalScrollBar()->value(), view->horizontalScrollBar()->maximum());
    EXPECT_TRUE(menudriving::choose(document, menutag::view::wrapToPageOrWindow));
    EXPECT_EQ(textView(document)->selectedRange(), (Range{40, 3}));
}

TEST_F(VerticalPages, ANewDocumentMadeVerticalForPagesOpensOnVerticalPages)
{
    auto &defaults = platform::UserDefaults::standard();
    defaults.setInteger(QStringLiteral("Vx5WindowType"), 1);
    defaults.setBool(QStringLiteral("Vx7_HoriOrVert"), true);
    Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
    ASSERT_TRUE(document);
    EXPECT_TRUE(waitUntilOpened({document}));
    EXPECT_EQ(document->docWindowType(), 1);
    EXPECT_TRUE(document->verticalLayoutFlag());
    ASSERT_TRUE(document->pageStrip());
    EXPECT_TRUE(document->pageStrip()->isVertical());
    EXPECT_EQ(document->pageStrip()->numberOfPages(), 1);
}

} // namespace
