// Page view as the user reaches it: the View menu's item turns the editing view into pages of
// the paper, with header and footer, pages that come and go as the text grows and shrinks, and
// clicks, typing and drags on any page.
#include "document/Vx5Document.h"
#include "document/Vx5PageLayoutSheet.h"
#include "document/Vx5SheetController.h"
#include "names/Vx5MenuTags.h"
#include "pageview/PageNumberLabels.h"
#include "pageview/PageStrip.h"
#include "platform/Alert.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/PageFlow.h"
#include "support/EditorFixture.h"
#include "support/EventLoopWaits.h"
#include "support/MenuDriving.h"
#include "support/TextViewInk.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"

#include "PageViewFixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <QScrollBar>
#include <QTest>

using platform::Range;

namespace {

class PageView : public PageViewFixture
{
protected:
    // The viewport point of the start of a page's first line.
    static QPoint firstLineOf(Vx5Document *document, int page)
    {
        pageview::PageStrip *strip = document->pageStrip();
        const QRectF text = strip->documentRectForPageNumber(page);
        const qreal line = textView(document)->layoutManager()->defaultLineHeight();
        // Half a line down is the middle of the first line. The call scrolls the page into view,
        // so a viewport point found earlier may no longer fit after it.
        return showStripPoint(document, text.topLeft() + QPointF(6, line / 2));
    }
    // The lines a page holds, from the strip.
    static int linesPerPage(Vx5Document *document)
    {
        return document->pageStrip()->flow()->page(0).lineCount;
    }
};

TEST_F(PageView, TheMenuItemShowsPagesWithHeaderAndFooterAndSwitchesBack)
{
    Vx5Document *document = openInPageView("first line\n");
    ASSERT_TRUE(document);
    pageview::PageStrip *strip = document->pageStrip();
    ASSERT_TRUE(strip);
    EXPECT_EQ(document->docWindowType(), 1);
    EXPECT_EQ(strip->numberOfPages(), 1);
    EXPECT_EQ(strip->headerTextForPage(0), QStringLiteral("pages.txt"));
    EXPECT_EQ(strip->footerTextForPage(0), QStringLiteral("- 1 / 1 -"));

    // The header band and the footer band carry ink; the side margin beside the text none.
    const QRectF page = strip->pageRectForPageNumber(0);
    const QMarginsF m = strip->margins();
    const QImage header = shotOf(document, QRectF(page.left() + m.left(), page.top(),
                                                  page.width() - m.left() - m.right(), m.top()));
    EXPECT_FALSE(textviewink::inkBox(header).isEmpty());
    const QImage footer =
        shotOf(document, QRectF(page.left() + m.left(), page.bottom() - m.bottom(),
                                page.width() - m.left() - m.right(), m.bottom()));
    const QRect footerInk = textviewink::inkBox(footer);
    ASSERT_FALSE(footerInk.isEmpty());
    EXPECT_NEAR(footerInk.center().x(), footer.width() / 2, 12); // centred
    // The rectangle begins 2 units in from the paper's edge and ends 18 short of the text, so
    // neither can lend it ink.
    const QImage side =
        shotOf(document, QRectF(page.left() + 2, page.top() + m.top() + 20, m.left() - 20, 200));
    EXPECT_TRUE(textviewink::inkBox(side).isEmpty());
    // The text itself sits in the page's text area.
    const QImage text =
        shotOf(document, strip->documentRectForPageNumber(0).adjusted(0, 0, 0, -600));
    EXPECT_FALSE(textviewink::inkBox(text).isEmpty());

    EXPECT_TRUE(menudriving::choose(document, menutag::view::wrapToPageOrWindow));
    EXPECT_EQ(document->docWindowType(), 0);
    EXPECT_FALSE(document->pageStrip());
    EXPECT_FALSE(textView(document)->containerPlacement());
}

TEST_F(PageView, PagesComeAndGoAsTheTextGrowsAndShrinks)
{
    Vx5Document *document = openInPageView("start\n");
    ASSERT_TRUE(document);
    pageview::PageStrip *strip = document->pageStrip();
    ASSERT_EQ(strip->numberOfPages(), 1);
    Vx5TextView *view = textView(document);
    view->setFocus();
    view->setSelectedRange(Range{document->string().size(), 0});
    // Typing line after line: the page count grows one page at a time.
    int lastCount = 1;
    // The bound of 150 lines ends the loop if the pages never grow; the assertion after it then
    // fails in place of an endless run.
    for (int i = 0; i < 150 && strip->numberOfPages() < 3; ++i) {
        QTest::keyClicks(view, QStringLiteral("typed %1").arg(i));
        QTest::keyClick(view, Qt::Key_Return);
        const int count = strip->numberOfPages();
        // One short line and its return can open at most one new page, and a line that still finds
        // room opens none, so the difference is 0 or 1.
        EXPECT_LE(count - lastCount, 1);
        lastCount = count;
    }
    ASSERT_EQ(strip->numberOfPages(), 3);
    EXPECT_EQ(strip->footerTextForPage(0), QStringLiteral("- 1 / 3 -"));
    EXPECT_GT(view->geometry().frame().height(), 2 * strip->paperSize().height());
    // Emptying the last two pages drops both (the line break before them too, or the empty
    // line after it would still begin a page).
    const qsizetype secondPage = strip->flow()->page(1).glyphRange.location - 1;
    // The selection starts at the line feed that ends page 1. With page 2 at 700 in a text of
    // 1500, it starts at 699 and is 1500 - 699 = 801 long.
    view->setSelectedRange(Range{secondPage, document->string().size() - secondPage});
    QTest::keyClick(view, Qt::Key_Backspace);
    eventloopwaits::queuedEventsHandled();
    EXPECT_EQ(strip->numberOfPages(), 1);
    EXPECT_EQ(strip->footerTextForPage(0), QStringLiteral("- 1 / 1 -"));
}

TEST_F(PageView, AClickOnTheSecondPagePlacesTheCaretThereAndTypingLandsThere)
{
    Vx5Document *document = openInPageView(lines(120).toUtf8());
    ASSERT_TRUE(document);
    pageview::PageStrip *strip = document->pageStrip();
    ASSERT_GE(strip->numberOfPages(), 2);
    const qsizetype pageTwo = strip->flow()->page(1).glyphRange.location;
    Vx5TextView *view = textView(document);
    const QPoint at = firstLineOf(document, 1);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(view->selectedRange(), (Range{pageTwo, 0}));
    QTest::keyClicks(view, QStringLiteral("XY"));
    EXPECT_EQ(document->string().mid(pageTwo, 2), QStringLiteral("XY"));
    // What was typed shows at the top of page 2.
    const QRectF text = strip->documentRectForPageNumber(1);
    const QImage top = shotOf(document, QRectF(text.topLeft(), QSizeF(text.width(), 20)));
    EXPECT_FALSE(textviewink::inkBox(top).isEmpty());
}

TEST_F(PageView, TheNextPagesFirstLineStaysOffThePageBefore)
{
    Vx5Document *document = openInPageView(lines(120).toUtf8());
    ASSERT_TRUE(document);
    pageview::PageStrip *strip = document->pageStrip();
    ASSERT_GE(strip->numberOfPages(), 2);
    // Below page 1's last line the text area is blank, though the next line would fit a part.
    const qreal used = strip->flow()->page(1).top - strip->flow()->page(0).top;
    const QRectF text = strip->documentRectForPageNumber(0);
    // Page tops are measured in the container, where lines follow each other without gaps, so used
    // is the height page 1's lines take: 43 lines of 16 units use 688 of a text area 698 high and
    // leave 10. The picture below is 2 units less than the rest, hence the floor of 3.
    ASSERT_GT(text.height() - used, 3);
    // The lines are short: the left of the text area is where a cut line would show.
    const QImage below =
        shotOf(document, QRectF(text.left(), text.top() + used + 1, 300, text.height() - used - 2));
    EXPECT_TRUE(textviewink::inkBox(below).isEmpty());
}

TEST_F(PageView, ZoomShowsTheSamePagesLarger)
{
    Vx5Document *document = openInPageView(lines(120).toUtf8());
    ASSERT_TRUE(document);
    pageview::PageStrip *strip = document->pageStrip();
    const int pages = strip->numberOfPages();
    const int perPage = linesPerPage(document);
    // The rectangle is in strip units, so it covers the same lines at both scales; only the
    // picture of it grows.
    const QRectF firstLines = strip->documentRectForPageNumber(0).adjusted(0, 0, 0, -400);
    const QRect before = textviewink::inkBox(shotOf(document, firstLines));
    ASSERT_FALSE(before.isEmpty());
    EXPECT_TRUE(menudriving::choose(document, menutag::view::zoomIn));
    eventloopwaits::queuedEventsHandled();
    // One step in takes the factor from 1 to 0.8 strip units per pixel, so pages show 1 / 0.8 =
    // 1.25 times as large: ink 200 pixels wide becomes 250.
    EXPECT_FLOAT_EQ(document->scaleFactor(), 0.8f);
    // The lines keep the page's width: the same pages, each larger on screen.
    EXPECT_EQ(strip->numberOfPages(), pages);
    EXPECT_EQ(linesPerPage(document), perPage);
    const QRect after = textviewink::inkBox(shotOf(document, firstLines));
    EXPECT_NEAR(double(after.width()) / before.width(), 1.25, 0.08);
    EXPECT_NEAR(textView(document)->geometry().frame().height(), strip->boundsSize().height() / 0.8,
                2);
}

TEST_F(PageView, ADoubleClickInTheHeaderBandAsksForPageLayoutAndInASideMarginDoesNothing)
{
    Vx5Document *document = openInPageView("first words here\n");
    ASSERT_TRUE(document);
    pageview::PageStrip *strip = document->pageStrip();
    Vx5TextView *view = textView(document);
    const QRectF page = strip->pageRectForPageNumber(0);
    const QMarginsF m = strip->margins();
    view->setSelectedRange(Range{3, 0});
    QList<QDialog *> sheets;
    // The lambda captures this test's list by reference, so the responder is taken away again
    // below, before the list goes out of scope.
    Vx5SheetController::setResponder([&sheets](QDialog *sheet) { sheets.append(sheet); });
    // Between the side margins in the header band: the page layout sheet.
    const QPoint header = showStripPoint(document, QPointF(page.center().x(), m.top() / 2));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, header);
    ASSERT_TRUE(eventually([&] { return !sheets.isEmpty(); }));
    auto *layout = qobject_cast<Vx5PageLayoutSheet *>(sheets.first());
    ASSERT_TRUE(layout);
    EXPECT_TRUE(layout->isVisible());
    layout->cancelClicked();
    // In the right margin beside the text: nothing at all, no word selected.
    const QPoint side =
        showStripPoint(document, QPointF(page.right() - m.right() / 2, m.top() + 5));
    // The point is level with the first line of text, so a click passed on to the text would
    // select a word there.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, side);
    // A sheet may come up from a queued event; without this wait, one opened late would be missed
    // by the count.
    eventloopwaits::queuedEventsHandled();
    Vx5SheetController::setResponder(nullptr);
    EXPECT_EQ(sheets.size(), 1);
    EXPECT_TRUE(view->selectedRange().isEmpty());
    // In the text a double click still selects the word.
    QTest::mouseDClick(
        view->viewport(), Qt::LeftButton, {},
        showStripPoint(document, strip->documentRectForPageNumber(0).topLeft() + QPointF(20, 6)));
    EXPECT_EQ(view->selectedRange(), (Range{0, 5}));
}

