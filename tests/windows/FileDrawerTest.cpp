// The file drawer as the user meets it: the View menu's command opens it beside the text on
// the configured side, on the document's folder; the listing sorts, filters and hides names
// as chosen; the root pop-up, the up button and the history follow the roots visited.
#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "find/StringListArchive.h"
#include "find/Vx5ExtensionsDataSource.h"
#include "find/Vx5ExtensionsTableView.h"
#include "names/Vx5MenuTags.h"
#include "platform/FinderInfo.h"
#include "platform/Sound.h"
#include "platform/UserDefaults.h"
#include "support/MenuDriving.h"
#include "windows/FDDataSource.h"
#include "windows/FDFilterPanel.h"
#include "windows/FDPlacesHistory.h"
#include "windows/FileDrawerFixture.h"
#include "windows/Vx6FileDrawer.h"
#include "windows/Vx6FileDrawerView.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

#include <filesystem>

namespace {
// Drives the file drawer through real windows and real folders on disk. Each test makes its
// folders, gets a drawer on one of them, acts through the menu, pop-ups, buttons or view calls,
// and then compares the root path and the listed names. Listing a folder can end after the action
// that asked for it, so waitListed has to come between a change of root, order or filter and the
// reading of names. The sort type, last folder and filter lists live in the shared user defaults,
// which the tests both write beforehand and read back.
constexpr int kFileDrawerItem = menutag::view::openFileDrawer;

// Sets the time back from now, so a larger number means an older entry. Whole minutes keep the
// order clear however coarse the file system's timestamps are. It works on folders too, and throws
// if the path does not exist.
void setModified(const QString &path, int minutesAgo)
{
    const std::filesystem::path target = path.toStdString();
    std::filesystem::last_write_time(target, std::filesystem::file_time_type::clock::now() -
                                                 std::chrono::minutes(minutesAgo));
}

// Opening with WriteOnly empties the file first, so its size ends up as exactly count. A failed
// ASSERT_TRUE leaves only this helper and the calling test runs on.
void writeBytes(const QString &path, int count)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(count, 'x'));
}

// Writes the list under the same archive class name that storedStringList is given when reading.
// Nothing here tells an open view about the change, so the caller has to make it reload.
void storeList(const QString &key, const QStringList &list)
{
    storeStringList(platform::UserDefaults::standard(), key, list,
                    Vx5ExtensionsDataSource::archiveClassName);
}
} // namespace

class FileDrawer : public FileDrawerFixture
{
};

TEST_F(FileDrawer, TheMenuCommandOpensItBesideTheTextOnTheDocumentsFolder)
{
    for (bool atRight : {false, true}) {
        // Set before the document opens, so that the window and its drawer see this pass's side
        // from the start.
        gShowFileDrawerAtRight = atRight;
        const QString folder = makeFolder(atRight ? "right" : "left", {"b.txt", "a.txt"});
        Vx5Document *document =
            Vx5Document::openDocumentWithPath(folder + QStringLiteral("/a.txt"), nullptr);
        ASSERT_TRUE(document && waitUntilOpened({document}));
        Vx6WindowController *controller = document->windowController();
        Vx6TabbedWindow *window = controller->tabbedWindow();
        window->show();
        // Both widths are taken before the drawer opens: the text has to keep its width while the
        // window grows to make room.
        const int textWidth = window->centralWidget()->width();
        const int windowWidth = window->width();

        QAction *item = menudriving::shownItem(window->menuBar(), kFileDrawerItem);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->text(), QStringLiteral("Open File Drawer"));
        chooseMenuItem(controller, kFileDrawerItem);

        Vx6FileDrawer *drawer = controller->fileDrawer(false);
        ASSERT_TRUE(drawer);
        EXPECT_EQ(drawer->state(), DrawerDock::Open);
        EXPECT_EQ(window->dockWidgetArea(drawer),
                  atRight ? Qt::RightDockWidgetArea : Qt::LeftDockWidgetArea);
        // Checks both sides with one comparison: at the right the drawer must begin beyond the
        // text's right edge, and at the left this must be false.
        EXPECT_EQ(atRight, drawer->geometry().left() > window->centralWidget()->geometry().right());
        EXPECT_EQ(window->centralWidget()->width(), textWidth);
        EXPECT_GT(window->width(), windowWidth);
        ASSERT_TRUE(waitListed(drawer->fileDrawerView()));
        EXPECT_EQ(drawer->fileDrawerView()->rootPath(), folder);
        // The files were made as b, a; the order a, b shows that the listing sorts by name unless
        // told otherwise.
        EXPECT_EQ(shownNames(drawer->fileDrawerView()), (QStringList{"a.txt", "b.txt"}));
        // The item is looked up again by its tag, which stays the same while the title turns from
        // Open to Close.
        EXPECT_EQ(menudriving::shownItem(window->menuBar(), kFileDrawerItem)->text(),
                  QStringLiteral("Close File Drawer"));

        // The same command closes an open drawer, and the window must return to exactly the width
        // it had before.
        chooseMenuItem(controller, kFileDrawerItem);
        EXPECT_EQ(drawer->state(), DrawerDock::Closed);
        EXPECT_EQ(window->width(), windowWidth);
        window->close();
        settle();
    }
}

