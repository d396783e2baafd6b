// The mark list on a real X server: a jump from one of its rows gives the document window the
// keyboard while the list stays above it, and Ctrl+O pressed in the list shows the Open panel.
#include "MarkListTestSupport.h"

#include "app/Vx5DocumentController.h"
#include "app/Vx5OpenPanel.h"
#include "document/Vx5Document.h"
#include "support/OwnDisplay.h"
#include "support/PrivateXServer.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>

using platform::Range;

// Two tests that work as a pair: the first starts a private X server and runs the second on it,
// where windows are really activated and stacked.
class MarkListInFront : public MarkListFixture
{
};

TEST_F(MarkListInFront, OnARealXServer)
{
    PrivateXServer server;
    if (!server.start())
        GTEST_SKIP() << "no Xvfb";
    // The string must name the second test exactly as suite and test, and the variable must be the
    // one that test looks for, or the child would skip its checks.
    EXPECT_EQ(server.runTestOnDisplay(QStringLiteral("MarkListInFront.ChildOnX11"),
                                      {QStringLiteral("VX_MARK_LIST_IN_FRONT_CHILD=1")}),
              0);
}

TEST_F(MarkListInFront, ChildOnX11)
{
    // In an ordinary run the variable is unset and the test skips itself, so it does its work just
    // when the first test starts it.
    if (qgetenv("VX_MARK_LIST_IN_FRONT_CHILD").isEmpty())
        GTEST_SKIP() << "runs as the child of OnARealXServer";
    // Activation and stacking order are the X server's business, so the checks need Qt's xcb
    // platform.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // The two marks fall at 4 and 14: the first line takes 8 characters with its line feed, and
    // "three " 6 more. Row 1 is the second mark, hence Range(14, 3) after the jump.
    Vx5Document *document = openFile(makeFile(QStringLiteral("marks.txt"), "one two\nthree two\n"));
    ASSERT_TRUE(document);
    Vx6TabbedWindow *window = document->window();
    window->show();
    markAll(document, QStringLiteral("two"));
    controller().orderFrontMarkList();
    QWidget *list = controller().MarkListPanel();
    // The list must hold the keyboard first, or the jump would not show that it hands it over.
    ASSERT_TRUE(QTest::qWaitForWindowActive(list));

    {
        SCOPED_TRACE("a jump from a row: the text has the keyboard, the list stays above it");
        const QModelIndex row = model().indexOfMark(model().fileMarkForDocument(document), 1);
        outline().selectionModel()->select(row, QItemSelectionModel::ClearAndSelect |
                                                    QItemSelectionModel::Rows);
        QTest::mouseClick(list->findChild<QPushButton *>(QStringLiteral("jumpButton")),
                          Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->isActiveWindow(); }));
        EXPECT_EQ(viewOf(document)->selectedRange(), Range(14, 3));
        EXPECT_EQ(QApplication::focusWidget(), viewOf(document));
        // Stacking changes reach the server and come back on their own time, so the order is
        // polled, not read once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return owndisplay::isStackedAbove(list, window); }))
            << "the document window covers the mark list";
    }

    {
        SCOPED_TRACE("Ctrl+O pressed in the mark list shows the Open panel");
        // The jump left the keyboard with the document, so the list must be active again before
        // the key is sent.
        ASSERT_TRUE(owndisplay::bringToFront(list));
        outline().setFocus();
        ASSERT_TRUE(owndisplay::pressKey('o', {owndisplay::kControlL}));
        auto *documents = Vx5DocumentController::sharedDocumentController();
        // The panel may not exist yet, so the pointer is tested before its visibility.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return documents->openPanel() && documents->openPanel()->isVisible(); }));
        // Closes the panel so that it does not stay open past the test.
        documents->openPanel()->reject();
    }
}
