// Find-and-select reached through its menu item: matches, the gaps between them and their
// paragraphs become the text view's multiple selection, each selected range is searched alone,
// and the panel keeps a capped history of its own.
#include "FindTestSupport.h"

#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "find/Vx5AddPatternPanel.h"
#include "find/Vx5FindAndSelectController.h"
#include "find/Vx5FindAndSelectPanel.h"
#include "find/Vx5FindAndSelectSearch.h"
#include "find/Vx5FindTextView.h"
#include "names/Vx5MenuTags.h"
#include "platform/UserDefaults.h"
#include "support/MenuDriving.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using platform::Range;
using Ranges = QVector<Range>;

// Drives the real panel as a user would: openWith opens a document and shows the panel, select
// fills it in and clicks, and selected reads back the result. The controller is shared, so the
// panel's check boxes, history and patterns may carry over from one test to the next, and tests
// that depend on them set them first.
class FindAndSelect : public FindFixture
{
protected:
    void TearDown() override
    {
        // A panel left showing would still be there for the next test. One that was never loaded
        // is not asked for.
        if (Vx5FindAndSelectController::sharedInstance()->isPanelLoaded())
            controller()->findAndSelectPanel()->hide();
        FindFixture::TearDown();
    }
    static Vx5FindAndSelectController *controller()
    {
        return Vx5FindAndSelectController::sharedInstance();
    }

    // A document window holding text, and the panel shown by the menu item.
    Vx5FindAndSelectPanel *openWith(const QString &text, const Ranges &selection = {Range{0, 0}})
    {
        // Kept in the member, since selected() and the tests work on the document opened last. Any
        // step that fails answers null, so callers assert on the result before going on.
        document = openDocument(text);
        if (!document || !waitUntilOpened({document}))
            return nullptr;
        document->window()->show();
        settle();
        // The selection is set before the panel opens, so it is in place when the search is run.
        viewOf(document)->setSelectedRanges(selection);
        QAction *item =
            menudriving::shownItem(document->window()->menuBar(), menutag::edit::findAndSelect);
        // Triggering a disabled action does nothing in Qt, so this is checked first.
        if (!item || !item->isEnabled())
            return nullptr;
        item->trigger();
        settle();
        Vx5FindAndSelectPanel *panel = controller()->findAndSelectPanel();
        return panel->isVisible() ? panel : nullptr;
    }
    // Fills in the panel as a user does and clicks Select; answers the panel's message.
    QString select(const QString &findString, int type, bool wholeText)
    {
        // Needs a panel shown by openWith. The type is the index in the menu: 0 the matches, 1 the
        // gaps between them, 2 the paragraphs with a match, 3 the paragraphs without one.
        Vx5FindAndSelectPanel *panel = controller()->findAndSelectPanel();
        panel->findTextField()->setString(findString);
        panel->selectionTypeMenu()->setCurrentIndex(type);
        auto *scope =
            panel->findChild<QRadioButton *>(wholeText ? "scopeWholeText" : "scopeSelection");
        // A radio button takes clicks only on its indicator and label, so the click goes near the
        // left edge; the middle of a wide button could miss both.
        QTest::mouseClick(scope, Qt::LeftButton, {}, QPoint(6, scope->height() / 2));
        QTest::mouseClick(panel->findAndSelectButton(), Qt::LeftButton);
        settle();
        return panel->messageTextField()->text();
    }
    // Reads the view, not the panel, so it shows what the user would see selected.
    Ranges selected() const { return viewOf(document)->selectedRanges(); }

    Vx5Document *document = nullptr;
};