TEST_F(PageView, ADragSelectsAcrossPages)
{
    Vx5Document *document = openInPageView(lines(120).toUtf8());
    ASSERT_TRUE(document);
    pageview::PageStrip *strip = document->pageStrip();
    ASSERT_GE(strip->numberOfPages(), 2);
    Vx5TextView *view = textView(document);
    const int perPage = linesPerPage(document);
    ASSERT_GT(perPage, 3);
    // From the start of the page's last line down to the second line of the next page.
    const qsizetype pageTwo = strip->flow()->page(1).glyphRange.location;
    const qsizetype lastLineOfOne = document->string().lastIndexOf(u'\n', pageTwo - 2) + 1;
    const qreal line = view->layoutManager()->defaultLineHeight();
    const qreal gapTop = strip->flow()->page(1).top; // in the container, where page 2 begins
    // Called for its scrolling alone; the point it answers is dropped. Starting 260 units above
    // page 2's text keeps the end of page 1 in view as well.
    showStripPoint(document, strip->documentRectForPageNumber(1).topLeft() - QPointF(0, 260));
    // Takes a height in the container to a viewport point. containerToBounds puts in the margins
    // and the gap between pages, which the container does not have.
    const auto onScreen = [&](qreal containerY) {
        return view->geometry()
            .boundsToViewport(strip->containerToBounds(QPointF(6, containerY)))
            .toPoint();
    };
    // Half a line above the break is the middle of page 1's last line, and 1.5 lines below it the
    // middle of page 2's second. In the container they lie two lines apart; the rest of the
    // distance on screen is page margins and gap.
    const QPoint start = onScreen(gapTop - line / 2);
    const QPoint end = onScreen(gapTop + line * 1.5);
    ASSERT_TRUE(view->viewport()->rect().contains(start));
    ASSERT_GT(end.y() - start.y(), 150); // the page gap lies between them
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, start);
    // Made by hand because the move must carry the held left button among its buttons to count as
    // a drag; QTest::mouseMove has no argument for that.
    QMouseEvent move(QEvent::MouseMove, end, view->viewport()->mapToGlobal(end), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(view->viewport(), &move);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, end);
    const Range selected = view->selectedRange();
    EXPECT_LE(selected.location, lastLineOfOne);
    EXPECT_GT(selected.end(), pageTwo);
    EXPECT_LT(selected.location, pageTwo);
}

