// Previewing HTML in browsers as a user does it, from the Browse menu: a recording browser (a
// small script, and a desktop entry starting it) receives exactly the preview file's URL, the
// preview is the document's source, it goes when the tab closes and the backup stays.
#include "document/Vx5Document.h"
#include "names/Vx5MenuTags.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/UserDefaults.h"
#include "support/EditorFixture.h"
#include "support/MenuDriving.h"
#include "tools/Vx5HTMLBrowserList.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

namespace {

namespace viewtag = menutag::view;

// Runs Browse menu commands against fake browsers and reads back what those were started with.
// SetUp makes two recording scripts and a desktop entry, a test lists some of them with
// useBrowsers, and calls then turns a script's log into argument lists. Because each script has
// its own log, the log that grew tells which program was started. Settings, the browser list and
// the save panel responder are shared by the whole process, so a test's changes outlast it unless
// they are undone.
class HTMLPreview : public EditorFixture
{
protected:
    // A file in a folder of its own, made as needed.
    QString makeFileInFolder(const QString &relativePath, const QByteArray &contents)
    {
        // The path is taken relative to the temporary folder. mkpath also succeeds when the folder
        // is already there, so several files can share one.
        QDir().mkpath(QFileInfo(QDir(temporaryFolder()).filePath(relativePath)).absolutePath());
        return makeFile(relativePath, contents);
    }
    void SetUp() override
    {
        // The base goes first, since the recorders below are written into its temporary folder.
        EditorFixture::SetUp();
        recorder = makeRecorder(QStringLiteral("recorder"), QStringLiteral("calls"));
        otherRecorder = makeRecorder(QStringLiteral("other"), QStringLiteral("other-calls"));
        // The entry has two Exec lines with different programs: the main group starts the other
        // recorder and the private action starts the first. A test can therefore tell by the log
        // that the main command was taken: it fills other-calls, while the action would fill
        // calls.
        entry =
            makeFileInFolder(QStringLiteral("apps/recorder.desktop"),
                             "[Desktop Entry]\nType=Application\nName=Desktop Recorder\nExec=\"" +
                                 otherRecorder.toUtf8() +
                                 "\" --new-window %u\nActions=private;\n\n"
                                 "[Desktop Action private]\nName=Private\nExec=\"" +
                                 recorder.toUtf8() + "\" --private %u\n");
    }
    void TearDown() override
    {
        // The settings go back to their defaults, so the next test does not inherit a browser list
        // or a switched-off preview file. The responder must go as well, because a test's lambda
        // refers to that test's local variables, which are gone by now.
        defaults().removeObject(settingskey::htmlBrowsers);
        defaults().removeObject(settingskey::useTempFileForBrowsing);
        Vx5Document::setSavePanelResponder(nullptr);
        EditorFixture::TearDown();
    }
    static platform::UserDefaults &defaults() { return platform::UserDefaults::standard(); }

    // A browser that writes each argument it was started with on a line of its own.
    QString makeRecorder(const QString &name, const QString &log)
    {
        // The script appends, so several starts collect in one log, and the closing end line marks
        // a start as complete. Started with --new-window and a URL, it adds three lines:
        // --new-window, the URL, end.
        const QString logPath = QDir(temporaryFolder()).filePath(log);
        const QString path =
            makeFileInFolder(QStringLiteral("bin/") + name,
                             "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done"
                             " >> '" +
                                 logPath.toUtf8() + "'\necho end >> '" + logPath.toUtf8() + "'\n");
        // Without the execute permission the script could not be started by its path.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    // The arguments of each start recorded in log, once the browser has written them.
    QList<QStringList> calls(const QString &log, int expected)
    {
        // The log is polled because the browser runs as a process of its own. If the wait runs
        // out, whatever was complete by then is returned and the caller's comparison fails. More
        // starts than expected are returned too, so comparing the whole list also catches an extra
        // one.
        const QString path = QDir(temporaryFolder()).filePath(log);
        QList<QStringList> result;
        eventually([&] {
            QFile file(path);
            // The log does not exist before the first start, so failing to open it means trying
            // again.
            if (!file.open(QIODevice::ReadOnly))
                return false;
            // Each try reads the log from its beginning, so the starts found by the previous try
            // must be dropped or they would count twice.
            result.clear();
            QStringList current;
            for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
                // Arguments count only once their end line is there; a start that is still being
                // written stays in current and is left out.
                if (line == u"end") {
                    result.append(current);
                    current.clear();
                } else if (!line.isEmpty()) {
                    // The newline after the last line yields an empty piece when splitting, which
                    // is no argument.
                    current.append(line);
                }
            }
            return result.size() >= expected;
        });
        return result;
    }
    void useBrowsers(const QVector<Vx5HTMLBrowserRow> &rows) { Vx5HTMLBrowserList::setRows(rows); }
    Vx5Document *openHTML(const QString &relativePath, const QByteArray &source)
    {
        Vx5Document *document =
            Vx5Document::openDocumentWithPath(makeFileInFolder(relativePath, source), nullptr);
        // A fatal assertion cannot be used in a function that returns a value, so this one only
        // records the failure. Callers check the pointer themselves before using it.
        EXPECT_TRUE(document && waitUntilOpened({document}));
        return document;
    }
    static QString urlOf(const QString &path)
    {
        // Fully encoded, a space becomes %20, a double quote %22 and the Japanese letters
        // percent-encoded UTF-8, so the URL is a single plain ASCII argument.
        return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    }
    static QList<int> browseTags(Vx5Document *document)
    {
        // The menu is found from its last browse item: of the objects that item was added to, the
        // menus are kept, and their items are listed in menu order. A separator is given as 0.
        QList<int> tags;
        QAction *all =
            menudriving::shownItem(document->window()->menuBar(), viewtag::lastBrowseItem);
        for (QObject *object : all->associatedObjects()) {
            if (auto *menu = qobject_cast<QMenu *>(object)) {
                for (QAction *item : menu->actions())
                    tags.append(item->isSeparator() ? 0 : item->data().toInt());
            }
        }
        return tags;
    }