TEST_F(FindAndSelect, EachSelectionTypeBecomesTheMultipleSelection)
{
    struct Case
    {
        const char *text;
        int type;
        Ranges selection;
        const char *message;
    };
    // In the three-line text the paragraphs are {0, 8}, {8, 4} and {12, 8}, each with its line
    // end. The first holds two matches but is selected once; only "two" has none.
    const Case cases[] = {
        {"aXbXc", 0, {{1, 1}, {3, 1}}, "2 Selected."},
        {"aXbXc", 1, {{0, 1}, {2, 1}, {4, 1}}, "3 Selected."},
        // The empty gap before the first X is counted but not selected.
        {"Xab", 1, {{1, 2}}, "2 Selected."},
        {"one X X\ntwo\nthree X\n", 2, {{0, 8}, {12, 8}}, "2 Selected."},
        {"one X X\ntwo\nthree X\n", 3, {{8, 4}}, "3 Selected."},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(openWith(QString::fromUtf8(c.text))) << c.text;
        EXPECT_EQ(select("X", c.type, true), QString::fromUtf8(c.message))
            << c.text << " " << c.type;
        EXPECT_EQ(selected(), c.selection) << c.text << " " << c.type;
        // The panel must not take the place of the document as the front one.
        EXPECT_EQ(Vx5DocumentController::sharedDocumentController()->currentDocumentOfNthWindow(1),
                  document);
        document->close();
        settle();
    }
}

TEST_F(FindAndSelect, EachSelectedRangeIsSearchedAloneUnlessTheWholeTextIsChosen)
{
    ASSERT_TRUE(openWith("aXb-aXb-aXb", {{0, 3}, {8, 3}}));
    // The X's are at 1, 5 and 9. The one at 5 lies between the two selected ranges and is left
    // out.
    EXPECT_EQ(select("X", 0, false), QStringLiteral("2 Selected."));
    EXPECT_EQ(selected(), (Ranges{{1, 1}, {9, 1}}));

    // Gaps are taken within each searched range.
    viewOf(document)->setSelectedRanges({{0, 3}, {8, 3}});
    // Two gaps in each range. The stretch from 3 to 8 lies outside both and is not taken as a gap.
    EXPECT_EQ(select("X", 1, false), QStringLiteral("4 Selected."));
    EXPECT_EQ(selected(), (Ranges{{0, 1}, {2, 1}, {8, 1}, {10, 1}}));

    // Each Select replaces the selection, so the ranges to search have to be set again.
    viewOf(document)->setSelectedRanges({{0, 3}, {8, 3}});
    EXPECT_EQ(select("X", 0, true), QStringLiteral("3 Selected."));
    EXPECT_EQ(selected(), (Ranges{{1, 1}, {5, 1}, {9, 1}}));
    // The choice of the whole text is kept in the stored options as the bit 0x40.
    EXPECT_EQ(
        platform::UserDefaults::standard().integerForKey(Vx5FindAndSelectController::optionsKey) &
            0x40,
        0x40);
}

TEST_F(FindAndSelect, NothingFoundBeepsAndSelectsTheFindString)
{
    ASSERT_TRUE(openWith("abc", {{1, 1}}));
    // The count runs on through the whole process, so only the difference means anything.
    const quint64 beeps = platform::Alert::beepCount();
    EXPECT_EQ(select("zz", 0, true), QStringLiteral("Not found."));
    EXPECT_EQ(platform::Alert::beepCount(), beeps + 1);
    EXPECT_EQ(selected(), (Ranges{{1, 1}}));
    // All of "zz" is selected in the field, ready to be typed over.
    EXPECT_EQ(controller()->findAndSelectPanel()->findTextField()->selectedRange(), (Range{0, 2}));

    // An empty find field does nothing.
    EXPECT_EQ(select("", 0, true), QStringLiteral("Not found."));
    EXPECT_EQ(platform::Alert::beepCount(), beeps + 1);
}

