// The tab bar as the user meets it: tool tips, double-clicks on a tab and on the empty bar,
// tabs dragged between windows (only our own drags), and what files, addresses and text
// dropped on the bar open; scroll buttons step at most once per 0.3 s under a drag.
#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "platform/TickClock.h"
#include "platform/text/TextViewBase.h"
#include "platform/UserDefaults.h"
#include "support/DragDriving.h"
#include "support/EditorFixture.h"
#include "support/LocalHttpServer.h"
#include "windows/Vx6TabBar.h"
#include "windows/Vx6TabView.h"
#include "windows/Vx6TabViewItem.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QApplication>
#include <QDropEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>

using dragdriving::filesData;

namespace {
// Narrows the shared drag helper to a tab bar. The result is the helper's own, and the tests read
// it as whether the bar took the drop. The data stays the caller's, who frees it after the call.
bool dropFromOutside(Vx6TabBar *bar, const QMimeData *data, QPoint point)
{
    return dragdriving::dropFromOutside(bar, data, point);
}
} // namespace

// Tests build windows with windowWith() and then aim at the bar through tabCentre() and
// emptyPart(), which give points in the bar's own coordinates. Those points are worked out from
// the tabs as they are at the call, so one taken before tabs come or go may lie on another tab
// afterwards.
class TabBar : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Several tests click on, or drag from, the bar of a window that holds a single tab, so
        // the bar has to be there with one tab as well.
        platform::UserDefaults::standard().setBool(QStringLiteral("Vx6AlwaysShowTabBar"), true);
    }
    void TearDown() override
    {
        // A running tab drag and the clock's manual mode are static state that outlives a test.
        // Resetting them here covers tests that stop early at an ASSERT, the scroll button test,
        // which leaves the clock manual, and the own-bar move, which never ends its drag.
        Vx6TabBar::endTabDrag();
        platform::TickClock::setManual(false);
        EditorFixture::TearDown();
    }
    // A shown window with the given files (or untitled tabs for empty names) as tabs.
    Vx6WindowController *windowWith(const QStringList &names)
    {
        Vx6WindowController *controller = newWindowController();
        QList<Vx5Document *> documents;
        // Tabs end up in the order of the names, and the tests rely on that when they index
        // documents() and the bar by position. A named file holds its own name and a line feed, so
        // "a.txt" reads "a.txt\n".
        for (const QString &name : names) {
            documents.append(name.isEmpty()
                                 ? Vx5Document::openUntitled(false, controller)
                                 : Vx5DocumentController::sharedDocumentController()->openFile(
                                       makeFile(name, name.toUtf8() + "\n"), controller));
        }
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and this
        // function has to return the controller.
        EXPECT_TRUE(waitUntilOpened(documents));
        // The window has to be shown and laid out before anyone asks for tab rectangles, which the
        // callers do as soon as they get the controller.
        controller->tabbedWindow()->makeKeyAndOrderFront();
        settle();
        return controller;
    }
    static Vx6TabBar *barOf(Vx6WindowController *controller)
    {
        return controller->tabView()->tabBar();
    }
    static QPoint tabCentre(Vx6WindowController *controller, int index)
    {
        return barOf(controller)->tabRect(index).center();
    }
    // Takes a point 20 pixels right of the last tab at that tab's height, held at least 2 pixels
    // inside the bar. In a bar 400 wide, a last tab ending at 150 gives x = 170, and one ending at
    // 390 gives 398 instead of 410. When the tabs fill the bar the held point lies on a tab, so
    // this suits only a few short names, and at least one tab must exist.
    static QPoint emptyPart(Vx6WindowController *controller)
    {
        Vx6TabBar *bar = barOf(controller);
        const QRect last = bar->tabRect(bar->count() - 1);
        return QPoint(std::min(bar->width() - 2, last.right() + 20), last.center().y());
    }
};

