// Drops on a document window: files from outside open as tabs of that window, a file open in
// another window moves its tab, and dropped text becomes a new untitled tab.
#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "support/DragDriving.h"
#include "support/EditorFixture.h"
#include "windows/Vx6TabView.h"
#include "windows/Vx6TabViewItem.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QUrl>

#include <memory>

// Each test opens real windows through the fixture, sends a drop to one of them and then checks
// tab counts and which controller holds the document. Outside drags go through the dragdriving
// helpers, while the move between windows calls dragOperation and performDrop on the controllers
// directly.
class WindowDrop : public EditorFixture
{
protected:
    // The caller owns the result. A temporary passed on with .get() lives until the end of that
    // full expression, which covers a drop made in the same statement.
    static std::unique_ptr<QMimeData> filesData(const QStringList &paths)
    {
        return dragdriving::filesData(paths);
    }
    // A drag from another application entering the window and dropped; whether it was taken.
    static bool dropFromOutside(Vx6TabbedWindow *window, const QMimeData *data)
    {
        return dragdriving::dropFromOutside(window, data, window->rect().center());
    }
};

TEST_F(WindowDrop, FilesFromOutsideOpenAsTabsOfTheWindowTheyWereDroppedOn)
{
    Vx6WindowController *first = newWindowController();
    // One untitled tab in each window sets the baseline: two dropped files must give 1 + 2 = 3
    // tabs in the target, while the other window stays at 1.
    Vx5Document::openUntitled(false, first);
    Vx6WindowController *target = newWindowController();
    Vx5Document::openUntitled(false, target);
    const QString a = makeFile(QStringLiteral("a.txt"), "alpha\n");
    const QString b = makeFile(QStringLiteral("b.txt"), "beta\n");

    EXPECT_TRUE(dropFromOutside(target->tabbedWindow(), filesData({a, b}).get()));
    // The tabs need not be there when the drop returns, so this polls for up to five seconds. The
    // count is taken again after settle(), so a surplus tab arriving in between also fails the
    // test.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return target->tabView()->numberOfTabViewItems() == 3; }, 5000));
    settle();

    ASSERT_EQ(target->tabView()->numberOfTabViewItems(), 3);
    EXPECT_EQ(first->tabView()->numberOfTabViewItems(), 1);
    Vx5Document *opened = Vx5Document::documentForPath(b);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->windowController(), target);
    EXPECT_EQ(opened->string(), QStringLiteral("beta\n"));
}

TEST_F(WindowDrop, DroppedTextBecomesAnEditedUntitledTab)
{
    Vx6WindowController *controller = newWindowController();
    Vx5Document::openUntitled(false, controller);
    QMimeData data;
    data.setText(QStringLiteral("dropped words"));

    EXPECT_TRUE(dropFromOutside(controller->tabbedWindow(), &data));

    // No wait here, unlike the file drop: the text tab has to exist, and be current, as soon as
    // the drop returns. Only the edited state is given time.
    ASSERT_EQ(controller->tabView()->numberOfTabViewItems(), 2);
    Vx5Document *created = controller->currentDocument();
    EXPECT_EQ(created->string(), QStringLiteral("dropped words"));
    EXPECT_TRUE(created->isUntitled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return created->isDocumentEdited(); }, 2000));
}

TEST_F(WindowDrop, NothingElseIsTaken)
{
    Vx6WindowController *controller = newWindowController();
    Vx5Document::openUntitled(false, controller);
    QMimeData data;
    // The data carries neither URLs nor text, so the drop is refused and the single tab stays
    // alone.
    data.setData(QStringLiteral("application/octet-stream"), "raw");
    EXPECT_FALSE(dropFromOutside(controller->tabbedWindow(), &data));
    EXPECT_EQ(controller->tabView()->numberOfTabViewItems(), 1);
}

TEST_F(WindowDrop, AnOpenFileDraggedFromInsideMovesItsTabAndClosesTheEmptiedWindow)
{
    const QString path = makeFile(QStringLiteral("moving.txt"), "moves\n");
    Vx6WindowController *source = newWindowController();
    Vx5Document *document =
        Vx5DocumentController::sharedDocumentController()->openFile(path, source);
    ASSERT_TRUE(document);
    // QPointer turns null when the window is destroyed, so its deletion can be observed without
    // reading a dangling pointer.
    QPointer<Vx6TabbedWindow> sourceWindow = source->tabbedWindow();
    Vx6WindowController *target = newWindowController();
    Vx5Document::openUntitled(false, target);
    const auto data = filesData({path});

    EXPECT_EQ(source->dragOperation(data.get(), true), Qt::IgnoreAction); // its own window
    EXPECT_EQ(target->dragOperation(data.get(), true), Qt::MoveAction);
    EXPECT_TRUE(target->performDrop(data.get(), true));
    // The emptied window goes once the move has settled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sourceWindow.isNull(); }, 5000));

    // The document pointer from before the move is used again, so the same object must change
    // windows rather than be closed and reopened. Nothing touches source after the drop, because
    // its window is gone by now.
    EXPECT_EQ(document->windowController(), target);
    EXPECT_EQ(target->tabView()->numberOfTabViewItems(), 2);
    EXPECT_TRUE(sourceWindow.isNull());
}
