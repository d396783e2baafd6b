// What a document shows through the window hosting it: the window's title and edited mark follow
// the selected tab, and a tab moved to another window marks that window, not the old one.
#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "platform/text/TextViewBase.h"
#include "support/EditorFixture.h"
#include "windows/Vx6TabBar.h"
#include "windows/Vx6TabView.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QTest>

// Each test calls windowWithTwoFiles first, which sets the two document pointers; until then they
// are null. Clicks and keys go to the real widgets, so the tests cover the path from the event to
// the window's title.
class HostedDocuments : public EditorFixture
{
protected:
    // Two files opened as tabs of one new window, both done opening.
    Vx6WindowController *windowWithTwoFiles()
    {
        auto *controller = newWindowController();
        auto *opener = Vx5DocumentController::sharedDocumentController();
        m_first = opener->openFile(makeFile(QStringLiteral("first.txt")), controller);
        m_second = opener->openFile(makeFile(QStringLiteral("second.txt")), controller);
        // An EXPECT and not an ASSERT, because ASSERT returns without a value and this function
        // has to return the controller.
        EXPECT_TRUE(waitUntilOpened({m_first, m_second}));
        return controller;
    }
    static void clickTab(Vx6WindowController *controller, int index)
    {
        Vx6TabBar *bar = controller->tabView()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    static void type(Vx5Document *document, const QString &text)
    {
        QTest::keyClicks(document->firstTextView(), text);
    }

    Vx5Document *m_first = nullptr;
    Vx5Document *m_second = nullptr;
};

// The window has one title and one edited mark for two documents, so both must be set again on
// each switch of tabs and on each change of the selected document.
TEST_F(HostedDocuments, WindowTitleAndEditedMarkFollowTheSelectedTab)
{
    Vx6WindowController *controller = windowWithTwoFiles();
    Vx6TabbedWindow *window = controller->tabbedWindow();
    Vx6TabBar *bar = controller->tabView()->tabBar();
    ASSERT_EQ(bar->count(), 2);
    EXPECT_EQ(bar->tabText(0), QStringLiteral("first.txt"));
    EXPECT_EQ(bar->tabText(1), QStringLiteral("second.txt"));

    clickTab(controller, 1);
    ASSERT_EQ(controller->currentDocument(), m_second);
    type(m_second, QStringLiteral("x"));
    EXPECT_TRUE(m_second->isDocumentEdited());
    // "[*]" is Qt's placeholder for the modified mark. windowTitle returns it unchanged, and
    // whether the mark shows is held separately in isWindowModified.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("second.txt[*]"));
    EXPECT_TRUE(window->isWindowModified());

    // The second document stays edited behind its tab. The window must now show the state of the
    // first, which is unedited.
    clickTab(controller, 0);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("first.txt[*]"));
    EXPECT_FALSE(window->isWindowModified());

    type(m_first, QStringLiteral("y"));
    EXPECT_TRUE(window->isWindowModified());
    // Undoing the one typed character takes the document back to unedited, and the window has to
    // follow without a change of tab.
    m_first->undoManager()->undo();
    EXPECT_FALSE(m_first->isDocumentEdited());
    EXPECT_FALSE(window->isWindowModified());
}

TEST_F(HostedDocuments, AMovedTabMarksItsNewWindowOnly)
{
    Vx6WindowController *controller = windowWithTwoFiles();
    clickTab(controller, 1);
    controller->moveTabToNewWindow();
    // The move may finish later, so the test polls. The condition also holds for a null
    // controller, which is why null is ruled out before the pointer is used.
    ASSERT_TRUE(eventually([&] { return m_second->windowController() != controller; }));
    Vx6WindowController *moved = m_second->windowController();
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->currentDocument(), m_second);
    EXPECT_EQ(moved->tabbedWindow()->windowTitle(), QStringLiteral("second.txt[*]"));

    type(m_second, QStringLiteral("x"));
    EXPECT_TRUE(moved->tabbedWindow()->isWindowModified());
    // The old window is left with the first document, so an edit in the moved one must change
    // neither its mark nor its title.
    EXPECT_FALSE(controller->tabbedWindow()->isWindowModified());
    EXPECT_EQ(controller->tabbedWindow()->windowTitle(), QStringLiteral("first.txt[*]"));
}