TEST_F(TabBar, ToolTipsNameThePathOrAnUnsavedDocumentAndTheBarsOwnActions)
{
    Vx6WindowController *controller = windowWith({"saved.txt", ""});
    Vx6TabBar *bar = barOf(controller);
    const QString path = controller->documents().first()->documentName();
    ASSERT_FALSE(bar->isHidden());
    const struct
    {
        QPoint point;
        QString tip;
    } cases[] = {{tabCentre(controller, 0), path},
                 {tabCentre(controller, 1), QStringLiteral("Unsaved document")},
                 {emptyPart(controller), QStringLiteral("Double click here to create a new tab.")}};
    // Each place is checked twice: by asking the bar directly, and by sending the help event that
    // Qt sends when the mouse rests, which also covers the event handling.
    for (const auto &c : cases) {
        EXPECT_EQ(bar->toolTipAt(c.point), c.tip);
        QHelpEvent help(QEvent::ToolTip, c.point, bar->mapToGlobal(c.point));
        QApplication::sendEvent(bar, &help);
        // QToolTip::text() is one value for the whole application. Each row's text differs from
        // that of the row before, so a tip left over from the last round cannot satisfy the wait.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QToolTip::text() == c.tip; }, 2000))
            << qPrintable(c.tip);
    }
    EXPECT_EQ(controller->tabView()->addTabButton()->toolTip(),
              QStringLiteral("Click here to open a document."));
}

TEST_F(TabBar, ATabDoubleClickSelectsALoneTabAndMovesOneOfSeveralToANewWindow)
{
    Vx6WindowController *single = windowWith({"alone.txt"});
    QTest::mouseDClick(barOf(single), Qt::LeftButton, {}, tabCentre(single, 0));
    EXPECT_EQ(single->tabView()->numberOfTabViewItems(), 1);
    // Moving the only tab to a window of its own would also leave one tab somewhere, so the number
    // of windows is checked along with the number of tabs.
    EXPECT_EQ(Vx6TabbedWindow::orderedWindows().size(), 1);

    Vx6WindowController *pair = windowWith({"first.txt", "second.txt"});
    // Kept before the double-click, because afterwards the document is no longer found in the
    // pair's list.
    Vx5Document *second = pair->documents().at(1);
    QTest::mouseClick(barOf(pair), Qt::LeftButton, {}, tabCentre(pair, 1));
    QTest::mouseDClick(barOf(pair), Qt::LeftButton, {}, tabCentre(pair, 1));
    EXPECT_EQ(pair->tabView()->numberOfTabViewItems(), 1);
    // The checks below ask the document for its new window, and they mean something only if it has
    // left the old one.
    ASSERT_NE(second->windowController(), pair);
    // The new window must come up in front, ahead of both windows that were there before.
    EXPECT_EQ(Vx6TabbedWindow::orderedWindows().first(), second->windowController()->tabbedWindow());
    EXPECT_TRUE(second->windowController()->tabbedWindow()->windowTitle().startsWith("second.txt"));
}

TEST_F(TabBar, AnEmptyBarDoubleClickMakesAnUntitledTab)
{
    Vx6WindowController *controller = windowWith({"one.txt"});
    QTest::mouseDClick(barOf(controller), Qt::LeftButton, {}, emptyPart(controller));
    ASSERT_EQ(controller->tabView()->numberOfTabViewItems(), 2);
    // The new tab must also become the current one; otherwise this would still look at one.txt.
    EXPECT_TRUE(controller->currentDocument()->isUntitled());
}

TEST_F(TabBar, OnlyASavedUnchangedTabCarriesItsFile)
{
    Vx6WindowController *controller = windowWith({"clean.txt", "edited.txt", ""});
    // Replacing the empty range at 0 inserts the x. The edited mark may follow a little later, so
    // it is waited for; a drag begun too early could still see an unchanged document.
    controller->documents().at(1)->firstTextView()->replaceCharacters({0, 0}, QStringLiteral("x"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->documents().at(1)->isDocumentEdited(); },
                                2000));
    const struct
    {
        int index;
        bool carriesFile;
    } cases[] = {{0, true}, {1, false}, {2, false}};
    for (const auto &c : cases) {
        // beginTabDrag() hands over the data it creates, so the test has to free it.
        const std::unique_ptr<QMimeData> data(barOf(controller)->beginTabDrag(c.index));
        EXPECT_TRUE(data->hasFormat(Vx6TabBar::tabMimeType));
        // The payload is the tab's index as decimal text, "1" for edited.txt. All three rows carry
        // it, whether or not a file goes along.
        EXPECT_EQ(data->data(Vx6TabBar::tabMimeType), QByteArray::number(c.index));
        EXPECT_EQ(data->hasFormat(QStringLiteral("text/uri-list")), c.carriesFile) << c.index;
        // Only row 0 carries a file, which is why the path of document 0 can be written out here.
        // A new row with a file would have to use c.index.
        if (c.carriesFile)
            EXPECT_EQ(data->urls(), QList<QUrl>{QUrl::fromLocalFile(
                                        controller->documents().at(0)->documentName())});
        // Ends this round's drag before the next round begins another.
        Vx6TabBar::endTabDrag();
    }
}

