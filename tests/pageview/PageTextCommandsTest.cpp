// The editing commands as they act on pages, reached the way the user reaches them: Insert
// Page Break, a box paste, Go to Line, zooming, and clicks in the header and footer bands.
#include "document/Vx5Document.h"
#include "document/Vx5JumpSheet.h"
#include "document/Vx5PageLayoutSheet.h"
#include "document/Vx5SheetController.h"
#include "names/Vx5MenuTags.h"
#include "pageview/PageStrip.h"
#include "platform/Alert.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/PageFlow.h"
#include "support/EventLoopWaits.h"
#include "support/MenuDriving.h"
#include "support/RowNames.h"
#include "views/MultipleSelectionPasteboard.h"
#include "views/Vx5MultiPasteAlertController.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include "PageViewFixture.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using platform::Range;

namespace {

class PageTextCommands : public PageViewFixture
{
protected:
    // The responders are static, and the tests hand over lambdas that capture their locals by
    // reference. They are dropped before the fixture closes down, so no sheet can reach a captured
    // variable that is gone.
    void TearDown() override
    {
        Vx5SheetController::setResponder(nullptr);
        Vx5MultiPasteAlertController::setResponder(nullptr);
        platform::UserDefaults::standard().removeObject(QStringLiteral("Vx5BoxPasteType"));
        PageViewFixture::TearDown();
    }

