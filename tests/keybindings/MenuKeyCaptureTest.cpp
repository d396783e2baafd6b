// Keys captured as menu shortcuts in the current user set.
#include "KeyBindingsTestSupport.h"

#include "keybindings/Vx5KeyBindingSets.h"
#include "keybindings/Vx5MenuKeyCapture.h"
#include "names/Vx5MenuTags.h"
#include "platform/UserDefaults.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using Outcome = Vx5MenuKeyCapture::Outcome;
namespace mod = views::modifierUnit;

// Tests the capture of menu shortcuts on a small menu bar, without the pane. Each press hands an
// item, the bar and the sets to Vx5MenuKeyCapture::capture, which reports an outcome and, when it
// binds or removes, changes both the current set and the item's own shortcuts. The tests therefore
// check both places.
class MenuKeyCapture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        defaults = std::make_unique<platform::UserDefaults>(folder.filePath("defaults.plist"));
        sets = std::make_unique<Vx5KeyBindingSets>(*defaults);
        QMenu *file = bar.addMenu("File");
        save = file->addAction("&Save");
        // The tag in the action's data links an item to its bindings: the set below holds Save's
        // tag as the text 110600.
        save->setData(menutag::file::save);
        save->setShortcut(QKeySequence("Ctrl+S"));
        close = file->addAction("Close");
        close->setData(menutag::file::close);
        // A submenu whose own action gets no tag, for the case of a key pressed on a row that is
        // not a command.
        sub = file->addMenu("More");
        // Ctrl+S stands here as well as on the action, so that set and menu agree at the start.
        // Close has no binding.
        ASSERT_TRUE(sets->addNewSet({{keyset(mod::command, u's'), "110600"},
                                     {keyset(mod::control, u'e'), "moveToEndOfParagraph:"}},
                                    "Mine"));
    }
    Vx5MenuKeyCapture::Result press(QAction *item, int key, Qt::KeyboardModifiers modifiers)
    {
        return Vx5MenuKeyCapture::capture(item, &bar, *sets, key, modifiers);
    }

    // Destroyed in reverse order, so the sets go before the defaults they were given and the
    // folder goes last.
    QTemporaryDir folder;
    std::unique_ptr<platform::UserDefaults> defaults;
    std::unique_ptr<Vx5KeyBindingSets> sets;
    // Owns the File menu and through it the actions and submenu below, which are plain pointers
    // and must not be deleted.
    QMenuBar bar;
    QAction *save = nullptr;
    QAction *close = nullptr;
    QMenu *sub = nullptr;
};

TEST_F(MenuKeyCapture, CtrlKeysBecomeShortcutsShiftInTheCapitalOrTheUnit)
{
    struct Row
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString keyset;
        const char *shown;
    };
    const Row rows[] = {
        {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, keyset(0x0010, u'S'), "Ctrl+Shift+S"},
        {Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier, keyset(0x0012, 0xF708),
         "Ctrl+Shift+F5"},
        {Qt::Key_K, Qt::ControlModifier | Qt::AltModifier, keyset(0x0018, u'k'), "Ctrl+Alt+K"},
    };
    // The rows act on the same item one after another, and each new key replaces the one before
    // it. That is why the item has exactly one shortcut after every row.
    for (const Row &row : rows) {
        EXPECT_EQ(press(close, row.key, row.modifiers).outcome, Outcome::Bound) << row.shown;
        EXPECT_EQ(sets->boundValue(row.keyset), "100300") << row.shown;
        EXPECT_EQ(close->shortcuts(), QList{QKeySequence(row.shown)});
    }
    EXPECT_FALSE(sets->boundValue(keyset(0x0010, u'S'))) << "the item's earlier key is gone";
}

TEST_F(MenuKeyCapture, BackspaceRemovesAShortcutAndIsAKeyWithCtrl)
{
    // Close has no shortcut yet, so there is nothing for plain Backspace to remove.
    EXPECT_EQ(press(close, Qt::Key_Backspace, {}).outcome, Outcome::Refused);
    // With Ctrl the same key is an ordinary stroke, stored as 0x7F.
    EXPECT_EQ(press(close, Qt::Key_Backspace, Qt::ControlModifier).outcome, Outcome::Bound);
    EXPECT_EQ(sets->boundValue(keyset(0x0010, 0x7F)), "100300");
    // The removal must clear both the action's shortcut and the binding in the set.
    EXPECT_EQ(press(save, Qt::Key_Backspace, {}).outcome, Outcome::Removed);
    EXPECT_TRUE(save->shortcuts().isEmpty());
    EXPECT_FALSE(sets->boundValue(keyset(0x0010, u's')));
}

TEST_F(MenuKeyCapture, RefusalsChangeNothing)
{
    const views::KeyBindingDictionary before = sets->currentSet();
    // Meta without Ctrl does not make a menu shortcut.
    EXPECT_EQ(press(close, Qt::Key_K, Qt::MetaModifier).outcome, Outcome::Refused);
    // No selected item is a valid call and ends in a refusal.
    EXPECT_EQ(press(nullptr, Qt::Key_K, Qt::ControlModifier).outcome, Outcome::Refused);
    // A submenu cannot take a shortcut, but its key is passed on instead of refused.
    EXPECT_EQ(press(sub->menuAction(), Qt::Key_K, Qt::ControlModifier).outcome, Outcome::PassOn);
    const Vx5MenuKeyCapture::Result menu = press(close, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(menu.outcome, Outcome::Duplicate);
    // The title shows the item's name without the & that marks its mnemonic.
    EXPECT_EQ(menu.alertTitle, QString::fromUtf16(u"Ctrl+S is currentry bound to Menu 'Save'"));
    // Compared before the next line switches sets, since afterwards currentSet would be a
    // different one.
    EXPECT_EQ(sets->currentSet(), before);
    ASSERT_TRUE(sets->chooseSet(Vx5KeyBindingSets::systemDefaultsName));
    // Ctrl+J is a key that Close could otherwise take, but the built-in set accepts no capture.
    EXPECT_EQ(press(close, Qt::Key_J, Qt::ControlModifier).outcome, Outcome::SetIsBuiltIn);
}

TEST_F(MenuKeyCapture, TheDuplicateAlertNamesAFunction)
{
    // The keyset has two strokes, Meta+E and Meta+X, and the title shows the first. A value that
    // is a function name is quoted as it stands, without looking for a menu item.
    EXPECT_EQ(Vx5MenuKeyCapture::duplicateAlertTitle(keyset(mod::control, u'e', mod::control, u'x'),
                                                     "moveToEndOfParagraph:", &bar),
              QString::fromUtf16(u"Meta+E is currentry bound to Function ") +
                  "'moveToEndOfParagraph:'");
}