// A regular expression the engine gives up on says so, distinct from finding nothing, and
// leaves the selection as it was.
TEST_F(FindAndSelect, ATooComplexExpressionSaysSoAndSelectsNothing)
{
    // With nothing but a's the pattern can never find its [^a], yet the engine has to try each way
    // of sharing the run between the two a*.
    ASSERT_TRUE(openWith(QString(4000, u'a'), {{1, 1}}));
    Vx5FindAndSelectPanel *panel = controller()->findAndSelectPanel();
    // A click toggles the box, so it is made only when the box is off; an earlier test may have
    // left it on.
    if (!panel->regularExpChkbox()->isChecked())
        QTest::mouseClick(panel->regularExpChkbox(), Qt::LeftButton, {},
                          QPoint(6, panel->regularExpChkbox()->height() / 2));
    ASSERT_TRUE(panel->regularExpChkbox()->isChecked());
    const quint64 beeps = platform::Alert::beepCount();
    EXPECT_EQ(select("a*a*[^a]a", 0, true),
              QStringLiteral("Regular expression too complex for this text."));
    EXPECT_EQ(platform::Alert::beepCount(), beeps + 1);
    EXPECT_EQ(selected(), (Ranges{{1, 1}}));
    EXPECT_EQ(document->shortMessage(),
              QStringLiteral("Regular expression too complex for this text."));
    // An ordinary expression afterwards gets the usual answer, so the failure does not stick.
    EXPECT_EQ(select("b", 0, true), QStringLiteral("Not found."));
}

TEST_F(FindAndSelect, TheHistoryIsCappedAndAnEntryBringsBackItsStringAndType)
{
    // Must be set before the searches below, which fill the history up to this cap.
    platform::UserDefaults::standard().setInteger("Vx5RecentFindMax", 3);
    ASSERT_TRUE(openWith("a b c d"));
    controller()->clearFindHistoryStrings();
    for (const char *string : {"a", "b", "c", "d"})
        select(string, 0, true);
    // The same string with another type moves to the front and replaces its old entry. After a, b,
    // c, d the capped list is d, c, b, and this makes it b, d, c.
    select("b", 1, true);
    QStringList names;
    for (const Vx5FindItem &item : controller()->findHistory())
        names << item.name();
    EXPECT_EQ(names, (QStringList{"b", "d", "c"}));
    // Find-and-select has no replacement, so the item's replace string carries the selection type
    // as text.
    EXPECT_EQ(controller()->findHistory().first().replaceString(), QStringLiteral("1"));

    QComboBox *menu = controller()->findAndSelectPanel()->popFindHistory();
    ASSERT_EQ(menu->count(), 1 + 3 + 1 + 1); // empty, entries, separator, Clear History
    // Moves the type away from 1, so that finding 1 again below can only come from the history
    // entry.
    controller()->findAndSelectPanel()->selectionTypeMenu()->setCurrentIndex(3);
    menu->setCurrentIndex(1);
    // Setting the index from code does not send activated, so the signal is sent by hand to act as
    // a user's choice.
    emit menu->activated(1);
    EXPECT_EQ(controller()->findAndSelectPanel()->findTextField()->string(), QStringLiteral("b"));
    EXPECT_EQ(controller()->findAndSelectPanel()->selectionTypeMenu()->currentIndex(), 1);

    const int clear = menu->count() - 1;
    menu->setCurrentIndex(clear);
    emit menu->activated(clear);
    EXPECT_TRUE(controller()->findHistory().isEmpty());
    // With the entries gone, the empty row, the separator and Clear History remain.
    EXPECT_EQ(menu->count(), 3);
}

TEST_F(FindAndSelect, TheMenuItemIsDisabledWithoutADocument)
{
    Vx5DocumentController *documents = Vx5DocumentController::sharedDocumentController();
    // The disabled case means something only while no document is open, so this test stops if
    // another left one behind.
    ASSERT_EQ(documents->countDocuments(), 0);
    QAction item;
    // The action sits in no menu; its tag is all that tells which command is meant.
    item.setData(menutag::edit::findAndSelect);
    EXPECT_FALSE(documents->validateMenuItem(&item));
    ASSERT_TRUE(openWith("text"));
    EXPECT_TRUE(documents->validateMenuItem(&item));
}

