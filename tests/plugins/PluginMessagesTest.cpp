// What the loaded plug-ins hear of documents and menus, driven as the user drives the editor.
#include "app/Vx5DocumentController.h"
#include "app/Vx5MainMenu.h"
#include "document/Vx5Document.h"
#include "names/Vx5MenuTags.h"
#include "platform/UserDefaults.h"
#include "plugins/PluginFixture.h"
#include "plugins/Vx5PluginManager.h"
#include "prefs/Vx6PrefController.h"
#include "scripting/Vx5DocumentScripting.h"
#include "support/MenuDriving.h"
#include "support/RowNames.h"
#include "support/TextViewPointer.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6Toolbar.h"
#include "windows/Vx6ToolbarConfiguration.h"
#include "windows/Vx6WindowController.h"

#include <QAction>
#include <QMenuBar>
#include <QTest>

using pluginstubs::idOf;
using pluginstubs::messagesOf;

// Starts each test with both stubs loaded from the user folder. The stubs record what they are
// told as lines of text; a test notes how many lines there are, acts, and then looks at the lines
// added since or at the last one.
class PluginMessages : public PluginFixture
{
protected:
    void SetUp() override
    {
        PluginFixture::SetUp();
        discoverWith({{m_folders.user, QStringLiteral("vetrix-2.1")},
                      {m_folders.user, QStringLiteral("comparo-1.0")}});
        // A fatal failure during set-up makes the test framework skip the test body, so the tests
        // can use both stubs without checking for null.
        ASSERT_TRUE(vetrix() && comparo());
    }

    // The messages recorded since the mark.
    static QStringList since(const QObject *stub, qsizetype mark)
    {
        // The mark is the number of messages counted before the action; when nothing was added
        // since, the result is empty.
        return messagesOf(stub).mid(mark);
    }

    // Matches the start of a message and leaves its arguments aside, so a test can count one kind
    // of event whatever its numbers are.
    static QStringList named(const QStringList &messages, const QString &prefix)
    {
        QStringList found;
        for (const QString &message : messages)
            if (message.startsWith(prefix))
                found.append(message);
        return found;
    }

    static Vx5TextView *view(Vx5Document *document)
    {
        return document->splitView()->firstTextView();
    }
};

// Takes one document through opening, selecting, typing, saving under another name, locking and
// closing. The steps build on each other: the typing, for instance, relies on the caret set just
// before it.
TEST_F(PluginMessages, DocumentEventsReachBothPlugins)
{
    const QString path = makeFile(QStringLiteral("page.html"), "<p>x</p>\n");
    // The marks are taken before the file is opened, since the opening itself must already be
    // reported.
    const qsizetype vetrixMark = messagesOf(vetrix()).size();
    const qsizetype comparoMark = messagesOf(comparo()).size();
    Vx5Document *document =
        Vx5DocumentController::sharedDocumentController()->openFile(path, nullptr);
    ASSERT_TRUE(document);
    ASSERT_TRUE(waitUntilOpened({document}));
    document->window()->show();
    view(document)->setFocus();
    settle();
    // Kept as text, because the closing message is checked when the document may no longer exist.
    const QString id = idOf(document);
    EXPECT_TRUE(since(vetrix(), vetrixMark).contains("documentDidOpened " + id));
    EXPECT_TRUE(since(comparo(), comparoMark).contains("documentDidEditable 1 " + id));

    // Offset 3 is just behind the opening "<p>", with nothing selected, so the message ends in "3
    // 0".
    view(document)->setSelectedRange(platform::Range{3, 0});
    EXPECT_TRUE(
        since(comparo(), comparoMark).contains("documentWillChangeSelection " + id + " 3 0"));
    QTest::keyClicks(view(document), QStringLiteral("ab"));
    // The "a" goes in at offset 3 and is reported with 3 1 1. The "b" brings a report of its own
    // afterwards, so the checks search all new messages instead of looking at the last.
    const QString firstEdit = "documentDidEdited " + id + " 3 1 1";
    EXPECT_TRUE(since(vetrix(), vetrixMark).contains(firstEdit))
        << since(vetrix(), vetrixMark).join('\n').toStdString();
    EXPECT_TRUE(since(comparo(), comparoMark).contains(firstEdit));

    const QString renamed = temporaryFolder() + QStringLiteral("/renamed.html");
    const qsizetype beforeRename = messagesOf(vetrix()).size();
    // Saving to a different path changes the name, and the comparison with a one-element list
    // demands exactly one report of it.
    EXPECT_FALSE(Vx5DocumentScripting(*document).perform("Save", {{"File", renamed}}).isError());
    EXPECT_EQ(named(since(vetrix(), beforeRename), "documentNameChanged"),
              QStringList{"documentNameChanged " + id});

    document->setEditable(false);
    // The flag in the message follows the new state: 1 came when the document was opened, 0 comes
    // now that it is locked.
    EXPECT_EQ(messagesOf(comparo()).last(), "documentDidEditable 0 " + id);

    const qsizetype beforeClose = messagesOf(vetrix()).size();
    document->close();
    settle();
    EXPECT_TRUE(since(vetrix(), beforeClose).contains("documentDidClosed " + id));
    EXPECT_TRUE(messagesOf(comparo()).contains("documentDidClosed " + id));
}