TEST_F(PageView, WindowToPageToWindowKeepsTheSelection)
{
    Vx5Document *document = openInPageView(lines(80).toUtf8());
    ASSERT_TRUE(document);
    EXPECT_TRUE(menudriving::choose(document, menutag::view::wrapToPageOrWindow));
    ASSERT_EQ(document->docWindowType(), 0);
    textView(document)->setSelectedRange(Range{300, 25});
    EXPECT_TRUE(menudriving::choose(document, menutag::view::wrapToPageOrWindow));
    EXPECT_EQ(textView(document)->selectedRange(), (Range{300, 25}));
    EXPECT_TRUE(menudriving::choose(document, menutag::view::wrapToPageOrWindow));
    EXPECT_EQ(textView(document)->selectedRange(), (Range{300, 25}));
    // Nothing was typed, so the changes of view alone mark the document as edited.
    EXPECT_TRUE(document->isDocumentEdited());
}

TEST_F(PageView, ADocumentMadeForPageViewOpensOnPages)
{
    // Has to be stored before the document is made, as the new document takes its view from it.
    platform::UserDefaults::standard().setInteger(QStringLiteral("Vx5WindowType"), 1);
    Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
    ASSERT_TRUE(document);
    EXPECT_TRUE(waitUntilOpened({document}));
    EXPECT_EQ(document->docWindowType(), 1);
    ASSERT_TRUE(document->pageStrip());
    EXPECT_EQ(document->pageStrip()->numberOfPages(), 1);
    EXPECT_TRUE(textView(document)->containerPlacement());
    EXPECT_FALSE(document->isDocumentEdited());
}

} // namespace

