// Sets applied to the menus and to the text views of open documents: the shortcuts that
// tagged items get, and the keys a user then presses.
#include "DocumentWindowFixture.h"
#include "KeyBindingsTestSupport.h"

#include "app/Vx5MainMenu.h"
#include "document/Vx5Document.h"
#include "keybindings/Vx5KeyBindingSets.h"
#include "keybindings/Vx5MenuShortcuts.h"
#include "names/Vx5MenuTags.h"
#include "platform/UserDefaults.h"
#include "support/EditorFixture.h"
#include "views/KeyBindingSource.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using platform::Range;
using views::KeyBindingDictionary;
namespace mod = views::modifierUnit;

namespace {
// Checks how key binding sets become menu shortcuts and key presses. The first tests call
// Vx5MenuShortcuts directly on TestBar, a menu bar without a window. The later ones store sets
// through Vx5KeyBindingSets and look at an open document: its menu items' shortcuts and where
// pressed keys move the selection. A set maps a keyset to a string, which is a menu tag in decimal
// or a text function name ending in a colon. The windowed tests share the chosen set, so teardown
// has to choose the system defaults again.
QAction *addItem(QMenu *menu, const char *title, int tag, const char *shortcut)
{
    QAction *item = menu->addAction(QString::fromLatin1(title));
    item->setData(tag);
    item->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    return item;
}

// A menu bar of its own, so that menus can be checked without a window.
struct TestBar
{
    TestBar()
    {
        QMenu *file = bar.addMenu("File");
        save = addItem(file, "Save", menutag::file::save, "Ctrl+S");
        close = addItem(file, "Close", menutag::file::close, "Ctrl+W");
        untagged = addItem(file, "Untagged", 0, "Ctrl+U");
        QMenu *sub = file->addMenu("More");
        // The submenu's own action carries a tag as well, so that a lookup by tag can show whether
        // it considers submenus or just their items.
        sub->menuAction()->setData(4000);
        // Has the same tag as Close, so a single entry of a set must reach two items in different
        // menus.
        twin = addItem(sub, "Close too", menutag::file::close, "");
        plain = addItem(sub, "Plain", 5000, "");
    }
    QMenuBar bar;
    QAction *save, *close, *untagged, *twin, *plain;
};

QKeySequence keys(const char *text)
{
    return QKeySequence(QString::fromLatin1(text));
}
} // namespace

TEST(MenuShortcuts, MenuPartOfTaggedItemsAndTheDuplicateKeyLog)
{
    TestBar test;
    // Qt's Ctrl reads as mod::command, and each value is the item's tag in decimal. Ctrl+U is
    // absent because its item has tag 0.
    const KeyBindingDictionary expected = {
        {keyset(mod::command, u's'), "110600"},
        {keyset(mod::command, u'w'), "100300"},
    };
    EXPECT_EQ(Vx5MenuShortcuts::menuPartOf(&test.bar), expected);

    TestBar clash;
    // Plain stands after Save in the menu, so both claim Ctrl+S and the tag read last, 5000,
    // replaces Save's 110600.
    clash.plain->setShortcut(keys("Ctrl+S"));
    LogCatcher log;
    const KeyBindingDictionary part = Vx5MenuShortcuts::menuPartOf(&clash.bar);
    EXPECT_TRUE(log.messages().contains("Duplicate Key!!!!"));
    EXPECT_EQ(part.value(keyset(mod::command, u's')), "5000") << "the later item wins";
}

