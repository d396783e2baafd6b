// Open Recent: the lists as the File menu shows them, choosing an item, Alt-choosing, files
// deleted meanwhile, remote URLs that fail, and what is stored in the defaults.
#include "app/Vx5DocumentController.h"
#include "app/Vx5RecentList.h"
#include "document/Vx5Document.h"
#include "fileio/PathHelpers.h"
#include "platform/KeyState.h"
#include "platform/UserDefaults.h"
#include "support/DocumentControllerAccess.h"
#include "support/EditorFixture.h"
#include "support/LocalHttpServer.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using platform::defaults;

namespace {
// Checks the recent lists from both ends: the titles in the Open Recent submenu and the URL lists
// decoded from the defaults. The fixture's menu helpers build on one another, and each lookup pops
// the menu up again so that it shows the current state. Tests open files or note URLs, let the
// event loop settle, and then compare menu and store. Data that is absent or does not decode reads
// here as an empty list, so a test that must tell a stored empty list from a missing one asks the
// defaults as well.
QList<QUrl> storedList(const char *key)
{
    return Vx5RecentList::unarchive(defaults().dataForKey(QString::fromLatin1(key)))
        .value_or(QList<QUrl>());
}
} // namespace

class RecentItems : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        defaults().setBool(QStringLiteral("Vx6AlwaysOpenWithTab"), true);
    }

    // The Open Recent submenu of the front window, as it shows when opened.
    QMenu *openRecentMenu()
    {
        // The submenu hangs in a window's menu bar, so one window must exist. The window made here
        // brings an untitled document with it, which counts in countDocuments afterwards.
        if (Vx6TabbedWindow::orderedWindows().isEmpty())
            controller()->createNewWindow();
        Vx6TabbedWindow *window = Vx6TabbedWindow::orderedWindows().first();
        QMenu *menu = window->menuBar()->findChild<QMenu *>(QStringLiteral("openRecentMenu"));
        if (menu) {
            // Popping up emits aboutToShow, the point at which the items are brought up to date;
            // hiding at once keeps the actions but leaves no popup open.
            menu->popup(QPoint(0, 0));
            menu->hide();
        }
        return menu;
    }
    QList<QAction *> generatedItems()
    {
        QList<QAction *> items;
        if (QMenu *menu = openRecentMenu()) {
            for (QAction *action : menu->actions()) {
                // Fixed commands are told apart by a nonzero number in their data. toInt gives 0
                // for absent or non-numeric data, so a new fixed command without such a number
                // would be counted as a recent item.
                if (!action->isSeparator() && action->data().toInt() == 0)
                    items.append(action);
            }
        }
        return items;
    }
    QStringList itemTitles()
    {
        QStringList titles;
        for (QAction *item : generatedItems())
            titles.append(item->text());
        return titles;
    }
    // Shows the menu again on the way, so use the returned action before the next lookup. Returns
    // null when no title matches.
    QAction *itemTitled(const QString &title)
    {
        for (QAction *item : generatedItems()) {
            if (item->text() == title)
                return item;
        }
        return nullptr;
    }
    void open(const QStringList &paths)
    {
        controller()->applicationOpenFiles(paths);
        settle();
    }
    QString fileIn(const QString &folder, const QString &name)
    {
        // The folder has to exist before the file is made in it. The text differs by folder, "in
        // one" against "in two", so files of one name can be told apart.
        QDir(temporaryFolder()).mkpath(folder);
        return makeFile(folder + QLatin1Char('/') + name, "in " + folder.toUtf8() + "\n");
    }
};