// The number margin of a page (left of its text area), as shown.
static QImage numberMarginOf(Vx5Document *document, int page, qreal top, qreal height)
{
    // The top and height asked for are in strip units from the top of the page's number box. Only
    // the vertical bar is set, so the box has to be in view across already.
    pageview::PageStrip *strip = document->pageStrip();
    const QRectF box = strip->numberRectForPageNumber(page);
    Vx5TextView *view = document->splitView()->firstTextView();
    view->verticalScrollBar()->setValue(int(box.top() / view->scaleFactor()) - 40);
    QApplication::processEvents();
    // Leaves out 2 units on the left and 1 on the right, so that anything drawn at the box's edges
    // is not taken for a number.
    const QRectF rect(box.left() + 2, box.top() + top, box.width() - 3, height);
    const QPoint at = view->geometry().boundsToViewport(rect.topLeft()).toPoint();
    return textviewink::shotWithoutCaret(view).copy(
        QRect(at, (rect.size() / view->scaleFactor()).toSize()));
}

// The numbers are drawn in the document's number colour, a light grey.
static QRect numberInk(const QImage &margin)
{
    return textviewink::inkBox(margin, 220);
}

static QStringList labelTexts(Vx5Document *document, int page)
{
    pageview::PageStrip *strip = document->pageStrip();
    QStringList texts;
    // The labels are worked out from the layout, not from pixels, and the visible flag is not
    // passed, so the texts say nothing about whether numbers are drawn. That is what numberInk is
    // for.
    const auto labels =
        pageview::PageNumberLabels::forPage(document->splitView()->firstTextView()->layoutManager(),
                                            strip->flow()->page(page), strip->numbering().mode);
    for (const pageview::PageNumberLabel &label : labels)
        texts << label.text;
    return texts;
}