TEST(MenuShortcuts, AssignKeybindGivesShortcutsByTag)
{
    TestBar test;
    const KeyBindingDictionary set = {
        {keyset(mod::command, u'S'), "100300"},                     // capital: Shift
        {keyset(0x0012, 0xF708), "5000"},                           // Shift in the unit
        {keyset(mod::command, u'k', mod::command, u'x'), "110600"}, // two strokes
        {keyset(mod::command, u'u'), "moveUp:"},                    // text function
    };
    Vx5MenuShortcuts::assignKeybind(&test.bar, set);
    // Tag 100300 reaches both Close items. A binding of two strokes shows just its first one,
    // Ctrl+K. The text function on u leaves the untagged item's Ctrl+U alone.
    struct Row
    {
        QAction *item;
        QList<QKeySequence> expected;
    } rows[] = {
        {test.close, {keys("Ctrl+Shift+S")}},  {test.twin, {keys("Ctrl+Shift+S")}},
        {test.plain, {keys("Ctrl+Shift+F5")}}, {test.save, {keys("Ctrl+K")}},
        {test.untagged, {keys("Ctrl+U")}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(row.item->shortcuts(), row.expected) << row.item->text().toStdString();

    // An empty set takes the shortcuts away from tagged items instead of leaving the previous
    // ones; untagged items are not touched.
    Vx5MenuShortcuts::assignKeybind(&test.bar, {});
    for (QAction *item : {test.save, test.close, test.twin, test.plain})
        EXPECT_TRUE(item->shortcuts().isEmpty()) << item->text().toStdString();
    EXPECT_EQ(test.untagged->shortcuts(), QList{keys("Ctrl+U")});
}

TEST(MenuShortcuts, SeveralKeysetsOfOneTagPutTheItemsOwnFirst)
{
    TestBar test;
    // The set is keyed by keyset, so it gets two entries with the same tag and nothing that says
    // which of them is the item's first.
    test.close->setShortcuts({keys("Ctrl+W"), keys("Ctrl+F4")});
    KeyBindingDictionary set = Vx5MenuShortcuts::menuPartOf(&test.bar);
    // Clearing first makes sure that the shortcuts found below come from the set, and that their
    // order does not depend on what the item shows at that moment.
    Vx5MenuShortcuts::assignKeybind(&test.bar, {});
    Vx5MenuShortcuts::assignKeybind(&test.bar, set);
    EXPECT_EQ(test.close->shortcuts(), (QList{keys("Ctrl+W"), keys("Ctrl+F4")}));
    EXPECT_EQ(Vx5MenuShortcuts::titleForMenuTag(&test.bar, menutag::file::close), "Close");
    EXPECT_EQ(Vx5MenuShortcuts::titleForMenuTag(&test.bar, 4000), "") << "submenus not compared";
}

class MenuShortcutsInWindow : public DocumentWindowFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Installed before the document is shown, so the view has the sets as its source of keys
        // from the start.
        Vx5KeyBindingSets::installAsKeyBindingSource();
        showDocument();
    }
    void TearDown() override
    {
        // Tests end with "Mine" or a name without a set as the current one; the next test must
        // start from the system defaults.
        Vx5KeyBindingSets().chooseSet(Vx5KeyBindingSets::systemDefaultsName);
        views::KeyBindingSource::setProvider({});
        EditorFixture::TearDown();
    }
    QAction *item(int tag) { return Vx5MainMenu::actionWithTag(window->menuBar(), tag); }
};

TEST_F(MenuShortcutsInWindow, MetaABoundInAUserSetChangesTheOpenDocumentAtOnce)
{
    // The text is "abc\ndef": the second paragraph starts at 4 and the text ends at 7. From 5, the
    // default binding goes back to 4 and the changed one goes on to 7.
    view->setSelectedRange(Range{5, 0});
    QTest::keyClick(view, Qt::Key_A, Qt::MetaModifier);
    EXPECT_EQ(view->selectedRange(), (Range{4, 0})) << "System Defaults: beginning of paragraph";

    Vx5KeyBindingSets sets;
    KeyBindingDictionary mine = sets.currentSet();
    // Qt's Meta key is mod::control in a keyset. Inserting under an existing keyset replaces its
    // function in this copy.
    mine.insert(keyset(mod::control, u'a'), "moveToEndOfParagraph:");
    // Adding a set also makes it the current one, so the next key press follows it without a
    // further call.
    ASSERT_TRUE(sets.addNewSet(mine, "Mine"));
    view->setSelectedRange(Range{5, 0});
    QTest::keyClick(view, Qt::Key_A, Qt::MetaModifier);
    EXPECT_EQ(view->selectedRange(), (Range{7, 0}));
    EXPECT_EQ(view->string(), "abc\ndef");
}

