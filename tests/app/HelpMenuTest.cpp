// The Help menu: the manual, its search field, About with the version and its update check.
#include "app/Vx5DocumentController.h"
#include "app/Vx5HelpResources.h"
#include "app/Vx5HelpSearch.h"
#include "app/Vx5MainMenu.h"
#include "app/Vx5UpdateCheck.h"
#include "document/SavePanelRequest.h"
#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "fileio/RtfReader.h"
#include "names/Vx5MenuTags.h"
#include "platform/Alert.h"
#include "platform/Range.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextViewBase.h"
#include "support/DocumentControllerAccess.h"
#include "support/EditorFixture.h"
#include "support/FileTestHelpers.h"
#include "support/MenuDriving.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

namespace {
// Drives a real window's Help menu through its items and search field, then reads the outcome from
// the open documents, the alerts shown and the manual's own text. Each test starts with an
// untitled document in a window and the resource folder set to the help directory beside the
// tests; a test that needs another folder sets it before its first choice. choose and
// searchFromMenu act, manual finds the document that came of it, and menuPathsIn with itemAt hold
// the manual's wording against the menu bar. The folder is static state, so TearDown has to reset
// it.
QString shippedHelpFolder()
{
    return QDir(vxtest::dataPath(QStringLiteral("../../help"))).absolutePath();
}

class HelpMenu : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Set anew for each test, because some tests point it elsewhere: one at a folder without
        // the manual, one at a copy that stands for an installation.
        Vx5HelpResources::setFolder(shippedHelpFolder());
        m_window = Vx5Document::openUntitled(false, newWindowController())->window();
        settle();
    }

    void TearDown() override
    {
        // The setting outlives the fixture. Without this line a later test in the same process
        // that expects the "ready soon" alert could find the manual and open it.
        Vx5HelpResources::setFolder(QString());
        EditorFixture::TearDown();
    }

    // Goes by the tag kept in the title action's data, so neither the wording nor the place of the
    // title matters. A title without data reads as 0. Null when no title carries the tag.
    QMenu *helpMenu() const
    {
        for (QAction *menuAction : m_window->menuBar()->actions()) {
            if (menuAction->data().toInt() == menutag::help::menu)
                return menuAction->menu();
        }
        return nullptr;
    }

    // Triggers the item without opening its menu, then settles so that the caller finds the
    // document or alert it brought. The assertion leaves only this helper: after a missing tag the
    // test is marked failed, but the calling test runs on.
    void choose(int tag) const
    {
        QAction *item = Vx5MainMenu::actionWithTag(m_window->menuBar(), tag);
        ASSERT_TRUE(item) << tag;
        item->trigger();
        settle();
    }

    // The user opens the Help menu, types into its field and presses Return.
    void searchFromMenu(const QString &word) const
    {
        QMenu *menu = helpMenu();
        // popup returns at once, where exec would block until the menu closes, so the typing below
        // can happen while the menu is open.
        menu->popup(QPoint(10, 10));
        // The field is expected as the menu's first entry. value(0) gives null for an empty menu,
        // which the assertion reports as a failure.
        auto *search = qobject_cast<Vx5HelpSearch *>(menu->actions().value(0));
        ASSERT_TRUE(search);
        auto *field = menu->findChild<QLineEdit *>();
        ASSERT_TRUE(field);
        // Words of an earlier search in the same test may still stand there, and new keys would be
        // added to them. With an empty word no letters follow, so Return is pressed on an empty
        // field.
        field->clear();
        QTest::keyClicks(field, word);
        QTest::keyClick(field, Qt::Key_Return);
        settle();
    }

    // Compares only the end of the path, so it finds the manual whether it was opened from the
    // shipped folder or from a copy. Once the document is saved under another name it is no longer
    // found here, which is why the tests keep the pointer. Null while the manual isn't open.
    static Vx5Document *manual()
    {
        for (Vx5Document *document : controller()->documents()) {
            if (document->fileName().endsWith(QStringLiteral("/VelloxXHelp.rtf")))
                return document;
        }
        return nullptr;
    }

    // The bold runs of the manual that name a menu path ("Format ▸ Text Tools ▸ Sort..."),
    // each with the keys written after it in brackets ("(Ctrl+L)"), if any.
    static QList<QPair<QStringList, QString>> menuPathsIn(Vx5Document *manual)
    {
        QList<QPair<QStringList, QString>> paths;
        const QString text = manual->string();
        // Anchored to the text right behind the bold run: " (Ctrl+L) sorts" gives "Ctrl+L", while
        // brackets further on belong to something else. Without a match captured(1) is empty, and
        // the caller takes that as no keys named.
        static const QRegularExpression keys(QStringLiteral("^ \\(([^)]+)\\)"));
        for (qsizetype at = 0; at < text.size();) {
            platform::Range run;
            const QFont font = manual->textStorage()
                                   ->attributeAt(platform::FontAttributeName, at, &run)
                                   .value<QFont>();
            const QString words = text.mid(run.location, run.length);
            // A bold heading has no arrow and is passed over. "Format ▸ Text Tools ▸ Sort..."
            // becomes three titles, in the order itemAt walks them.
            if (font.bold() && words.contains(u'▸')) {
                const QRegularExpressionMatch key = keys.match(text.mid(run.location + run.length));
                paths.append({words.split(QStringLiteral(" ▸ ")), key.captured(1)});
            }
            // Jumps to the end of the run, so a run at 40 of length 12 continues at 52. The step
            // is at least one character, or an empty run would keep the loop in place for good.
            at = run.location + std::max<qsizetype>(run.length, 1);
        }
        return paths;
    }

    // The item at the end of a path of menu titles, each menu filled as it is when opened.
    QAction *itemAt(const QStringList &path) const
    {
        QList<QAction *> items = m_window->menuBar()->actions();
        QAction *found = nullptr;
        for (const QString &title : path) {
            // Cleared on each level. Otherwise a title that isn't there would be answered with the
            // item found one level above.
            found = nullptr;
            for (QAction *item : items) {
                // text() returns a copy, so stripping the mnemonic mark leaves the item as it is:
                // "&File" compares equal to "File".
                if (item->text().remove(u'&') == title)
                    found = item;
            }
            if (!found)
                return nullptr;
            // The signal is sent by hand, as Qt sends it before showing a menu, so that menus
            // filled on demand have their items before the next title is looked for. An item
            // without a menu leaves the list unchanged.
            if (QMenu *menu = found->menu()) {
                emit menu->aboutToShow();
                items = menu->actions();
            }
        }
        return found;
    }

    Vx6TabbedWindow *m_window = nullptr;
};