    // The visual line at the top left of the text shown in the viewport (the top right, where
    // columns start, for vertical text).
    static quint32 firstVisibleLine(Vx5Document *document)
    {
        Vx5TextView *view = textView(document);
        pageview::PageStrip *strip = document->pageStrip();
        const bool vertical = strip->isVertical();
        const QPointF corner =
            view->geometry().viewportToBounds(QPointF(vertical ? view->viewport()->width() : 0, 0));
        // The corner can lie in the margin before the text, so the point is moved to the text
        // area's edge and then 4 units inside, clear of the line's border. With the text's top at
        // 50 and the corner at 20 the point is at 54; vertical text with its right edge at 850 and
        // the corner at 900 is asked at 846.
        const QRectF text = strip->documentRectForPageNumber(strip->pageAtPoint(corner));
        const QPointF inText = vertical
                                   ? QPointF(std::min(corner.x(), text.right()) - 4, text.top() + 4)
                                   : QPointF(text.left() + 4, std::max(corner.y(), text.top()) + 4);
        // characterIndexOfPoint takes a viewport point, so the strip point goes back through the
        // geometry first.
        const qsizetype index =
            view->characterIndexOfPoint(view->geometry().boundsToViewport(inText));
        return document->lineIndexOfCharacter(index);
    }
};

TEST_F(PageTextCommands, InsertPageBreakPutsAFormFeedAloneOnPages)
{
    Vx5Document *document = openInPageView("ab\n");
    ASSERT_TRUE(document && document->pageStrip());
    textView(document)->setSelectedRange(Range{1, 0});
    ASSERT_TRUE(menudriving::choose(document, menutag::edit::insertPageBreak));
    EXPECT_EQ(document->string(), QStringLiteral("a\fb\n"));
}

TEST_F(PageTextCommands, PasteEachPieceOnALineMakesAsManyLinesAsPieces)
{
    // The responder has to be in place before the paste puts up its sheet. It answers as a user
    // would: method 1, one piece to a line, then paste.
    Vx5MultiPasteAlertController::setResponder([](Vx5MultiPasteAlertController *sheet) {
        sheet->setMethod(1);
        sheet->doPaste();
    });
    Vx5Document *document = openInPageView("x");
    ASSERT_TRUE(document && document->pageStrip());
    Vx5TextView *view = textView(document);
    view->setSelectedRange(Range{1, 0});
    // The clipboard takes ownership of the data in setMimeData, so the test must not delete it.
    auto *data = new QMimeData;
    MultipleSelectionPasteboard::writePieces(data, {"A", "B", "C"});
    QApplication::clipboard()->setMimeData(data);
    ASSERT_TRUE(menudriving::choose(document, menutag::edit::paste));
    eventloopwaits::queuedEventsHandled();
    // The first piece stays on the caret's line, after x, and line feeds stand only between
    // pieces, so none follows C.
    EXPECT_EQ(document->string(), QStringLiteral("xA\nB\nC"));
}

TEST_F(PageTextCommands, GoToLineOffersTheLineThePagesCount)
{
    Vx5Document *document = openInPageView("one\ntwo\nthree\nfour\n");
    ASSERT_TRUE(document && document->pageStrip());
    Vx5TextView *view = textView(document);
    view->setSelectedRange(Range{document->string().size(), 0});
    const quint32 pagesLine = document->lineIndexOfCharacter(document->string().size());
    QString offered;
    // The offered number is read before the 2 goes over it. The test waits on offered below, so
    // the sheet may also come up after the menu call returns.
    Vx5SheetController::setResponder([&offered](QDialog *sheet) {
        if (auto *jump = qobject_cast<Vx5JumpSheet *>(sheet)) {
            offered = jump->lineNumberField()->text();
            jump->lineNumberField()->setText(QStringLiteral("2"));
            EXPECT_TRUE(jump->goClicked());
        }
    });
    ASSERT_TRUE(menudriving::choose(document, menutag::edit::goToLine));
    ASSERT_TRUE(eventually([&offered] { return !offered.isEmpty(); }));
    // Line indexes count from 0 and the sheet's numbers from 1, so index 4 is offered as 5.
    EXPECT_EQ(offered, QString::number(pagesLine + 1));
    const Range selected = view->selectedRange();
    EXPECT_EQ(document->string().mid(selected.location, selected.length), QStringLiteral("two\n"));
}

struct JumpCase
{
    const char *name;
    bool pages;
    const char *typed;
    const char *selected; // nullptr: the sheet refuses the number
};

class GoToLineEnd : public PageTextCommands, public ::testing::WithParamInterface<JumpCase>
{
};

// The text ends in a line feed: its last line holding a character is the third.
TEST_P(GoToLineEnd, GoesUpToTheLastLineAndBeepsPastIt)
{
    const JumpCase &row = GetParam();
    const QByteArray text = "one\ntwo\nthree\n";
    Vx5Document *document = row.pages ? openInPageView(text) : openInWindowView(text);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->pageStrip() != nullptr, row.pages);
    document->setLineNumberMode(0);
    Vx5TextView *view = textView(document);
    view->setSelectedRange(Range{1, 0});
    QPointer<Vx5JumpSheet> sheet;
    // This responder only notes the sheet and leaves it open for typing and clicking. A sheet of
    // another kind gives null and fails the check after the menu call.
    Vx5SheetController::setResponder(
        [&sheet](QDialog *shown) { sheet = qobject_cast<Vx5JumpSheet *>(shown); });
    ASSERT_TRUE(menudriving::choose(document, menutag::edit::goToLine));
    ASSERT_TRUE(sheet && sheet->isVisible());
    ASSERT_EQ(sheet->lineOrParaPopup()->currentIndex(), Vx5JumpSheet::Line);
    QTest::keyClicks(sheet->lineNumberField(), QString::fromLatin1(row.typed));
    // The keys have to replace the number the field opened with: a 1 left standing would turn 3
    // into 13 or 31.
    ASSERT_EQ(sheet->lineNumberField()->text(), QString::fromLatin1(row.typed));
    QPushButton *go = nullptr;
    for (QPushButton *button : sheet->findChildren<QPushButton *>())
        if (button->text() == QStringLiteral("Go"))
            go = button;
    ASSERT_TRUE(go);
    // The count is static and may already be above 0, so only its change across the click tells
    // anything.
    const quint64 beeps = platform::Alert::beepCount();
    QTest::mouseClick(go, Qt::LeftButton);
    const Range selected = view->selectedRange();
    if (row.selected) {
        EXPECT_FALSE(sheet->isVisible());
        EXPECT_EQ(platform::Alert::beepCount(), beeps);
        EXPECT_EQ(document->string().mid(selected.location, selected.length),
                  QString::fromLatin1(row.selected));
    } else {
        // A refused number keeps the sheet up, beeps once and leaves the caret alone; the sheet is
        // still open then, so the test cancels it.
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(platform::Alert::beepCount(), beeps + 1);
        EXPECT_EQ(selected, (Range{1, 0}));
        sheet->cancelClicked();
    }
}

// Typing 3 reaches "three"; 4 would be the empty line after the last line feed, which both views
// refuse.
const JumpCase jumpCases[] = {
    {"pages, the last line", true, "3", "three\n"},
    {"pages, one past the last line", true, "4", nullptr},
    {"pages, far past the last line", true, "40", nullptr},
    {"window, the last line", false, "3", "three\n"},
    {"window, one past the last line", false, "4", nullptr},
    {"window, far past the last line", false, "40", nullptr},
};