TEST_F(TabBar, ADraggedTabMovesToAnotherWindowsBarAndItsEmptiedWindowCloses)
{
    Vx6WindowController *source = windowWith({"moving.txt"});
    Vx6WindowController *target = windowWith({"staying.txt", ""});
    // Fetched before the drop, since the source window goes away after losing its only tab. From
    // then on the test reaches the moved tab through the document and no longer uses source.
    Vx5Document *moving = source->documents().first();
    // A QPointer turns null when the window is deleted, so the test can watch for that without
    // holding a dangling pointer.
    QPointer<Vx6TabbedWindow> sourceWindow = source->tabbedWindow();
    const std::unique_ptr<QMimeData> data(barOf(source)->beginTabDrag(0));

    EXPECT_TRUE(dropFromOutside(barOf(target), data.get(), tabCentre(target, 0)));
    Vx6TabBar::endTabDrag();
    EXPECT_EQ(moving->windowController(), target);
    // Dropping on the centre of tab 0 puts the moved tab at index 0, before staying.txt, so the
    // two tabs become three.
    EXPECT_EQ(target->tabView()->indexOfTabViewItem(moving->tabViewItem()), 0);
    EXPECT_EQ(target->tabView()->numberOfTabViewItems(), 3);
    EXPECT_FALSE(sourceWindow.isNull()); // not at once
    // qWaitFor() runs the event loop, and the emptied window is deleted there and not within the
    // drop itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sourceWindow.isNull(); }, 5000));
}

TEST_F(TabBar, ADraggedTabDroppedOnItsOwnBarMovesAlongIt)
{
    Vx6WindowController *controller = windowWith({"a.txt", "b.txt", "c.txt"});
    Vx5Document *a = controller->documents().first();
    const std::unique_ptr<QMimeData> data(barOf(controller)->beginTabDrag(0));
    EXPECT_TRUE(dropFromOutside(barOf(controller), data.get(), tabCentre(controller, 2)));
    // Index 2 counts in the finished order: a, b, c becomes b, c, a. The tab is moved and not
    // copied, and no window is added.
    EXPECT_EQ(controller->tabView()->indexOfTabViewItem(a->tabViewItem()), 2);
    EXPECT_EQ(Vx6TabbedWindow::orderedWindows().size(), 1);
}

TEST_F(TabBar, ATabIndexFromAnotherProgramIsRefused)
{
    Vx6WindowController *source = windowWith({"kept.txt", "also.txt"});
    Vx6WindowController *target = windowWith({"other.txt", ""});
    QMimeData forged;
    // The format is right and index 0 exists in both windows, so neither can be the reason for a
    // refusal. What is lacking is a drag started by beginTabDrag().
    forged.setData(Vx6TabBar::tabMimeType, "0");
    EXPECT_FALSE(dropFromOutside(barOf(target), &forged, tabCentre(target, 0)));
    // Nor a stale copy of a drag of ours after it ended.
    const std::unique_ptr<QMimeData> data(barOf(source)->beginTabDrag(0));
    // The data object still carries its format and index after this call. The same kind of drop
    // succeeds while the drag is running, so its end alone makes the difference.
    Vx6TabBar::endTabDrag();
    EXPECT_FALSE(dropFromOutside(barOf(target), data.get(), tabCentre(target, 0)));
    EXPECT_EQ(source->tabView()->numberOfTabViewItems(), 2);
    EXPECT_EQ(target->tabView()->numberOfTabViewItems(), 2);
}

