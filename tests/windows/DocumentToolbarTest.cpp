// The document's side of the toolbar: the controls follow the selection only through the
// lazy update and only while a control that shows it is in the visible toolbar; line ending,
// encoding and width menus act on the document; fonts and sizes change the selection undoably.
#include "ToolbarFixture.h"

#include "document/EncodingPopUpButton.h"
#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "find/Vx5SearchField.h"
#include "find/Vx5TextFinder.h"
#include "names/Vx5MenuTags.h"
#include "pageview/PageStrip.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "support/RowNames.h"
#include "views/Vx5TextView.h"
#include "windows/Vx5FontPopUpButton.h"
#include "windows/Vx5TwoButtonsView.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6Toolbar.h"
#include "windows/Vx6ToolbarFieldMenus.h"
#include "windows/Vx6ToolbarIdentifiers.h"
#include "windows/Vx6ToolbarPopupButton.h"
#include "windows/Vx6WindowController.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace ids = Vx6ToolbarIdentifiers;
using platform::Range;

namespace {

constexpr int kBigger = menutag::format::fontBigger;
constexpr int kSmaller = menutag::format::fontSmaller;

// Helpers shared by the tests below and by the two find fixtures derived from this one.
class DocumentToolbar : public ToolbarFixture
{
protected:
    // Reads the font stored on one character. If the attribute were missing, value<QFont>() would
    // give a default font and not fail, so a size check could then report the default's size.
    static QFont fontAt(Vx5Document *document, qsizetype index)
    {
        return document->textStorage()
            ->attributeAt(platform::FontAttributeName, index)
            .value<QFont>();
    }
    static void typeSize(Vx5Document *document, const QString &size)
    {
        QComboBox *box = document->windowController()->charSizeMenu();
        // Selecting all makes the typed digits replace the old size. Without it, "18" typed after
        // "12" would read 1218. Return then commits the entry.
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), size);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    }
};

// One toolbar set-up: its items, whether the toolbar is visible, and whether a selection change
// should then request the toolbar update. The name labels the test instance and its failure
// message.
struct RefreshCase
{
    const char *name;
    QStringList items;
    bool shown;
    bool requests;
};

class ToolbarRefresh : public DocumentToolbar, public ::testing::WithParamInterface<RefreshCase>
{
};

TEST_P(ToolbarRefresh, ASelectionChangeRequestsTheToolbarBitOnlyWhenSomethingShowsIt)
{
    const RefreshCase &row = GetParam();
    // The items are set before the document opens, so that its window starts with this toolbar.
    useItems(row.items);
    Vx5Document *document = openDocument(true, QStringLiteral("some text"));
    toolbarOf(document)->setVisible(row.shown);
    // Runs whatever opening the document and changing the toolbar's visibility have requested, so
    // that a bit found set afterwards comes from the selection change.
    runLazyUpdate(document);
    textViewOf(document)->setSelectedRange(Range{3, 2});
    // The requests are bits of one flag word. Masking out the toolbar bit keeps other updates that
    // a selection change may request from affecting the result.
    EXPECT_EQ(bool(document->lazyUpdateRequestFlag() & Vx5Document::LazyUpdateToolbarLocation),
              row.requests)
        << row.name;
}

// Each of the first four items is enough by itself to need the update. The last two rows show the
// two ways to need none: no such item in the toolbar, or such items in a hidden one.
INSTANTIATE_TEST_SUITE_P(
    Items, ToolbarRefresh,
    ::testing::Values(RefreshCase{"location", {ids::Location}, true, true},
                      RefreshCase{"gauge", {ids::RulerGauge}, true, true},
                      RefreshCase{"font", {ids::FontMenu}, true, true},
                      RefreshCase{"size", {ids::CharSizeMenu}, true, true},
                      RefreshCase{"none of them", {ids::SaveDoc, ids::Invisibles}, true, false},
                      RefreshCase{"hidden toolbar", {ids::Location, ids::FontMenu}, false, false}),
    vxtest::RowNameField());