TEST_F(FileDrawer, AnUntitledDocumentOpensItOnTheLastFolder)
{
    const QString folder = makeFolder("last", {"only.txt"});
    // Stored before the window exists, because an untitled document has no folder of its own to
    // offer the drawer.
    platform::UserDefaults::standard().setString(Vx6FileDrawerView::lastPathKey, folder);
    Vx6WindowController *controller = newWindowController();
    Vx5Document::openUntitled(false, controller);
    controller->tabbedWindow()->show();
    chooseMenuItem(controller, kFileDrawerItem);
    Vx6FileDrawerView *view = controller->fileDrawerView(false);
    ASSERT_TRUE(view && waitListed(view));
    EXPECT_EQ(view->rootPath(), folder);
    EXPECT_EQ(shownNames(view), QStringList{QStringLiteral("only.txt")});
}

TEST_F(FileDrawer, OpeningAFolderShowsItInANewWindowsDrawer)
{
    const QString folder = makeFolder("opened", {"inside.txt"});
    // Other windows may already be open, so the test counts from here instead of expecting one
    // window in all.
    const int windowsBefore = int(Vx6TabbedWindow::orderedWindows().size());
    Vx5DocumentController::sharedDocumentController()->applicationOpenFiles({folder});
    // The folder may open after the call returns, so this waits up to five seconds for exactly one
    // more window.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Vx6TabbedWindow::orderedWindows().size() == windowsBefore + 1; }, 5000));
    Vx6WindowController *controller = Vx6TabbedWindow::orderedWindows().first()->windowController();
    Vx6FileDrawerView *view = controller->fileDrawerView(false);
    ASSERT_TRUE(view && waitListed(view));
    EXPECT_EQ(view->drawer()->state(), DrawerDock::Open);
    EXPECT_EQ(view->rootPath(), folder);
    EXPECT_EQ(shownNames(view), QStringList{QStringLiteral("inside.txt")});
}

TEST_F(FileDrawer, SortsByNameDateSizeAndKind)
{
    // The names differ in case, digits, extension and kind, so that a wrong comparison shows up as
    // a wrong order.
    const QString folder =
        makeFolder("sorted", {"file10.txt", "File2.txt", "x007y", "notes/", "b.md"});
    // Sizes come before dates, since writing to a file renews its modification time and would undo
    // setModified.
    writeBytes(folder + "/file10.txt", 30);
    writeBytes(folder + "/File2.txt", 10);
    writeBytes(folder + "/b.md", 20);
    setModified(folder + "/x007y", 1);
    setModified(folder + "/b.md", 5);
    setModified(folder + "/File2.txt", 10);
    setModified(folder + "/file10.txt", 20);
    setModified(folder + "/notes", 30);
    Vx6FileDrawerView *view = windowWithDrawerOn(folder)->fileDrawerView();
    QComboBox *sort = view->sortPopUpButton();

    // The rows depend on their order. Choosing the order already in use flips its sign, and
    // choosing another starts it positive: the view begins at 1, so the first "Name" gives -1 and
    // the second gives 1 again. Names compare without case and by number, so File2 precedes
    // file10. A positive date order runs from newest to oldest, 1 minute to 30. Kind puts the
    // folder first, and -4 is the exact reverse of 4, ties included.
    const struct
    {
        const char *choice;
        int sortType;
        QStringList names;
    } steps[] = {
        {"Name", -1, {"x007y", "notes", "file10.txt", "File2.txt", "b.md"}},
        {"Name", 1, {"b.md", "File2.txt", "file10.txt", "notes", "x007y"}},
        {"Date Modified", 2, {"x007y", "b.md", "File2.txt", "file10.txt", "notes"}},
        {"Size", 3, {"x007y", "File2.txt", "b.md", "file10.txt", "notes"}},
        {"Kind", 4, {"notes", "x007y", "b.md", "file10.txt", "File2.txt"}},
        {"Kind", -4, {"File2.txt", "file10.txt", "b.md", "x007y", "notes"}},
    };
    for (const auto &step : steps) {
        choose(sort, QString::fromLatin1(step.choice));
        ASSERT_TRUE(waitListed(view));
        EXPECT_EQ(view->sortType(), step.sortType) << step.choice;
        EXPECT_EQ(platform::UserDefaults::standard().integerForKey(Vx6FileDrawerView::sortTypeKey),
                  step.sortType);
        // For "Size" the names are not compared; the sort type, the stored value, the title and
        // the icon still are.
        if (std::abs(step.sortType) != 3) // a folder's size is the file system's own
            EXPECT_EQ(shownNames(view), step.names) << step.choice << step.sortType;
        EXPECT_EQ(sort->currentText(), QString::fromLatin1(step.choice));
        EXPECT_FALSE(sort->itemIcon(sort->currentIndex()).isNull());
    }
}

