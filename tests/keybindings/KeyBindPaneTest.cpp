// The Key Bindings pane: choosing, copying, loading, outputting and deleting sets through its
// buttons and sheets.
#include "KeyBindPaneTestSupport.h"

#include "platform/Alert.h"
#include "platform/UserDefaults.h"
#include "prefs/Vx5KeyOutlineView.h"
#include "prefs/Vx5KeyTableView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>

namespace mod = views::modifierUnit;
using views::KeyBindingDictionary;

class KeyBindPane : public KeyBindPaneFixture
{
protected:
    // Chooses an entry of the pop-up with the arrow keys, as a user does.
    void chooseEntry(int index)
    {
        // Key presses make the combo box report a user's choice through activated(), which
        // setCurrentIndex() would not do. At most one of the two loops runs. The index must be
        // that of an existing entry: at either end a further key press moves nothing, and the loop
        // would not finish.
        QComboBox *pop = pane->popKeyBindMenu();
        pop->setFocus();
        while (pop->currentIndex() < index)
            QTest::keyClick(pop, Qt::Key_Down);
        while (pop->currentIndex() > index)
            QTest::keyClick(pop, Qt::Key_Up);
    }
};

TEST_F(KeyBindPane, SystemDefaultsAloneDisablesDeleteAndTheSwitchShowsItsKey)
{
    EXPECT_EQ(pane->popKeyBindMenu()->count(), 1);
    EXPECT_EQ(pane->popKeyBindMenu()->currentText(), "System Defaults");
    EXPECT_FALSE(pane->deleteButton()->isEnabled());
    EXPECT_FALSE(pane->windowMenuChkbox()->isChecked());

    // The value is written behind the pane's back, so dispCurrentStates() has to be called before
    // the box can show it.
    platform::UserDefaults::standard().setBool("Vx5_UseShortcutForWindowMenus", true);
    pane->dispCurrentStates();
    EXPECT_TRUE(pane->windowMenuChkbox()->isChecked());
    // The point lies on the box at the left edge. The default, the widget's centre, can fall
    // outside the clickable part when the check box is wider than its label.
    QTest::mouseClick(pane->windowMenuChkbox(), Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_FALSE(platform::UserDefaults::standard().hasUserValue("Vx5_UseShortcutForWindowMenus"))
        << "the factory value leaves no key";
}

TEST_F(KeyBindPane, CopyProposesCopyOfSystemDefaultsAndMakesTheCopyCurrent)
{
    QTest::mouseClick(pane->copyButton(), Qt::LeftButton);
    Vx5NewKeyBindSheet *sheet = openSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->nameField()->text(), "Copy of System Defaults");
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(openSheet());

    // The result is read through a separate store object, so the copy must have reached the state
    // that both share and not just the pane's own display.
    Vx5KeyBindingSets sets;
    EXPECT_EQ(sets.currentName(), "Copy of System Defaults");
    EXPECT_EQ(sets.userSet("Copy of System Defaults"), Vx5KeyBindingSets::builtInSet());
    EXPECT_EQ(pane->popKeyBindMenu()->currentText(), "Copy of System Defaults");
    EXPECT_TRUE(pane->deleteButton()->isEnabled());
}

TEST_F(KeyBindPane, AnEmptyOrUsedNameBeepsAndTheSheetStays)
{
    // copyAs() leaves "Mine" current, which is why the next sheet proposes "Copy of Mine".
    copyAs("Mine");
    QTest::mouseClick(pane->copyButton(), Qt::LeftButton);
    Vx5NewKeyBindSheet *sheet = openSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->nameField()->text(), "Copy of Mine");
    for (const QString name : {QString(), QStringLiteral("Mine")}) {
        // The counter is a running total, so it is read again before each attempt and has to rise
        // by exactly one.
        const quint64 beeps = platform::Alert::beepCount();
        sheet->nameField()->setText(name);
        QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
        settle();
        EXPECT_EQ(platform::Alert::beepCount(), beeps + 1) << name.toStdString();
        EXPECT_EQ(openSheet(), sheet) << "the sheet stays";
    }
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(openSheet());
    EXPECT_EQ(Vx5KeyBindingSets().userSetNames(), QStringList{"Mine"});
}