TEST_F(RecentItems, ReopeningMovesToTheTopAndTheEleventhDropsTheOldest)
{
    // Opening a, b, a leaves two entries, because the second opening of a.txt moves its entry
    // instead of adding another.
    open({makeFile("a.txt"), makeFile("b.txt"), makeFile("a.txt")});
    EXPECT_EQ(itemTitles(), (QStringList{"a.txt", "b.txt"}));

    QStringList more;
    // The letters c to k are nine files. With a.txt above b.txt already listed that makes eleven,
    // so b.txt, the oldest, falls out and a.txt stays as the tenth.
    for (char c = 'c'; c <= 'k'; ++c)
        more.append(makeFile(QStringLiteral("%1.txt").arg(c)));
    open(more); // eleven different files in all
    const QStringList expected = {"k.txt", "j.txt", "i.txt", "h.txt", "g.txt",
                                  "f.txt", "e.txt", "d.txt", "c.txt", "a.txt"};
    EXPECT_EQ(itemTitles(), expected);
    const QList<QUrl> stored = storedList("Vx5RecentLocalURLs");
    ASSERT_EQ(stored.size(), 10);
    // The list stores the cleaned-up path, which can be spelled differently from the one makeFile
    // returned.
    EXPECT_EQ(stored.first(), QUrl::fromLocalFile(Vx5Document::cleanedUpPath(more.last())));

    // A lower limit takes effect at the next opening: c.txt moves from ninth place to the top, and
    // the list is cut to c.txt and k.txt.
    defaults().setInteger(QStringLiteral("Vx5RecentLimits"), 2);
    open({makeFile("c.txt")});
    EXPECT_EQ(itemTitles(), (QStringList{"c.txt", "k.txt"}));
}

TEST_F(RecentItems, FilesOfOneNameShowTheirFolders)
{
    const QString first = fileIn("one", "a.txt");
    const QString second = fileIn("two", "a.txt");
    open({first, second, makeFile("c.txt")});
    // The file opened later stands higher, so the second a.txt comes before the first. The name
    // c.txt is unique and stays without a folder.
    EXPECT_EQ(itemTitles(),
              (QStringList{"c.txt", displayFileName(Vx5Document::cleanedUpPath(second)),
                           displayFileName(Vx5Document::cleanedUpPath(first))}));
    EXPECT_TRUE(itemTitles().at(1).startsWith(QStringLiteral("a.txt  \u2014  /")));
}

TEST_F(RecentItems, ChoosingAnItemOpensItAndMovesItUp)
{
    const QString a = makeFile("a.txt", "alpha\n");
    open({a, makeFile("b.txt")});
    // With both documents closed, choosing the item has to read the file from disk and cannot just
    // bring an open document forward.
    for (Vx5Document *document : controller()->documents())
        document->close();
    settle();
    ASSERT_EQ(controller()->countDocuments(), 0);

    QAction *item = itemTitled(QStringLiteral("a.txt"));
    ASSERT_TRUE(item);
    item->trigger();
    settle();
    Vx5Document *document = Vx5Document::documentForPath(a);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->string(), QStringLiteral("alpha\n"));
    // The list began as b.txt, a.txt, since b.txt was opened last; choosing a.txt swaps them.
    EXPECT_EQ(itemTitles(), (QStringList{"a.txt", "b.txt"}));
    EXPECT_TRUE(alertTitles().isEmpty());
}