TEST_F(FileDrawer, HiddenNamesShowOnlyWhenAskedFor)
{
    const QString folder = makeFolder("hidden", {".secret/", ".profile", "seen.txt"});
    Vx6FileDrawerView *view = windowWithDrawerOn(folder)->fileDrawerView();
    EXPECT_EQ(shownNames(view), QStringList{QStringLiteral("seen.txt")});

    choose(view->sortPopUpButton(), QStringLiteral("Filter..."));
    FDFilterPanel *panel = view->filterPanel(false);
    ASSERT_TRUE(panel && panel->isVisible());
    // The click changes the setting while the sheet is open; the new listing is read only after
    // the sheet has closed.
    panel->showHiddenCheckbox()->click();
    panel->reject(); // the Close button's road
    ASSERT_TRUE(waitListed(view));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(shownNames(view), (QStringList{".profile", ".secret", "seen.txt"}));
}

TEST_F(FileDrawer, TargetAndExcludeListsFilterByExtensionOrTypeCode)
{
    const QString folder = makeFolder("filtered", {"a.txt", "b.TXT", "c.html", "d.data", "e.jpg",
                                                   "sub/", "Tool.app/", "Box.mbox/"});
    platform::FinderInfo info;
    // The file's extension says nothing about text, so only its type code can make 'TEXT' match
    // it.
    info.setType(platform::fourCharCode("TEXT"));
    // The write returns a value only when it fails, so an empty result means the type was stored.
    ASSERT_FALSE(platform::FinderInfo::write(folder + "/d.data", info).has_value());

    // An empty target list lets everything through. An extension matches without regard to case,
    // so "txt" takes b.TXT, and an entry in single quotes is a type code, so 'TEXT' takes d.data
    // but not a.txt. The folders sub and Box.mbox stay under any of these targets, while Tool.app
    // is filtered like a file. Exclusion wins over targeting: with "html" in both lists, c.html is
    // gone.
    const struct
    {
        QStringList target;
        QStringList exclude;
        QStringList names;
    } cases[] = {
        {{}, {}, {"a.txt", "b.TXT", "Box.mbox", "c.html", "d.data", "e.jpg", "sub", "Tool.app"}},
        {{"txt"}, {}, {"a.txt", "b.TXT", "Box.mbox", "sub"}},
        {{"'TEXT'"}, {}, {"Box.mbox", "d.data", "sub"}},
        {{}, {"jpg", "'TEXT'", "app"}, {"a.txt", "b.TXT", "Box.mbox", "c.html", "sub"}},
        {{"txt", "html"}, {"html"}, {"a.txt", "b.TXT", "Box.mbox", "sub"}},
    };
    Vx6FileDrawerView *view = windowWithDrawerOn(folder)->fileDrawerView();
    for (const auto &c : cases) {
        // Both lists are written for each row, empty ones too, so nothing carries over from the
        // row before; the reload button then makes the view apply them.
        storeList(QStringLiteral("Vx6FDTargetExtensions"), c.target);
        storeList(QStringLiteral("Vx6FDExcludeExtensions"), c.exclude);
        view->reloadButton()->click();
        ASSERT_TRUE(waitListed(view));
        EXPECT_EQ(shownNames(view), c.names)
            << qPrintable(c.target.join(',') + " / " + c.exclude.join(','));
    }
    // Packages are listed without children; a mail box too.
    storeList(QStringLiteral("Vx6FDTargetExtensions"), {});
    // The last row's target list hid Tool.app. Unless the lists are emptied, indexOf would give -1
    // below and there would be no row to ask about.
    storeList(QStringLiteral("Vx6FDExcludeExtensions"), {});
    // Both packages get something inside, so a missing child list comes from their being packages
    // and not from being empty. The folder sub is the opposite case: empty, yet it can be opened.
    makeFolder("filtered/Tool.app/Contents", {"Info.plist"});
    makeFolder("filtered/Box.mbox/mbox", {"1.emlx"});
    view->reloadButton()->click();
    ASSERT_TRUE(waitListed(view));
    // A name's position in shownNames serves as its row in the data source, which holds as long as
    // both list the top level in the same order.
    const QModelIndex app = view->dataSource()->index(int(shownNames(view).indexOf("Tool.app")), 0);
    const QModelIndex box = view->dataSource()->index(int(shownNames(view).indexOf("Box.mbox")), 0);
    EXPECT_FALSE(view->dataSource()->hasChildren(app));
    EXPECT_FALSE(view->dataSource()->hasChildren(box));
    EXPECT_TRUE(view->dataSource()->hasChildren(
        view->dataSource()->index(int(shownNames(view).indexOf("sub")), 0))); // empty, openable
}