// Every menu item the manual names is where it says, with the keys it gives; each area of the
// editor has its part.
TEST_F(HelpMenu, EveryMenuPathTheManualNamesLeadsToItsItem)
{
    choose(menutag::help::velloxXHelp);
    Vx5Document *opened = manual();
    ASSERT_TRUE(opened);
    const QList<QPair<QStringList, QString>> paths = menuPathsIn(opened);
    // If the bold runs were lost in reading the file, the loop below would have nothing to check
    // and the test would pass.
    EXPECT_GT(paths.size(), 100);
    for (const auto &[path, keys] : paths) {
        const QString named = path.join(QStringLiteral(" ▸ "));
        QAction *item = itemAt(path);
        ASSERT_TRUE(item) << named.toStdString();
        if (!keys.isEmpty()) {
            // shortcut() is the first of an item's keys, so the manual has to name that one. A
            // path without keys in brackets claims nothing and isn't checked.
            EXPECT_EQ(item->shortcut().toString(QKeySequence::NativeText), keys)
                << named.toStdString();
        }
    }
    for (const QString &part :
         {"Opening and saving", "Windows, tabs and drawers", "Editing", "Find and replace",
          "Colouring, completion and the auto index", "Text tools",
          "Layout, vertical text and ruled paper", "Printing", "HTML",
          "Macros and the script window", "Scripting over D-Bus", "Plug-ins", "Conversion actions",
          "Fontscout", "Preferences and key bindings"})
        EXPECT_TRUE(opened->string().contains(part + u'\n')) << part.toStdString();
}