TEST_F(PluginMessages, EditsOfRichTextReachOnlyTheComparisonPlugin)
{
    Vx5Document *document = openUntitledDocument();
    view(document)->setFocus();
    // A new document may start as plain or as rich text, so the toggling menu item is chosen only
    // when it would switch to rich; otherwise it would switch away from it.
    if (!document->isRichText())
        ASSERT_TRUE(menudriving::choose(document, menutag::format::makePlainOrRichText));
    settle();
    ASSERT_TRUE(document->isRichText());
    view(document)->setFocus();
    // Counted only after the format switch, so messages caused by the switch don't mix with those
    // of the key press.
    const qsizetype vetrixMark = messagesOf(vetrix()).size();
    const qsizetype comparoMark = messagesOf(comparo()).size();
    QTest::keyClicks(view(document), QStringLiteral("r"));
    EXPECT_TRUE(named(since(vetrix(), vetrixMark), "documentDidEdited").isEmpty());
    // One key gives exactly one edit message to this stub, which also proves that the edit took
    // place and that the other stub's silence means something.
    EXPECT_EQ(named(since(comparo(), comparoMark), "documentDidEdited").size(), 1);
}

struct TagRow
{
    const char *name;
    int tag;
    bool vetrixAnswers; // else the comparison plug-in's range
};

// Joins the loaded stubs with one table row per run; the row tells which stub must answer for the
// tag.
class PluginMenuValidation : public PluginMessages, public ::testing::WithParamInterface<TagRow>
{
protected:
    void SetUp() override { PluginMessages::SetUp(); }
    void TearDown() override { PluginMessages::TearDown(); }
};

TEST_P(PluginMenuValidation, ThePluginDecidesItsRangeAndWithoutItTheItemIsEnabled)
{
    const TagRow &row = GetParam();
    QObject *stub = row.vetrixAnswers ? vetrix() : comparo();
    Vx5Document *document = openUntitledDocument();
    // A bare action that carries nothing but the tag, so the choice of plug-in can depend only on
    // the number and not on a real menu item.
    QAction probe;
    probe.setData(row.tag);
    // Both answers are tried, so a fixed result in the editor would fail one of the two passes.
    // For tag 250000 the stub must record "validateMenuItem 250000" and the document's id each
    // time.
    for (const bool answer : {false, true}) {
        stub->setProperty("validates", answer);
        EXPECT_EQ(document->validateMenuItem(&probe), answer);
        EXPECT_EQ(messagesOf(stub).last(),
                  QStringLiteral("validateMenuItem %1 %2").arg(row.tag).arg(idOf(document)));
    }
    // The stub is left refusing on purpose: when the item turns out enabled after the unloading,
    // that answer can't have come from the stub.
    stub->setProperty("validates", false);
    QObject *other = row.vetrixAnswers ? comparo() : vetrix();
    const qsizetype otherMark = messagesOf(other).size();
    document->validateMenuItem(&probe);
    EXPECT_EQ(messagesOf(other).size(), otherMark) << "the other plug-in is not asked";
    manager()->unloadPlugins();
    EXPECT_TRUE(document->validateMenuItem(&probe)) << "enabled without the plug-in";
}

// Each plug-in is represented by two different tags, so a check against one single number wouldn't
// pass.
INSTANTIATE_TEST_SUITE_P(Ranges, PluginMenuValidation,
                         ::testing::Values(TagRow{"proofreading 250000", 250000, true},
                                           TagRow{"proofreading 200000", 200000, true},
                                           TagRow{"comparison 119995", 119995, false},
                                           TagRow{"comparison 119990", 119990, false}),
                         vxtest::RowNameField());

