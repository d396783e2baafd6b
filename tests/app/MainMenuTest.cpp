// The menu bar: every forwarded command present with its tag, commands reaching the first
// object of the window's chain that answers them, validation on menu show and before a
// shortcut runs, and the colour items' swatches.
#include "app/Vx5CommandForwarding.h"
#include "app/Vx5DocumentController.h"
#include "app/Vx5MainMenu.h"
#include "app/Vx5MainMenuItems.h"
#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "names/Vx5MenuTags.h"
#include "platform/UserDefaults.h"
#include "support/EditorFixture.h"
#include "support/EventLoopWaits.h"
#include "support/FileTestHelpers.h"
#include "support/MenuDriving.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using platform::defaults;
using platform::Range;

namespace {
// The commands the window forwards to the selected document, and the window's own (wrapping to
// the window or the page is the toolbar's View Mode buttons; the menu has the toggle).
const char *const kForwardedCommands[] = {
    "saveDocument", "saveDocumentAs", "saveDocumentTo", "saveSelection", "previousSelection",
    "toggleNumberVisible", "hideLineNumbers", "showNumbersInWide", "showNumbersInNarrow",
    "hideRuler", "rulerToPoint", "rulerToCm", "rulerToInch", "rulerToChar", "rulerButtonClicked",
    "lineUnitToLine", "lineUnitToPara", "toggleEditable", "toggleHyphenation",
    "toggleShowsControlCharacters", "toggleShowsInvisible", "toggleInvisibles", "toggleAutoIndent",
    "WrapToPageOrWindow", "MakePlainOrRichText", "MakeHoriOrVertText", "changeWordwrappingMode",
    "dispScaleUp", "dispScaleDown", "setSyntaxColoring", "toggleAutoColoring", "doRecoloring",
    "balanceParentheses", "shiftLeft", "shiftRight", "insertPageBreak", "copyAsPlainText",
    "stampDate", "stampTime", "setCharColorFromMenu", "setMarkerColorFromMenu", "moveUpAndScroll",
    "moveDownAndScroll", "showTabWidthSheet", "showDocWidthSheet", "changeDocWidthMode",
    "changeLineSpacing", "showLinkSheet", "showListSheet", "showTableSheet",
    "changeWrappedLineIndent", "showColoringSheet", "revertDocumentToSaved", "showPageLayout",
    "goToLine", "showTrimSettings", "showRuledPaperSheet", "showPrefix", "doSort", "toFullwidth",
    "toHalfwidth", "showFixGrabledSheet", "showEncodingCompatibilitySheet",
    "showUnsupportedCharSheet", "addToMarkList", "showDrawer", "showDocumentInfo", "showBookmarks",
    "showProperties", "searchUsingToolbarTextField", "findHistorySelectedFromToolbar",
    "clearFindHistoryFromToolbar", "replaceUsingToolbarTextField",
    "replaceHistorySelectedFromToolbar", "clearReplaceHistoryFromToolbar",
    "changeCharSizeFromToolbar", "changeCharColorFromToolbar", "findMenuSelectedFromToolbar",
    "docWidthMenuSelectedFromToolbar", "replaceMenuSelectedFromToolbar",
    "changeLineEndingFromToolbar", "changeEncodingFromToolbar", "selectToolbarFindField",
    "toggleRegExpression", "upBaseLineClicked", "downBaseLineClicked", "fontBigger", "fontSmaller",
    "toggleCompletionMode", "trimLines", "removeLFandTab", "takePrefixFromSelection", "addPrefix",
    "addPrefixWithWrapping", "removePrefix", "reverseLines", "removeDuplicates",
    "countDuplicateLines", "tabToSpace", "spaceToTab", "removePrecedingSpace", "removeTailingSpace",
    "fullwidthSpaceToSingle", "toUpper", "toLower", "captalize", "kanjiToHiragana",
    "convertHiraganaKatakana", "unifyCharWidth", "PrecomposeUnicode", "DecomposeUnicode",
    "prevSmartIndex", "nextSmartIndex", "runPageLayout", "printDocument", "printSelection",
    "browseHTMLFromMenu", "browseWithAllBrowsers", "viewHTMLSource", "validateHTML", "checkLinks",
    "checkBoth", "recursiveCheck", "beautifyHTML", "beautifyHTMLSelection", "minimizeHTML",
    "selectTag", "selectPairTag", "selectElement", "htmlElementHelp", "orderFrontHTMLColorPanel",
    "toEntityReference", "toEntityReference2", "editSelectedTag", "openVxHTML", "makeNewTable",
    "makeTableFromCSV", "makeOrderedList", "makeUnorderedList", "makeDefinitionList",
    "openComparePanel",
    // the window's own
    "toggleFileDrawer", "toggleTabBar", "addNewTab", "performCloseTab", "selectLeftTabView",
    "selectRightTabView", "moveTabToNewWindow", "mergeAllWindows",
    // the text view's
    "orderFrontForeColorPanel", "orderFrontBackColorPanel", "decreaseLineSpace",
    "increaseLineSpace", "toggleLanguageSeparation",
    // editing
    "undo", "redo", "cut", "copy", "paste", "selectAll"};

// Gives one name per item in the order of the bar, so a command shared by many items, such as
// setCharColorFromMenu, appears many times. The caller only asks whether a name is contained.
QStringList commandsInBar(QMenuBar *bar)
{
    QStringList names;
    for (QAction *item : Vx5MainMenu::allItems(bar))
        names.append(QString::fromLatin1(Vx5CommandForwarding::selectorOf(item)));
    return names;
}

// Keeps the order of the bar. The table of tags is compared with this list as a whole, so it
// checks the order of the items and finds surplus ones as well as missing ones.
QList<int> tagsOf(QMenuBar *bar, const QByteArray &selector)
{
    QList<int> tags;
    for (QAction *item : Vx5MainMenu::allItems(bar)) {
        if (Vx5CommandForwarding::selectorOf(item) == selector)
            tags.append(item->data().toInt());
    }
    return tags;
}

// Both ends belong to the list: range(3, 5) gives 3, 4, 5. It is empty when first is greater than
// last.
QList<int> range(int first, int last)
{
    QList<int> list;
    for (int tag = first; tag <= last; ++tag)
        list.append(tag);
    return list;
}

} // namespace