TEST_F(HelpMenu, HelpOpensTheManualOnce)
{
    choose(menutag::help::velloxXHelp);
    Vx5Document *opened = manual();
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->string().startsWith(QStringLiteral("Vellox X Help")));
    // Counted with the manual already open, so a second choice that opened another copy would
    // raise the number.
    const qsizetype count = controller()->documents().size();
    choose(menutag::help::velloxXHelp);
    EXPECT_EQ(controller()->documents().size(), count);
    EXPECT_TRUE(alertTitles().isEmpty());
}

TEST_F(HelpMenu, AMissingManualSaysHelpWillBeReadySoon)
{
    // A folder that exists but holds no manual, so it is the file that can't be found.
    Vx5HelpResources::setFolder(temporaryFolder());
    choose(menutag::help::velloxXHelp);
    ASSERT_EQ(alertTitles().size(), 1);
    EXPECT_EQ(alertTitles().first(), QStringLiteral("Sorry, Help will be ready soon."));
    // A search needs the manual too and has to give the same alert, which makes two titles in all.
    searchFromMenu(QStringLiteral("encoding"));
    ASSERT_EQ(alertTitles().size(), 2);
    EXPECT_EQ(alertTitles().last(), QStringLiteral("Sorry, Help will be ready soon."));
    EXPECT_EQ(manual(), nullptr);
}

TEST_F(HelpMenu, TheSearchFieldShowsTheWordInTheManual)
{
    QMenu *menu = helpMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(qobject_cast<QWidgetAction *>(menu->actions().value(0)));

    // Typed in capitals while the manual may write it otherwise, so the search has to ignore case.
    // The remembered word keeps the capitals as typed.
    searchFromMenu(QStringLiteral("ENCODINGS"));
    Vx5Document *opened = manual();
    ASSERT_TRUE(opened);
    // The expected place is taken from the text itself, so the test survives edits to the manual.
    // It is the first occurrence, and the selection must cover its 9 letters.
    const qsizetype at =
        opened->string().indexOf(QStringLiteral("encodings"), 0, Qt::CaseInsensitive);
    ASSERT_GE(at, 0);
    EXPECT_EQ(opened->firstTextView()->selectedRange().location, at);
    EXPECT_EQ(opened->firstTextView()->selectedRange().length, 9);
    EXPECT_EQ(controller()->lastHelpSearchedWord(), QStringLiteral("ENCODINGS"));

    // The count runs on through the whole process, so only the difference of one can be checked.
    const quint64 beeps = platform::Alert::beepCount();
    searchFromMenu(QStringLiteral("zyzzyva"));
    EXPECT_EQ(platform::Alert::beepCount(), beeps + 1);
    EXPECT_EQ(controller()->lastHelpSearchedWord(), QStringLiteral("zyzzyva"));

    // Return on an empty field is no search: the word remembered before it stays.
    searchFromMenu(QString());
    EXPECT_EQ(controller()->lastHelpSearchedWord(), QStringLiteral("zyzzyva"));
}

