// Tabs of document windows: closing, selecting, moving, merging, and closing windows.
#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "platform/UserDefaults.h"
#include "support/EditorFixture.h"
#include "windows/Vx6TabView.h"
#include "windows/Vx6TabViewItem.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include <memory>
#include <vector>

class WindowController : public EditorFixture
{
protected:
    // A window with n untitled tabs; the first is selected.
    Vx6WindowController *windowWithTabs(int n)
    {
        Vx6WindowController *controller = newWindowController();
        // Each document selects its own tab when it finishes opening; let that happen first.
        std::vector<std::unique_ptr<QSignalSpy>> opened;
        for (int i = 0; i < n; ++i) {
            Vx5Document *document = Vx5Document::openUntitled(false, controller);
            // The spy is attached before control goes back to the event loop, so a didOpen sent
            // from there is not missed.
            opened.push_back(std::make_unique<QSignalSpy>(document, &Vx5Document::didOpen));
        }
        for (auto &spy : opened) {
            // wait() looks for a further signal, so on a spy that already has its didOpen it would
            // sit out the full five seconds. Signals that arrive while an earlier spy waits are
            // recorded by their own spies.
            if (spy->isEmpty())
                spy->wait(5000);
        }
        controller->tabView()->selectTabViewItemAtIndex(0);
        return controller;
    }
    // Gives the document behind a tab. The index must exist, and it shifts when a tab to its left
    // closes, so tests fetch documents before closing anything.
    static Vx5Document *documentAt(Vx6WindowController *controller, int index)
    {
        return controller->tabView()->tabViewItemAtIndex(index)->identifier();
    }
};

TEST_F(WindowController, ClosingTheSelectedTabSelectsItsNeighbour)
{
    // Traced: closing tab 0 of three leaves the second and third documents, with the second
    // selected. Index 1 is then the third; closing it brings the selection back to the second.
    Vx6WindowController *controller = windowWithTabs(3);
    Vx5Document *second = documentAt(controller, 1);
    Vx5Document *third = documentAt(controller, 2);
    controller->performCloseTab(); // first tab: its right neighbour follows
    settle();
    EXPECT_EQ(controller->currentDocument(), second);
    controller->tabView()->selectTabViewItemAtIndex(1);
    controller->performCloseTab(); // last tab: its left neighbour follows
    settle();
    EXPECT_EQ(controller->currentDocument(), second);
    EXPECT_EQ(controller->tabView()->numberOfTabViewItems(), 1);
    Q_UNUSED(third);
}

TEST_F(WindowController, TabCloseButtonClosesThatTab)
{
    Vx6WindowController *controller = windowWithTabs(2);
    QPointer<Vx5Document> second = documentAt(controller, 1);
    // Tab 1 is not the selected one, so this shows that the button acts on its own tab and not on
    // the current one.
    QWidget *closeButton = controller->tabView()->tabBar()->tabButton(1, QTabBar::RightSide);
    ASSERT_TRUE(closeButton);
    QTest::mouseClick(closeButton, Qt::LeftButton);
    settle();
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(controller->tabView()->numberOfTabViewItems(), 1);
}

TEST_F(WindowController, LastTabClosesTheWindow)
{
    Vx6WindowController *controller = windowWithTabs(1);
    QPointer<Vx6TabbedWindow> window = controller->tabbedWindow();
    // The same command that closes one tab of several takes the window along when the tab is the
    // last.
    window->performClose();
    settle();
    EXPECT_TRUE(window.isNull());
}

TEST_F(WindowController, TabBarHidesForOneTabUnlessAlwaysShown)
{
    // The setting is stored before the window is built. When false, the bar is hidden with one
    // tab, shown with two and hidden again with one; when true, it stays visible throughout.
    for (bool alwaysShow : {false, true}) {
        platform::UserDefaults::standard().setBool(QStringLiteral("Vx6AlwaysShowTabBar"),
                                                   alwaysShow);
        Vx6WindowController *controller = windowWithTabs(1);
        EXPECT_EQ(controller->tabView()->isTabBarHidden(), !alwaysShow);
        Vx5Document::openUntitled(false, controller);
        EXPECT_FALSE(controller->tabView()->isTabBarHidden());
        controller->performCloseTab();
        // Closing finishes in the event loop, so the bar is looked at only after settling.
        settle();
        EXPECT_EQ(controller->tabView()->isTabBarHidden(), !alwaysShow) << alwaysShow;
    }
}