TEST_F(FileDrawer, TheFilterSheetEditsTheStoredLists)
{
    const QString folder = makeFolder("sheet", {"a.txt", "b.c"});
    Vx6FileDrawerView *view = windowWithDrawerOn(folder)->fileDrawerView();
    choose(view->sortPopUpButton(), QStringLiteral("Filter..."));
    FDFilterPanel *panel = view->filterPanel(false);
    ASSERT_TRUE(panel);
    Vx5ExtensionsTableView *table = panel->targetExtensionsTable();
    // The button is found by the table's object name with "Add" after it, so renaming either one
    // breaks this lookup.
    panel->findChild<QAbstractButton *>(table->objectName() + "Add")->click();
    // The new entry reaches the view's own array while the sheet is still open. It is also the
    // table's current row, which the next line fills in.
    ASSERT_EQ(view->targeExtensionsArray().size(), 1);
    table->model()->setData(table->currentIndex(), QStringLiteral("c"));
    panel->reject();
    ASSERT_TRUE(waitListed(view));
    EXPECT_EQ(shownNames(view), QStringList{QStringLiteral("b.c")});
    // Read from the defaults and not from the view, to show that the edit was stored and not
    // merely applied.
    EXPECT_EQ(storedStringList(platform::UserDefaults::standard(), "Vx6FDTargetExtensions",
                               Vx5ExtensionsDataSource::archiveClassName),
              QStringList{QStringLiteral("c")});
}

TEST_F(FileDrawer, HistoryKeepsElevenRootsAndMovesARevisitToTheFront)
{
    // Twelve folders, one more than the history holds.
    QStringList folders;
    for (int i = 0; i < 12; ++i)
        folders.append(makeFolder(QStringLiteral("place%1").arg(i), {}));
    Vx6FileDrawerView *view = windowWithDrawerOn(folders.first())->fileDrawerView();
    for (const QString &folder : folders.mid(1)) {
        view->setRootDirectory(folder);
        ASSERT_TRUE(waitListed(view));
    }
    QStringList history = FDPlacesHistory::places();
    // The first folder came with the window and eleven more followed, so twelve visits leave
    // eleven places, the newest in front.
    EXPECT_EQ(history.size(), 11);
    EXPECT_EQ(history.first(), folders.last());

    choose(view->rootPopUpButton(), QStringLiteral("place5"));
    ASSERT_TRUE(waitListed(view));
    history = FDPlacesHistory::places();
    EXPECT_EQ(history.size(), 11);
    EXPECT_EQ(history.first(), folders.at(5));
    // A revisited place is moved, not added again: it appears once and the size stays at eleven.
    EXPECT_EQ(history.count(folders.at(5)), 1);
}