TEST_F(KeyBindPane, OutputThenLoadGivesTheSameSetUnderTheFilesName)
{
    // The added entries cover different shapes: a single keystroke with a modifier, a key code
    // without one, a sequence of two keystrokes, and a number in place of a function name. Each
    // must come through the file unchanged.
    makeCurrentSet("Mine", {{keyset(mod::control, u'e'), "moveToEndOfParagraph:"},
                            {keyset(mod::none, 0xF72B), "moveToEndOfDocument:"},
                            {keyset(mod::control, u'x', mod::control, u's'), "moveUp:"},
                            {keyset(mod::command, u'K'), "120700"}});
    const QString path = temporaryFolder() + "/keybindings(Mine).plist";
    QString proposed;
    // One responder answers both panels with the same path, so Load reads what Output has just
    // written. The proposed name is recorded only when saving; the later load request cannot
    // overwrite it.
    Vx5KeyBindFilePanel::setResponder([&](const Vx5KeyBindFileRequest &request) {
        if (request.saving)
            proposed = request.fileName;
        return path;
    });
    QTest::mouseClick(pane->outputButton(), Qt::LeftButton);
    EXPECT_EQ(proposed, "keybindings(Mine).plist");
    ASSERT_TRUE(QFile::exists(path));

    QTest::mouseClick(pane->loadButton(), Qt::LeftButton);
    Vx5NewKeyBindSheet *sheet = openSheet();
    ASSERT_TRUE(sheet);
    // The name comes from the file and not from the set inside it. "Mine" is still taken, while
    // this name is free, so OK can be clicked without typing.
    EXPECT_EQ(sheet->nameField()->text(), "keybindings(Mine)");
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    settle();
    Vx5KeyBindingSets sets;
    EXPECT_EQ(sets.currentName(), "keybindings(Mine)");
    EXPECT_EQ(sets.userSet("keybindings(Mine)"), sets.userSet("Mine"));
    // The two-keystroke entry is also checked by itself, because the comparison above would pass
    // if both sets had lost it.
    EXPECT_EQ(sets.currentSet().value(keyset(mod::control, u'x', mod::control, u's')), "moveUp:");
}

TEST_F(KeyBindPane, LoadSaysWhatItCouldNotTakeAndAFailedOutputIsReported)
{
    const QString broken = makeFile("broken.plist", "not a property list");
    // The first four hex digits are the modifier and the last four the character: 00100073 is
    // command with "s". That entry is usable; the other names a function that cannot be bound.
    const QString odd = makeFile("odd.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>00100073</key><string>moveUp:</string>
<key>00100074</key><string>deleteEverything:</string>
</dict></plist>)");
    QString answer = broken;
    // The lambda holds answer by reference, so assigning a new path below changes what the next
    // panel returns.
    Vx5KeyBindFilePanel::setResponder([&](const Vx5KeyBindFileRequest &) { return answer; });
    QTest::mouseClick(pane->loadButton(), Qt::LeftButton);
    ASSERT_EQ(alertTitles().size(), 1);
    EXPECT_EQ(alertTitles().last(), "The file could not be loaded as a key binding set.");
    EXPECT_FALSE(openSheet());

    answer = odd;
    QTest::mouseClick(pane->loadButton(), Qt::LeftButton);
    // Unlike the broken file, this one brings up both the alert and the sheet, so its usable entry
    // can still be loaded.
    EXPECT_EQ(alertTitles().last(), "Some entries of the file were left out.");
    ASSERT_TRUE(openSheet());
    QTest::mouseClick(openSheet()->okButton(), Qt::LeftButton);
    settle();
    // The current set is this one entry alone: a loaded set is not filled up with the built-in
    // keys.
    EXPECT_EQ(Vx5KeyBindingSets().currentSet(),
              (KeyBindingDictionary{{keyset(mod::command, u's'), "moveUp:"}}));

    // The path treats an ordinary file as a folder, so nothing can be created under it and the
    // output has to fail.
    answer = makeFile("a file") + "/out.plist";
    QTest::mouseClick(pane->outputButton(), Qt::LeftButton);
    EXPECT_EQ(alertTitles().last(), "The key binding set could not be written.");
}