// A rich document has no choice of encoding or line ending, so both menus show a fixed value and
// are disabled. The plain document opened next must find them enabled and showing its own values.
TEST_F(DocumentToolbar, RichTextShowsUnicodeAndLFDisabled)
{
    useItems({ids::Encodings, ids::LineEndings});
    Vx5Document *rich = openDocument(false);
    auto *wc = rich->windowController();
    EXPECT_EQ(platform::numberOf(wc->toolbarEncodingMenu()->selectedNSStringEncoding()), 10u);
    EXPECT_FALSE(wc->toolbarEncodingMenu()->isEnabled());
    // The index is the line ending's number less one: 2 for LF here, 1 for CRLF below.
    EXPECT_EQ(wc->toolbarLineEndingsMenu()->currentIndex(), 2);
    EXPECT_FALSE(wc->toolbarLineEndingsMenu()->isEnabled());

    Vx5Document *plain = openDocument(true);
    plain->setOpenLineEndings(LineEndingCRLF);
    // Its tab is selected before the controls are updated, so that the menus speak for the plain
    // document. The update is called directly, with no wait for the lazy one.
    plain->windowController()->tabView()->selectTabViewItem(plain->tabViewItem());
    plain->updateToolbarControls();
    auto *pc = plain->windowController();
    EXPECT_TRUE(pc->toolbarEncodingMenu()->isEnabled());
    EXPECT_EQ(pc->toolbarEncodingMenu()->selectedNSStringEncoding(), plain->openNSEncoding());
    EXPECT_TRUE(pc->toolbarLineEndingsMenu()->isEnabled());
    EXPECT_EQ(pc->toolbarLineEndingsMenu()->currentIndex(), 1);
}

// A choice in the menu changes the ending the document will be saved with, not the text in memory.
// Choosing the ending it already has must not count as an edit.
TEST_F(DocumentToolbar, TheCurrentLineEndingLeavesTheDocumentCleanAnotherMarksItOnly)
{
    useItems({ids::LineEndings});
    Vx5Document *document = openDocument(true, QStringLiteral("a\nb\n"));
    document->setDocumentEdited(false);
    QComboBox *menu = document->windowController()->toolbarLineEndingsMenu();
    // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the test
    // emits the signal itself after moving the index.
    menu->setCurrentIndex(2);
    emit menu->activated(2); // LF, as it is
    EXPECT_FALSE(document->isDocumentEdited());
    menu->setCurrentIndex(1);
    emit menu->activated(1); // CRLF
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(numberOf(document->openLineEndings()), 2);
    EXPECT_EQ(document->string(), QStringLiteral("a\nb\n")); // converted only when saved
}

// The same rule for the encoding: the string stays as it is, and the edited mark appears only when
// the encoding differs from the current one.
TEST_F(DocumentToolbar, TheCurrentEncodingLeavesTheDocumentCleanAnotherMarksItOnly)
{
    useItems({ids::Encodings});
    Vx5Document *document = openDocument(true, QStringLiteral("text"));
    document->setDocumentEdited(false);
    EncodingPopUpButton *menu = document->windowController()->toolbarEncodingMenu();
    const platform::StringEncoding current = document->openNSEncoding();
    // Puts the menu on the document's encoding first, so that the signal that follows repeats the
    // current choice.
    menu->selectWithNSStringEncoding(current);
    emit menu->activated(menu->currentIndex());
    EXPECT_FALSE(document->isDocumentEdited());
    // Any other entry will do: the first, or the second when the first is the current one.
    const int other = menu->currentIndex() == 0 ? 1 : 0;
    menu->setCurrentIndex(other);
    emit menu->activated(other);
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_NE(document->openNSEncoding(), current);
    EXPECT_EQ(document->string(), QStringLiteral("text"));
}