// Fixture for plain-text documents, each shown with the keyboard in its text view, because
// commands are offered to the focused view first. openUntitled and openFile run the event loop
// before they return; tests of a window before its first paint use openWithoutEvents instead.
class MainMenu : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        defaults().setBool(QStringLiteral("Vx5PlainText"), true);
        // The controller takes over the defaults at this call, so the value has to be written
        // first. In the other order new documents would follow the setting from before.
        Vx5DocumentController::sharedDocumentController()->initPropertiesFromDefaults();
    }

    Vx5Document *openUntitled()
    {
        Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
        // show reaches through the split view to the text view, so the document has to be
        // completely open first.
        EXPECT_TRUE(waitUntilOpened({document}));
        show(document);
        return document;
    }

    Vx5Document *openFile(const QString &path)
    {
        Vx5Document *document =
            Vx5DocumentController::sharedDocumentController()->openFile(path, nullptr);
        EXPECT_TRUE(document);
        settle();
        show(document);
        return document;
    }

    static void show(Vx5Document *document)
    {
        document->window()->show();
        view(document)->setFocus();
        settle();
    }

    // Looked up at each call and not kept, so the helpers always use the view that is first at
    // that moment.
    static Vx5TextView *view(Vx5Document *document)
    {
        return document->splitView()->firstTextView();
    }

    static void typeAtEnd(Vx5Document *document, const QString &text)
    {
        view(document)->setFocus();
        // A caret behind the last character. A selection left by an earlier step would be replaced
        // by the typing.
        view(document)->setSelectedRange(Range{document->textStorage()->length(), 0});
        QTest::keyClicks(view(document), text);
        // The edited state may follow the keys with a delay. When it doesn't come within two
        // seconds, only this helper returns; the test is marked failed and goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return document->isDocumentEdited(); }, 2000));
    }

    // The item after its menu was shown, as the user sees it.
    static QAction *shownItem(Vx5Document *document, int tag)
    {
        return menudriving::shownItem(document->window()->menuBar(), tag);
    }

    static void press(Vx5Document *document, int key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(view(document), Qt::Key(key), modifiers);
        settle();
    }
};