TEST_F(TabBar, AnOpenFileFromInsideMovesItsTabButNotOntoItsOwnBar)
{
    Vx6WindowController *source = windowWith({"open.txt", "rest.txt"});
    Vx6WindowController *target = windowWith({"", ""});
    Vx5Document *open = source->documents().first();
    const auto data = filesData({open->documentName()});
    const QPoint onSource = tabCentre(source, 1);
    const QPoint onTarget = tabCentre(target, 1);

    // The flag marks the drag as coming from inside the program. On its own bar the file's tab has
    // nowhere to go, so the answer is to ignore it, while another window's bar offers a move.
    EXPECT_EQ(barOf(source)->dragOperation(data.get(), true, onSource), Qt::IgnoreAction);
    EXPECT_EQ(barOf(target)->dragOperation(data.get(), true, onTarget), Qt::MoveAction);
    EXPECT_TRUE(barOf(target)->performDrop(data.get(), true, onTarget));
    EXPECT_EQ(open->windowController(), target);
    EXPECT_EQ(source->tabView()->numberOfTabViewItems(), 1);

    // A file that is not open has no tab to move, so no operation is offered. performDrop() still
    // reports the drop as handled but has added no tab when the count is taken: the two untitled
    // tabs and open.txt make three.
    const auto unopened = filesData({makeFile(QStringLiteral("closed.txt"))});
    EXPECT_EQ(barOf(target)->dragOperation(unopened.get(), true, onTarget), Qt::IgnoreAction);
    EXPECT_TRUE(barOf(target)->performDrop(unopened.get(), true, onTarget));
    EXPECT_EQ(target->tabView()->numberOfTabViewItems(), 3);
}

TEST_F(TabBar, FilesFromOutsideOpenInTheWindowTheyWereDroppedOn)
{
    // Only there so that the dropped file has more than one window it could open in.
    windowWith({"first.txt", ""});
    Vx6WindowController *target = windowWith({"second.txt", ""});
    const QString dropped = makeFile(QStringLiteral("dropped.txt"), "dropped\n");
    // The data returned by filesData() is a temporary that lives until the end of the whole
    // statement, so the raw pointer stays valid throughout the drop.
    EXPECT_TRUE(dropFromOutside(barOf(target), filesData({dropped}).get(), tabCentre(target, 0)));
    // The drop tells only whether it was taken, so the document is found by its path. Nothing is
    // waited for: it must be known as soon as the drop returns.
    Vx5Document *document = Vx5Document::documentForPath(dropped);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->windowController(), target);
}

TEST_F(TabBar, AWebAddressOpensThroughTheOpenRoad)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    server.setResponse(QStringLiteral("/page.txt"), {200, "text/plain", "from the web\n", false});
    Vx6WindowController *target = windowWith({"here.txt", ""});
    QMimeData data;
    data.setUrls({server.url(QStringLiteral("/page.txt"))});
    EXPECT_TRUE(dropFromOutside(barOf(target), &data, tabCentre(target, 0)));
    // The drop returns before the page has arrived. The third tab, after here.txt and the untitled
    // one, is the sign that it has.
    ASSERT_TRUE(QTest::qWaitFor([&] { return target->tabView()->numberOfTabViewItems() == 3; },
                                10000));
    EXPECT_EQ(target->currentDocument()->string(), QStringLiteral("from the web\n"));
    // Shows that the text really came over HTTP from the local server.
    EXPECT_FALSE(server.requests().isEmpty());
}

TEST_F(TabBar, DroppedTextOpensAsAnUntitledTabRichUnlessOnlyPlainTextIsOffered)
{
    const struct
    {
        const char *type;
        QByteArray bytes;
        bool rich;
    } cases[] = {{"text/plain", "plain words", false},
                 {"text/html", "<p>plain words</p>", true},
                 {"text/rtf", "{\\rtf1\\ansi plain words}", true}};
    Vx6WindowController *controller = windowWith({"base.txt", ""});
    for (const auto &c : cases) {
        QMimeData data;
        data.setData(QString::fromLatin1(c.type), c.bytes);
        // The rich types come with plain text beside them, so these rows check that the rich form
        // wins when both are offered. The first row offers plain text alone.
        if (QByteArray(c.type) != "text/plain")
            data.setText(QStringLiteral("plain words"));
        // Counted anew each round, because the tabs of earlier rounds stay open: 2, then 3, then
        // 4.
        const int before = controller->tabView()->numberOfTabViewItems();
        EXPECT_TRUE(dropFromOutside(barOf(controller), &data, tabCentre(controller, 0)));
        ASSERT_EQ(controller->tabView()->numberOfTabViewItems(), before + 1) << c.type;
        Vx5Document *created = controller->currentDocument();
        EXPECT_TRUE(created->isUntitled());
        EXPECT_EQ(created->isRichText(), c.rich) << c.type;
        // Only the start is compared, so a line break that a rich format may put at the end does
        // not matter.
        EXPECT_TRUE(created->string().startsWith(QStringLiteral("plain words"))) << c.type;
    }
}