// The tag of an entry is the value the document's width flag takes when it is triggered. The menu
// order is 1, 2, 0, 3, so entries are looked up by tag and not by position.
TEST_F(DocumentToolbar, TheWidthMenuChecksTheModeAndChangesIt)
{
    useItems({ids::DocWidth});
    Vx5Document *document = openDocument(true, QStringLiteral("text"));
    Vx6ToolbarPopupButton *menu = document->windowController()->docWidthMenuButton();
    EXPECT_TRUE(menu->isEnabled());
    const QList<QAction *> entries = menu->entries();
    ASSERT_EQ(entries.size(), 5); // a title and the four modes
    QList<int> tags;
    for (int i = 1; i < 5; ++i)
        tags.append(Vx6ToolbarPopupButton::tagOf(entries.at(i)));
    EXPECT_EQ(tags, (QList<int>{1, 2, 0, 3}));
    menu->entryWithTag(3)->trigger();
    EXPECT_EQ(document->docWidthSyncFlag(), 3);
    EXPECT_TRUE(menu->entryWithTag(3)->isChecked());
    // The check mark moves with the mode, so the entries of the other modes must lose it.
    EXPECT_FALSE(menu->entryWithTag(1)->isChecked());
    menu->entryWithTag(1)->trigger();
    EXPECT_EQ(document->docWidthSyncFlag(), 1);
    EXPECT_TRUE(menu->entryWithTag(1)->isChecked());
}

// The view-mode buttons switch between the window view and pages, checked as the view is;
// vertical text goes on pages as well.
TEST_F(DocumentToolbar, TheViewModeButtonsSwitchBetweenWindowAndPages)
{
    useItems({ids::ViewMode});
    Vx5Document *document = openDocument(true, QStringLiteral("text\n"));
    Vx5TwoButtonsView *buttons = document->windowController()->viewModeButtons();
    ASSERT_TRUE(buttons);
    EXPECT_TRUE(buttons->leftButton()->isChecked());
    ASSERT_TRUE(buttons->rightButton()->isEnabled());
    QTest::mouseClick(buttons->rightButton(), Qt::LeftButton);
    // The page strip exists in page mode and is gone again in window mode, so it is tested along
    // with the type number at both switches.
    EXPECT_EQ(document->docWindowType(), 1);
    EXPECT_TRUE(document->pageStrip());
    EXPECT_TRUE(buttons->rightButton()->isChecked());
    EXPECT_FALSE(buttons->leftButton()->isChecked());
    QTest::mouseClick(buttons->leftButton(), Qt::LeftButton);
    EXPECT_EQ(document->docWindowType(), 0);
    EXPECT_FALSE(document->pageStrip());

    // Vertical text goes on pages too.
    document->MakeHoriOrVertText(nullptr);
    ASSERT_TRUE(document->verticalLayoutFlag());
    ASSERT_TRUE(buttons->rightButton()->isEnabled());
    QTest::mouseClick(buttons->rightButton(), Qt::LeftButton);
    // Asserted because the strip is dereferenced next; the switch has to have created it.
    ASSERT_TRUE(document->pageStrip());
    EXPECT_TRUE(document->pageStrip()->isVertical());
}

// A size outside 5 to 500 is applied as the nearest bound, not refused: 3 becomes 5 and 1000
// becomes 500, while 18 is taken as typed.
TEST_F(DocumentToolbar, TheSizeBoxKeepsSizesBetween5And500)
{
    Vx5Document *document = openDocument(false, QStringLiteral("size me"));
    const struct
    {
        const char *typed;
        double applied;
    } rows[] = {{"3", 5}, {"1000", 500}, {"18", 18}};
    for (const auto &row : rows) {
        textViewOf(document)->setSelectedRange(Range{0, 4});
        typeSize(document, QString::fromLatin1(row.typed));
        EXPECT_DOUBLE_EQ(fontAt(document, 0).pointSizeF(), row.applied) << row.typed;
        // Index 5 is the "m" of "me", outside the four selected characters, so it must not have
        // taken the new size.
        EXPECT_NE(fontAt(document, 5).pointSizeF(), row.applied) << row.typed;
    }
}