TEST_F(MainMenu, TheBarHoldsEveryForwardedWindowAndTextViewCommand)
{
    Vx5Document *document = openUntitled();
    const QStringList names = commandsInBar(document->window()->menuBar());
    // Checks one direction only: each listed command must be in the bar, while a further command
    // in the bar is no failure.
    for (const char *command : kForwardedCommands)
        EXPECT_TRUE(names.contains(QLatin1String(command))) << command;
}

// The View menu has one wrapping item, the toggle titled after the view.
TEST_F(MainMenu, TheViewMenuWrapsWithOneToggle)
{
    Vx5Document *document = openUntitled();
    QMenuBar *bar = document->window()->menuBar();
    EXPECT_TRUE(Vx5MainMenu::actionWithTag(bar, menutag::view::wrapToPageOrWindow));
    EXPECT_FALSE(Vx5MainMenu::actionWithTag(bar, menutag::view::wrapToWindow));
    EXPECT_FALSE(Vx5MainMenu::actionWithTag(bar, menutag::view::wrapToPage));
    // Each comparison adds 0 or 1. Counting by text also finds a second wrapping item that has
    // some other tag.
    int wrapping = 0;
    for (QAction *item : Vx5MainMenu::allItems(bar))
        wrapping += item->text().startsWith(QStringLiteral("Wrap "), Qt::CaseInsensitive);
    EXPECT_EQ(wrapping, 1);
}

