// What the file drawer does with its files as the user reaches it: double-clicks open the
// selection (in tabs by the drawer's own preference), drops re-root it, a drag out carries the
// files, and the context menu hands files to the file manager or the default application
// without ever starting a program.
#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "platform/FileManagerLink.h"
#include "platform/SafeOpener.h"
#include "platform/UserDefaults.h"
#include "support/DragDriving.h"
#include "windows/FDDataSource.h"
#include "windows/FDOutlineView.h"
#include "windows/FakeFileManager.h"
#include "windows/FileDrawerFixture.h"
#include "windows/Vx6FileDrawerView.h"
#include "windows/Vx6TabView.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUrl>

using dragdriving::filesData;

namespace {
// A drag from outside dropped on the outline; whether it was taken (as a link).
bool dropOnOutline(FDOutlineView *outline, const QMimeData *data)
{
    // The event goes to the viewport, where an item view receives its drags. Move is not among the
    // offered actions.
    return dragdriving::dropFromOutside(outline->viewport(), data,
                                        outline->viewport()->rect().center(),
                                        Qt::CopyAction | Qt::LinkAction);
}

// Searches the top level only and gives an invalid index for an unknown name, so the drawer must
// be listed before this is asked.
QModelIndex drawerRowNamed(Vx6FileDrawerView *view, const QString &name)
{
    const FDDataSource *model = view->dataSource();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data().toString() == name)
            return model->index(row, 0);
    }
    return {};
}

// The context-menu item as the user gets it on the named row.
QAction *menuItem(Vx6FileDrawerView *view, const QString &row, const char *name)
{
    FDOutlineView *outline = view->outlineView();
    const QRect rect = outline->visualRect(drawerRowNamed(view, row));
    // The menu is asked for at the middle of the row, without selecting the row first. Items are
    // found by object name, not by their visible title; null means no menu or no such item.
    QMenu *menu = outline->menuForEvent(rect.center());
    return menu ? menu->findChild<QAction *>(QString::fromLatin1(name)) : nullptr;
}
} // namespace

class FileDrawerOpening : public FileDrawerFixture
{
protected:
    void TearDown() override
    {
        // The opener and the observer are set for the whole process and hold lambdas that refer to
        // a test's local variables. They must be cleared here, or a later call would reach
        // variables that are gone.
        platform::SafeOpener::setOpener(nullptr);
        platform::FileManagerLink::setAnswerObserver(nullptr);
        FileDrawerFixture::TearDown();
    }
};

TEST_F(FileDrawerOpening, DoubleClickOpensTheSelectionInTabsByTheDrawersPreference)
{
    auto &defaults = platform::UserDefaults::standard();
    // Each pass has a folder of its own, so documentForPath in the second pass can't find
    // documents opened by the first.
    for (bool inTabs : {true, false}) {
        defaults.setBool(Vx6FileDrawerView::openWithTabKey, inTabs);
        const QString folder = makeFolder(inTabs ? "tabs" : "windows", {"a.txt", "b.txt", "c/"});
        Vx6WindowController *controller = windowWithDrawerOn(folder);
        controller->tabbedWindow()->makeKeyAndOrderFront();
        Vx6FileDrawerView *view = controller->fileDrawerView();
        FDOutlineView *outline = view->outlineView();
        // Select adds to the selection, so both rows are selected in the end, b.txt before a.txt.
        // The double-click below names only a.txt, yet both files must open.
        outline->selectionModel()->select(drawerRowNamed(view, "b.txt"),
                                          QItemSelectionModel::Select);
        outline->selectionModel()->select(drawerRowNamed(view, "a.txt"),
                                          QItemSelectionModel::Select);
        const int windowsBefore = int(Vx6TabbedWindow::orderedWindows().size());

        // Emitting the signal involves no mouse press, which could have reduced the selection to
        // the clicked row.
        emit outline->doubleClicked(drawerRowNamed(view, "a.txt"));
        // Both documents must be known by path as soon as the signal returns; only their loading
        // is waited for.
        Vx5Document *a = Vx5Document::documentForPath(folder + "/a.txt");
        Vx5Document *b = Vx5Document::documentForPath(folder + "/b.txt");
        ASSERT_TRUE(a && b);
        EXPECT_TRUE(waitUntilOpened({a, b}));
        // The comparison must equal the preference: with tabs the documents belong to this
        // window's controller, without them to another.
        EXPECT_EQ(a->windowController() == controller, inTabs);
        EXPECT_EQ(b->windowController() == controller, inTabs);
        // In tabs the number of windows stays the same. Otherwise it must grow, but whether by one
        // or two is left open.
        if (inTabs)
            EXPECT_EQ(int(Vx6TabbedWindow::orderedWindows().size()), windowsBefore);
        else
            EXPECT_GT(int(Vx6TabbedWindow::orderedWindows().size()), windowsBefore);
        // The drawer's preference must not spill over into the general one, which stays false in
        // both passes.
        EXPECT_FALSE(defaults.boolForKey(QStringLiteral("Vx6AlwaysOpenWithTab")));

        emit outline->doubleClicked(drawerRowNamed(view, "c")); // a folder becomes the root
        ASSERT_TRUE(waitListed(view));
        EXPECT_EQ(view->rootPath(), folder + "/c");
    }
}