TEST_F(MenuShortcutsInWindow, AMenuShortcutChangedByASetTriggersTheItem)
{
    QAction *selectAll = item(menutag::edit::selectAll);
    ASSERT_TRUE(selectAll);
    const QList<QKeySequence> own = selectAll->shortcuts();
    Vx5KeyBindingSets sets;
    KeyBindingDictionary mine = sets.currentSet();
    ASSERT_EQ(mine.value(keyset(mod::command, u'a')), "120700");
    // Without this removal the tag would have two keysets, and the item would show more than the
    // one shortcut expected below.
    mine.remove(keyset(mod::command, u'a'));
    mine.insert(keyset(mod::command, u'K'), "120700");
    ASSERT_TRUE(sets.addNewSet(mine, "Mine"));
    EXPECT_EQ(selectAll->shortcuts(), QList{keys("Ctrl+Shift+K")});

    // Starts from a bare caret, so that the range of all seven characters can come only from the
    // triggered item.
    view->setSelectedRange(Range{1, 0});
    QTest::keyClick(view, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(view->selectedRange(), (Range{0, 7}));

    ASSERT_TRUE(sets.deleteCurrentSet());
    EXPECT_EQ(selectAll->shortcuts(), own) << "System Defaults brings the own shortcuts back";
}

TEST_F(MenuShortcutsInWindow, ColourItemsKeepTheirSwatches)
{
    Vx5KeyBindingSets sets;
    ASSERT_TRUE(sets.addNewSet({{keyset(mod::command, u'1'), "140216"}}, "Mine"));
    // Runs from the first text colour up to, but not including, clearMarker. Tags between the text
    // colours and the marker colours belong to items that must have no icon.
    for (int tag = menutag::format::firstTextColor; tag < menutag::format::clearMarker; ++tag) {
        const bool swatch =
            tag <= menutag::format::lastTextColor || tag >= menutag::format::firstMarkerColor;
        QAction *colour = item(tag);
        if (!swatch && !colour)
            continue; // the marker menu's other items need not all exist
        ASSERT_TRUE(colour) << tag;
        EXPECT_EQ(!colour->icon().isNull(), swatch) << tag;
    }
    ASSERT_TRUE(item(menutag::format::showMarkerColors));
    EXPECT_EQ(item(menutag::format::firstTextColor + 5)->shortcuts(), QList{keys("Ctrl+1")});
    // The centre of the 20 by 12 swatch shows the colour and its corner the black frame.
    const QImage red = item(menutag::format::firstTextColor + 5)->icon().pixmap(20, 12).toImage();
    EXPECT_EQ(red.pixelColor(10, 6), QColor(Qt::red));
    EXPECT_EQ(red.pixelColor(0, 0), QColor(Qt::black));
}

TEST_F(MenuShortcutsInWindow, ACurrentSetWithNoStoredSetKeepsTheMenusAndKeys)
{
    platform::UserDefaults::standard().setString("Vx5CurrentKeyBindingName", "Gone");
    LogCatcher log;
    // A bar that has not met any set yet, as at launch. It must keep Ctrl+S, where an empty set
    // would have cleared it.
    TestBar launched;
    Vx5MenuShortcuts::installInMenuBar(&launched.bar);
    EXPECT_EQ(launched.save->shortcuts(), QList{keys("Ctrl+S")});
    view->setSelectedRange(Range{5, 0});
    QTest::keyClick(view, Qt::Key_E, Qt::MetaModifier);
    EXPECT_EQ(view->selectedRange(), (Range{7, 0}));
}
