// Keys captured by the Key Bindings pane's menu outline, with real key events routed as the
// application object routes them.
#include "KeyBindPaneTestSupport.h"

#include "app/Vx5MainMenu.h"
#include "names/Vx5MenuTags.h"
#include "platform/Alert.h"
#include "platform/Vx5JisKeyboard.h"
#include "prefs/Vx5KeyOutlineView.h"
#include "prefs/Vx5ShortcutKeyDataSource.h"

#include <QAction>
#include <QComboBox>
#include <QMenuBar>
#include <QSignalSpy>

namespace mod = views::modifierUnit;

namespace {
// Compared with the whole alert title, so the set name inside it has to match too.
const QString kOwned = "The key binding set \"System Defaults\" is owned by the system.";
// Menu tags of the items under test. A set stores a menu binding as the tag written in decimal, so
// the checks compare with QString::number of these.
constexpr int kSaveAs = menutag::file::saveAs;
constexpr int kCloseTab = menutag::file::closeTab;
constexpr int kPastePlain = menutag::edit::pasteAsPlainText;
} // namespace

// Drives the menu outline in three steps: clickItem gives the outline the focus, press sends a key
// to whatever holds the focus, and shownShortcut and bound read the result from two sides, the
// outline's model and the stored set. A test that skips clickItem sends its keys elsewhere, which
// one test below does on purpose.
class KeyCapture : public KeyBindPaneFixture
{
protected:
    Vx5KeyOutlineView *outline() const { return pane->menuKeyOutlineView(); }
    // Clicks the item's row in the outline, its menus opened.
    void clickItem(int tag)
    {
        // A failed ASSERT leaves only this helper and the test goes on, so later failures in the
        // same test may follow from this one. The row has to be current before its rectangle is
        // asked for.
        ASSERT_TRUE(outline()->selectItemWithTag(tag));
        const QRect row = outline()->visualRect(outline()->currentIndex());
        // Item views take mouse events on their viewport, while the focus goes to the view itself.
        // That focus is what press relies on.
        QTest::mouseClick(outline()->viewport(), Qt::LeftButton, {}, row.center());
        ASSERT_TRUE(outline()->hasFocus());
    }
    void press(int key, Qt::KeyboardModifiers modifiers = {})
    {
        // Some widget must have the focus here. Qt::ControlModifier ends up as the command unit of
        // a keyset and Qt::MetaModifier as the control unit.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    QString shownShortcut(int tag) const
    {
        // The cast is unchecked, so the outline's model must really be this class.
        auto *model = static_cast<Vx5ShortcutKeyDataSource *>(outline()->model());
        const QModelIndex item =
            model->indexOfItem(Vx5MainMenu::actionWithTag(pane->menuBar(), tag));
        // Column 0 of a row holds the item's title and column 1 its shortcut, so the cell is
        // looked up beside the item under the same parent.
        return model->index(item.row(), 1, item.parent()).data().toString();
    }
    std::optional<QString> bound(const QString &keyset) const
    {
        // Asks a newly made sets object, not one the pane holds. The result is empty when nothing
        // is bound to the keyset.
        return Vx5KeyBindingSets().boundValue(keyset);
    }
};

TEST_F(KeyCapture, AnyKeyOnSystemDefaultsOffersACopy)
{
    clickItem(kCloseTab);
    // The answer has to be queued before the key that raises the alert. Answer 1 is Cancel and
    // answer 0 is Make Copy.
    answerAlerts({1});
    press(Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(alertTitles(), QStringList{kOwned});
    EXPECT_FALSE(openSheet()) << "Cancel";
    EXPECT_FALSE(bound(keyset(mod::command, u'k')));

    press(Qt::Key_Down); // navigation still moves
    // Titles add up over the whole test, so 1 means that the arrow key raised no alert of its own.
    EXPECT_EQ(alertTitles().size(), 1);

    answerAlerts({0});
    press(Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(alertTitles().size(), 2);
    ASSERT_TRUE(openSheet()) << "Make Copy";
    EXPECT_EQ(openSheet()->nameField()->text(), "Copy of System Defaults");
}

TEST_F(KeyCapture, CtrlShiftKeysKeepShiftInTheCapitalOrInTheUnit)
{
    // The copy belongs to the user and can be edited. Ctrl+Shift+S is first taken from Save As,
    // since a keyset that is still held would be refused as a duplicate when Close Tab asks for
    // it.
    copyAs("Mine");
    clickItem(kSaveAs);
    press(Qt::Key_Backspace);
    EXPECT_EQ(shownShortcut(kSaveAs), "");
    EXPECT_FALSE(bound(keyset(mod::command, u'S')));

    clickItem(kCloseTab);
    press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    // For a letter, Shift is carried by the capital: the unit stays 0x0010 and the character
    // becomes S.
    EXPECT_EQ(bound(keyset(mod::command, u'S')), QString::number(kCloseTab));
    EXPECT_EQ(shownShortcut(kCloseTab), QStringLiteral("Ctrl+Shift+S"));
    press(Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
    // A function key has no capital, so Shift goes into the unit: 0x0010 for Ctrl plus 0x0002 for
    // Shift gives 0x0012. F5 is 0xF708, four after F1 at 0xF704.
    EXPECT_EQ(bound(keyset(0x0012, 0xF708)), QString::number(kCloseTab));
    EXPECT_FALSE(bound(keyset(mod::command, u'S'))) << "the item's earlier key went";
    EXPECT_EQ(shownShortcut(kCloseTab), QStringLiteral("Ctrl+Shift+F5"));
}

TEST_F(KeyCapture, PlainBackspaceBeepsAndCtrlBackspaceBecomesTheShortcut)
{
    ASSERT_TRUE(pane->addNewDic({}, "Mine")); // Ctrl+Backspace is a text key of the built-in set
    clickItem(kPastePlain);
    // The count runs on across tests, so only the difference from this starting value means
    // anything.
    const quint64 beeps = platform::Alert::beepCount();
    press(Qt::Key_Backspace);
    // Plain Backspace removes an item's shortcut, and in an empty set this item has none to
    // remove, hence the beep.
    EXPECT_EQ(platform::Alert::beepCount(), beeps + 1);
    press(Qt::Key_X);
    EXPECT_EQ(platform::Alert::beepCount(), beeps + 2) << "no Ctrl";
    EXPECT_TRUE(Vx5KeyBindingSets().currentSet().isEmpty());

    press(Qt::Key_Backspace, Qt::ControlModifier);
    // Backspace is stored as 0x7F, not as 0x08.
    EXPECT_EQ(bound(keyset(mod::command, 0x7F)), QString::number(kPastePlain));
    EXPECT_EQ(platform::Alert::beepCount(), beeps + 2);
}

TEST_F(KeyCapture, ABoundKeysetSaysWhatHoldsIt)
{
    // One press below meets a keyset held by a menu item, the other a keyset held by a text
    // function, because the alert words the two differently.
    makeCurrentSet("Mine", {{keyset(mod::command, u'j'), "moveToEndOfParagraph:"}});
    clickItem(kPastePlain);
    const quint64 beeps = platform::Alert::beepCount();
    press(Qt::Key_S, Qt::ControlModifier);
    press(Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(alertTitles(),
              (QStringList{QString::fromUtf8("Ctrl+S is currentry bound to Menu 'Save'"),
                           QString::fromUtf8("Ctrl+J is currentry bound to Function "
                                             "'moveToEndOfParagraph:'")}));
    // Each refused key beeps once in addition to its alert.
    EXPECT_EQ(platform::Alert::beepCount(), beeps + 2);
    EXPECT_EQ(bound(keyset(mod::command, u's')), "110600");
    EXPECT_EQ(shownShortcut(kPastePlain), "");
}

TEST_F(KeyCapture, WhileCapturingAMenuShortcutReachesTheCaptureNotTheMenu)
{
    copyAs("Mine");
    // The pane owns the probe. Adding it to the pane as well is what makes its shortcut live in
    // the pane's window.
    auto *probe = new QAction(pane);
    probe->setShortcut(QKeySequence("Ctrl+Shift+K"));
    pane->addAction(probe);
    QSignalSpy triggered(probe, &QAction::triggered);

    // The control case: with the focus outside the outline the same keys do trigger the action, so
    // the unchanged count further down proves the capture and not a dead shortcut.
    pane->popKeyBindMenu()->setFocus();
    press(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(triggered.count(), 1) << "not capturing";

    clickItem(kPastePlain);
    press(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_EQ(bound(keyset(mod::command, u'K')), QString::number(kPastePlain));
}

TEST_F(KeyCapture, YenAndBackslashSwapOnAJisKeyboardInRomanInput)
{
    // The sources are shared by the whole process, so they are copied here and put back at the
    // end. The checks between are EXPECTs, which let a failing test still reach that restore.
    Vx5JisKeyboard::Sources saved = Vx5JisKeyboard::sources();
    QString layout = "jp";
    // Captures the local layout by reference, so assigning to it later changes what the keyboard
    // reports. The lambda must not outlive this test.
    Vx5JisKeyboard::sources().layouts = [&] { return std::optional<QString>(layout); };
    Vx5JisKeyboard::sources().isComposing = [] { return false; };
    QLineEdit field(pane);
    field.show();
    field.setFocus();
    // Sets the switch, empties the field and sends one key, so that each result holds just the
    // character of that key.
    auto type = [&](bool swap, Qt::Key key, const QString &text) {
        Vx5KeyCapture::setYenAndBackSlashInput(swap);
        field.clear();
        QTest::sendKeyEvent(QTest::Click, &field, key, text, {});
        return field.text();
    };
    const QString yen = QString(QChar(0xA5));
    EXPECT_EQ(type(true, Qt::Key_Backslash, "\\"), yen);
    EXPECT_EQ(type(true, Qt::Key_yen, yen), "\\");
    EXPECT_EQ(type(false, Qt::Key_Backslash, "\\"), "\\");
    // The switch is still on, but with a layout other than the Japanese one the backslash stays as
    // typed.
    layout = "us";
    EXPECT_EQ(type(true, Qt::Key_Backslash, "\\"), "\\");
    Vx5KeyCapture::setYenAndBackSlashInput(false);
    Vx5JisKeyboard::sources() = saved;
}

TEST_F(KeyCapture, TheOutlineShowsShortcutsAndTheItemsOfAnUntaggedSubmenu)
{
    EXPECT_EQ(shownShortcut(menutag::file::save), QStringLiteral("Ctrl+S"));
    EXPECT_EQ(shownShortcut(kSaveAs), QStringLiteral("Ctrl+Shift+S"));
    // An item without a shortcut shows an empty cell.
    EXPECT_EQ(shownShortcut(kCloseTab), "");
    // Finding the item by tag has to pass through the Find submenu, which the last check confirms
    // as the parent of the selected row.
    ASSERT_TRUE(outline()->selectItemWithTag(menutag::find::findNext))
        << "Find Next, inside Edit > Find";
    EXPECT_EQ(shownShortcut(menutag::find::findNext), QStringLiteral("Ctrl+G"));
    EXPECT_EQ(outline()->currentIndex().parent().data().toString(), "Find");
}