TEST_F(TabBar, ScrollButtonsStepAtMostOncePerThreeTenthsOfASecond)
{
    // In manual mode time moves only through advance(), so the limit between two steps can be
    // checked exactly, however slowly the test runs.
    platform::TickClock::setManual(true);
    QStringList names;
    // Fourteen long names cannot fit into a window 420 pixels wide, and QTabBar shows its scroll
    // buttons only when the tabs do not fit.
    for (int i = 0; i < 14; ++i)
        names.append(QStringLiteral("a long tab name %1.txt").arg(i));
    Vx6WindowController *controller = windowWith(names);
    controller->tabbedWindow()->resize(420, 300);
    // With the first tab selected the bar stands at its left end and has room to scroll right.
    controller->tabView()->selectTabViewItemAtIndex(0);
    settle();
    Vx6TabBar *bar = barOf(controller);
    QToolButton *right = nullptr;
    // QTabBar gives no public access to its scroll buttons, so the right one is picked out of its
    // children by being visible, lying in the right half and showing a right arrow.
    for (QToolButton *button : bar->findChildren<QToolButton *>()) {
        if (button->isVisible() && button->geometry().center().x() > bar->width() / 2 &&
            button->arrowType() == Qt::RightArrow)
            right = button;
    }
    ASSERT_TRUE(right) << "no scroll button";
    QMimeData data;
    data.setText(QStringLiteral("dragged"));
    const QPoint over = right->geometry().center();
    auto moveOver = [&] {
        // A new event for every move, because the accepted mark belongs to the event and would
        // carry over from one use to the next.
        QDragMoveEvent move(over, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
        return move.isAccepted();
    };
    int steps = 0;
    // Counts the button's own clicked signal, so a step is seen only if the bar works by clicking
    // the button.
    QObject::connect(right, &QToolButton::clicked, [&steps] { ++steps; });
    QDragEnterEvent enter(over, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &enter);
    // Entering over the button steps at once, without waiting for the first move.
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(moveOver()); // over a scroll button nothing is dropped
    // 10 ticks after the first step is too early for another. The 8 added below make 18, which
    // fits 0.3 s at 60 ticks a second, and at 18 the next step is due.
    platform::TickClock::advance(10);
    moveOver();
    EXPECT_EQ(steps, 1);
    platform::TickClock::advance(8);
    moveOver();
    EXPECT_EQ(steps, 2);
    // tabRect() takes the scroll offset into account, so the first tab lies left of zero once the
    // bar has scrolled.
    EXPECT_LT(bar->tabRect(0).left(), 0); // the bar did scroll
}

TEST_F(TabBar, TextHeldOverATabSelectsItAfterAMoment)
{
    Vx6WindowController *controller = windowWith({"a.txt", "b.txt"});
    // Starts on the other tab, so that index 1 can only come from holding the drag there.
    controller->tabView()->selectTabViewItemAtIndex(0);
    QMimeData data;
    data.setText(QStringLiteral("held"));
    const QPoint point = tabCentre(controller, 1);
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(barOf(controller), &enter);
    QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(barOf(controller), &move);
    EXPECT_TRUE(move.isAccepted());
    // No further move is sent: holding still has to be enough, and the selection must come while
    // the event loop runs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return barOf(controller)->currentIndex() == 1; }, 3000));
    // Ends the drag without a drop, so the text is never opened.
    QDragLeaveEvent leave;
    QApplication::sendEvent(barOf(controller), &leave);
}
