// The text-function key table: which cells edit, what they show, and what an edit of a cell
// stores in the current set.
#include "KeyBindingsTestSupport.h"

#include "keybindings/Vx5CommandKeyDataSource.h"
#include "keybindings/Vx5KeyBindingSets.h"
#include "keybindings/Vx5KeyFieldEdit.h"
#include "platform/UserDefaults.h"
#include "views/TextFunctions.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using views::KeyBindingDictionary;
using views::KeyStroke;
using TableOutcome = Vx5KeyFieldEdit::Outcome;
namespace mod = views::modifierUnit;

namespace {
const QString kTableEnd = "moveToEndOfParagraph:";
}

// Tests the table without any widget: strokes go to a Vx5KeyFieldEdit made for one cell, which
// writes through the data source into the current set. Every test starts from the same small set
// in a defaults file of its own, and checks either the table's cells or the set itself.
class KeyTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        defaults = std::make_unique<platform::UserDefaults>(folder.filePath("defaults.plist"));
        sets = std::make_unique<Vx5KeyBindingSets>(*defaults);
        table = std::make_unique<Vx5CommandKeyDataSource>(*sets);
        // The current set for the tests: three keysets for kTableEnd, given out of sorted order,
        // and one for moveUp:. The function moveLeft: has none, so it serves as the empty row. If
        // this ASSERT fails, the test body is not run.
        ASSERT_TRUE(sets->addNewSet(
            {
                {keyset(mod::control, u'e'), kTableEnd},
                {keyset(mod::none, 0xF72B), kTableEnd},
                {keyset(mod::control, u'z', mod::control, u'e'), kTableEnd},
                {keyset(mod::control, u'p'), "moveUp:"},
            },
            "Mine"));
        row = int(views::TextFunctions::names().indexOf(kTableEnd));
    }

    // Members are destroyed in reverse order, so the table goes before the sets it was given, the
    // sets before the defaults, and the folder last. Keep this order when adding members.
    QTemporaryDir folder;
    std::unique_ptr<platform::UserDefaults> defaults;
    std::unique_ptr<Vx5KeyBindingSets> sets;
    std::unique_ptr<Vx5CommandKeyDataSource> table;
    // Set in SetUp; -1 is no row.
    int row = -1;
};

TEST_F(KeyTable, RowsAreTheSixtyEightFunctionsAndCellsListKeysetsSorted)
{
    // The rows run from 0 to 67, and both ends are checked by name.
    EXPECT_EQ(table->numberOfRows(), 68);
    EXPECT_EQ(table->methodNameAtIndex(0), "moveUp:");
    EXPECT_EQ(table->methodNameAtIndex(67), "moveDownAndScroll:");
    EXPECT_EQ(row, 11);
    // Cells list keysets sorted by their units: 0x0004 e comes before 0x0004 z, and 0xFFFF, the
    // unit for no modifier, comes last. So the End key is in column 3 although it was given
    // second.
    EXPECT_EQ(table->keysetOfRow(row, 1), keyset(mod::control, u'e'));
    EXPECT_EQ(table->keysetOfRow(row, 2), keyset(mod::control, u'z', mod::control, u'e'));
    EXPECT_EQ(table->keysetOfRow(row, 3), keyset(mod::none, 0xF72B));
    // Column 0 holds the function's name and has no keyset, while its display text is that name.
    EXPECT_EQ(table->keysetOfRow(row, 0), "");
    EXPECT_EQ(table->displayText(row, 2), QStringLiteral("Meta+Z Meta+E "));
    EXPECT_EQ(table->displayText(row, 0), kTableEnd);
}

TEST_F(KeyTable, KeyColumnsEditByKeysetCount)
{
    // The functions have 0, 1 and 3 keysets. A filled key cell can be edited and so can the first
    // empty one after it, which gives columns 1, 1 to 2 and 1 to 3. Column 0 stays closed.
    struct Row
    {
        QString function;
        bool editable[4];
    } rows[] = {
        {"moveLeft:", {false, true, false, false}},
        {"moveUp:", {false, true, true, false}},
        {kTableEnd, {false, true, true, true}},
    };
    for (const Row &r : rows) {
        const int index = int(views::TextFunctions::names().indexOf(r.function));
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(table->shouldEdit(index, column), r.editable[column])
                << r.function.toStdString() << " column " << column;
    }
}

TEST_F(KeyTable, DeleteRemovesTheKeysetAndTheOthersMoveUp)
{
    Vx5KeyFieldEdit edit(*table, row, 1);
    // 0x7F as the first key in a filled cell deletes at once. The edit is over without a call to
    // endEditing.
    EXPECT_EQ(edit.keyArrived({mod::none, 0x7F}), TableOutcome::Ended);
    EXPECT_FALSE(edit.isEditing());
    // What was in columns 2 and 3 has moved to 1 and 2.
    EXPECT_EQ(table->keysetOfRow(row, 1), keyset(mod::control, u'z', mod::control, u'e'));
    EXPECT_EQ(table->keysetOfRow(row, 2), keyset(mod::none, 0xF72B));
    EXPECT_EQ(table->keysetOfRow(row, 3), "");
}