TEST_F(HelpMenu, AboutShowsTheVersionAndTheCreditsAndCanCheckForUpdates)
{
    platform::AlertSpec shown;
    QStringList titles;
    // Answers by order of appearance: the first alert is About, where 1 is the index of the update
    // button, and the second gets 0. Only the first is kept, because its text and buttons are
    // checked below.
    platform::Alert::setResponder([&](const platform::AlertSpec &spec) {
        titles.append(spec.title);
        if (titles.size() == 1)
            shown = spec;
        return titles.size() == 1 ? 1 : 0; // Check for Updates..., then OK
    });
    const QUrl endpoint = Vx5UpdateCheck::setup().endpoint;
    // With no endpoint the check has to fail without reaching a network, which makes the second
    // alert predictable. The setup is shared, so the old value is kept.
    Vx5UpdateCheck::setup().endpoint = QUrl();
    choose(menutag::help::about);
    // The second alert may come some time after the choice. The endpoint is put back only after
    // this wait, so a check still under way doesn't get the real one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return titles.size() == 2; }, 20000));
    Vx5UpdateCheck::setup().endpoint = endpoint;
    EXPECT_EQ(shown.title, QStringLiteral("About Vellox X"));
    EXPECT_TRUE(shown.message.startsWith(QStringLiteral("Version 0.1 (build 1)")))
        << qPrintable(shown.message);
    EXPECT_TRUE(shown.message.contains(QStringLiteral("A text editor for people")));
    EXPECT_EQ(shown.buttons.value(1), QStringLiteral("Check for Updates..."));
    EXPECT_EQ(titles.value(1), QStringLiteral("Couldn’t check for updates"));
}
// The installed manual is the program's own. The search selects a word and the next key
// replaces it, but neither Ctrl+S nor File ▸ Save writes the installed file: each asks for a
// place, the installed file itself is refused there, and the edits go where the user puts them.
TEST_F(HelpMenu, SavingTheManualAsksForAPlaceAndLeavesTheInstalledFileAlone)
{
    // An installed copy, so that a save that goes wrong spares the sources.
    const QString installed = temporaryFolder() + QStringLiteral("/help");
    ASSERT_TRUE(QDir().mkpath(installed));
    const QString installedManual = installed + QLatin1Char('/') + Vx5HelpResources::kManual;
    ASSERT_TRUE(QFile::copy(shippedHelpFolder() + QLatin1Char('/') + Vx5HelpResources::kManual,
                            installedManual));
    Vx5HelpResources::setFolder(installed);
    // Read before the manual is opened; every later comparison uses these bytes.
    const QByteArray installedBytes = filetest::readBytes(installedManual);
    const QString copy = temporaryFolder() + QStringLiteral("/My Notes.rtf");
    QStringList panelAnswers; // the path the user picks in each panel; empty: Cancel
    int panels = 0;
    // Counts each panel and takes the next answer from the front. An empty list means Cancel, so a
    // panel without a prepared answer ends instead of waiting for a user.
    Vx5Document::setSavePanelResponder([&](Vx5Document *, const SavePanelRequest &) {
        ++panels;
        SavePanelResult result;
        result.path = panelAnswers.isEmpty() ? QString() : panelAnswers.takeFirst();
        result.accepted = !result.path.isEmpty();
        return result;
    });
    // The responder refers to locals of this test. Declared after them, the guard is destroyed
    // before them, also when an assertion returns early.
    const auto noPanel = qScopeGuard([] { Vx5Document::setSavePanelResponder(nullptr); });

    searchFromMenu(QStringLiteral("encodings"));
    Vx5Document *opened = manual();
    ASSERT_TRUE(opened);
    opened->window()->show();
    opened->window()->activateWindow();
    // Shortcuts are matched for the active window, so Ctrl+S further down depends on this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(opened->window()));
    const platform::Range found = opened->firstTextView()->selectedRange();
    ASSERT_EQ(found.length, 9);
    // Worked out on a copy before the key is pressed: nine selected letters go and one x comes, so
    // the text gets 8 shorter.
    const QString edited =
        QString(opened->string()).replace(found.location, found.length, QStringLiteral("x"));
    QTest::keyClick(opened->firstTextView(), Qt::Key_X);
    ASSERT_EQ(opened->string(), edited);

    // No answer is prepared, so the first panel is cancelled and the text has to stay edited.
    QTest::keyClick(opened->firstTextView(), Qt::Key_S, Qt::ControlModifier);
    settle();
    EXPECT_EQ(panels, 1) << "Ctrl+S did not ask for a place";
    EXPECT_TRUE(filetest::readBytes(installedManual) == installedBytes) << "the manual was written";
    EXPECT_TRUE(opened->isDocumentEdited());

    panelAnswers = {installedManual}; // the installed file itself, then Cancel
    ASSERT_TRUE(menudriving::choose(opened, menutag::file::save));
    settle();
    // Panel 2 returns the installed file and is refused, and panel 3 finds the list empty and
    // cancels: 1 + 2 = 3.
    EXPECT_EQ(panels, 3) << "File > Save did not ask, or took the installed file";
    EXPECT_EQ(alertTitles().value(0), QStringLiteral("This file can't be replaced."));
    EXPECT_TRUE(filetest::readBytes(installedManual) == installedBytes) << "the manual was written";

    panelAnswers = {copy};
    ASSERT_TRUE(menudriving::choose(opened, menutag::file::save));
    // The file may be written after the choice returns; the cleared edited state marks the end of
    // the save.
    ASSERT_TRUE(eventually([&] { return !opened->isDocumentEdited(); }));
    EXPECT_EQ(panels, 4);
    EXPECT_EQ(opened->fileName(), copy);
    EXPECT_EQ(RtfReader::plainText(filetest::readBytes(copy)), std::optional<QString>(edited));
    EXPECT_TRUE(filetest::readBytes(installedManual) == installedBytes) << "the manual was written";
}

