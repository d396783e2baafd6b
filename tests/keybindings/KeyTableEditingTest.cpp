// The text-function table of the Key Bindings pane edited with real key events: which cells
// edit, strokes captured, Delete, the third stroke, duplicates, and text views following.
#include "KeyBindPaneTestSupport.h"

#include "prefs/Vx5KeyFieldEditor.h"
#include "prefs/Vx5KeyTableView.h"
#include "views/TextFunctions.h"

namespace mod = views::modifierUnit;
using platform::Range;
using views::KeyBindingDictionary;

namespace {
// Spelled exactly as in TextFunctions::names(), where rowOf looks them up. A name not in that list
// would give row -1.
const QString kEditingEnd = "moveToEndOfParagraph:";
const QString kTranspose = "transpose:";
} // namespace

// Edits cells of the text-function table the way a user does. editCell opens an editor with mouse
// events, press types into whatever has the focus, and the result is read either as shown text
// from the table's model or as stored keysets from the pane's command keys. Most tests first add a
// set named Mine, because the built-in set refuses captures.
class KeyTableEditing : public KeyBindPaneFixture
{
protected:
    Vx5KeyTableView *table() const { return pane->textKeyOutlineView(); }
    static int rowOf(const QString &function)
    {
        // Rows follow the order of the function names, so the position in the list is the row.
        return int(views::TextFunctions::names().indexOf(function));
    }
    // Double-clicks the cell; the editor that opens, or nullptr.
    Vx5KeyFieldEditor *editCell(const QString &function, int column)
    {
        const int row = rowOf(function);
        // A row outside the visible part has no place in the viewport to click, so it is scrolled
        // into view before its rectangle is taken.
        table()->scrollTo(table()->model()->index(row, column));
        // A double click as the mouse gives it: press, release, the second press, release.
        const QPoint at = table()->cellRect(row, column).center();
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(table()->viewport(), Qt::LeftButton, {}, at);
        // An editor that opens takes the focus. If the cell refuses, the focus is on something
        // else and the cast gives nullptr.
        return qobject_cast<Vx5KeyFieldEditor *>(QApplication::focusWidget());
    }
    void press(int key, Qt::KeyboardModifiers modifiers = {})
    {
        // While an editor is open it receives the key. After editing has ended, the focus is
        // elsewhere and so is the key.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    QString shown(const QString &function, int column) const
    {
        return table()->model()->index(rowOf(function), column).data().toString();
    }
    QStringList keysetsOf(const QString &function) const
    {
        return pane->commandKeys().keysetsOfFunction(function);
    }
};

TEST_F(KeyTableEditing, KeyColumnsEditByKeysetCount)
{
    // A function with n keysets opens key columns 1 to n + 1. Here kTranspose has none, so column
    // 2 is refused, and kEditingEnd has one, so column 2 opens empty and column 3 is refused.
    ASSERT_TRUE(pane->addNewDic({{keyset(mod::control, u'e'), kEditingEnd}}, "Mine"));
    EXPECT_FALSE(editCell(kTranspose, 0)) << "names never edit";
    EXPECT_FALSE(editCell(kTranspose, 2));
    EXPECT_FALSE(editCell(kEditingEnd, 3));
    Vx5KeyFieldEditor *editor = editCell(kEditingEnd, 2);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), "");
    // Escape does not cancel the edit but is captured as a stroke. Return then ends the edit and
    // stores it.
    press(Qt::Key_Escape);
    press(Qt::Key_Return);
    settle();
    // Keysets are listed in sorted order, and the control unit 0x0004 comes before 0xFFFF, the
    // unit for no modifier, so Escape lands second.
    EXPECT_EQ(keysetsOf(kEditingEnd),
              (QStringList{keyset(mod::control, u'e'), keyset(mod::none, 0x1B)}));
    EXPECT_TRUE(editCell(kEditingEnd, 3)) << "two keysets open the third column";
}

TEST_F(KeyTableEditing, MetaXThenMetaSIsStoredLowerAndShownInCapitals)
{
    ASSERT_TRUE(pane->addNewDic({}, "Mine"));
    Vx5KeyFieldEditor *editor = editCell(kTranspose, 1);
    ASSERT_TRUE(editor);
    // Meta becomes the control unit. Without Shift the letter is kept in lower case, though it is
    // shown as a capital.
    press(Qt::Key_X, Qt::MetaModifier);
    press(Qt::Key_S, Qt::MetaModifier);
    // Each stroke is shown with a space after it, the last one too.
    EXPECT_EQ(editor->text(), QStringLiteral("Meta+X Meta+S "));
    press(Qt::Key_Return);
    settle();
    // Two strokes make one keyset of four units: 0x0004, x, 0x0004, s.
    EXPECT_EQ(keysetsOf(kTranspose), QStringList{keyset(mod::control, u'x', mod::control, u's')});
    EXPECT_EQ(shown(kTranspose, 1), QStringLiteral("Meta+X Meta+S "));
    // Return has closed the editor, so the focus is no longer on one.
    EXPECT_FALSE(qobject_cast<Vx5KeyFieldEditor *>(QApplication::focusWidget()));
}