// Only the selected word takes the font, the selection survives the change, and one undo restores
// the old family without touching the characters.
TEST_F(DocumentToolbar, AFontFromThePopUpChangesARichSelectionAsOneUndoStep)
{
    Vx5Document *document = openDocument(false, QStringLiteral("alpha beta"));
    const QString before = fontAt(document, 0).family();
    Vx5FontPopUpButton *fonts = document->windowController()->fontPopupMenu();
    fonts->setupMenuItemsWithCollectionType(9999);
    // Picks a family other than the current one: the first name, or the second if the current one
    // is first. value() returns an empty string past the end of the list, which the assertion
    // below catches.
    const QString chosen =
        fonts->fontNames().value(fonts->fontNames().indexOf(before) == 0 ? 1 : 0);
    ASSERT_FALSE(chosen.isEmpty());
    // Start 6 and length 4 select "beta".
    textViewOf(document)->setSelectedRange(Range{6, 4});
    // The tag of a font entry is its index in fontNames.
    fonts->entryWithTag(int(fonts->fontNames().indexOf(chosen)))->trigger();
    EXPECT_EQ(fontAt(document, 6).family(), chosen);
    EXPECT_EQ(fontAt(document, 0).family(), before);
    EXPECT_EQ(textViewOf(document)->selectedRanges(), (QVector<Range>{Range{6, 4}}));
    textViewOf(document)->undo();
    EXPECT_EQ(fontAt(document, 6).family(), before);
    EXPECT_EQ(document->string(), QStringLiteral("alpha beta"));
}

// The ranges cover "one" and "three" and leave out "two", which must keep its size. The comparison
// at the end also depends on order, so the ranges must come back as they were given.
TEST_F(DocumentToolbar, SeveralRichRangesChangeLastToFirstAndStaySelected)
{
    Vx5Document *document = openDocument(false, QStringLiteral("one two three"));
    const QVector<Range> ranges{Range{0, 3}, Range{8, 5}};
    textViewOf(document)->setSelectedRanges(ranges);
    document->changeCharSizeFromToolbar(30);
    EXPECT_DOUBLE_EQ(fontAt(document, 0).pointSizeF(), 30);
    EXPECT_DOUBLE_EQ(fontAt(document, 9).pointSizeF(), 30);
    EXPECT_NE(fontAt(document, 5).pointSizeF(), 30);
    EXPECT_EQ(textViewOf(document)->selectedRanges(), ranges);
}

// Plain text has one font for the whole document: with two characters selected, index 10, the last
// one, changes too. The typing attributes are held apart from the text and need the size as well,
// or newly typed text would differ.
TEST_F(DocumentToolbar, PlainTextTakesTheFontEverywhereAndForTyping)
{
    Vx5Document *document = openDocument(true, QStringLiteral("plain words"));
    textViewOf(document)->setSelectedRange(Range{0, 2});
    document->changeCharSizeFromToolbar(21);
    EXPECT_DOUBLE_EQ(fontAt(document, 0).pointSizeF(), 21);
    EXPECT_DOUBLE_EQ(fontAt(document, 10).pointSizeF(), 21);
    EXPECT_DOUBLE_EQ(textViewOf(document)
                         ->typingAttributes()
                         .value(platform::FontAttributeName)
                         .value<QFont>()
                         .pointSizeF(),
                     21);
}