TEST_F(KeyBindPane, ChoosingAndDeletingSetsGoesBackToSystemDefaults)
{
    copyAs("Mine");
    // Entry 0 is System Defaults and entry 1 is "Mine".
    chooseEntry(0);
    EXPECT_TRUE(Vx5KeyBindingSets().currentName().isEmpty());
    EXPECT_FALSE(pane->deleteButton()->isEnabled());
    // A disabled button ignores the click; the check that follows makes sure that the stored set
    // survives it.
    QTest::mouseClick(pane->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(Vx5KeyBindingSets().userSetNames(), QStringList{"Mine"}) << "nothing to delete";

    chooseEntry(1);
    EXPECT_EQ(Vx5KeyBindingSets().currentName(), "Mine");
    ASSERT_TRUE(pane->deleteButton()->isEnabled());
    QTest::mouseClick(pane->deleteButton(), Qt::LeftButton);
    EXPECT_TRUE(Vx5KeyBindingSets().currentName().isEmpty());
    EXPECT_TRUE(Vx5KeyBindingSets().userSetNames().isEmpty());
    EXPECT_EQ(pane->popKeyBindMenu()->count(), 1);
    EXPECT_FALSE(pane->deleteButton()->isEnabled());
}

TEST_F(KeyBindPane, RevertMakesSystemDefaultsCurrentAndKeepsTheSets)
{
    copyAs("Mine");
    QTest::mouseClick(pane->windowMenuChkbox(), Qt::LeftButton, {}, QPoint(8, 10));
    // The switch must really be on first, or its missing key after the revert would prove nothing.
    ASSERT_TRUE(platform::UserDefaults::standard().boolForKey("Vx5_UseShortcutForWindowMenus"));
    pane->reverToDefaultSetting(pane);
    EXPECT_TRUE(Vx5KeyBindingSets().currentName().isEmpty());
    EXPECT_FALSE(platform::UserDefaults::standard().hasUserValue("Vx5_UseShortcutForWindowMenus"));
    EXPECT_FALSE(pane->windowMenuChkbox()->isChecked());
    EXPECT_EQ(pane->popKeyBindMenu()->currentText(), "System Defaults");
    EXPECT_EQ(Vx5KeyBindingSets().userSetNames(), QStringList{"Mine"});
}

namespace {
// Every text the view's model shows, with the item each row stands for.
void collectCells(const QAbstractItemModel *model, const QModelIndex &parent,
                  QList<QModelIndex> &cells)
{
    // Walks the model depth first and adds to the caller's list, each row's own cells before those
    // of its children.
    for (int row = 0; row < model->rowCount(parent); ++row) {
        for (int column = 0; column < model->columnCount(parent); ++column)
            cells.append(model->index(row, column, parent));
        // Children are looked up under column 0 only, where tree models by convention attach them.
        collectCells(model, model->index(row, 0, parent), cells);
    }
}

bool hasOtherDesktopsKeyGlyphs(const QString &text)
{
    // These are the signs macOS menus use for Command, Shift, Option, Control, Delete and Tab.
    for (char16_t glyph : {u'\u2318', u'\u21E7', u'\u2325', u'\u2303', u'\u232B', u'\u21E5'}) {
        if (text.contains(QChar(glyph)))
            return true;
    }
    return false;
}
} // namespace

// The pane shows keys with the names the menus use: Ctrl+Shift+S where the File menu says it.
TEST_F(KeyBindPane, KeysAreShownAsTheDesktopAndItsMenusNameThem)
{
    QList<QModelIndex> menuCells;
    const QAbstractItemModel *menus = pane->menuKeyOutlineView()->model();
    collectCells(menus, {}, menuCells);
    int shortcuts = 0;
    for (const QModelIndex &cell : menuCells) {
        const QString shown = cell.data(Qt::DisplayRole).toString();
        EXPECT_FALSE(hasOtherDesktopsKeyGlyphs(shown)) << shown.toStdString();
        // The cast is unchecked and relies on the menu model keeping a QAction, or null, in the
        // internal pointer of its indexes. It cannot be reused for a model that stores something
        // else there.
        const auto *item = static_cast<const QAction *>(cell.internalPointer());
        // Only column 1 shows the shortcut, and rows without an action or a shortcut have nothing
        // to compare.
        if (cell.column() != 1 || !item || item->shortcut().isEmpty())
            continue;
        ++shortcuts;
        EXPECT_EQ(shown, item->shortcut().toString(QKeySequence::NativeText))
            << item->text().toStdString();
    }
    // Without a minimum, a model with no cells would pass, since the loop would have compared
    // nothing.
    EXPECT_GT(shortcuts, 20);

    QList<QModelIndex> functionCells;
    const QAbstractItemModel *functions = pane->textKeyOutlineView()->model();
    collectCells(functions, {}, functionCells);
    QStringList shownKeys;
    for (const QModelIndex &cell : functionCells) {
        const QString shown = cell.data(Qt::DisplayRole).toString();
        EXPECT_FALSE(hasOtherDesktopsKeyGlyphs(shown)) << shown.toStdString();
        // Column 0 of the row names the function and the columns after it show its keys, so this
        // gathers the keys of one function.
        if (functions->index(cell.row(), 0).data().toString() ==
                QLatin1String("moveToEndOfParagraph:") &&
            cell.column() > 0)
            shownKeys.append(shown);
    }
    // The function has three key columns. Only the first is filled, and its text ends with a space
    // that belongs to the expected value.
    EXPECT_EQ(shownKeys, (QStringList{"Meta+E ", "", ""}));
}
