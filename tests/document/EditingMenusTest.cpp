// The editing commands reached as the user reaches them: a file opened, items of the real menu
// bar chosen, then what the text, the selection, the clipboard and the edited flag show.
#include "app/Vx5MainMenu.h"
#include "document/Vx5Document.h"
#include "names/Vx5MenuTags.h"
#include "platform/Alert.h"
#include "platform/UserDefaults.h"
#include "support/EditorFixture.h"
#include "views/Vx5ColorPanel.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <QMimeData>

using platform::Range;

namespace {

class EditingMenus : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        platform::UserDefaults::standard().setBool(QStringLiteral("Vx5PlainText"), true);
        // The tests count on these offsets: "(" at 4, "[" at 8, "]" at 13, ")" at 14, "done" from
        // 16 to 19 and the line feed at 20, so the text is 21 characters long.
        const QString path = makeFile(QStringLiteral("code.txt"), "call(a, [b, c]) done\n");
        document = Vx5Document::openDocumentWithPath(path, nullptr);
        ASSERT_TRUE(document);
        ASSERT_TRUE(waitUntilOpened({document}));
        view = document->splitView()->firstTextView();
        view->setFocus();
    }

    QAction *item(int tag)
    {
        // Looks in the menu bar of the document's own window, so the window has to exist already.
        // A tag that is not found fails in choose().
        return Vx5MainMenu::actionWithTag(document->window()->menuBar(), tag);
    }
    bool enabled(int tag)
    {
        // Asks the same validation that decides whether an item is greyed out, with the window
        // controller as the place where the search for a handler starts.
        return Vx5MainMenu::validateItem(item(tag), document->windowController());
    }
    void choose(int tag)
    {
        QAction *action = item(tag);
        // A failed ASSERT leaves only this helper. The test that called it goes on, and its later
        // checks may then fail as well.
        ASSERT_TRUE(action) << tag;
        Vx5MainMenu::performItem(action, document->windowController());
    }

    Vx5Document *document = nullptr;
    Vx5TextView *view = nullptr;
};

TEST_F(EditingMenus, BalanceSelectsTheBracketsAroundTheCaret)
{
    view->setSelectedRange(Range{13, 0}); // before "]"
    choose(menutag::edit::balance);
    // The inner group runs from 8 to 13, both brackets included, which makes {8, 6}. The outer one
    // below runs from 4 to 14, which makes {4, 11}.
    EXPECT_EQ(view->selectedRange(), (Range{8, 6}));
    view->setSelectedRange(Range{14, 0}); // before ")"
    choose(menutag::edit::balance);
    EXPECT_EQ(view->selectedRange(), (Range{4, 11}));
    view->setSelectedRange(Range{18, 0}); // outside any group
    const quint64 beeps = platform::Alert::beepCount();
    choose(menutag::edit::balance);
    EXPECT_EQ(platform::Alert::beepCount(), beeps + 1);
}

TEST_F(EditingMenus, CopyAsRichTextLeavesTheDocumentAsItWas)
{
    // Exactly the word "done", without the line feed after it.
    view->setSelectedRange(Range{16, 4});
    ASSERT_TRUE(enabled(menutag::edit::copyAsPlainOrRichText));
    EXPECT_EQ(item(menutag::edit::copyAsPlainOrRichText)->text(),
              QStringLiteral("Copy as rich text"));
    choose(menutag::edit::copyAsPlainOrRichText);
    const QMimeData *copied = QApplication::clipboard()->mimeData();
    EXPECT_EQ(copied->text(), QStringLiteral("done"));
    // The brace that closes the RTF follows the word at once, so nothing beyond the selection was
    // copied.
    EXPECT_TRUE(copied->data(QStringLiteral("text/rtf")).contains("done}"));
    EXPECT_FALSE(document->isDocumentEdited());
    // The copy must not leave an undo step behind either, and a freshly opened file has none of
    // its own.
    EXPECT_FALSE(document->undoManager()->canUndo());
}

TEST_F(EditingMenus, PageBreakAndRedMarkTheDocumentEdited)
{
    view->setSelectedRange(Range{15, 0});
    choose(menutag::edit::insertPageBreak); // the text view answers it first, with its own page
                                            // break and line feed
    EXPECT_EQ(document->string(), QStringLiteral("call(a, [b, c])\f\n done\n"));
    EXPECT_TRUE(document->isDocumentEdited());
    choose(menutag::format::firstTextColor + 5); // Red
    // The caret stands after the page break, far from index 2, so this shows that the colour went
    // to the whole plain text.
    EXPECT_EQ(document->characterColorForRange(Range{2, 0}), QColor(255, 0, 0));
}

TEST_F(EditingMenus, MoveDownAndScrollAndPreviousSelection)
{
    view->setSelectedRange(Range{3, 0});
    choose(menutag::format::moveDownAndScroll);
    // The only line ends with a line feed, so the line below is empty and starts at 21, the end of
    // the text. The caret cannot keep its column 3 there.
    EXPECT_EQ(view->selectedRange(), (Range{21, 0}));
    // After the move there is a place to return to, so the item is on offer.
    EXPECT_TRUE(enabled(menutag::edit::previousSelection));
}

TEST_F(EditingMenus, CommandsWaitingForTheirSubsystemsAreDisabled)
{
    for (int tag : {menutag::format::shiftLeft, menutag::format::shiftRight,
                    menutag::format::insertDate, menutag::format::insertTime})
        EXPECT_FALSE(enabled(tag)) << tag;
}

TEST_F(EditingMenus, ShowColorsOpensTheSharedPanelForTheText)
{
    view->setSelectedRange(Range{0, 4});
    choose(menutag::format::showColors);
    EXPECT_TRUE(gColorPanel->isVisible());
    EXPECT_EQ(gColorPanel->windowTitle(), QStringLiteral("Fore Color"));
    // Picking a colour in the open panel acts on the selected text straight away, with no further
    // command.
    gColorPanel->setCurrentColor(QColor(0, 0, 128));
    EXPECT_EQ(document->characterColorForRange(Range{1, 1}), QColor(0, 0, 128));
    // The panel is shared by the whole program, so left open it would still be showing in the
    // tests that follow.
    gColorPanel->close();
}

} // namespace