TEST(FindAndSelectSearch, TypesOverOneRangeAndWhatAViewCanTake)
{
    const QString text = QStringLiteral("aX\nbb\nXc");
    // The X's in "aX, bb, Xc", where the paragraphs are {0, 3}, {3, 3} and {6, 2} and the text has
    // 8 characters.
    const RangeArray matches = {{1, 1}, {6, 1}};
    EXPECT_EQ(Vx5FindAndSelectSearch::rangesForType(0, matches, {0, 8}, text), matches);
    EXPECT_EQ(Vx5FindAndSelectSearch::rangesForType(1, matches, {0, 8}, text),
              (RangeArray{{0, 1}, {2, 4}, {7, 1}}));
    EXPECT_EQ(Vx5FindAndSelectSearch::rangesForType(2, matches, {0, 8}, text),
              (RangeArray{{0, 3}, {6, 2}}));
    // The stretches around the matching paragraphs, the empty ones at 0 and 8 included; dropping
    // empty ranges is left to selectableRanges.
    EXPECT_EQ(Vx5FindAndSelectSearch::rangesForType(3, matches, {0, 8}, text),
              (RangeArray{{0, 0}, {3, 3}, {8, 0}}));
    // Ranges are sorted, the empty one is dropped, and {0, 3} and {2, 2} overlap and join to {0,
    // 4}. The range {4, 2} only touches that one and stays separate.
    EXPECT_EQ(Vx5FindAndSelectSearch::selectableRanges({{5, 0}, {4, 2}, {0, 3}, {2, 2}}),
              (QVector<Range>{{0, 4}, {4, 2}}));
    // When all the ranges are empty the first is kept as a caret, since a view needs at least one.
    EXPECT_EQ(Vx5FindAndSelectSearch::selectableRanges({{5, 0}, {7, 0}}), (QVector<Range>{{5, 0}}));
    // The empty range at 2 widens the search to the whole text of 9 characters.
    EXPECT_EQ(Vx5FindAndSelectSearch::rangesToSearch({{2, 0}, {4, 1}}, 9, 0), (RangeArray{{0, 9}}));
    EXPECT_EQ(Vx5FindAndSelectSearch::rangesToSearch({{2, 1}, {4, 1}}, 9, 0),
              (RangeArray{{2, 1}, {4, 1}}));
    // The bit 0x40 overrides the selection.
    EXPECT_EQ(Vx5FindAndSelectSearch::rangesToSearch({{2, 1}}, 9, 0x40), (RangeArray{{0, 9}}));
}