    // Paths set by SetUp: recorder writes to calls, otherRecorder to other-calls, and entry is the
    // desktop entry that starts them.
    QString recorder;
    QString otherRecorder;
    QString entry;
};

TEST_F(HTMLPreview, TheBrowseMenuPreviewsInTheChosenBrowserWithTheFileUrlAlone)
{
    useBrowsers({{"Recorder", "", recorder, 0},
                 {"Gone", "", QStringLiteral("/no/such/browser"), 0},
                 {"Desktop Recorder", "", entry, 0}});
    // A folder name no shell may read as code.
    const QString folder = QStringLiteral("site \"q\" $(touch pwned) 日本");
    const QByteArray source = "<html><body>Hello</body></html>\n";
    // The backup's name differs from the preview's only after the tilde, index~.html beside
    // index~preview.html, so removing the preview must not take the backup along.
    const QString backup = makeFileInFolder(folder + "/index~.html", "the previous version\n");
    Vx5Document *document = openHTML(folder + "/index.html", source);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->revertDocumentType(), -4);
    // The text goes in at the start of the newly opened document, which is why the preview is
    // expected to hold the comment followed by the source.
    document->focusTextView()->insertText(QStringLiteral("<!-- edited -->"));

    // The missing browser keeps its number: the third row has the third tag.
    EXPECT_EQ(browseTags(document), QList<int>({viewtag::firstBrowser, viewtag::firstBrowser + 2, 0,
                                                viewtag::lastBrowseItem}));
    ASSERT_TRUE(menudriving::choose(document, viewtag::firstBrowser + 2));
    const QString preview = QDir(temporaryFolder()).filePath(folder + "/index~preview.html");
    const QList<QStringList> started = calls(QStringLiteral("other-calls"), 1);
    // Fatal, because first() below needs a list that is not empty.
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started.first(), QStringList({"--new-window", urlOf(preview)}));
    EXPECT_FALSE(QFile::exists(QDir(temporaryFolder()).filePath("pwned")));
    QFile written(preview);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "<!-- edited -->" + source);
    EXPECT_TRUE(document->isDocumentEdited()) << "a preview is no save";

    // This row names the program itself and not a desktop entry, so the URL is the sole argument.
    // If nothing was recorded, value(0) gives an empty list and the comparison fails without a
    // crash.
    ASSERT_TRUE(menudriving::choose(document, viewtag::firstBrowser));
    EXPECT_EQ(calls(QStringLiteral("calls"), 1).value(0), QStringList({urlOf(preview)}));

    document->close();
    settle();
    EXPECT_TRUE(eventually([&] { return !QFile::exists(preview); }));
    QFile kept(backup);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "the previous version\n");
}

