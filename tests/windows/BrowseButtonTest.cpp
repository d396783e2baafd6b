// The toolbar's browse button: enabled for HTML source only, its menu the browsers whose
// applications exist and "Browse with All Browsers" (9999); a browser chosen over plain text
// becomes the current one in every window without a preview; its icon follows the size mode.
#include "ToolbarFixture.h"

#include "document/Vx5Document.h"
#include "names/Vx5MenuTags.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/UserDefaults.h"
#include "tools/Vx5HTMLBrowserList.h"
#include "windows/Vx5BrowserMenuButtonView.h"
#include "windows/Vx6Toolbar.h"
#include "windows/Vx6ToolbarIdentifiers.h"
#include "windows/Vx6ToolbarPopupButton.h"
#include "windows/Vx6WindowController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QToolButton>

namespace {

// Checks the browse button against a stand-alone shell script that plays the browser and writes
// its arguments to a log, so a test can tell from the log whether a preview was launched. SetUp()
// writes the script, lists it twice around a browser that doesn't exist, and puts the button in
// the toolbar. The tests then reach the button through a document's toolbar and either trigger a
// menu entry or click it. The browser list and the current browser are shared settings, which
// TearDown() removes again.
class BrowseButton : public ToolbarFixture
{
protected:
    void SetUp() override
    {
        ToolbarFixture::SetUp();
        const QString folder = QDir(temporaryFolder()).filePath("bin");
        QDir().mkpath(folder);
        log = QDir(temporaryFolder()).filePath("browse-calls");
        browser = QDir(folder).filePath("browser");
        QFile script(browser);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Each argument goes on its own line and is appended, so the log doesn't exist until the
        // script has run once.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + log.toUtf8() + "'\n");
        script.close();
        // The script is started as a program, so it needs the execute permission as well as its
        // "#!" line.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Vx5HTMLBrowserList::setRows({{"First", "", browser, 0},
                                     {"Missing", "", QStringLiteral("/no/such/browser"), 0},
                                     {"Third", "", browser, 0}});
        // Starts from a browser that doesn't exist, so that choosing a real one is a visible
        // change of both the setting and the icon.
        Vx5HTMLBrowserList::setCurrentBrowser(QStringLiteral("/no/such/browser"));
        useItems({Vx6ToolbarIdentifiers::Browsers});
    }
    void TearDown() override
    {
        for (const char *key : {settingskey::htmlBrowsers, settingskey::currentBrowser})
            platform::UserDefaults::standard().removeObject(key);
        ToolbarFixture::TearDown();
    }
    static Vx5BrowserMenuButtonView *buttonOf(Vx5Document *document)
    {
        Vx6Toolbar *toolbar = toolbarOf(document);
        QAction *action = toolbar->actionForIdentifier(Vx6ToolbarIdentifiers::Browsers);
        return qobject_cast<Vx5BrowserMenuButtonView *>(toolbar->widgetForAction(action));
    }
    static QList<int> menuTags(Vx5BrowserMenuButtonView *button)
    {
        // The menu isn't popped up in the tests, so the signal is sent by hand to let the entries
        // be brought up to date before they are read.
        emit button->browserMenu()->popupMenu()->aboutToShow();
        QList<int> tags;
        for (QAction *entry : button->browserMenu()->popupMenu()->actions())
            tags.append(entry->isSeparator() ? 0 : Vx6ToolbarPopupButton::tagOf(entry));
        return tags;
    }
    static QAction *entryWithTag(Vx5BrowserMenuButtonView *button, int tag)
    {
        // Looks only at entries the menu already holds and doesn't send aboutToShow itself; the
        // test that uses it has called menuTags() first.
        for (QAction *entry : button->browserMenu()->popupMenu()->actions())
            if (Vx6ToolbarPopupButton::tagOf(entry) == tag)
                return entry;
        return nullptr;
    }
    QString log;
    QString browser;
};

TEST_F(BrowseButton, PlainTextDisablesTheButtonButABrowserChosenBecomesCurrentWithoutAPreview)
{
    // The text looks like HTML on purpose: the document is opened as plain text, and the markup in
    // it must not enable the button.
    Vx5Document *plain = openDocument(true, QStringLiteral("<p>not html</p>"));
    Vx5BrowserMenuButtonView *button = buttonOf(plain);
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->browserButton()->isEnabled());
    EXPECT_TRUE(button->browserMenu()->isEnabled());
    // A tag is the first browser's tag plus the row's index. Row 1 is missing, so the tags go from
    // +0 to +2 with no renumbering; 0 stands for the separator.
    EXPECT_EQ(menuTags(button),
              QList<int>({menutag::view::firstBrowser, menutag::view::firstBrowser + 2, 0, 9999}));
    Vx5Document *other = openDocument(true);
    Vx5BrowserMenuButtonView *otherButton = buttonOf(other);
    ASSERT_TRUE(otherButton);
    const qint64 iconBefore = otherButton->browserButton()->icon().cacheKey();

    // Calling the menu's signal directly acts as the user's choice without opening a popup, which
    // would wait for input.
    button->browserMenu()->popupMenu()->triggered(
        entryWithTag(button, menutag::view::firstBrowser + 2));
    settle();
    EXPECT_EQ(Vx5HTMLBrowserList::currentBrowser(), browser);
    // An icon's cache key changes when its contents do, so a different key on the other document's
    // button shows that it was redrawn too.
    EXPECT_NE(otherButton->browserButton()->icon().cacheKey(), iconBefore)
        << "every window shows the new current browser";
    EXPECT_FALSE(QFile::exists(log)) << "no preview of plain text";
}

TEST_F(BrowseButton, HTMLSourceEnablesItAndTheClickPreviewsInTheCurrentBrowser)
{
    const QString page = QDir(temporaryFolder()).filePath("page.html");
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<p>hi</p>\n");
    file.close();
    // Replaces the missing browser from SetUp(), so the click has a program to launch.
    Vx5HTMLBrowserList::setCurrentBrowser(browser);
    Vx5Document *document = Vx5Document::openDocumentWithPath(page, nullptr);
    ASSERT_TRUE(document && waitUntilOpened({document}));
    Vx5BrowserMenuButtonView *button = buttonOf(document);
    ASSERT_TRUE(button);
    EXPECT_TRUE(eventually([&] { return button->browserButton()->isEnabled(); }));
    button->browserButton()->click();
    // The script may still be writing when the file appears: read it afresh each time.
    EXPECT_TRUE(eventually([&] {
        QFile calls(log);
        return calls.open(QIODevice::ReadOnly) && calls.readAll().contains("page~preview.html");
    }));
}

TEST_F(BrowseButton, TheIconIs32InRegularAnd24InSmallSize)
{
    Vx5Document *document = openDocument(true);
    Vx5BrowserMenuButtonView *button = buttonOf(document);
    ASSERT_TRUE(button);
    toolbarOf(document)->setSizeMode(1);
    EXPECT_EQ(button->browserButton()->iconSize(), QSize(32, 32));
    toolbarOf(document)->setSizeMode(2);
    EXPECT_EQ(button->browserButton()->iconSize(), QSize(24, 24));
}

} // namespace
