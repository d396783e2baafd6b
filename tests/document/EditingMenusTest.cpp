// The editing commands reached as the user reaches them: a file opened, items of the real menu
// bar chosen, then what the text, the selection, the clipboard and the edited flag show.
#include "app/Vx5MainMenu.h"
#include "document/Vx5Document.h"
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
        const QString path = makeFile(QStringLiteral("code.txt"), "call(a, [b, c]) done\n");
        document = Vx5Document::openDocumentWithPath(path, nullptr);
        ASSERT_TRUE(document);
        ASSERT_TRUE(waitUntilOpened({document}));
        view = document->splitView()->firstTextView();
        view->setFocus();
    }

    QAction *item(int tag)
    {
        return Vx5MainMenu::actionWithTag(document->window()->menuBar(), tag);
    }
    bool enabled(int tag)
    {
        return Vx5MainMenu::validateItem(item(tag), document->windowController());
    }
    void choose(int tag)
    {
        QAction *action = item(tag);
        ASSERT_TRUE(action) << tag;
        Vx5MainMenu::performItem(action, document->windowController());
    }

    Vx5Document *document = nullptr;
    Vx5TextView *view = nullptr;
};

TEST_F(EditingMenus, BalanceSelectsTheBracketsAroundTheCaret)
{
    view->setSelectedRange(Range{13, 0}); // before "]"
    choose(121500);
    EXPECT_EQ(view->selectedRange(), (Range{8, 6}));
    view->setSelectedRange(Range{14, 0}); // before ")"
    choose(121500);
    EXPECT_EQ(view->selectedRange(), (Range{4, 11}));
    view->setSelectedRange(Range{18, 0}); // outside any group
    const quint64 beeps = platform::Alert::beepCount();
    choose(121500);
    EXPECT_EQ(platform::Alert::beepCount(), beeps + 1);
}

TEST_F(EditingMenus, CopyAsRichTextLeavesTheDocumentAsItWas)
{
    view->setSelectedRange(Range{16, 4});
    ASSERT_TRUE(enabled(121800));
    EXPECT_EQ(item(121800)->text(), QStringLiteral("Copy as rich text"));
    choose(121800);
    const QMimeData *copied = QApplication::clipboard()->mimeData();
    EXPECT_EQ(copied->text(), QStringLiteral("done"));
    EXPECT_TRUE(copied->data(QStringLiteral("text/rtf")).contains("done}"));
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_FALSE(document->undoManager()->canUndo());
}

TEST_F(EditingMenus, PageBreakAndRedMarkTheDocumentEdited)
{
    view->setSelectedRange(Range{15, 0});
    choose(121900); // the text view answers it first, with its own page break and line feed
    EXPECT_EQ(document->string(), QStringLiteral("call(a, [b, c])\f\n done\n"));
    EXPECT_TRUE(document->isDocumentEdited());
    choose(140216);
    EXPECT_EQ(document->characterColorForRange(Range{2, 0}), QColor(255, 0, 0));
}

TEST_F(EditingMenus, MoveDownAndScrollAndPreviousSelection)
{
    view->setSelectedRange(Range{3, 0});
    choose(141940);
    EXPECT_EQ(view->selectedRange(), (Range{21, 0}));
    EXPECT_TRUE(enabled(121300));
}

TEST_F(EditingMenus, CommandsWaitingForTheirSubsystemsAreDisabled)
{
    for (int tag : {141700, 141800, 141910, 141920})
        EXPECT_FALSE(enabled(tag)) << tag;
}

TEST_F(EditingMenus, ShowColorsOpensTheSharedPanelForTheText)
{
    view->setSelectedRange(Range{0, 4});
    choose(140209);
    EXPECT_TRUE(gColorPanel->isVisible());
    EXPECT_EQ(gColorPanel->windowTitle(), QStringLiteral("Fore Color"));
    gColorPanel->setCurrentColor(QColor(0, 0, 128));
    EXPECT_EQ(document->characterColorForRange(Range{1, 1}), QColor(0, 0, 128));
    gColorPanel->close();
}

} // namespace