TEST_F(KeyTableEditing, AThirdStrokeIsRefusedAndTheFirstTwoKept)
{
    ASSERT_TRUE(pane->addNewDic({}, "Mine"));
    ASSERT_TRUE(editCell(kTranspose, 1));
    press(Qt::Key_X, Qt::MetaModifier);
    press(Qt::Key_S, Qt::MetaModifier);
    // The third stroke ends the edit by itself. No Return follows, yet the first two strokes are
    // stored.
    press(Qt::Key_D, Qt::MetaModifier);
    settle();
    EXPECT_EQ(alertTitles(), QStringList{"Too many key strokes."});
    EXPECT_EQ(keysetsOf(kTranspose), QStringList{keyset(mod::control, u'x', mod::control, u's')});
}

TEST_F(KeyTableEditing, DeleteRemovesTheKeysetAndTheOthersMoveUp)
{
    // Three keysets fill key columns 1 to 3 in sorted order: a, b, c.
    ASSERT_TRUE(pane->addNewDic({{keyset(mod::control, u'a'), kEditingEnd},
                                 {keyset(mod::control, u'b'), kEditingEnd},
                                 {keyset(mod::control, u'c'), kEditingEnd}},
                                "Mine"));
    EXPECT_EQ(shown(kEditingEnd, 1), QStringLiteral("Meta+A "));
    ASSERT_TRUE(editCell(kEditingEnd, 1));
    // As the first key in a filled cell, Backspace removes that keyset and ends the edit. In an
    // empty cell it would be captured as a stroke.
    press(Qt::Key_Backspace);
    settle();
    // B moves from column 2 to 1 and C from 3 to 2, which leaves column 3 empty.
    EXPECT_EQ(shown(kEditingEnd, 1), QStringLiteral("Meta+B "));
    EXPECT_EQ(shown(kEditingEnd, 2), QStringLiteral("Meta+C "));
    EXPECT_EQ(shown(kEditingEnd, 3), "");
}

TEST_F(KeyTableEditing, AKeysetBoundAlreadyIsADuplicateAndTheBindingStays)
{
    // The value tells the two kinds of binding apart: a function name for a text key, a tag in
    // decimal for a menu item.
    ASSERT_TRUE(pane->addNewDic(
        {{keyset(mod::control, u'e'), kEditingEnd}, {keyset(mod::command, u's'), "110600"}},
        "Mine"));
    ASSERT_TRUE(editCell(kEditingEnd, 1));
    // Typing the keyset the cell already holds counts as a duplicate as well, so the alert names
    // the cell's own function.
    press(Qt::Key_E, Qt::MetaModifier);
    press(Qt::Key_Return);
    ASSERT_TRUE(editCell(kTranspose, 1));
    press(Qt::Key_S, Qt::ControlModifier);
    press(Qt::Key_Return);
    settle();
    EXPECT_EQ(alertTitles(),
              (QStringList{QString::fromUtf8("Meta+E is currentry bound to Function "
                                             "'moveToEndOfParagraph:'"),
                           QString::fromUtf8("Ctrl+S is currentry bound to Menu 'Save'")}));
    // The refused edit has not removed the old keyset from the cell.
    EXPECT_EQ(keysetsOf(kEditingEnd), QStringList{keyset(mod::control, u'e')});
    EXPECT_TRUE(keysetsOf(kTranspose).isEmpty());
}

TEST_F(KeyTableEditing, SystemDefaultsOffersACopyAndCapturesNothing)
{
    // Answer 1 is Cancel, so no copy is made. It is queued before the key that raises the alert.
    answerAlerts({1});
    // The cell opens even in the built-in set. The refusal comes with the first key.
    ASSERT_TRUE(editCell(kTranspose, 1));
    press(Qt::Key_T, Qt::MetaModifier);
    settle();
    EXPECT_EQ(alertTitles(),
              QStringList{"The key binding set \"System Defaults\" is owned by the system."});
    EXPECT_EQ(Vx5KeyBindingSets().currentSet(), Vx5KeyBindingSets::builtInSet());
}

TEST_F(KeyTableEditing, MetaABoundInTheTableChangesAnOpenDocumentAtOnce)
{
    // The document is opened before the set changes, so the test shows that an existing view takes
    // up the new binding.
    showDocument();
    ASSERT_TRUE(pane->addNewDic({}, "Mine"));
    activatePane();
    ASSERT_TRUE(editCell(kEditingEnd, 1));
    press(Qt::Key_A, Qt::MetaModifier);
    press(Qt::Key_Return);
    settle();
    ASSERT_EQ(keysetsOf(kEditingEnd), QStringList{keyset(mod::control, u'a')});

    // The pane had the focus for the edit. The document's window and view need it back before the
    // key is sent.
    activate(window);
    view->setFocus();
    view->setSelectedRange(Range{5, 0});
    QTest::keyClick(view, Qt::Key_A, Qt::MetaModifier);
    // In the standard table Meta+A goes to the beginning of the paragraph, so a caret that moves
    // forward from 5 to 7 comes from the new binding.
    EXPECT_EQ(view->selectedRange(), (Range{7, 0}));
}