TEST_F(PluginMessages, AKeyComparisonWindowDisablesFindAndWindowItems)
{
    Vx5Document *document = openUntitledDocument();
    // The second document joins the first one's window, since an item that selects the next tab
    // needs another tab to go to.
    Vx5Document *second = Vx5Document::openUntitled(false, document->windowController());
    ASSERT_TRUE(waitUntilOpened({second}));
    settle();
    // A missing item is reported as a failure of its own before false is returned. Otherwise it
    // would pass for a disabled one in the second loop.
    const auto shownEnabled = [&](int tag) {
        QAction *item = menudriving::shownItem(second->window()->menuBar(), tag);
        EXPECT_TRUE(item) << tag;
        return item && item->isEnabled();
    };
    const int tags[] = {menutag::find::findNext, menutag::window::selectNextTab};
    // The items must be enabled first, or their being disabled afterwards would prove nothing
    // about the comparison window.
    for (int tag : tags)
        EXPECT_TRUE(shownEnabled(tag)) << tag;
    comparo()->setProperty("isKeyWindow", true);
    for (int tag : tags)
        EXPECT_FALSE(shownEnabled(tag)) << tag;
    comparo()->setProperty("isKeyWindow", false);
}

// Pairs a menu tag with the message text expected from it.
struct ActionRow
{
    const char *name;
    int tag;
    const char *message; // "%1" stands for the document
};

class HTMLActions : public PluginMessages, public ::testing::WithParamInterface<ActionRow>
{
protected:
    void SetUp() override { PluginMessages::SetUp(); }
    void TearDown() override { PluginMessages::TearDown(); }
};

TEST_P(HTMLActions, TheMenuItemSendsItsMessage)
{
    const ActionRow &row = GetParam();
    Vx5Document *document = openUntitledDocument();
    view(document)->setFocus();
    ASSERT_TRUE(menudriving::choose(document, row.tag));
    // The id replaces "%1": with id 1f40, "beautifyHTMLFor %1 1" becomes "beautifyHTMLFor 1f40 1".
    // Texts without the marker, such as "makeNewTable", come back from arg() unchanged.
    EXPECT_EQ(messagesOf(vetrix()).last(), QString::fromUtf8(row.message).arg(idOf(document)));
}

// Some items share a message and differ only in its last number: beautifying the whole document
// sends 1 and the selection 0, while the entity item sends 0 and the numeric one 1.
INSTANTIATE_TEST_SUITE_P(
    Menu, HTMLActions,
    ::testing::Values(
        ActionRow{"validate", menutag::html::validate, "validateHTMLFor %1"},
        ActionRow{"check links", menutag::html::checkLinks, "checkLinksFor %1"},
        ActionRow{"both", menutag::html::validateAndCheckLinks, "checkBothFor %1"},
        ActionRow{"recursive", menutag::html::checkRecursively, "recursiveCheckFor %1"},
        ActionRow{"beautify", menutag::html::beautify, "beautifyHTMLFor %1 1"},
        ActionRow{"beautify selection", menutag::html::beautifySelection, "beautifyHTMLFor %1 0"},
        ActionRow{"minimize", menutag::html::minimize, "minimizeHTMLFor %1"},
        ActionRow{"select tag", menutag::html::selectTag, "selectTagFor %1"},
        ActionRow{"select pair", menutag::html::selectTagPair, "selectPairTagFor %1"},
        ActionRow{"select element", menutag::html::selectElement, "selectElementFor %1"},
        ActionRow{"edit tag", menutag::html::editSelectedTag, "editSelectedTag"},
        ActionRow{"element help", menutag::html::elementHelp, "htmlElementHelpFor %1"},
        ActionRow{"colors", menutag::html::htmlColors, "orderFrontHTMLColorPanelFor %1"},
        ActionRow{"entity", menutag::html::toEntityReference, "toEntityReferenceFor %1 0"},
        ActionRow{"numeric entity", menutag::html::toNumericEntityReference,
                  "toEntityReferenceFor %1 1"},
        ActionRow{"new table", menutag::html::newTable, "makeNewTable"},
        ActionRow{"table from csv", menutag::html::tableFromCsv, "makeTableFromCSV"},
        ActionRow{"ordered list", menutag::html::orderedList, "makeOrderedList"},
        ActionRow{"unordered list", menutag::html::unorderedList, "makeUnorderedList"},
        ActionRow{"definition list", menutag::html::definitionList, "makeDefinitionList"},
        ActionRow{"html editor", menutag::html::openHtmlEditor, "openVxHTML"}),
    vxtest::RowNameField());