// From 12 the steps lead to 13, then 12, then 11. At the bounds a step leaves the size alone:
// smaller at 5 stays 5 and bigger at 500 stays 500.
TEST_F(DocumentToolbar, BiggerAndSmallerStepOnePointWithinTheBounds)
{
    Vx5Document *document = openDocument(false, QStringLiteral("grow"));
    textViewOf(document)->setSelectedRange(Range{0, 4});
    document->changeCharSizeFromToolbar(12);
    chooseMenuItem(document, kBigger);
    EXPECT_DOUBLE_EQ(fontAt(document, 0).pointSizeF(), 13);
    chooseMenuItem(document, kSmaller);
    chooseMenuItem(document, kSmaller);
    EXPECT_DOUBLE_EQ(fontAt(document, 0).pointSizeF(), 11);
    document->changeCharSizeFromToolbar(5);
    chooseMenuItem(document, kSmaller);
    EXPECT_DOUBLE_EQ(fontAt(document, 0).pointSizeF(), 5);
    document->changeCharSizeFromToolbar(500);
    chooseMenuItem(document, kBigger);
    EXPECT_DOUBLE_EQ(fontAt(document, 0).pointSizeF(), 500);
}

TEST_F(DocumentToolbar, TheFontAndSizeControlsShowTheSelectionsFont)
{
    Vx5Document *document = openDocument(false, QStringLiteral("show me"));
    textViewOf(document)->setSelectedRange(Range{0, 4});
    document->changeCharSizeFromToolbar(19);
    // A selection inside the resized text still has one size. Changing it requests the toolbar
    // update, which is then run at once so that the controls can be read.
    textViewOf(document)->setSelectedRange(Range{1, 2});
    runLazyUpdate(document);
    EXPECT_EQ(document->windowController()->charSizeMenu()->currentText(), QStringLiteral("19"));
    Vx5FontPopUpButton *fonts = document->windowController()->fontPopupMenu();
    const QString family = fontAt(document, 1).family();
    // The menu need not list the family of the text on every machine. Where it does not, there is
    // no entry to compare.
    if (fonts->fontNames().contains(family))
        EXPECT_EQ(fonts->selectedEntry()->text(), fonts->fontDisplayNameFor(family));
}

} // namespace

namespace {

// Adds typing into the toolbar's search field. The modifiers apply to the Return that ends the
// entry, not to the text.
class ToolbarFind : public DocumentToolbar
{
protected:
    static void typeInSearchField(Vx5Document *document, const QString &text,
                                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Vx5SearchField *field = document->windowController()->searchField();
        field->setFocus();
        // Replaces what an earlier search left in the field, since typed keys would otherwise be
        // added to it.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return, modifiers);
    }
};

TEST_F(ToolbarFind, ReturnFindsTheNextMatchInModeOne)
{
    // Stored before the document opens, so that the mode is in place when Return is pressed.
    platform::UserDefaults::standard().setInteger(QStringLiteral("Vx5ToolbarFindMode"), 1);
    Vx5Document *document = openDocument(true, QStringLiteral("one two one two"));
    // A widget can hold the keyboard focus only in the active window, and this test and the next
    // both depend on focus.
    document->window()->activateWindow();
    // An empty selection at the start makes the first "two", at 4 with length 3, the next match,
    // and not the one at 12.
    textViewOf(document)->setSelectedRange(Range{0, 0});
    typeInSearchField(document, QStringLiteral("two"));
    EXPECT_TRUE(eventually([document] {
        return textViewOf(document)->selectedRange() == Range{4, 3};
    }));
    EXPECT_EQ(Vx5TextFinder::sharedInstance()->findString(), QStringLiteral("two"));
}

// Follows the focus from the text to the field and back.
TEST_F(ToolbarFind, AnEmptyFieldOnlyMovesTheFocusAndEscapeReturnsToTheText)
{
    Vx5Document *document = openDocument(true, QStringLiteral("text"));
    document->window()->activateWindow();
    Vx5SearchField *field = document->windowController()->searchField();
    field->clear();
    textViewOf(document)->setFocus();
    // The starting point is asserted, so that the field's focus below is known to come from the
    // command.
    ASSERT_TRUE(eventually([document] { return textViewOf(document)->hasFocus(); }));
    chooseMenuItem(document, menutag::toolbar::goToFindField); // Go to Toolbar Find Field
    EXPECT_TRUE(eventually([field] { return field->hasFocus(); }));
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(eventually([document] { return textViewOf(document)->hasFocus(); }));
}

} // namespace