TEST_F(PageView, LineNumbersStandBesideEachPagesLinesAndRunOnAcrossPages)
{
    Vx5Document *document = openInPageView(lines(120).toUtf8());
    ASSERT_TRUE(document);
    pageview::PageStrip *strip = document->pageStrip();
    ASSERT_GE(strip->numberOfPages(), 2);
    const qreal line = textView(document)->layoutManager()->defaultLineHeight();
    EXPECT_TRUE(numberInk(numberMarginOf(document, 0, 0, 3 * line)).isEmpty());

    EXPECT_TRUE(menudriving::choose(document, menutag::view::showLineNumbers));
    ASSERT_TRUE(document->lineNumberVisible());
    for (int page : {0, 1}) {
        const QRect ink = numberInk(numberMarginOf(document, page, 0, line));
        ASSERT_FALSE(ink.isEmpty()) << "page " << page;
        // Right-aligned against the text area.
        EXPECT_GT(ink.right(), strip->numberRectForPageNumber(page).width() / 2 - 10);
    }
    // firstLine counts from 0 over the whole text: if page 1 holds 43 lines it is 43, and page 2
    // begins with the label 44:.
    const qsizetype first = strip->flow()->page(1).firstLine;
    const QStringList pageTwo = labelTexts(document, 1);
    ASSERT_FALSE(pageTwo.isEmpty());
    EXPECT_EQ(pageTwo.first(), QStringLiteral("%1:").arg(first + 1));
    EXPECT_EQ(labelTexts(document, 0).first(), QStringLiteral("1:"));

    EXPECT_TRUE(menudriving::choose(document, menutag::view::lineNumbersHidden));
    EXPECT_FALSE(document->lineNumberVisible());
    EXPECT_TRUE(numberInk(numberMarginOf(document, 0, 0, 3 * line)).isEmpty());
}

TEST_F(PageView, NumbersFollowTyping)
{
    Vx5Document *document = openInPageView("only line");
    ASSERT_TRUE(document);
    EXPECT_TRUE(menudriving::choose(document, menutag::view::showLineNumbers));
    const qreal line = textView(document)->layoutManager()->defaultLineHeight();
    // Beside the fourth line: nothing while the text has one line.
    EXPECT_TRUE(numberInk(numberMarginOf(document, 0, 3 * line + 1, line - 2)).isEmpty());
    Vx5TextView *view = textView(document);
    view->setFocus();
    view->setSelectedRange(Range{document->string().size(), 0});
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(view, Qt::Key_Return);
        QTest::keyClicks(view, QStringLiteral("more"));
    }
    eventloopwaits::queuedEventsHandled();
    // The strip looked at lies 1 unit inside the fourth line at both ends: at 16 units a line it
    // covers 49 to 63 and leaves the third line's number out.
    EXPECT_FALSE(numberInk(numberMarginOf(document, 0, 3 * line + 1, line - 2)).isEmpty());
    EXPECT_EQ(labelTexts(document, 0), (QStringList{"1:", "2:", "3:", "4:"}));
}

TEST_F(PageView, AParagraphRunningOntoTheNextPageIsNumberedAgainThere)
{
    // Short lines, then one paragraph long enough to wrap over the page break.
    QString text = lines(20);
    // The text so far ends in a line feed, so the paragraph starts here. The words added next hold
    // no line feed and stay one paragraph however often they wrap.
    const qsizetype paragraphStart = text.size();
    for (int i = 0; i < 600; ++i)
        text += QStringLiteral("word%1 ").arg(i);
    Vx5Document *document = openInPageView(text.toUtf8());
    ASSERT_TRUE(document);
    pageview::PageStrip *strip = document->pageStrip();
    ASSERT_GE(strip->numberOfPages(), 2);
    EXPECT_TRUE(menudriving::choose(document, menutag::view::showLineNumbers));
    EXPECT_TRUE(menudriving::choose(document, menutag::view::lineNumberUnitParagraph));
    ASSERT_EQ(document->lineNumberMode(), 1);
    // Page 2 has to begin inside the long paragraph, or its first label would not be a repeated
    // number.
    ASSERT_GT(strip->flow()->page(1).glyphRange.location, paragraphStart);
    const QStringList pageTwo = labelTexts(document, 1);
    ASSERT_GE(pageTwo.size(), 2);
    // The twenty short lines are paragraphs 1 to 20, so the long one is 21. It begins on page 1,
    // yet its number stands again at the top of page 2; the wrapped line after that gets a dot.
    EXPECT_EQ(pageTwo[0], QStringLiteral("21:"));
    EXPECT_EQ(pageTwo[1], QStringLiteral("."));
    const qreal line = textView(document)->layoutManager()->defaultLineHeight();
    EXPECT_FALSE(numberInk(numberMarginOf(document, 1, 0, line)).isEmpty());
}