TEST_F(FileDrawerOpening, DropsRootAFolderOrOpenAFileButNeverTwoFiles)
{
    const QString start = makeFolder("start", {});
    const QString other = makeFolder("other", {"dropped.txt", "second.txt", "inner/"});
    Vx6WindowController *controller = windowWithDrawerOn(start);
    Vx6FileDrawerView *view = controller->fileDrawerView();

    // A dropped folder becomes the root itself, here "other/inner".
    EXPECT_TRUE(dropOnOutline(view->outlineView(), filesData({other + "/inner"}).get()));
    ASSERT_TRUE(waitListed(view));
    EXPECT_EQ(view->rootPath(), other + "/inner");

    // Two files are refused as a whole: the drop is not taken and the root stays at "other/inner",
    // though either file alone would have moved it.
    EXPECT_FALSE(dropOnOutline(view->outlineView(),
                               filesData({other + "/dropped.txt", other + "/second.txt"}).get()));
    EXPECT_EQ(view->rootPath(), other + "/inner");

    // A single file moves the root to the folder holding it, from "other/inner" up to "other", and
    // is opened as well. The document is polled for, as it need not be there when the listing
    // ends.
    EXPECT_TRUE(dropOnOutline(view->outlineView(), filesData({other + "/dropped.txt"}).get()));
    ASSERT_TRUE(waitListed(view));
    EXPECT_EQ(view->rootPath(), other);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Vx5Document::documentForPath(other + "/dropped.txt") != nullptr; }, 5000));

    // A path with no file behind it is refused and leaves the root alone.
    EXPECT_FALSE(dropOnOutline(view->outlineView(), filesData({other + "/gone.txt"}).get()));
    EXPECT_EQ(view->rootPath(), other);
}

TEST_F(FileDrawerOpening, ADragOutCarriesTheFilesAsAUriList)
{
    const QString folder = makeFolder("drag out", {"one.txt", "two.txt"});
    Vx6FileDrawerView *view = windowWithDrawerOn(folder)->fileDrawerView();
    // mimeData hands its result to the caller, so the unique_ptr must own it. The URLs are
    // expected in the order of the indexes passed.
    const std::unique_ptr<QMimeData> data(view->dataSource()->mimeData(
        {drawerRowNamed(view, "one.txt"), drawerRowNamed(view, "two.txt")}));
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->hasFormat(QStringLiteral("text/uri-list")));
    EXPECT_EQ(data->urls(), (QList<QUrl>{QUrl::fromLocalFile(folder + "/one.txt"),
                                         QUrl::fromLocalFile(folder + "/two.txt")}));
}

TEST_F(FileDrawerOpening, RevealAndInformationReachTheFileManagerWithFileUris)
{
    // Must exist before the menu items are triggered, since its constructor turns the editor's
    // link to the private bus.
    FakeFileManager manager;
    if (!manager.isRegistered())
        GTEST_SKIP() << "no session bus";
    // The quotes, the spaces and the Japanese letters all need percent-encoding in a URI, which
    // the last check of this test relies on.
    const QString name = QStringLiteral("say \"hi\" 日本語.txt");
    const QString folder = makeFolder("odd names", {name});
    Vx6FileDrawerView *view = windowWithDrawerOn(folder)->fileDrawerView();
    int answers = 0;
    bool allTaken = true;
    // Answers come back over the bus after trigger() has returned, so they are counted here; one
    // refusal is enough to turn allTaken false for good.
    platform::FileManagerLink::setAnswerObserver([&](bool taken) {
        ++answers;
        allTaken = allTaken && taken;
    });

    QAction *reveal = menuItem(view, name, "showInFinder");
    ASSERT_TRUE(reveal && reveal->isEnabled());
    reveal->trigger();
    QAction *information = menuItem(view, name, "showFinderInfo");
    ASSERT_TRUE(information);
    information->trigger();
    // Both answers must be in before the recorded calls are compared, or the second might still be
    // on its way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers == 2; }, 10000));

    // The slash is exempted from encoding so the path keeps its separators. A quote becomes %22, a
    // space %20, and 日, three bytes in UTF-8, %E6%97%A5.
    const QString uri = QStringLiteral("file://") +
                        QString::fromLatin1(QUrl::toPercentEncoding(folder + "/" + name, "/"));
    EXPECT_TRUE(allTaken);
    EXPECT_EQ(manager.calls(), (QStringList{"ShowItems " + uri, "ShowItemProperties " + uri}));
    EXPECT_TRUE(uri.contains(QStringLiteral("%22")) && uri.contains(QStringLiteral("%20")) &&
                uri.contains(QStringLiteral("%E6%97%A5")));
}