namespace {

// Reaches the menus of the search and replace fields, which are found by type among the
// controller's child objects.
class ToolbarFindMenus : public ToolbarFind
{
protected:
    static Vx6ToolbarFieldMenus *menusOf(Vx5Document *document)
    {
        return document->windowController()->findChild<Vx6ToolbarFieldMenus *>();
    }
    static QStringList titles(QMenu *menu)
    {
        // The menu brings its entries up to date when it is about to show. The signal stands in
        // for opening it, so that the list reflects the present history.
        emit menu->aboutToShow();
        QStringList list;
        for (QAction *entry : menu->actions())
            list.append(entry->isSeparator() ? QStringLiteral("-") : entry->text());
        return list;
    }
};

// The menu has five commands, a separator, the history, another separator and Clear History. That
// makes 8 entries with no history and 9 with one search in it.
TEST_F(ToolbarFindMenus, TheSearchMenuHoldsTheCommandsTheHistoryAndClearHistory)
{
    platform::UserDefaults::standard().setInteger(QStringLiteral("Vx5ToolbarFindMode"), 1);
    Vx5Document *document = openDocument(true, QStringLiteral("one two one two"));
    QMenu *menu = menusOf(document)->searchMenu();
    QAction *clear = nullptr;
    emit menu->aboutToShow();
    for (QAction *entry : menu->actions()) {
        // Clear History is recognised by its data value. It is triggered before anything is
        // counted, so searches left by earlier tests cannot change the numbers.
        if (entry->data().toInt() == 9999)
            clear = entry;
    }
    ASSERT_TRUE(clear);
    clear->trigger();
    QStringList shown = titles(menu);
    ASSERT_EQ(shown.size(), 8) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shown.at(0), QStringLiteral("Show Find Panel"));
    EXPECT_EQ(shown.mid(5), (QStringList{"-", "-", "Clear History"}));

    typeInSearchField(document, QStringLiteral("two"));
    shown = titles(menu);
    ASSERT_EQ(shown.size(), 9);
    // With one search the separators are at 5 and 7, and the history entry lies between them at 6.
    EXPECT_EQ(shown.at(6), QStringLiteral("two"));
    Vx5SearchField *field = document->windowController()->searchField();
    // The field is emptied first, so that the text found afterwards must have come from the
    // history entry.
    field->clear();
    menu->actions().at(6)->trigger();
    EXPECT_EQ(field->text(), QStringLiteral("two"));
    menu->actions().last()->trigger(); // Clear History
    EXPECT_EQ(titles(menu).size(), 8);
}

// The fields are set directly and no Return is pressed, so the command has to take both strings
// from them when it runs. Both matches change: "one two one two" becomes "1 two 1 two".
TEST_F(ToolbarFindMenus, TheReplaceMenuRunsReplaceAllWithBothFields)
{
    Vx5Document *document = openDocument(true, QStringLiteral("one two one two"));
    auto *wc = document->windowController();
    wc->searchField()->setText(QStringLiteral("one"));
    wc->replaceField()->setText(QStringLiteral("1"));
    QMenu *menu = menusOf(document)->replaceMenu();
    emit menu->aboutToShow();
    for (QAction *entry : menu->actions()) {
        // The command is found by its menu tag, not by its position or title. If no entry carried
        // the tag, nothing would run and the wait below would fail.
        if (entry->data().toInt() == menutag::find::replaceAllInDocument)
            entry->trigger();
    }
    EXPECT_TRUE(
        eventually([document] { return document->string() == QStringLiteral("1 two 1 two"); }));
}

} // namespace