TEST_F(PageView, DoubleClicksInTheNumberMarginCycleLinesParagraphsHidden)
{
    Vx5Document *document = openInPageView("one\ntwo\n");
    ASSERT_TRUE(document);
    pageview::PageStrip *strip = document->pageStrip();
    ASSERT_FALSE(document->lineNumberVisible());
    const QRectF box = strip->numberRectForPageNumber(0);
    struct State
    {
        bool visible;
        int mode;
    };
    // From hidden, the first double click shows line numbers, the second paragraph numbers, and
    // the third hides them; the mode stays at 1 while hidden.
    for (const State expected : {State{true, 0}, State{true, 1}, State{false, 1}}) {
        const QPoint at = showStripPoint(document, box.center());
        QTest::mouseDClick(textView(document)->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(document->lineNumberVisible(), expected.visible);
        EXPECT_EQ(document->lineNumberMode(), expected.mode);
        // The strip has a numbering of its own, which has to follow the document's with each
        // double click.
        EXPECT_EQ(strip->numbering().visible, expected.visible);
    }
}

// Page 1's number margin as drawn on paper (a picture, as printing records it).
static QImage numberMarginOnPaper(pageview::PageStrip *strip)
{
    const QRectF page = strip->pageRectForPageNumber(0);
    QPicture picture;
    {
        // The block ends the painter, which must be done with the picture before it can be played
        // back. The same holds for the image below.
        QPainter painter(&picture);
        strip->drawBehindText(&painter, page);
    }
    QImage image(page.size().toSize(), QImage::Format_RGB32);
    // A new QImage has undefined pixels, and stray dark ones would count as ink.
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        picture.play(&painter);
    }
    const QRectF box = strip->numberRectForPageNumber(0);
    // Strip coordinates serve as image coordinates here, which fits only while page 1 begins at
    // the strip's origin; another page would need shifting.
    return image.copy(QRectF(box.left() + 2, box.top(), box.width() - 3, 60).toRect());
}

TEST_F(PageView, ThePrintNumberModeDecidesWhetherNumbersGoOnPaper)
{
    Vx5Document *document = openInPageView("one\ntwo\nthree\n");
    ASSERT_TRUE(document);
    struct Case
    {
        bool shown;
        int printMode;
        bool onPaper;
    };
    // Mode 0 prints the numbers if they show in the view, mode 1 leaves them off either way, and
    // mode 2 prints them either way.
    const Case cases[] = {{true, 0, true},   {false, 0, false}, {true, 1, false},
                          {false, 1, false}, {true, 2, true},   {false, 2, true}};
    auto &defaults = platform::UserDefaults::standard();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "shown " << c.shown << ", mode " << c.printMode);
        defaults.setInteger(QStringLiteral("Vx5PrintNumberMode"), c.printMode);
        document->setNumberVisible(c.shown);
        const QRect ink = numberInk(numberMarginOnPaper(document->pageStrip()));
        EXPECT_EQ(!ink.isEmpty(), c.onPaper);
    }
}

TEST_F(PageView, ColourModeTwoDrawsTheNumbersGrey)
{
    Vx5Document *document = openInPageView("one\ntwo\nthree\n");
    ASSERT_TRUE(document);
    document->setNumberColor(Qt::red);
    EXPECT_TRUE(menudriving::choose(document, menutag::view::showLineNumbers));
    const qreal line = textView(document)->layoutManager()->defaultLineHeight();
    // Red can be told from grey by counting pixels. This first count must be above 0, or the 0
    // found later would prove nothing.
    EXPECT_GT(textviewink::redPixels(numberMarginOf(document, 0, 0, 3 * line)), 0);
    platform::UserDefaults::standard().setInteger(QStringLiteral("Vx5PrintColorMode"), 2);
    // The numbering is brought up to date by hand after the mode is stored, since no menu command
    // or edit follows here to do it.
    document->updatePageNumbering();
    const QImage grey = numberMarginOf(document, 0, 0, 3 * line);
    EXPECT_EQ(textviewink::redPixels(grey), 0);
    // Numbers that had vanished would pass the red count too, so ink of some colour must remain.
    EXPECT_FALSE(numberInk(grey).isEmpty());
}
