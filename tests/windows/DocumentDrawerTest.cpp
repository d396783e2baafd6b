// The document drawer as the user reaches it: the View menu's drawer commands open, switch and
// close it beside the text without narrowing the text; the information tab counts what the
// statistics counter counts; the pop-ups mark the document edited only on a change; the
// properties and the drawer's state go into the file's records.
#include "app/Vx5DocumentController.h"
#include "document/EncodingPopUpButton.h"
#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "names/Vx5MenuTags.h"
#include "support/MenuDriving.h"
#include "support/PlainDocumentFixture.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx5DocDrawerView.h"
#include "windows/Vx5DocInfoView.h"
#include "windows/Vx5InfoDrawer.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

using platform::Range;

namespace {

// Shared ground for the drawer tests. The helpers fetch the controller and drawer anew from the
// document at each call, so no widget pointer outlives the window that a loop closes between
// passes.
class DocumentDrawer : public PlainDocumentFixture
{
protected:
    void TearDown() override
    {
        // The side flag is global and outlives a test. It is put back here and not at the end of
        // the test, because a failed ASSERT leaves the test body early while TearDown still runs.
        gShowFileDrawerAtRight = false;
        PlainDocumentFixture::TearDown();
    }
    // Callers ask after a menu command has been chosen, and most assert the result before using
    // it. infoOf dereferences it at once, so the drawer has to exist by then.
    static Vx5InfoDrawer *drawerOf(Vx5Document *document)
    {
        return document->windowController()->drawer(false);
    }
    // The text is measured as the central widget, which excludes docked widgets. A drawer that
    // took its room from the text would show up here as a smaller number.
    static int textWidth(Vx5Document *document)
    {
        return document->window()->centralWidget()->width();
    }
    static Vx5DocInfoView *infoOf(Vx5Document *document)
    {
        return drawerOf(document)->drawerView()->infoView();
    }
};

// Runs once for each side of the file drawer. As the text has to keep its width, the window itself
// must grow on opening and shrink back to exactly the old width on closing.
TEST_F(DocumentDrawer, OpensOppositeTheFileDrawerAndKeepsTheTextWidth)
{
    for (bool fileDrawerAtRight : {false, true}) {
        // Set before the document opens, so that both the opening and the menu command see the
        // side this pass is about.
        gShowFileDrawerAtRight = fileDrawerAtRight;
        Vx5Document *document = openText(QStringLiteral("a.txt"), "text\n");
        QMainWindow *window = document->window();
        // Both widths are taken while the drawer is still closed. They are the baseline for the
        // open state and again for the closed state.
        const int text = textWidth(document);
        const int windowWidth = window->width();
        ASSERT_TRUE(menudriving::choose(document, menutag::view::showDrawer));
        Vx5InfoDrawer *drawer = drawerOf(document);
        ASSERT_TRUE(drawer);
        EXPECT_EQ(drawer->state(), Vx5InfoDrawer::Open);
        EXPECT_EQ(window->dockWidgetArea(drawer),
                  fileDrawerAtRight ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea);
        EXPECT_EQ(textWidth(document), text);
        EXPECT_GT(window->width(), windowWidth);
        const QRect drawn = drawer->geometry();
        // One comparison covers both sides. With the file drawer at the right, the info drawer
        // must end before the text begins (true == true); otherwise it must not (false == false).
        EXPECT_EQ(fileDrawerAtRight, drawn.right() < window->centralWidget()->geometry().left());
        // The same command toggles: chosen while the drawer is open, it closes it.
        ASSERT_TRUE(menudriving::choose(document, menutag::view::showDrawer));
        EXPECT_EQ(drawer->state(), Vx5InfoDrawer::Closed);
        EXPECT_EQ(window->width(), windowWidth);
        EXPECT_EQ(textWidth(document), text);
        // The next pass opens a document of the same name, so this one is closed and its pending
        // events are run first.
        window->close();
        settle();
    }
}

// One drawer command with the tab index it must select and the drawer width expected after it
// opens from closed. The properties tab is narrower, 236 against 260 for the other two.
struct CommandCase
{
    int tag;
    int tab;
    int width;
};

// The same command has three results, depending on the state it finds: closed, open on its own
// tab, or open on another tab. For properties the drawer goes closed, tab 2, closed, tab 0, tab 2.
TEST_F(DocumentDrawer, EachCommandOpensItsTabSwitchesToItOrClosesTheDrawer)
{
    const CommandCase cases[] = {
        {menutag::view::documentInfo, 0, 260},
        {menutag::view::bookmarks, 1, 260},
        {menutag::view::properties, 2, 236},
    };
    for (const CommandCase &c : cases) {
        Vx5Document *document = openText(QStringLiteral("a.txt"), "text\n");
        ASSERT_TRUE(menudriving::choose(document, c.tag)); // closed: opens on the tab
        Vx5InfoDrawer *drawer = drawerOf(document);
        ASSERT_TRUE(drawer);
        EXPECT_EQ(drawer->state(), Vx5InfoDrawer::Open) << c.tag;
        EXPECT_EQ(drawer->drawerView()->selectedTabViewIndex(), c.tab);
        EXPECT_EQ(drawer->width(), c.width) << c.tag;
        ASSERT_TRUE(menudriving::choose(document, c.tag)); // open on its tab: closes
        EXPECT_EQ(drawer->state(), Vx5InfoDrawer::Closed) << c.tag;
        // Any tab but the one under test will do: bookmarks when the case is the information tab,
        // the information tab for the other two.
        const int other = c.tag == menutag::view::documentInfo ? menutag::view::bookmarks
                                                               : menutag::view::documentInfo;
        // The drawer was closed just above, so this opens it on the other tab and sets up the
        // switch that follows.
        ASSERT_TRUE(menudriving::choose(document, other));
        ASSERT_TRUE(menudriving::choose(document, c.tag)); // open on another tab: switches
        EXPECT_EQ(drawer->state(), Vx5InfoDrawer::Open);
        EXPECT_EQ(drawer->drawerView()->selectedTabViewIndex(), c.tab);
        document->window()->close();
        settle();
    }
}

// The first row of the whole-text column is a percentage, and an empty text has a length of zero
// to relate it to. It must still read "0 %", and the count rows must read "0", not stay blank.
TEST_F(DocumentDrawer, AnEmptyTextShowsZeroPercentAndZeros)
{
    Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
    // This document does not come from openText, so the test itself waits for the opening to
    // finish and then shows the window.
    ASSERT_TRUE(waitUntilOpened({document}));
    document->window()->show();
    ASSERT_TRUE(menudriving::choose(document, menutag::view::documentInfo));
    Vx5DocInfoView *info = infoOf(document);
    // The request is made only when no count is running, because && stops at the first false.
    // Polling goes on until a request returns false, so the rows are read after the counting has
    // come to rest.
    EXPECT_TRUE(eventually([&] { return !info->isCalculating() && !info->requestToCalculate(); }));
    EXPECT_TRUE(eventually([&] { return info->entireField(0)->text() == QStringLiteral("0 %"); }));
    // Row 0 has its own format and was checked above, so the loop starts at 1. Row 4, the line
    // count, is passed over when non-contiguous layout is allowed, since it is then left blank.
    for (int row = 1; row < Vx5DocInfoView::kRowCount; ++row) {
        if (row == 4 && document->allowsNonContiguousLayout())
            continue;
        EXPECT_EQ(info->entireField(row)->text(), QStringLiteral("0")) << row;
        EXPECT_EQ(info->selectionField(row)->text(), QStringLiteral("0")) << row;
    }
}

// The expected values come from the document's own statistics, so the test holds the panel to the
// counter and not to a second definition of what a word or a visible character is.
TEST_F(DocumentDrawer, TheCountsEqualTheCounters)
{
    // The text is 25 UTF-16 units long: 8 for the first line, 13 for the second, 1 for the empty
    // one and 3 for "end". The two Chinese characters would take three bytes each in UTF-8, which
    // sets a byte count apart from a character count.
    Vx5Document *document = openText(QStringLiteral("a.txt"), "one two\nthree 四五 six\n\nend");
    Vx5TextView *view = document->splitView()->firstTextView();
    // Start 4 and length 10 select "two", the line break, "three" and the space after it, ending
    // just before the Chinese characters.
    view->setSelectedRange(Range{4, 10});
    ASSERT_TRUE(menudriving::choose(document, menutag::view::documentInfo));
    Vx5DocInfoView *info = infoOf(document);
    const Vx5TextStatistics counted = document->statistics();
    // The panel fills its fields some time after the drawer opens. Waiting for one value of each
    // column, the words of the text and the 10 selected characters, lets the remaining fields be
    // compared directly.
    EXPECT_TRUE(eventually([&] {
        return info->entireField(3)->text() == QString::number(counted.wordsInDocument) &&
               info->selectionField(1)->text() == QString::number(10);
    }));
    const qsizetype length = document->textStorage()->length();
    EXPECT_EQ(info->entireField(1)->text(), QString::number(length));
    EXPECT_EQ(info->entireField(2)->text(), QString::number(counted.visiblesInDocument));
    EXPECT_EQ(info->selectionField(2)->text(), QString::number(counted.visiblesInSelection));
    EXPECT_EQ(info->selectionField(3)->text(), QString::number(counted.wordsInSelection));
    EXPECT_EQ(info->entireField(6)->text(), QString::number(counted.bytesInDocument));
    EXPECT_EQ(info->selectionField(6)->text(), QString::number(counted.bytesInSelection));
    // In the selection column row 0 holds where the selection starts, here 4, not a percentage.
    EXPECT_EQ(info->selectionField(0)->text(), QStringLiteral("4"));
    // Row 5 counts paragraphs. The empty one counts too, which gives 4, and the selection touches
    // the first two.
    EXPECT_EQ(info->entireField(5)->text(), QStringLiteral("4"));
    EXPECT_EQ(info->selectionField(5)->text(), QStringLiteral("2"));
    EXPECT_EQ(info->pathField()->text(), document->documentName());
}

// The edited mark is cleared before each probe, so each check speaks for one action alone. Both
// menus get the same pair of probes: activating the current item, then moving to a different one.
TEST_F(DocumentDrawer, ThePopUpsMarkEditedOnlyOnAChange)
{
    Vx5Document *document = openText(QStringLiteral("a.txt"), "text\n");
    ASSERT_TRUE(menudriving::choose(document, menutag::view::documentInfo));
    Vx5DocInfoView *info = infoOf(document);
    document->setDocumentEdited(false);
    QComboBox *endings = info->lineEndingMenu();
    ASSERT_TRUE(endings->isVisible());
    // The menu lists the line endings in the order of their numbers, which start at 1, so the
    // index is the number less one. CRLF, number 2, stands at index 1.
    EXPECT_EQ(endings->currentIndex(), int(document->openLineEndings()) - 1);
    // Activating the shown item changes nothing.
    emit endings->activated(endings->currentIndex());
    EXPECT_FALSE(document->isDocumentEdited());
    // A key press takes the path of a user: the combo box moves to the previous item and emits
    // activated itself. From LF at index 2, Up would lead to CRLF at index 1.
    endings->setFocus();
    QTest::keyClick(endings, Qt::Key_Up);
    EXPECT_EQ(document->openLineEndings(), lineEndingFromNumber(endings->currentIndex() + 1));
    EXPECT_TRUE(document->isDocumentEdited());

    document->setDocumentEdited(false);
    EncodingPopUpButton *encodings = info->textEncodingMenu();
    emit encodings->activated(encodings->currentIndex());
    EXPECT_FALSE(document->isDocumentEdited());
    const platform::StringEncoding before = document->openNSEncoding();
    encodings->setFocus();
    // Up on the first item would change nothing, so the key is chosen to make sure that the index
    // really moves.
    QTest::keyClick(encodings, encodings->currentIndex() > 0 ? Qt::Key_Up : Qt::Key_Down);
    EXPECT_NE(document->openNSEncoding(), before);
    EXPECT_EQ(document->openNSEncoding(), encodings->selectedNSStringEncoding());
    EXPECT_TRUE(document->isDocumentEdited());
}

// Numbering by line needs the whole text laid out, numbering by paragraph allows non-contiguous
// layout. In the second case the line row stays blank in both columns and a note says why, while
// the paragraph row is filled either way.
TEST_F(DocumentDrawer, LineRowsGiveWayToTheNoteUnderNonContiguousLayout)
{
    struct Case
    {
        int unitTag;
        bool lines;
    };
    for (const Case &c : {Case{menutag::view::lineNumberUnitLine, true},
                          Case{menutag::view::lineNumberUnitParagraph, false}}) {
        Vx5Document *document = openText(QStringLiteral("a.txt"), "one\ntwo\nthree");
        ASSERT_TRUE(menudriving::choose(document, c.unitTag));
        // The rest of the pass depends on this link between the unit and the layout mode, so a
        // mismatch ends the test here.
        ASSERT_EQ(document->allowsNonContiguousLayout(), !c.lines);
        // The first five characters are "one", the line break and "t". They touch two lines and
        // two paragraphs, hence the 2 expected in rows 4 and 5.
        document->splitView()->firstTextView()->setSelectedRange(Range{0, 5});
        ASSERT_TRUE(menudriving::choose(document, menutag::view::documentInfo));
        Vx5DocInfoView *info = infoOf(document);
        // The wait is on the paragraph row because it is filled in both cases. The line row is
        // blank in one of them and could not tell a finished count from one not yet begun.
        EXPECT_TRUE(
            eventually([&] { return info->entireField(5)->text() == QStringLiteral("3"); }));
        // A null QString compares equal to an empty one, so QString() stands for a blank label.
        EXPECT_EQ(info->entireField(4)->text(), c.lines ? QStringLiteral("3") : QString());
        EXPECT_EQ(info->selectionField(4)->text(), c.lines ? QStringLiteral("2") : QString());
        EXPECT_EQ(info->selectionField(5)->text(), QStringLiteral("2"));
        EXPECT_EQ(info->notes()->text().isEmpty(), c.lines);
        if (!c.lines) {
            EXPECT_EQ(info->notes()->text(),
                      QStringLiteral("Row numbers will not be shown when Leopard non-contiguous "
                                     "layouting."));
        }
        document->window()->close();
        settle();
    }
}

// A drawer that is closed or on the information tab goes to the bookmarks; one on the bookmarks or
// properties stays there. Opened this way from closed, it is 236 wide, not the 260 of the
// bookmarks command, while an open drawer keeps the width it had.
TEST_F(DocumentDrawer, AddToMarkListOpensTheBookmarksUnlessTheyOrThePropertiesShow)
{
    struct Case
    {
        int before; // the tab shown first; -1 closed
        int after;
        int width;
    };
    for (const Case &c : {Case{-1, 1, 236}, Case{0, 1, 260}, Case{1, 1, 260}, Case{2, 2, 236}}) {
        // The cases use mark0.txt to mark3.txt, so none of them reopens the file of another.
        Vx5Document *document =
            openText(QStringLiteral("mark%1.txt").arg(c.before + 1), "one\ntwo\n");
        if (c.before >= 0) {
            // This relies on the tags of the three drawer commands lying ten apart in tab order:
            // adding 0 gives the information tab, 10 the bookmarks and 20 the properties.
            ASSERT_TRUE(menudriving::choose(document, menutag::view::documentInfo + 10 * c.before));
        }
        // Start 4 and length 3 select "two" on the second line, which becomes the display name of
        // the new mark.
        document->splitView()->firstTextView()->setSelectedRange(Range{4, 3});
        ASSERT_TRUE(menudriving::choose(document, menutag::edit::addToMarkList));
        Vx5InfoDrawer *drawer = drawerOf(document);
        ASSERT_TRUE(drawer);
        EXPECT_EQ(drawer->state(), Vx5InfoDrawer::Open);
        EXPECT_EQ(drawer->drawerView()->selectedTabViewIndex(), c.after) << c.before;
        EXPECT_EQ(drawer->width(), c.width) << c.before;
        ASSERT_EQ(document->rootBookMark()->childCount(), 1);
        EXPECT_EQ(document->rootBookMark()->childAt(0)->displayName(), QStringLiteral("two"));
        document->window()->close();
        settle();
    }
}

// The two kinds of field reach the settings differently: the author is checked after Return, the
// comment straight after the keys, with no Return.
TEST_F(DocumentDrawer, PropertiesGoIntoTheDocumentAndMarkItEdited)
{
    Vx5Document *document = openText(QStringLiteral("a.txt"), "text\n");
    ASSERT_TRUE(menudriving::choose(document, menutag::view::properties));
    Vx5DocDrawerView *view = drawerOf(document)->drawerView();
    // Cleared after the drawer has opened, so that the typing alone can account for a mark.
    document->setDocumentEdited(false);
    QLineEdit *author = view->propertyField(1);
    ASSERT_TRUE(author);
    QTest::keyClicks(author, QStringLiteral("A. Writer"));
    QTest::keyClick(author, Qt::Key_Return);
    EXPECT_EQ(document->settings().author, QStringLiteral("A. Writer"));
    EXPECT_TRUE(document->isDocumentEdited());
    document->setDocumentEdited(false);
    QTest::keyClick(author, Qt::Key_Return); // no change, no edit
    EXPECT_FALSE(document->isDocumentEdited());
    // The mark is known to be off from the check just before, so it needs no further reset.
    QTest::keyClicks(view->commentField(), QStringLiteral("note"));
    EXPECT_EQ(document->settings().comment, QStringLiteral("note"));
    EXPECT_TRUE(document->isDocumentEdited());
}

// Follows the drawer's state through the file: saved with the bookmarks open, opened again from
// the path, then closed. The recorded value is the tab index, or -1 for a closed drawer.
TEST_F(DocumentDrawer, TheFileAsksForTheDrawerAndASaveRecordsItsRealState)
{
    Vx5Document *document = openText(QStringLiteral("a.txt"), "text\n");
    const QString path = document->documentName();
    ASSERT_TRUE(menudriving::choose(document, menutag::view::bookmarks));
    // The drawer has to be open before the save, as the state at that moment is what the reopened
    // document must show.
    document->saveDocument();
    settle();
    // The first document is closed before its path is opened again, so that the second one starts
    // from the saved file.
    document->window()->close();
    settle();

    Vx5Document *again = Vx5Document::openDocumentWithPath(path, nullptr);
    ASSERT_TRUE(again && waitUntilOpened({again}));
    Vx5InfoDrawer *drawer = drawerOf(again);
    ASSERT_TRUE(drawer);
    EXPECT_EQ(drawer->state(), Vx5InfoDrawer::Open);
    EXPECT_EQ(drawer->drawerView()->selectedTabViewIndex(), 1);
    EXPECT_EQ(again->otherAttributes().drawerState, 1);
    ASSERT_TRUE(menudriving::choose(again, menutag::view::bookmarks)); // closes it
    // The record follows the drawer at once, without another save.
    EXPECT_EQ(again->otherAttributes().drawerState, -1);
}

// While a lazy update is pending the panel holds back its count, and it catches up after the
// update. The words go from 2 to 4.
TEST_F(DocumentDrawer, TypingIsRecountedOnceTheKeysPause)
{
    Vx5Document *document = openText(QStringLiteral("typing.txt"), "one two\n");
    ASSERT_TRUE(menudriving::choose(document, menutag::view::documentInfo));
    Vx5DocInfoView *info = infoOf(document);
    // The first count must be over before typing starts; otherwise isCalculating below could be
    // true because of it.
    EXPECT_TRUE(eventually([&] { return info->entireField(3)->text() == QStringLiteral("2"); }));
    Vx5TextView *view = document->splitView()->firstTextView();
    // Position 8 is the end of "one two" and its line break, so the typed words form a second
    // line.
    view->setSelectedRange(Range{8, 0});
    QTest::keyClicks(view, QStringLiteral("three four"));
    ASSERT_EQ(document->string(), QStringLiteral("one two\nthree four"));
    // A precondition for the next check: with no update pending, the panel would be free to count.
    ASSERT_TRUE(document->isLazyUpdatePending());
    info->spendTime();
    EXPECT_FALSE(info->isCalculating()); // no copy of the text while keys still come
    EXPECT_TRUE(eventually([&] { return info->entireField(3)->text() == QStringLiteral("4"); }));
    // 8 characters were there and 10 were typed.
    EXPECT_EQ(info->entireField(1)->text(), QStringLiteral("18"));
}

} // namespace