TEST_F(MainMenu, ItemsCarryTheTagsTheirCommandsAreValidatedBy)
{
    Vx5Document *document = openUntitled();
    QMenuBar *bar = document->window()->menuBar();
    // A command shared by several items learns from the tag which one was chosen, so the colour
    // rows take in a whole block of tags and the plain ones a single tag.
    struct Row
    {
        const char *command;
        QList<int> tags;
    } rows[] = {
        {"saveDocument", {menutag::file::save}},
        {"revertDocumentToSaved", {menutag::file::revert}},
        {"setCharColorFromMenu",
         range(menutag::format::firstTextColor, menutag::format::lastTextColor)},
        {"setMarkerColorFromMenu",
         range(menutag::format::firstMarkerColor, menutag::format::clearMarker)},
        {"changeDocWidthMode",
         range(menutag::format::followsWindowWidth, menutag::format::noWrapping)},
        {"changeWordwrappingMode",
         range(menutag::format::wordWrappingStandard, menutag::format::wordWrappingAnyCharacter)},
        {"toggleShowsInvisible",
         {menutag::view::invisibleLineEndings, menutag::view::invisibleTabs,
          menutag::view::invisibleSpaces, menutag::view::invisibleFullWidthSpaces,
          menutag::view::invisibleNoBreakSpaces, menutag::view::invisibleLineSeparators,
          menutag::view::invisibleFormFeeds, menutag::view::invisibleVerticalTabs}},
        {"toggleInvisibles", {menutag::view::showInvisibles}},
        {"rulerToPoint", {menutag::view::rulerUnitPoints}},
        {"rulerToChar", {menutag::view::rulerUnitCharacters}},
        {"lineUnitToLine", {menutag::view::lineNumberUnitLine}},
        {"lineUnitToPara", {menutag::view::lineNumberUnitParagraph}},
        {"hideLineNumbers", {menutag::view::lineNumbersHidden}},
        {"showNumbersInNarrow", {menutag::view::lineNumbersNarrow}},
        {"showNumbersInWide", {menutag::view::lineNumbersWide}},
        {"selectToolbarFindField", {menutag::toolbar::goToFindField}},
        {"copyAsPlainText", {menutag::edit::copyAsPlainOrRichText}},
        {"openComparePanel", {menutag::file::compareDocuments}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(tagsOf(bar, row.command), row.tags) << row.command;
    EXPECT_EQ(Vx5MainMenu::actionWithTag(bar, 100400), nullptr) << "Save moved to 110600";
}

TEST_F(MainMenu, TagsAreUniqueSoValidationAndKeyBindingsFindOneItem)
{
    Vx5Document *document = openUntitled();
    QList<int> seen;
    for (QAction *item : Vx5MainMenu::allItems(document->window()->menuBar())) {
        const int tag = item->data().toInt();
        // Tag 0 is no tag: items generated into submenus (recent files, the find commands
        // without a tag of their own) share it.
        if (item->menu() || tag == 0)
            continue;
        EXPECT_FALSE(seen.contains(tag)) << tag;
        seen.append(tag);
    }
}

TEST_F(MainMenu, ColourItemsShowTheirColourAsSwatch)
{
    Vx5Document *document = openUntitled();
    QMenuBar *bar = document->window()->menuBar();
    const QList<int> tags = range(menutag::format::firstTextColor, menutag::format::lastTextColor) +
                            range(menutag::format::firstMarkerColor, menutag::format::clearMarker);
    for (int tag : tags) {
        QAction *item = Vx5MainMenu::actionWithTag(bar, tag);
        ASSERT_TRUE(item) << tag;
        // Asked for in the disabled state, where Qt by default greys an icon. The swatch has to
        // keep its colour there too.
        const QImage swatch = item->icon().pixmap(QSize(20, 12), QIcon::Disabled).toImage();
        ASSERT_FALSE(swatch.isNull()) << tag;
        // Pixel 10, 6 is the middle of the 20 by 12 swatch and 0, 0 lies on its black frame. rgb()
        // reduces both sides to 8 bits a channel, so a channel of 49152 is compared as 192.
        EXPECT_EQ(swatch.pixelColor(10, 6).rgb(), Vx5MainMenuItems::menuColorForTag(tag).rgb())
            << tag;
        EXPECT_EQ(swatch.pixelColor(0, 0).rgb(), QColor(Qt::black).rgb()) << tag;
    }
    EXPECT_EQ(Vx5MainMenuItems::menuColorForTag(menutag::format::firstTextColor + 5),
              QColor(255, 0, 0));
    // Compared at the full 16 bits. A colour made from the 8-bit value 192 would hold 192 × 257 =
    // 49344 and not be equal.
    EXPECT_EQ(Vx5MainMenuItems::menuColorForTag(menutag::format::firstMarkerColor),
              QColor::fromRgba64(65535, 49152, 49152));
    // This item stands for no colour of its own, so it must have no icon at all.
    EXPECT_TRUE(Vx5MainMenu::actionWithTag(bar, menutag::format::showColors)->icon().isNull());
}

TEST_F(MainMenu, TheFocusedTextViewAnswersFirstTheDocumentAfterTheWindow)
{
    Vx5Document *document = openUntitled();
    // Made once, but it looks for the receiver at each call. The check after the focus has moved
    // relies on that.
    const Vx5CommandForwarding forwarding(document->windowController());
    // The rows go from the focused view outwards to the application's document controller. Null
    // means that no object in the chain answers the command.
    struct Row
    {
        const char *command;
        QObject *receiver;
    } rows[] = {
        {"insertPageBreak", view(document)},
        {"copy", view(document)},
        {"undo", view(document)},
        {"selectLeftTabView", document->windowController()},
        {"performClose", document->window()},
        {"saveDocument", document},
        {"toggleInvisibles", document},
        {"createNewWindow", Vx5DocumentController::sharedDocumentController()},
        {"noSuchCommand", nullptr},
        {"deleteLater", nullptr}, // Qt's own slots are no commands
        {"close", nullptr},
    };
    for (const Row &row : rows)
        EXPECT_EQ(forwarding.targetForAction(row.command), row.receiver) << row.command;

    // Alt and the arrows give the menu bar the keyboard; the commands still reach the text.
    document->window()->menuBar()->setFocus();
    settle();
    // Makes sure the focus has really left the text. Otherwise the next line would pass simply
    // because the view still had it.
    ASSERT_EQ(document->window()->focusWidget(), document->window()->menuBar());
    EXPECT_EQ(forwarding.targetForAction("paste"), view(document));
}

TEST_F(MainMenu, WithoutADocumentForwardedItemsAreDisabledAndSendingDoesNothing)
{
    // A window without a document, so the chain has no text view and no document to answer.
    Vx6WindowController *controller = newWindowController();
    ASSERT_TRUE(controller);
    controller->tabbedWindow()->show();
    settle();
    QMenuBar *bar = controller->tabbedWindow()->menuBar();
    const Vx5CommandForwarding forwarding(controller);
    for (int tag : {menutag::file::save, menutag::view::showRuler, menutag::view::showInvisibles,
                    menutag::format::makePlainOrRichText, menutag::format::firstTextColor,
                    menutag::edit::copyAsPlainOrRichText}) {
        QAction *item = Vx5MainMenu::actionWithTag(bar, tag);
        ASSERT_TRUE(item) << tag;
        // Validation and sending are separate barriers: the item is refused, and a command sent in
        // spite of that finds no receiver and returns false.
        EXPECT_FALSE(Vx5MainMenu::validateItem(item, controller)) << tag;
        EXPECT_FALSE(forwarding.send(Vx5CommandForwarding::selectorOf(item), item)) << tag;
    }
    // The counterpart to the loop above: without it, a validation that refused everything would
    // pass.
    for (int tag : {menutag::file::newWindow, menutag::file::newTab,
                    menutag::file::open}) // new window, new tab, open stay enabled
        EXPECT_TRUE(Vx5MainMenu::validateItem(Vx5MainMenu::actionWithTag(bar, tag), controller))
            << tag;
    // No document is there to take the window along, so the test closes it and lets the closing
    // finish before the next test starts.
    controller->tabbedWindow()->close();
    settle();
}

TEST_F(MainMenu, ItemsWithoutTheirCommandOrLibraryArePresentAndDisabled)
{
    Vx5Document *document = openUntitled();
    // HTML; grammar checking and speech have no library here
    for (int tag : {menutag::html::previewInBrowser, menutag::edit::checkGrammarWithSpelling,
                    menutag::edit::startSpeaking, menutag::edit::stopSpeaking}) {
        // shownItem goes through the showing of the menu, so isEnabled gives the state after
        // validation and not the one the item was created with.
        QAction *item = shownItem(document, tag);
        ASSERT_TRUE(item) << tag;
        EXPECT_FALSE(item->isEnabled()) << tag;
    }
}

TEST_F(MainMenu, TheTextViewValidatesItsOwnCommandsBySelection)
{
    Vx5Document *document = openUntitled();
    typeAtEnd(document, QStringLiteral("abc"));
    // Range{1, 0} is a caret between a and b, with nothing to cut or copy; Range{0, 2} covers
    // "ab". Both cases use the same document, so the second also shows that each showing validates
    // anew.
    struct Case
    {
        Range selection;
        bool enabled;
    } cases[] = {{Range{1, 0}, false}, {Range{0, 2}, true}};
    for (const Case &c : cases) {
        view(document)->setSelectedRange(c.selection);
        for (int tag : {menutag::edit::cut, menutag::edit::copy, menutag::edit::deleteBackward,
                        menutag::edit::jumpToSelection})
            EXPECT_EQ(shownItem(document, tag)->isEnabled(), c.enabled) << tag;
    }
    // The typing left something to undo, and nothing has been undone yet that could be redone.
    EXPECT_TRUE(shownItem(document, menutag::edit::undo)->isEnabled()) << "undo after typing";
    EXPECT_FALSE(shownItem(document, menutag::edit::redo)->isEnabled()) << "nothing to redo";
    EXPECT_FALSE(shownItem(document, menutag::format::underline)->isEnabled())
        << "rich-only in plain text";
}

TEST_F(MainMenu, ChoosingAnItemRunsItsCommandOnTheSelectedDocument)
{
    Vx5Document *document = openUntitled();
    // Only the lowest byte is compared, so changes in higher bits don't disturb the test.
    const int before = document->showsInvisibles() & 0xFF;
    shownItem(document, menutag::view::showInvisibles)->trigger();
    const int shown = document->showsInvisibles() & 0xFF;
    EXPECT_NE(shown, before);
    shownItem(document, menutag::view::invisibleTabs)
        ->trigger(); // the tab class, chosen by the item's tag
    // The tab class is the bit of value 2, and the exclusive or turns only that one: 0xFF becomes
    // 0xFD, and 0x00 becomes 0x02.
    EXPECT_EQ(document->showsInvisibles() & 0xFF, shown ^ 2);
    // shown dates from before the tabs were switched, so the check mark must be the opposite of
    // its tab bit.
    EXPECT_EQ(shownItem(document, menutag::view::invisibleTabs)->isChecked(),
              bool(shown & 2) == false);
}

TEST_F(MainMenu, ShortcutsRunTheirItemsOnTheWindowsDocument)
{
    const QString path = makeFile(QStringLiteral("keys.txt"), "one\n");
    Vx5Document *document = openFile(path);
    typeAtEnd(document, QStringLiteral("two"));
    // Sent to the window and not to the text view, so it is the menu item's shortcut that has to
    // act.
    QTest::keyClick(document->window(), Qt::Key_S, Qt::ControlModifier);
    // The save may finish after the key returns; reading the file before that could still give the
    // old bytes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !document->isDocumentEdited(); }, 5000));
    EXPECT_EQ(filetest::readBytes(path), QByteArray("one\ntwo"));

    // One undo takes back all three typed letters, since they count as one step.
    QTest::keyClick(document->window(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(document->string(), QStringLiteral("one\n"));
    QTest::keyClick(document->window(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(document->string(), QStringLiteral("one\ntwo"));
    // Undone once more so that Ctrl+Y has something to redo. Without this line the text would
    // already be the expected one, and the key would prove nothing.
    QTest::keyClick(document->window(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(document->window(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(document->string(), QStringLiteral("one\ntwo"));

    view(document)->setSelectedRange(Range{0, 3});
    QTest::keyClick(document->window(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("one"));
}

TEST_F(MainMenu, ADisabledItemsShortcutDoesNothingEvenWhenTheMenuLastShowedItEnabled)
{
    const QString path = makeFile(QStringLiteral("keys.txt"), "one\n");
    Vx5Document *document = openFile(path);
    typeAtEnd(document, QStringLiteral("two"));
    // Showing the menu while the text is edited leaves Save enabled. The undo that follows doesn't
    // show the menu again, so the item still holds that outdated state when Ctrl+S comes.
    EXPECT_TRUE(shownItem(document, menutag::file::save)->isEnabled());
    QTest::keyClick(view(document), Qt::Key_Z, Qt::ControlModifier); // back to unedited
    ASSERT_TRUE(QTest::qWaitFor([&] { return !document->isDocumentEdited(); }, 2000));
    // With the file gone, any save would give itself away by creating it again.
    ASSERT_TRUE(QFile::remove(path));
    QTest::keyClick(document->window(), Qt::Key_S, Qt::ControlModifier);
    // A save that was merely queued has to get its turn before the file's absence means anything.
    eventloopwaits::queuedEventsHandled();
    EXPECT_FALSE(QFile::exists(path)) << "Save is disabled for an unedited, non-empty text";
    // The item itself has to be disabled by now: the shortcut's validation updates its state
    // instead of only dropping the key.
    EXPECT_FALSE(Vx5MainMenu::actionWithTag(document->window()->menuBar(), menutag::file::save)
                     ->isEnabled());
}

TEST_F(MainMenu, AShortcutWhoseItemTheMenuLastShowedDisabledRunsOnceValid)
{
    const QString path = makeFile(QStringLiteral("keys.txt"), "one\n");
    Vx5Document *document = openFile(path);
    // The reverse of the test above. This leaves Save disabled, and Qt doesn't run the shortcut of
    // a disabled action, so the item has to be validated again before Ctrl+S can reach it.
    EXPECT_FALSE(shownItem(document, menutag::file::save)->isEnabled());
    typeAtEnd(document, QStringLiteral("two"));
    QTest::keyClick(view(document), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !document->isDocumentEdited(); }, 5000));
    EXPECT_EQ(filetest::readBytes(path), QByteArray("one\ntwo"));
}

namespace {
// A new window's menus, as the bar holds them without being asked to fill them.
QMenu *unfilledMenu(Vx5Document *document, int index)
{
    // The qualified call takes Qt's own accessor, so getting the bar doesn't itself fill the
    // menus. Index 0 is File and 3 is Format; an index beyond the titles isn't allowed.
    QMainWindow *window = document->window();
    return window->QMainWindow::menuBar()->actions().at(index)->menu();
}

// Leaves out the settling and showing that the fixture's openFile does. Even a short run of the
// event loop could bring the first paint and, with it, filled menus.
Vx5Document *openWithoutEvents(const QString &path)
{
    return Vx5DocumentController::sharedDocumentController()->openFile(path, nullptr);
}
} // namespace

TEST_F(MainMenu, ANewWindowShowsItsTitlesAtOnceAndFillsItsMenusAfterItsFirstPaint)
{
    Vx5Document *document = openWithoutEvents(makeFile(QStringLiteral("new.txt"), "one\n"));
    ASSERT_TRUE(document);
    QStringList titles;
    for (QAction *title : document->window()->QMainWindow::menuBar()->actions())
        titles.append(title->text().remove(u'&'));
    // Only the first four titles are compared, so menus further right may change without touching
    // this test.
    EXPECT_EQ(titles.mid(0, 4), QStringList({QStringLiteral("File"), QStringLiteral("Edit"),
                                             QStringLiteral("View"), QStringLiteral("Format")}));
    EXPECT_TRUE(unfilledMenu(document, 0)->actions().isEmpty());
    // Waiting runs the event loop, which lets the window paint. Until then the File menu has to
    // stay empty, as the line above checks.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !unfilledMenu(document, 0)->actions().isEmpty(); }, 2000));
    EXPECT_TRUE(Vx5MainMenu::actionWithTag(document->window()->menuBar(), menutag::file::save));
}

TEST_F(MainMenu, OpeningAMenuBeforeTheFirstPaintShowsItsItems)
{
    Vx5Document *document = openWithoutEvents(makeFile(QStringLiteral("early.txt"), "one\n"));
    ASSERT_TRUE(document);
    QMenu *format = unfilledMenu(document, 3);
    // The precondition: if the menu were filled already, the check after the popup would say
    // nothing.
    ASSERT_TRUE(format->actions().isEmpty());
    // Qt announces the menu before showing it, and the items have to be added within this call.
    // The next line looks without running the event loop.
    format->popup(QPoint(0, 0));
    EXPECT_FALSE(format->actions().isEmpty());
    // A size worked out before the filling would only fit an empty frame, so the height has to
    // exceed 100 pixels.
    EXPECT_TRUE(format->sizeHint().height() > 100) << "the popup is sized for its items";
    format->hide();
}

TEST_F(MainMenu, AShortcutTypedBeforeTheFirstPaintRunsItsItem)
{
    const QString path = makeFile(QStringLiteral("keys.txt"), "one\n");
    Vx5Document *document = openWithoutEvents(path);
    ASSERT_TRUE(document);
    // Shortcuts are matched for the active window only. It is made active directly, because
    // waiting for the window system would run the event loop and could fill the menus.
    QApplication::setActiveWindow(document->window()); // the window system's first event
    view(document)->setFocus();
    // "one" and its newline are 4 characters, so the caret stands at the start of the last line
    // and the result is "one\ntwo".
    view(document)->setSelectedRange(Range{4, 0});
    QTest::keyClicks(view(document), QStringLiteral("two"));
    // Typing alone mustn't have filled the menu. Otherwise Ctrl+S would find a ready item, and the
    // early case would go untested.
    ASSERT_TRUE(unfilledMenu(document, 0)->actions().isEmpty());
    QTest::keyClick(view(document), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !document->isDocumentEdited(); }, 5000));
    EXPECT_EQ(filetest::readBytes(path), QByteArray("one\ntwo"));
}

TEST_F(MainMenu, TheStandardKeysOfTheDesktopAreOnTheItems)
{
    Vx5Document *document = openUntitled();
    QMenuBar *bar = document->window()->menuBar();
    // Redo stands here twice because an item can have several keys. Each row asks whether its key
    // is among them, so further keys are allowed.
    struct Row
    {
        int tag;
        const char *keys;
    } rows[] = {{menutag::file::save, "Ctrl+S"},       {menutag::file::saveAs, "Ctrl+Shift+S"},
                {menutag::edit::redo, "Ctrl+Shift+Z"}, {menutag::edit::redo, "Ctrl+Y"},
                {menutag::file::close, "Ctrl+W"},      {menutag::file::quit, "Ctrl+Q"},
                {menutag::edit::undo, "Ctrl+Z"},       {menutag::edit::copy, "Ctrl+C"},
                {menutag::file::newTab, "Ctrl+T"}};
    for (const Row &row : rows) {
        QAction *item = Vx5MainMenu::actionWithTag(bar, row.tag);
        ASSERT_TRUE(item) << row.tag;
        EXPECT_TRUE(item->shortcuts().contains(QKeySequence(QString::fromLatin1(row.keys))))
            << row.tag << " " << row.keys;
    }
}

TEST_F(MainMenu, TypingStaysTheTextViewsWhateverTheMenusHold)
{
    Vx5Document *document = openUntitled();
    // The caret is at 3 after typing, Left takes it to 2, and Backspace removes the tab before it,
    // leaving "ab". An item that took Tab, Left or Backspace for itself would give another text.
    QTest::keyClicks(view(document), QStringLiteral("a\tb"));
    QTest::keyClick(view(document), Qt::Key_Left);
    QTest::keyClick(view(document), Qt::Key_Backspace);
    EXPECT_EQ(document->string(), QStringLiteral("ab"));
}

TEST_F(MainMenu, HelpWithoutItsDocumentSaysSoAndFullScreenToggles)
{
    // This fixture names no help folder, so the manual isn't found and the alert takes its place.
    Vx5Document *document = openUntitled();
    shownItem(document, menutag::help::velloxXHelp)->trigger();
    ASSERT_FALSE(alertTitles().isEmpty());
    EXPECT_EQ(alertTitles().last(), QStringLiteral("Sorry, Help will be ready soon."));
    shownItem(document, menutag::help::about)->trigger();
    EXPECT_EQ(alertTitles().last(), QStringLiteral("About Vellox X"));

    // The same action is triggered twice, and the window's state is read after each: the first
    // turns full screen on, the second off.
    QAction *fullScreen = shownItem(document, menutag::view::fullScreen);
    ASSERT_TRUE(fullScreen->isEnabled());
    fullScreen->trigger();
    EXPECT_TRUE(document->window()->isFullScreen());
    fullScreen->trigger();
    EXPECT_FALSE(document->window()->isFullScreen());
}

TEST_F(MainMenu, LineSpacingStepsFromTheMenuChangeTheSpacingByATenthAtLeastAPoint)
{
    Vx5Document *document = openUntitled();
    typeAtEnd(document, QStringLiteral("one two"));
    // The step is a tenth of the spacing but at least 1: from 30 it is 3, giving 27 or 33, and
    // from 5 a tenth would be 0.5, so it is 1, giving 4. Decreasing stops at 0, while increasing
    // from 0 gives 1.
    struct Case
    {
        float before;
        int tag;
        float after;
    } cases[] = {{0, menutag::format::decreaseLineSpacing, 0},
                 {5, menutag::format::decreaseLineSpacing, 4},
                 {30, menutag::format::decreaseLineSpacing, 27},
                 {0, menutag::format::increaseLineSpacing, 1},
                 {30, menutag::format::increaseLineSpacing, 33}};
    for (const Case &c : cases) {
        document->setlineSpace(c.before);
        // A caret without selected text is enough for these commands. The result is read back at
        // the same place.
        view(document)->setSelectedRange(Range{1, 0});
        // Fetched again for each case, so the item is validated against the spacing just set. It
        // stays enabled even at 0, where decreasing changes nothing.
        QAction *item = shownItem(document, c.tag);
        ASSERT_TRUE(item->isEnabled()) << c.tag;
        item->trigger();
        EXPECT_EQ(document->linespaceForRange(Range{1, 0}), c.after) << c.before << " " << c.tag;
    }
}