// The row names hold spaces and commas, which googletest does not take in a test name, so
// RowNameField has to turn them into valid ones.
INSTANTIATE_TEST_SUITE_P(Table, GoToLineEnd, ::testing::ValuesIn(jumpCases),
                         vxtest::RowNameField());

struct ZoomCase
{
    const char *name;
    int tag;
    bool vertical = false;
};

class PageZoom : public PageTextCommands, public ::testing::WithParamInterface<ZoomCase>
{
};

TEST_P(PageZoom, KeepsTheLinesInView)
{
    Vx5Document *document = openInPageView(lines(400).toUtf8());
    ASSERT_TRUE(document && document->pageStrip());
    if (GetParam().vertical) {
        ASSERT_TRUE(menudriving::choose(document, menutag::format::makeLayoutVerticalOrHorizontal));
        eventloopwaits::queuedEventsHandled();
        ASSERT_TRUE(document->pageStrip()->isVertical());
    }
    Vx5TextView *view = textView(document);
    const qsizetype target = document->string().indexOf(QStringLiteral("line 108\n"));
    const QPointF place = document->pageStrip()->containerToBounds(
        view->layoutManager()->lineFragmentRectForGlyphAtIndex(target).topLeft());
    // Scroll bars count screen pixels, hence the division by the scale. At scale 1 a column edge
    // at 3000 in a viewport 700 wide sets the bar to 3000 - 700 + 1 = 2301, just enough to bring
    // the edge in.
    if (GetParam().vertical) // the column's right edge at the viewport's right
        view->horizontalScrollBar()->setValue(int(place.x() / view->scaleFactor()) -
                                              view->viewport()->width() + 1);
    else
        view->verticalScrollBar()->setValue(int(place.y() / view->scaleFactor()));
    QApplication::processEvents();
    const quint32 before = firstVisibleLine(document);
    ASSERT_NEAR(before, 108, 1);
    ASSERT_TRUE(menudriving::choose(document, GetParam().tag));
    eventloopwaits::queuedEventsHandled();
    EXPECT_NE(view->scaleFactor(), 1.0);
    EXPECT_NEAR(firstVisibleLine(document), before, 1);
}

const ZoomCase zoomCases[] = {
    {"zoom in", menutag::view::zoomIn},
    {"zoom out", menutag::view::zoomOut},
    {"zoom in on vertical pages", menutag::view::zoomIn, true},
    {"zoom out on vertical pages", menutag::view::zoomOut, true},
};

INSTANTIATE_TEST_SUITE_P(Table, PageZoom, ::testing::ValuesIn(zoomCases), vxtest::RowNameField());

TEST_F(PageTextCommands, ADoubleClickInTheFooterOfAShortWindowOpensThePageLayout)
{
    Vx5Document *document = openInPageView(lines(120).toUtf8());
    ASSERT_TRUE(document && document->pageStrip());
    // In so low a window the footer shows only after scrolling, with the caret's line out of view,
    // so a jump back to the caret would be noticed.
    document->window()->resize(700, 300);
    eventloopwaits::queuedEventsHandled();
    Vx5TextView *view = textView(document);
    view->setSelectedRange(Range{3, 0});
    pageview::PageStrip *strip = document->pageStrip();
    const QRectF page = strip->pageRectForPageNumber(0);
    const QPointF footer(page.center().x(), page.bottom() - strip->margins().bottom() / 2);
    const QPoint at = showStripPoint(document, footer);
    // Taken after showStripPoint has done its own scrolling, so that a change seen later comes
    // from the click.
    const int scrolled = view->verticalScrollBar()->value();
    QList<QDialog *> sheets;
    Vx5SheetController::setResponder([&sheets](QDialog *sheet) { sheets.append(sheet); });
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    eventloopwaits::queuedEventsHandled();
    EXPECT_EQ(view->selectedRange(), (Range{3, 0})) << "the caret stays";
    EXPECT_EQ(view->verticalScrollBar()->value(), scrolled) << "nothing scrolls";
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(eventually([&sheets] { return !sheets.isEmpty(); }));
    auto *layout = qobject_cast<Vx5PageLayoutSheet *>(sheets.first());
    ASSERT_TRUE(layout);
    layout->cancelClicked();
}

} // namespace