TEST_F(PluginMessages, CompareGoesToTheComparisonPluginWithTheDocument)
{
    Vx5Document *document = openUntitledDocument();
    view(document)->setFocus();
    ASSERT_TRUE(menudriving::choose(document, menutag::file::compareDocuments));
    EXPECT_EQ(messagesOf(comparo()).last(), "openComparePanel " + idOf(document));
}

// A plug-in's toolbar item, once the user put it into the toolbar, shows its title and sends
// its action on a click.
TEST_F(PluginMessages, APluginsToolbarItemStandsInTheToolbarAndActs)
{
    // The identifier comes from the stub, so it is on offer only because the plug-in was loaded
    // during set-up.
    EXPECT_TRUE(Vx6ToolbarConfiguration::allowedItemIdentifiers().contains("VetrixStubCheck"));
    // The choice is stored in the user defaults first; the window's toolbar is then told to apply
    // the configuration.
    Vx6ToolbarConfiguration(platform::UserDefaults::standard())
        .setItemIdentifiers({QStringLiteral("SaveDoc"), QStringLiteral("VetrixStubCheck")});
    Vx5Document *document = openUntitledDocument();
    document->windowController()->applyToolbarConfiguration();
    Vx6Toolbar *toolbar = document->windowController()->docToolbar();
    ASSERT_TRUE(toolbar);
    QAction *check = nullptr;
    // The item is found by its identifier and not by its title, so the check of the title below
    // stays a real one.
    for (QAction *action : toolbar->actions())
        if (action->property("toolbarItemIdentifier").toString() == "VetrixStubCheck")
            check = action;
    ASSERT_TRUE(check);
    EXPECT_EQ(check->text(), QStringLiteral("Stub Check"));
    QWidget *button = toolbar->widgetForAction(check);
    ASSERT_TRUE(button);
    // Clicking the toolbar's own button tests the way from the widget to the plug-in, which
    // triggering the action directly would skip.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(messagesOf(vetrix()).last(), QStringLiteral("toolbarItemTriggered"));
}

TEST_F(PluginMessages, ThePreferencesWindowLetsBothPluginsAddTheirPanes)
{
    Vx6PrefController *prefs = Vx6PrefController::sharedPrefsController();
    prefs->showPrefPanel();
    // The controller is shared between tests. If its window already exists, showing it again
    // doesn't bring the set-up message, so the window is dropped and shown once more.
    if (!messagesOf(vetrix()).contains("setupForPrefController " + idOf(prefs))) {
        prefs->setPrefsWindow(nullptr); // built by an earlier test: build it again
        prefs->showPrefPanel();
    }
    EXPECT_TRUE(messagesOf(vetrix()).contains("setupForPrefController " + idOf(prefs)));
    EXPECT_TRUE(messagesOf(comparo()).contains("setupForPrefController " + idOf(prefs)));
    // Dropped while the plug-ins are still loaded, so no later test meets a window with panes from
    // plug-ins that were unloaded since.
    prefs->setPrefsWindow(nullptr);
}

// A Ctrl-click in HTML source goes to the proofreading plug-in first; what it takes, the
// editor leaves alone.
TEST_F(PluginMessages, ACtrlClickInHTMLSourceIsOfferedToTheProofreader)
{
    const QString path = makeFile(QStringLiteral("links.html"), "<a href=\"b.html\">b</a>\n");
    Vx5Document *document =
        Vx5DocumentController::sharedDocumentController()->openFile(path, nullptr);
    ASSERT_TRUE(document);
    ASSERT_TRUE(waitUntilOpened({document}));
    document->window()->show();
    settle();
    // Tells the stub to accept the click, so that the editor has no reason to follow the link
    // itself.
    vetrix()->setProperty("handlesClicks", true);
    // Index 10 is the dot in "b.html", inside the link's quoted address, and the same index must
    // turn up in the message.
    textviewpointer::click(view(document), 10, Qt::ControlModifier);
    EXPECT_EQ(messagesOf(vetrix()).last(),
              QStringLiteral("relativeURLJumpForIndex 10 ") + idOf(document));
}