TEST_F(FindAndSelect, SavedPatternsAreNamedAppliedAndRemovedWithAlt)
{
    ASSERT_TRUE(openWith("a1 b22 c333"));
    Vx5FindAndSelectPanel *panel = controller()->findAndSelectPanel();
    // Saved patterns start at row 3 of the menu and true stands for the Alt key, so removing row 3
    // until none is left clears what earlier runs stored.
    while (!controller()->findPatterns().isEmpty())
        controller()->patternMenuSelected(3, true);
    QComboBox *patterns = panel->popFindPatterns();
    const auto choose = [&](int index) {
        patterns->setCurrentIndex(index);
        emit patterns->activated(index);
        settle();
    };
    // "Add Pattern" names the find field's string with its options.
    panel->findTextField()->setString(QStringLiteral("[0-9]+"));
    if (!panel->regularExpChkbox()->isChecked())
        QTest::mouseClick(panel->regularExpChkbox(), Qt::LeftButton, {},
                          QPoint(6, panel->regularExpChkbox()->height() / 2));
    // Added in the opposite of the sorted order, so the order checked below comes from sorting and
    // not from adding.
    for (const char *name : {"digits", "Alpha"}) {
        ASSERT_EQ(patterns->itemText(1), QStringLiteral("Add Pattern"));
        choose(1);
        Vx5AddPatternPanel *sheet = controller()->addPatternPanel();
        ASSERT_TRUE(sheet);
        // The sheet proposes the find string as the name, and the test types over it.
        EXPECT_EQ(sheet->nameField()->text(), QStringLiteral("[0-9]+"));
        sheet->nameField()->setText(QString::fromUtf8(name));
        QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
        settle();
    }
    QStringList names;
    for (const Vx5FindItem &item : controller()->findPatterns())
        names << item.name();
    EXPECT_EQ(names, (QStringList{"Alpha", "digits"})); // by name, upper case first
    ASSERT_EQ(patterns->itemText(3), QStringLiteral("Alpha"));
    // The pattern was saved with the regular expression bit, 0x8, taken from the check box.
    EXPECT_EQ(controller()->findPatterns().first().findOptions() & 0x8, 0x8u);

    // Applying one brings back its string and options.
    panel->findTextField()->setString(QStringLiteral("other"));
    QTest::mouseClick(panel->regularExpChkbox(), Qt::LeftButton, {},
                      QPoint(6, panel->regularExpChkbox()->height() / 2));
    // Alpha is at row 3, so row 4 is "digits". The field and the check box were both changed
    // first, so both have to be brought back.
    choose(4);
    EXPECT_EQ(panel->findTextField()->string(), QStringLiteral("[0-9]+"));
    EXPECT_TRUE(panel->regularExpChkbox()->isChecked());
    // The runs 1, 22 and 333. Without the regular expression option the string would be taken
    // literally and found nowhere.
    EXPECT_EQ(select(panel->findTextField()->string(), 0, true), QStringLiteral("3 Selected."));

    // Alt-choosing removes it, also from what the next start reads.
    controller()->patternMenuSelected(4, true);
    EXPECT_EQ(controller()->findPatterns().size(), 1);
    // Read from the user defaults and not from the controller, whose own list could be right while
    // the stored one is stale.
    const auto stored = Vx5FindItem::unarchiveList(
        platform::UserDefaults::standard().dataForKey(Vx5FindAndSelectController::patternsKey));
    ASSERT_TRUE(stored.has_value());
    ASSERT_EQ(stored->size(), 1);
    EXPECT_EQ(stored->first().name(), QStringLiteral("Alpha"));
}

TEST_F(FindAndSelect, ABuiltInExpressionIsInsertedAndTurnsRegularExpressionOn)
{
    ASSERT_TRUE(openWith("text"));
    Vx5FindAndSelectPanel *panel = controller()->findAndSelectPanel();
    // Switched off first, so that the box being on at the end is the work of the inserted
    // expression.
    if (panel->regularExpChkbox()->isChecked())
        QTest::mouseClick(panel->regularExpChkbox(), Qt::LeftButton, {},
                          QPoint(6, panel->regularExpChkbox()->height() / 2));
    panel->findTextField()->setString(QString());
    QComboBox *patterns = panel->popFindPatterns();
    // Three rows come before the saved patterns and one after them, so with two saved patterns the
    // built-in ones start at row 6.
    const int firstBuiltIn = 4 + int(controller()->findPatterns().size());
    ASSERT_GT(patterns->count(), firstBuiltIn) << "no built-in expressions";
    int index = firstBuiltIn;
    // Separators have no text and cannot be chosen, so the first row with a text is taken.
    while (index < patterns->count() && patterns->itemText(index).isEmpty())
        ++index; // separators
    ASSERT_LT(index, patterns->count());
    patterns->setCurrentIndex(index);
    emit patterns->activated(index);
    EXPECT_FALSE(panel->findTextField()->string().isEmpty());
    EXPECT_TRUE(panel->regularExpChkbox()->isChecked());
    // The find option menu is not available while the string is a regular expression.
    EXPECT_FALSE(panel->findOptionMenu()->isEnabled());
}