TEST_F(FileDrawerOpening, WithoutAFileManagerTheFolderOpensThroughTheSafeOpener)
{
    FakeFileManager noManager(FakeFileManager::Presence::Absent);
    if (!noManager.isRegistered())
        GTEST_SKIP() << "no private bus";
    QList<QUrl> opened;
    // Records the URL and reports success, so no real application starts during the test.
    platform::SafeOpener::setOpener([&](const QUrl &url) {
        opened.append(url);
        return true;
    });
    bool answered = false;
    // Whether the call was taken doesn't matter here; the answer only marks the moment from which
    // the result can be checked.
    platform::FileManagerLink::setAnswerObserver([&](bool) { answered = true; });
    const QString folder = makeFolder("no manager", {"file.txt"});
    Vx6FileDrawerView *view = windowWithDrawerOn(folder)->fileDrawerView();
    menuItem(view, "file.txt", "showInFinder")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 10000));
    // The folder is opened, not the file: for "no manager/file.txt" the one URL is that of "no
    // manager".
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
}

TEST_F(FileDrawerOpening, TheDefaultApplicationOpensDocumentsButNeverPrograms)
{
    QList<QUrl> opened;
    platform::SafeOpener::setOpener([&](const QUrl &url) {
        opened.append(url);
        return true;
    });
    const QString folder = makeFolder("apps", {"letter.txt", "run.sh", "launcher.desktop"});
    QFile script(folder + "/run.sh");
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho hi\n");
    script.close();
    // The execute bit is added to the permissions the file already has. The desktop entry gets no
    // such bit, so its refusal can't depend on one.
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    QFile entry(folder + "/launcher.desktop");
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nExec=sh\n");
    entry.close();
    Vx6FileDrawerView *view = windowWithDrawerOn(folder)->fileDrawerView();

    menuItem(view, "letter.txt", "openWithFinder")->trigger();
    menuItem(view, "run.sh", "openWithFinder")->trigger();
    menuItem(view, "launcher.desktop", "openWithFinder")->trigger();

    // Of the three requests only the letter reaches the opener; the script and the desktop entry
    // raise one alert each, which makes the two titles.
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(folder + "/letter.txt")});
    EXPECT_EQ(alertTitles().size(), 2);
}

TEST_F(FileDrawerOpening, OpenHereOrInANewWindowFromTheMenu)
{
    const QString folder = makeFolder("menu", {"here.txt", "there.txt"});
    Vx6WindowController *controller = windowWithDrawerOn(folder);
    controller->tabbedWindow()->makeKeyAndOrderFront();
    Vx6FileDrawerView *view = controller->fileDrawerView();
    menuItem(view, "here.txt", "openWithTab")->trigger();
    menuItem(view, "there.txt", "openWithWindow")->trigger();
    Vx5Document *here = Vx5Document::documentForPath(folder + "/here.txt");
    Vx5Document *there = Vx5Document::documentForPath(folder + "/there.txt");
    ASSERT_TRUE(here && there);
    // The tab item must use the drawer's own window and the window item a different one, whatever
    // the preference says, as this test doesn't set it.
    EXPECT_EQ(here->windowController(), controller);
    EXPECT_NE(there->windowController(), controller);

    QMenu *menu = view->outlineView()->menuForEvent(QPoint(5, 2000)); // below every row
    // Separators are excused because a QAction is enabled by default, even one that can't be
    // chosen.
    for (QAction *action : menu->actions())
        EXPECT_FALSE(action->isEnabled() && !action->isSeparator());
}