TEST_F(RecentItems, ChoosingWithAltRemovesTheItemWithoutOpeningIt)
{
    const QString a = makeFile("a.txt");
    open({a, makeFile("b.txt")});
    // Closed first, so that finding no document for a.txt at the end proves the choice did not
    // open it.
    Vx5Document::documentForPath(a)->close();
    settle();

    // Alt goes down while the menu is up: the menu stays for the choice.
    QMenu *menu = openRecentMenu();
    menu->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QAction *item = nullptr;
    // The search runs over the menu that is already up, because itemTitled would pop it up and
    // hide it again.
    for (QAction *action : menu->actions()) {
        if (action->text() == QStringLiteral("a.txt"))
            item = action;
    }
    ASSERT_TRUE(item);
    platform::KeyState::shared();
    QTest::keyPress(menu, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_TRUE(menu->isVisible());
    item->trigger();
    // Alt is released before the titles are read again, so the later checks run without the
    // modifier.
    QTest::keyRelease(menu, Qt::Key_Alt, Qt::NoModifier);
    menu->hide();
    settle();
    EXPECT_FALSE(Vx5Document::documentForPath(a));
    EXPECT_EQ(itemTitles(), QStringList{"b.txt"});
    EXPECT_EQ(storedList("Vx5RecentLocalURLs").size(), 1);
}

TEST_F(RecentItems, ADeletedFileLeavesTheListWithOneReport)
{
    const QString a = makeFile("a.txt");
    const QString b = makeFile("b.txt");
    const QString c = makeFile("c.txt");
    open({a, b, c});
    // The document for b.txt is still open, so being open in the editor does not keep a deleted
    // file listed.
    ASSERT_TRUE(QFile::remove(b));
    EXPECT_EQ(itemTitles(), (QStringList{"c.txt", "a.txt"})); // gone when the menu shows
    EXPECT_EQ(storedList("Vx5RecentLocalURLs").size(), 2);

    // Deleted while the menu is up: choosing it fails once and takes it out.
    Vx5Document::documentForPath(a)->close();
    settle();
    // The action must be fetched while a.txt still exists, since showing the menu after the
    // deletion would drop the item.
    QAction *item = itemTitled(QStringLiteral("a.txt"));
    ASSERT_TRUE(item);
    ASSERT_TRUE(QFile::remove(a));
    item->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !alertTitles().isEmpty(); }, 5000));
    // Settling after the first alert gives a second one time to arrive, and the comparison below
    // would then fail.
    settle();
    EXPECT_EQ(alertTitles(), QStringList{"Vellox X Open Failed."});
    EXPECT_EQ(itemTitles(), QStringList{"c.txt"});
}

TEST_F(RecentItems, ARemoteURLThatFailsIsRemovedAndReported)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    server.setResponse(QStringLiteral("/gone.txt"), {404, "text/html", {}, false});
    const QUrl url = server.url(QStringLiteral("/gone.txt"));
    // Noting the URL lists it without any fetch, so the first request comes from choosing the
    // item.
    controller()->noteNewRecentDocumentURL(url);
    EXPECT_EQ(storedList("Vx5RecentRemoteURLs"), QList<QUrl>{url});

    QList<platform::AlertSpec> alerts;
    // Keeps the whole specs, because the second alert is checked by its message as well as its
    // title.
    platform::Alert::setResponder([&](const platform::AlertSpec &spec) {
        alerts.append(spec);
        return 0;
    });
    QAction *item = itemTitled(url.toString());
    ASSERT_TRUE(item);
    item->trigger();
    // The first alert comes from the fetch and carries the status code; the second reports that
    // the chosen item could not be opened.
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.size() == 2; }, 8000));
    EXPECT_EQ(alerts.at(0).title, QStringLiteral("Error Code = 404"));
    EXPECT_EQ(alerts.at(1).title, QStringLiteral("Open File Failed"));
    EXPECT_EQ(alerts.at(1).message, QStringLiteral("Couldn\u2019t open '%1'.").arg(url.toString()));
    EXPECT_TRUE(itemTitles().isEmpty());
    EXPECT_TRUE(storedList("Vx5RecentRemoteURLs").isEmpty());
    EXPECT_EQ(controller()->countDocuments(),
              1); // the window the menu was chosen in
}

TEST_F(RecentItems, ClearMenuEmptiesBothLists)
{
    open({makeFile("a.txt")});
    controller()->noteNewRecentDocumentURL(QUrl(QStringLiteral("https://example.org/x.txt")));
    // Local files stand before remote URLs, even though the URL was noted later.
    EXPECT_EQ(itemTitles(), (QStringList{"a.txt", "https://example.org/x.txt"}));
    QAction *clear = openRecentMenu()->findChild<QAction *>(QStringLiteral("clearRecentDocuments"));
    ASSERT_TRUE(clear);
    EXPECT_TRUE(clear->isEnabled());
    clear->trigger();
    EXPECT_TRUE(itemTitles().isEmpty());
    // The same action is read after the menu has been shown again, so refilling the menu must keep
    // this command and only change its enabled state.
    EXPECT_FALSE(clear->isEnabled());
    // Clearing stores empty lists and does not remove the key; storedList could not show the
    // difference.
    EXPECT_TRUE(defaults().hasUserValue(QStringLiteral("Vx5RecentLocalURLs")));
    EXPECT_TRUE(storedList("Vx5RecentLocalURLs").isEmpty());
    EXPECT_TRUE(storedList("Vx5RecentRemoteURLs").isEmpty());
}