// File ▸ Close has the desktop's standard Close keys and Ctrl+W, and the manual says so.
TEST_F(HelpMenu, TheManualGivesCloseTheKeysOfTheMenu)
{
    // The desktop's list may already hold Ctrl+W, so it is added only when absent. The comparison
    // heeds order: an added Ctrl+W comes last.
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Close);
    if (!keys.contains(QKeySequence(QStringLiteral("Ctrl+W"))))
        keys.append(QKeySequence(QStringLiteral("Ctrl+W")));
    EXPECT_EQ(itemAt({QStringLiteral("File"), QStringLiteral("Close")})->shortcuts(), keys);
    choose(menutag::help::velloxXHelp);
    Vx5Document *opened = manual();
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->string().contains(
        QStringLiteral("File ▸ Close closes the front tab, by the desktop's standard Close keys "
                       "or Ctrl+W;")));
    // Ctrl+F4 is a Close key on some desktops and not on others, so the manual mustn't promise it.
    EXPECT_FALSE(opened->string().contains(QStringLiteral("Ctrl+F4")));
}

// The HTML items the proofreading plug-in carries out say that they need it; the preview, the
// editor's own, does not.
TEST_F(HelpMenu, TheManualSaysWhichHTMLItemsNeedTheProofreadingPlugIn)
{
    choose(menutag::help::velloxXHelp);
    Vx5Document *opened = manual();
    ASSERT_TRUE(opened);
    const QStringList paragraphs = opened->string().split(u'\n');
    // Returns the first paragraph with the full path, or an empty string. The name may be the
    // start of a longer title, so "Beautify" is also met by an item whose name goes on after it.
    const auto paragraphNaming = [&paragraphs](const QString &item) {
        for (const QString &paragraph : paragraphs) {
            if (paragraph.contains(QStringLiteral("Format ▸ HTML ▸ ") + item))
                return paragraph;
        }
        return QString();
    };
    for (const char *item : {"Select Tag", "To Entity Reference", "New Table...", "Table from CSV",
                             "Beautify", "Minimize"}) {
        const QString paragraph = paragraphNaming(QString::fromUtf8(item));
        EXPECT_TRUE(
            paragraph.contains(QStringLiteral("With the proofreading plug-in,")) &&
            paragraph.contains(QStringLiteral("Without the plug-in these items do nothing")))
            << item;
    }
    const QString preview = paragraphNaming(QStringLiteral("Preview in Browser"));
    // An empty paragraph contains no "plug-in" either, so without this line a missing item would
    // pass the next check.
    ASSERT_FALSE(preview.isEmpty());
    EXPECT_FALSE(preview.contains(QStringLiteral("plug-in")));
}
} // namespace