TEST_F(FileDrawer, TheRootPopUpListsAncestorsTheFolderPanelAndRecentPlaces)
{
    // Visited first and not an ancestor of the other folder, so it can appear in the pop-up only
    // as a recent place.
    const QString elsewhere = makeFolder("elsewhere", {});
    const QString folder = makeFolder("outer/inner", {"x.txt"});
    Vx6FileDrawerView *view = windowWithDrawerOn(elsewhere)->fileDrawerView();
    view->setRootDirectory(folder);
    ASSERT_TRUE(waitListed(view));
    QComboBox *popUp = view->rootPopUpButton();
    QStringList titles;
    for (int i = 0; i < popUp->count(); ++i)
        titles.append(popUp->itemText(i));
    // The separator is taken to be the row just before the panel's entry. If that title were
    // missing, indexOf would give -1, the result would be -2 and the next check would stop the
    // test.
    const int separator = int(titles.indexOf(QStringLiteral("Open Directory Panel"))) - 1;
    ASSERT_GT(separator, 2);
    // Ancestors run outward from the root folder itself, through the temporary folder and on to
    // "/" just above the separator.
    EXPECT_EQ(titles.mid(0, 3),
              (QStringList{"inner", "outer", QFileInfo(temporaryFolder()).fileName()}));
    EXPECT_EQ(titles.at(separator - 1), QStringLiteral("/"));
    EXPECT_TRUE(titles.contains(QStringLiteral("Recent Places")));
    // Searched only from the separator on, so that an ancestor's name could not satisfy it.
    EXPECT_TRUE(titles.mid(separator).contains(QStringLiteral("elsewhere")));
    EXPECT_EQ(popUp->currentIndex(), 0);

    view->toUpperButton()->click();
    ASSERT_TRUE(waitListed(view));
    EXPECT_EQ(view->rootPath(), QFileInfo(folder).path());
}

TEST_F(FileDrawer, UpAtTheTopBeeps)
{
    QStringList heard;
    // The recorder holds a reference to the local list, so it must be removed before the test
    // returns.
    platform::Sound::setRecorder([&heard](const QString &name) { heard << name; });
    Vx6FileDrawerView *view = windowWithDrawerOn(QStringLiteral("/"))->fileDrawerView();
    view->toUpperButton()->click();
    platform::Sound::setRecorder(nullptr);
    // There is no folder above "/", so the root stays put and exactly one beep is heard.
    EXPECT_EQ(view->rootPath(), QStringLiteral("/"));
    EXPECT_EQ(heard, QStringList{QStringLiteral("beep")});
}

TEST_F(FileDrawer, AnUnreadableRootListsNothing)
{
    // This folder is never created. The view must still come up, with an empty listing and its
    // reload button in place.
    Vx6FileDrawerView *view =
        windowWithDrawerOn(temporaryFolder() + QStringLiteral("/missing"))->fileDrawerView();
    EXPECT_TRUE(shownNames(view).isEmpty());
    EXPECT_TRUE(view->reloadButton()->isVisible());
}

TEST_F(FileDrawer, TheFolderPanelFromThePopUpChoosesTheRoot)
{
    const QString start = makeFolder("panel start", {});
    const QString chosen = makeFolder("panel chosen", {"picked.txt"});
    Vx6WindowController *controller = windowWithDrawerOn(start);
    Vx6FileDrawerView *view = controller->fileDrawerView();
    choose(view->rootPopUpButton(), QStringLiteral("Open Directory Panel"));
    // The entry is a command and not a place, so the pop-up goes back to showing the current root.
    EXPECT_EQ(view->rootPopUpButton()->currentIndex(), 0);
    auto *panel = controller->tabbedWindow()->findChild<QFileDialog *>("fileDrawerFolderPanel");
    ASSERT_TRUE(panel && panel->isVisible());
    EXPECT_EQ(QDir(panel->directory()).absolutePath(), start);
    panel->selectFile(chosen);
    // QFileDialog makes accept() protected while QDialog has it public, hence the cast; the call
    // is virtual and still runs the file dialog's own version.
    static_cast<QDialog *>(panel)->accept(); // the OK button
    ASSERT_TRUE(waitListed(view));
    EXPECT_EQ(view->rootPath(), chosen);
    EXPECT_EQ(shownNames(view), QStringList{QStringLiteral("picked.txt")});
}