TEST_F(HTMLPreview, AllBrowsersPreviewInListOrderThenTheDocumentHasTheFocus)
{
    useBrowsers({{"Recorder", "", recorder, 0},
                 {"Desktop Recorder", "", entry, 0},
                 {"Recorder again", "", recorder, 0}});
    Vx5Document *document = openHTML(QStringLiteral("site/page.html"), "<p>x</p>\n");
    ASSERT_TRUE(document);
    ASSERT_TRUE(menudriving::choose(document, viewtag::lastBrowseItem));
    const QString preview = QDir(temporaryFolder()).filePath("site/page~preview.html");
    // Two of the three rows start the same recorder, so its log must hold two starts and the
    // desktop entry's log one.
    EXPECT_EQ(calls(QStringLiteral("calls"), 2),
              QList<QStringList>({{urlOf(preview)}, {urlOf(preview)}}));
    EXPECT_EQ(calls(QStringLiteral("other-calls"), 1),
              QList<QStringList>({{"--new-window", urlOf(preview)}}));
    // The window's own focus widget is asked for, which does not depend on the window being the
    // active one.
    EXPECT_EQ(document->window()->focusWidget(), document->focusTextView());
}

// With none of the listed browsers installed, Browse with All Browsers shows the preview in the
// desktop's default browser (the handler of http links in the user's mimeapps.list); with no
// default browser either, an alert names every browser tried.
TEST_F(HTMLPreview, WithoutAListedBrowserTheDesktopsDefaultBrowserShowsThePreview)
{
    // Only this test's folders: the system's default browser stays out of it.
    const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
    // qgetenv gives a null array for a variable that is not set, and the restoring loop at the end
    // relies on that.
    const QByteArray configDirs = qgetenv("XDG_CONFIG_DIRS");
    qputenv("XDG_DATA_DIRS", QDir(temporaryFolder()).filePath("system-data").toUtf8());
    qputenv("XDG_CONFIG_DIRS", QDir(temporaryFolder()).filePath("system-config").toUtf8());
    const QString applications = QDir::homePath() + QStringLiteral("/.local/share/applications");
    const QString entryCopy = applications + QStringLiteral("/vx-test-browser.desktop");
    const QString mimeApps = QDir::homePath() + QStringLiteral("/.config/mimeapps.list");
    useBrowsers({{"Gone", "", QStringLiteral("/no/such/browser"), 0}});
    Vx5Document *document = openHTML(QStringLiteral("site/page.html"), "<p>x</p>\n");
    ASSERT_TRUE(document);
    const QString preview = QDir(temporaryFolder()).filePath("site/page~preview.html");

    ASSERT_TRUE(menudriving::choose(document, viewtag::lastBrowseItem));
    ASSERT_TRUE(eventually([&] { return !alertTitles().isEmpty(); }));
    EXPECT_EQ(alertTitles().first(), QStringLiteral("No browser could show the preview."));
    // The missing browser appears by the last part of its path, browser, and not by its row name,
    // Gone.
    EXPECT_EQ(alertMessages().first(),
              QStringLiteral("Tried: browser, the desktop's default browser (none is set)."));

    QDir().mkpath(applications);
    QDir().mkpath(QFileInfo(mimeApps).absolutePath());
    // QFile::copy does not overwrite, so an entry already at that place fails the test here.
    ASSERT_TRUE(QFile::copy(entry, entryCopy));
    QFile list(mimeApps);
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // The first handler listed for http has no desktop file, so the lookup has to pass over it and
    // take the second.
    list.write("[Default Applications]\ntext/html=vx-test-browser.desktop\n"
               "x-scheme-handler/http=missing.desktop;vx-test-browser.desktop;\n");
    // Closing flushes the list to disk before the lookup reads it.
    list.close();
    ASSERT_TRUE(menudriving::choose(document, viewtag::lastBrowseItem));
    EXPECT_EQ(calls(QStringLiteral("other-calls"), 1),
              QList<QStringList>({{"--new-window", urlOf(preview)}}));
    // Still the one alert from the first attempt; the second attempt added none.
    EXPECT_EQ(alertTitles().size(), 1);

    QFile::remove(entryCopy);
    QFile::remove(mimeApps);
    for (const auto &[name, value] :
         {std::pair{"XDG_DATA_DIRS", dataDirs}, std::pair{"XDG_CONFIG_DIRS", configDirs}}) {
        // A variable that was not set is removed again, since setting it to an empty value would
        // not be the same state.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
}

TEST_F(HTMLPreview, WithoutThePreviewFileTheDocumentIsSavedAndItsOwnFileOpened)
{
    defaults().setBool(settingskey::useTempFileForBrowsing, false);
    useBrowsers({{"Recorder", "", recorder, 0}});
    Vx5Document *document = openHTML(QStringLiteral("own/index.html"), "<p>old</p>\n");
    ASSERT_TRUE(document);
    document->focusTextView()->insertText(QStringLiteral("new"));
    ASSERT_TRUE(menudriving::choose(document, viewtag::firstBrowser));
    const QString path = QDir(temporaryFolder()).filePath("own/index.html");
    EXPECT_EQ(calls(QStringLiteral("calls"), 1).value(0), QStringList({urlOf(path)}));
    // The typed text makes the document edited, so a clean state here shows that browsing saved
    // it.
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_FALSE(QFile::exists(QDir(temporaryFolder()).filePath("own/index~preview.html")));
}

TEST_F(HTMLPreview, AnUntitledDocumentIsSavedFirstAndCancelPreviewsNothing)
{
    useBrowsers({{"Recorder", "", recorder, 0}});
    Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
    ASSERT_TRUE(document && waitUntilOpened({document}));
    int panels = 0;
    // The result is returned with accepted left at its default, which stands for Cancel.
    Vx5Document::setSavePanelResponder([&](Vx5Document *, const SavePanelRequest &) {
        ++panels;
        return SavePanelResult{};
    });
    document->previewWithBrowser(recorder);
    // Gives a browser started by mistake the time to write its log before the checks below.
    settle();
    EXPECT_EQ(panels, 1);
    EXPECT_TRUE(document->isUntitled());
    EXPECT_FALSE(QFile::exists(QDir(temporaryFolder()).filePath("calls")));

    const QString path = QDir(temporaryFolder()).filePath("new.html");
    // Replaces the cancelling responder. The encoding and line endings offered in the request are
    // handed back unchanged, so just the path is chosen here.
    Vx5Document::setSavePanelResponder([&](Vx5Document *, const SavePanelRequest &request) {
        SavePanelResult result;
        result.accepted = true;
        result.path = path;
        result.encoding = request.encoding;
        result.lineEndings = request.lineEndings;
        return result;
    });
    document->previewWithBrowser(recorder);
    EXPECT_FALSE(document->isUntitled());
    EXPECT_EQ(calls(QStringLiteral("calls"), 1).value(0),
              QStringList({urlOf(QDir(temporaryFolder()).filePath("new~preview.html"))}));
}

TEST_F(HTMLPreview, BrowseItemsAreForHTMLSourceOnly)
{
    // A browser that exists is listed, so the items below are disabled because of the document and
    // not for want of a browser.
    useBrowsers({{"Recorder", "", recorder, 0}});
    Vx5Document *plain = openHTML(QStringLiteral("notes.txt"), "text\n");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(menudriving::isEnabled(plain, viewtag::firstBrowser));
    EXPECT_FALSE(menudriving::isEnabled(plain, viewtag::lastBrowseItem));
}

TEST_F(HTMLPreview, ViewSourceShowsTheRichTextsHTMLAsANewUntitledPlainDocument)
{
    defaults().setBool(QStringLiteral("Vx5PlainText"), false);
    Vx5Document *rich = Vx5Document::openUntitled(false, nullptr);
    // Removed as soon as the rich document exists, and before the assertions, so the setting
    // reaches neither the source document nor a later test.
    defaults().removeObject(QStringLiteral("Vx5PlainText"));
    ASSERT_TRUE(rich && waitUntilOpened({rich}));
    ASSERT_TRUE(rich->isRichText());
    rich->focusTextView()->insertText(QStringLiteral("Hello <world> & more"));
    // Collects the documents of every tabbed window, so the new one is found whether it opens as a
    // tab or in a window of its own.
    const auto allDocuments = [] {
        QList<Vx5Document *> documents;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<Vx6TabbedWindow *>(widget))
                documents += Vx5Document::documentsForWindow(window);
        return documents;
    };
    const QList<Vx5Document *> before = allDocuments();
    ASSERT_TRUE(menudriving::choose(rich, menutag::html::viewSource));
    Vx5Document *source = nullptr;
    ASSERT_TRUE(eventually([&] {
        for (Vx5Document *document : allDocuments())
            if (!before.contains(document))
                source = document;
        return source != nullptr;
    }));
    EXPECT_TRUE(source->isUntitled());
    EXPECT_FALSE(source->isRichText());
    EXPECT_FALSE(source->isDocumentEdited());
    const QString html = source->string();
    // The typed angle brackets and ampersand must arrive escaped, or they would read as markup in
    // the source.
    EXPECT_TRUE(html.contains(QStringLiteral("Hello &lt;world&gt; &amp; more")))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<html"), Qt::CaseInsensitive));
    // The new document takes its encoding from the setting for saving HTML, which is stored as a
    // number and converted here for the comparison.
    EXPECT_EQ(source->openNSEncoding(),
              platform::stringEncodingFromNumber(
                  quint32(defaults().unsignedIntegerForKey(settingskey::saveHtmlEncoding))));
    EXPECT_FALSE(menudriving::isEnabled(source, menutag::html::viewSource)) << "plain text";
}

} // namespace