TEST_F(RecentItems, TheListsAreTypedArchivesAndBadOnesReadAsEmpty)
{
    const QList<QUrl> urls = {QUrl::fromLocalFile(makeFile("a.txt")),
                              QUrl(QStringLiteral("https://example.org/a%20b.txt"))};
    EXPECT_EQ(Vx5RecentList::unarchive(Vx5RecentList::archive(urls)), urls);

    // An empty value, plain text, and the first 20 bytes of a well-formed archive.
    const QByteArray bad[] = {"", "not an archive", Vx5RecentList::archive({}).left(20)};
    for (const QByteArray &data : bad) {
        defaults().setData(QStringLiteral("Vx5RecentLocalURLs"), data);
        // The defaults were changed directly, so the controller has to be told to read them again.
        controller()->initRecentMenu();
        EXPECT_TRUE(controller()->recentLocalUrls().isEmpty());
    }
    defaults().setData(QStringLiteral("Vx5RecentLocalURLs"),
                       Vx5RecentList::archive(urls.mid(0, 1)));
    defaults().setData(QStringLiteral("Vx5RecentRemoteURLs"), Vx5RecentList::archive(urls.mid(1)));
    controller()->initRecentMenu();
    // The title keeps the escape %20 as it stands in the URL.
    EXPECT_EQ(itemTitles(), (QStringList{"a.txt", "https://example.org/a%20b.txt"}));
}

TEST_F(RecentItems, ASavedDocumentIsListed)
{
    const QString path = temporaryFolder() + QStringLiteral("/saved.txt");
    // Stands in for the save panel: accepts a fixed path and hands back the encoding and line
    // endings the request proposed. It refers to locals of this test, so it is removed below
    // before they go.
    Vx5Document::setSavePanelResponder([&](Vx5Document *, const SavePanelRequest &request) {
        SavePanelResult result;
        result.accepted = true;
        result.path = path;
        result.encoding = request.encoding;
        result.lineEndings = request.lineEndings;
        return result;
    });
    defaults().setBool(QStringLiteral("Vx5PlainText"), true);
    Vx5Document *document = controller()->createNewWindow();
    ASSERT_TRUE(document);
    document->saveDocument();
    settle();
    Vx5Document::setSavePanelResponder(nullptr);
    ASSERT_EQ(document->documentName(), Vx5Document::cleanedUpPath(path));
    EXPECT_EQ(itemTitles(), QStringList{"saved.txt"});
}

TEST_F(RecentItems, TheCommandsAnswerToTheirNames)
{
    open({makeFile("a.txt")});
    QMenu *menu = openRecentMenu();
    ASSERT_TRUE(menu);
    // The menu bar finds a command by its name and calls it with the chosen item.
    const char *commands[] = {"clearRecentDocuments",
                              "recentItemSelected",
                              "openTemplate",
                              "showTemplateFolder",
                              "open",
                              "orderFrontLocationPanel"};
    const QMetaObject *meta = controller()->metaObject();
    for (const char *name : commands) {
        // indexOfMethod wants the normalized signature, without spaces, and gives -1 when no slot
        // or invokable method matches.
        const QByteArray signature = QByteArray(name) + "(QAction*)";
        EXPECT_GE(meta->indexOfMethod(signature.constData()), 0) << name;
    }
    // The command must also work when called by name with no item.
    EXPECT_TRUE(
        QMetaObject::invokeMethod(controller(), "clearRecentDocuments", Q_ARG(QAction *, nullptr)));
    EXPECT_TRUE(itemTitles().isEmpty());
}