TEST_F(KeyTable, TwoStrokesAreStoredLowerAndShownInCapitals)
{
    const int moveLeft = int(views::TextFunctions::names().indexOf("moveLeft:"));
    Vx5KeyFieldEdit edit(*table, moveLeft, 1);
    // Captured means that the stroke is held in the edit. The set changes when the edit ends.
    EXPECT_EQ(edit.keyArrived({mod::control, u'x'}), TableOutcome::Captured);
    EXPECT_EQ(edit.keyArrived({mod::control, u's'}), TableOutcome::Captured);
    EXPECT_EQ(edit.text(), QStringLiteral("Meta+X Meta+S "));
    const Vx5KeyFieldEdit::Commit commit = edit.endEditing();
    EXPECT_TRUE(commit.stored);
    // Written with the number 0x0004 instead of mod::control, so the test also fixes the stored
    // value of that unit.
    const QString expected = keyset(0x0004, u'x', 0x0004, u's');
    EXPECT_EQ(sets->boundValue(expected), "moveLeft:");
    EXPECT_EQ(table->displayText(moveLeft, 1), QStringLiteral("Meta+X Meta+S "));
}

TEST_F(KeyTable, AThirdStrokeIsRefusedAndTheFirstTwoKept)
{
    Vx5KeyFieldEdit edit(*table, row, 1);
    EXPECT_EQ(edit.keyArrived({mod::control, u'x'}), TableOutcome::Captured);
    EXPECT_EQ(edit.keyArrived({mod::control, u's'}), TableOutcome::Captured);
    // The third stroke closes the edit and stores the first two, again without endEditing.
    EXPECT_EQ(edit.keyArrived({mod::control, u'd'}), TableOutcome::TooManyStrokes);
    EXPECT_FALSE(edit.isEditing());
    // The new keyset takes the place of Meta+E, which the cell held before, instead of being added
    // to it.
    EXPECT_EQ(sets->boundValue(keyset(0x0004, u'x', 0x0004, u's')), kTableEnd);
    EXPECT_FALSE(sets->boundValue(keyset(mod::control, u'e'))) << "the cell's old keyset goes";
}

TEST_F(KeyTable, ReEnteringTheCellsOwnKeysetIsADuplicate)
{
    // The cell already holds Meta+E. The lookup makes no exception for the cell being edited, so
    // its own function is reported as the holder.
    Vx5KeyFieldEdit edit(*table, row, 1);
    EXPECT_EQ(edit.keyArrived({mod::control, u'e'}), TableOutcome::Captured);
    const Vx5KeyFieldEdit::Commit commit = edit.endEditing();
    EXPECT_FALSE(commit.stored);
    EXPECT_EQ(commit.duplicateValue, kTableEnd);
    EXPECT_EQ(sets->boundValue(keyset(mod::control, u'e')), kTableEnd);
}

TEST_F(KeyTable, AKeysetBoundElsewhereIsADuplicateAndNothingChanges)
{
    // A copy of the whole dictionary, so the comparison at the end would show a change to any
    // binding.
    const KeyBindingDictionary before = sets->currentSet();
    Vx5KeyFieldEdit edit(*table, row, 1);
    edit.keyArrived({mod::control, u'p'});
    EXPECT_EQ(edit.endEditing().duplicateValue, "moveUp:");
    EXPECT_EQ(sets->currentSet(), before);
}

TEST_F(KeyTable, OneStrokeEqualToAFirstStrokeIsAccepted)
{
    const int moveLeft = int(views::TextFunctions::names().indexOf("moveLeft:"));
    Vx5KeyFieldEdit edit(*table, moveLeft, 1);
    // Meta+Z is the first stroke of the stored keyset Meta+Z Meta+E. Duplicates are judged on
    // whole keysets, so the single stroke is free.
    edit.keyArrived({mod::control, u'z'});
    EXPECT_TRUE(edit.endEditing().stored);
    EXPECT_EQ(sets->boundValue(keyset(mod::control, u'z')), "moveLeft:");
}

TEST_F(KeyTable, ReturnEndsAndDeleteOrReturnInAnEmptyCellAreCaptured)
{
    const int moveLeft = int(views::TextFunctions::names().indexOf("moveLeft:"));
    Vx5KeyFieldEdit empty(*table, moveLeft, 1);
    // With nothing in the cell to delete, the same key that removed a keyset above is taken as a
    // stroke.
    EXPECT_EQ(empty.keyArrived({mod::none, 0x7F}), TableOutcome::Captured);
    // Return after a stroke ends the edit and stores it, so the binding is there without a call to
    // endEditing.
    EXPECT_EQ(empty.keyArrived({mod::none, 0x0D}), TableOutcome::Ended);
    EXPECT_EQ(sets->boundValue(keyset(mod::none, 0x7F)), "moveLeft:");
}

TEST_F(KeyTable, SystemDefaultsCannotBeEdited)
{
    // Row numbers depend on the function list and not on the set, so row is still right after the
    // switch.
    ASSERT_TRUE(sets->chooseSet(Vx5KeyBindingSets::systemDefaultsName));
    const KeyBindingDictionary before = sets->currentSet();
    Vx5KeyFieldEdit edit(*table, row, 1);
    EXPECT_EQ(edit.keyArrived({mod::control, u'x'}), TableOutcome::SetIsBuiltIn);
    // The refused stroke was not kept, so ending the edit has nothing to store.
    edit.endEditing();
    EXPECT_EQ(sets->currentSet(), before);
}