TEST_F(WindowController, CloseCommandClosesOnlyTheSelectedTab)
{
    Vx6WindowController *controller = windowWithTabs(3);
    controller->tabbedWindow()->performClose();
    settle();
    EXPECT_EQ(controller->tabView()->numberOfTabViewItems(), 2);
}

TEST_F(WindowController, SelectingLeftAndRightWraps)
{
    // From index 0 a step left wraps to index 2, and from there a step right wraps to 0, so both
    // ends are covered.
    Vx6WindowController *controller = windowWithTabs(3);
    controller->selectLeftTabView();
    EXPECT_EQ(controller->currentDocument(), documentAt(controller, 2));
    controller->selectRightTabView();
    EXPECT_EQ(controller->currentDocument(), documentAt(controller, 0));
}

TEST_F(WindowController, MoveTabToNewWindow)
{
    Vx6WindowController *single = windowWithTabs(1);
    // A window with one tab has nothing to split off: the count of windows stays at 1.
    single->moveTabToNewWindow();
    EXPECT_EQ(Vx6TabbedWindow::orderedWindows().size(), 1);

    Vx6WindowController *controller = windowWithTabs(2);
    // Kept before the move, because the old window's current document is a different one
    // afterwards.
    Vx5Document *moved = controller->currentDocument();
    controller->moveTabToNewWindow();
    settle();
    EXPECT_EQ(controller->tabView()->numberOfTabViewItems(), 1);
    // Stops here if the document is still in the old window; the next check would then only look
    // at that window again.
    ASSERT_NE(moved->windowController(), controller);
    EXPECT_EQ(moved->windowController()->currentDocument(), moved);
    EXPECT_TRUE(controller->tabView()->isTabBarHidden());
}

TEST_F(WindowController, MergeAllWindowsGathersEveryTab)
{
    // The windows hold 2, 1 and 1 tabs, which makes the 4 expected in the front one.
    Vx6WindowController *a = windowWithTabs(2);
    Vx6WindowController *b = windowWithTabs(1);
    Vx6WindowController *front = windowWithTabs(1);
    front->tabbedWindow()->makeKeyAndOrderFront();
    QPointer<Vx6TabbedWindow> windowA = a->tabbedWindow();
    QPointer<Vx6TabbedWindow> windowB = b->tabbedWindow();
    front->mergeAllWindows();
    EXPECT_EQ(front->tabView()->numberOfTabViewItems(), 4);
    // The tab count alone would not show a document that still points to its old controller.
    for (Vx5Document *document : front->documents())
        EXPECT_EQ(document->windowController(), front);
    EXPECT_FALSE(windowA.isNull()); // they close a moment later
    EXPECT_TRUE(QTest::qWaitFor([&] { return windowA.isNull() && windowB.isNull(); }, 5000));
}

TEST_F(WindowController, ClosingAWindowWithSeveralEditedDocumentsAsksFirst)
{
    struct Row
    {
        const char *what;
        int answer;
        bool windowCloses;
    };
    // The same two edited documents with two answers: 2 cancels and the window stays, 1 discards
    // the changes and the window closes.
    const Row rows[] = {{"cancel", 2, false}, {"discard", 1, true}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        Vx6WindowController *controller = windowWithTabs(3);
        // Only the flag is set, without typing, as this test is about the question and not about
        // the text.
        documentAt(controller, 0)->setDocumentEdited(true);
        documentAt(controller, 2)->setDocumentEdited(true);
        QPointer<Vx6TabbedWindow> window = controller->tabbedWindow();
        answerAlerts({row.answer});
        window->performCloseAllTab();
        settle();
        ASSERT_FALSE(alertTitles().isEmpty());
        // Two of three documents are edited, so the number in the title counts the edited ones,
        // not the tabs.
        EXPECT_TRUE(alertTitles().last().startsWith(QStringLiteral("You have 2 documents")));
        EXPECT_EQ(window.isNull(), row.windowCloses);
        // Clears the windows and alerts of this row before the next. SetUp comes last because the
        // framework calls TearDown once more when the test ends.
        TearDown();
        SetUp();
    }
}

TEST_F(WindowController, ClosingAWindowWithOneEditedDocumentAsksOnlyAboutIt)
{
    Vx6WindowController *controller = windowWithTabs(3);
    // One edited document out of three: the summary question is skipped and only the document's
    // own question appears, as the single title below shows.
    Vx5Document *edited = documentAt(controller, 1);
    edited->setDocumentEdited(true);
    answerAlerts({2}); // Cancel in the document's own question
    controller->tabbedWindow()->performCloseAllTab();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !alertTitles().isEmpty() && controller->closingState() == 0; }, 5000));
    settle();
    EXPECT_EQ(alertTitles(),
              QStringList{"Do you want to save changes to this document before closing?"});
    // Cancel comes after the unedited tabs have closed, so only the edited document remains.
    EXPECT_EQ(controller->documents(), QList<Vx5Document *>{edited});
}

TEST(FullScreenContentSize, FollowsLayoutViewAndWidthMode)
{
    const QSizeF proposed(1440, 900);
    struct Row
    {
        Vx6FullScreenInputs in;
        QSizeF expected;
    };
    const QSizeF paper(600, 800);
    const QSizeF tabs(700, 650);
    // The expected sizes are written as sums where that helps. In the first row 600 * 1.03 gives
    // the width 618; in the second (600 + 40) * 1.03 / 2 gives 329.6. With the first flag false
    // the height stays at the proposed 900. With it true the width is 940 in each row and the
    // height varies: 800 * 1.03 + 25 = 849, and 600 * 1.03 + 25 = 643. Where the third value is 1,
    // the size of the tabs shows through, as width 700 or as height 650.
    const Row rows[] = {
        {{false, true, 0, 0, 1, paper, tabs}, {618, 900}},
        {{false, false, 0, 600, 2, paper, tabs}, {(600 + 40) * 1.03 / 2, 900}},
        {{false, false, 1, 600, 1, paper, tabs}, {700, 900}},
        {{false, false, 3, 600, 1, paper, tabs}, {940, 900}},
        {{true, true, 0, 0, 1, paper, tabs}, {940, 800 * 1.03 + 25}},
        {{true, false, 0, 600, 1, paper, tabs}, {940, 643}},
        {{true, false, 1, 600, 1, paper, tabs}, {940, 650}},
        {{true, false, 3, 600, 1, paper, tabs}, {940, 900}},
    };
    for (const Row &row : rows) {
        const QSizeF size = fullScreenContentSize(row.in, proposed);
        // The factor 1.03 has no exact binary form, so the sizes are compared with a small
        // tolerance.
        EXPECT_NEAR(size.width(), row.expected.width(), 0.01);
        EXPECT_NEAR(size.height(), row.expected.height(), 0.01);
    }
}

TEST(BatteryTest, ReadsThePowerSupplyClass)
{
    struct Supply
    {
        const char *name, *type, *file, *value;
    };
    struct Row
    {
        std::vector<Supply> supplies;
        bool onBattery;
    };
    // No supply at all counts as not on battery, as on a desktop machine. A discharging battery
    // gives true, alone or beside mains that are offline; a charging one with mains online gives
    // false.
    const Row rows[] = {
        {{}, false},
        {{{"BAT0", "Battery", "status", "Discharging"}}, true},
        {{{"BAT0", "Battery", "status", "Charging"}, {"AC", "Mains", "online", "1"}}, false},
        {{{"BAT0", "Battery", "status", "Discharging"}, {"AC", "Mains", "online", "0"}}, true},
    };
    for (const Row &row : rows) {
        // Each row gets a fresh folder, removed at the end of the round, so no supply carries over
        // to the next row.
        QTemporaryDir root;
        for (const Supply &supply : row.supplies) {
            // Builds the layout Linux uses: one folder for each supply, with one small file for
            // each attribute. The folder must come first, because opening a QFile for writing does
            // not create it.
            QDir(root.path()).mkpath(supply.name);
            auto write = [&](const char *file, const char *value) {
                QFile f(root.filePath(QString(supply.name) + "/" + file));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                // The value ends in a newline, as in the kernel's own files, so the reader has to
                // cope with it. The file is closed when f goes out of scope, before
                // isBatteryDriven reads it.
                f.write(QByteArray(value) + "\n");
            };
            write("type", supply.type);
            write(supply.file, supply.value);
        }
        EXPECT_EQ(isBatteryDriven(root.path()), row.onBattery);
    }
}
