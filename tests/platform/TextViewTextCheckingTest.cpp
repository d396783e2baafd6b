// Text checking as a user meets it in a text view: words typed, what the screen shows, the
// spelling panel's buttons, the substitutions made while typing and undoing them.
#include "platform/text/TextViewBase.h"

#include "platform/Alert.h"
#include "platform/SpellChecker.h"
#include "platform/UndoManager.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/SpellingPanel.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"
#include "support/BareTextView.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;
using TextChecking = TextViewBase::TextChecking;

namespace {

// An editor that types one key at a time and can search its own picture for the red of spelling
// marks.
struct Editor : BareTextView
{
    explicit Editor(const QString &text = QString()) : BareTextView(text, 16, QSize(500, 300)) {}
    ~Editor()
    {
        // The spelling panel is shared and outlives the editor, so it is hidden here to keep one
        // test's open panel from reaching the next. There is none to hide if no test has opened it
        // yet.
        if (SpellingPanel *panel = SpellingPanel::existing())
            panel->hide();
    }
    void type(const QString &text)
    {
        // The event loop turns after each character, so checks and substitutions triggered by a
        // key have run before the next key arrives. A newline is sent as Return, the way a user
        // enters it.
        for (QChar character : text) {
            if (character == QLatin1Char('\n'))
                QTest::keyClick(&view, Qt::Key_Return);
            else
                QTest::keyClicks(&view, QString(character));
            QCoreApplication::processEvents();
        }
    }
    // Red pixels of the grab in the band below the characters of a range.
    int redPixelsUnder(Range range)
    {
        // Grabbing paints the viewport at this moment, so the picture shows the current marks even
        // if no paint event has been handled yet.
        const QImage shot = view.viewport()->grab().toImage();
        int count = 0;
        for (const QRectF &box : layout.rectsForCharacterRange(range)) {
            const QRect area = view.geometry().containerToViewport(box).toAlignedRect();
            // The scan covers the whole character box and two rows beneath it, since an underline
            // can reach below the box.
            for (int y = area.top(); y <= area.bottom() + 2; ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    // A box may lie partly outside the viewport, and pixels outside the picture
                    // must not be read.
                    if (!shot.rect().contains(x, y))
                        continue;
                    const QColor pixel = shot.pixelColor(x, y);
                    // Strong red alone passes: black text fails on the red channel, white ground
                    // on green and blue, and a pale smoothed edge such as 255, 150, 150 fails too.
                    count += pixel.red() > 180 && pixel.green() < 90 && pixel.blue() < 90;
                }
            }
        }
        return count;
    }
    // Uses the same colour test over the whole viewport, so zero means that no mark is visible
    // anywhere, not just under one word.
    int redPixels()
    {
        const QImage shot = view.viewport()->grab().toImage();
        int count = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QColor pixel = shot.pixelColor(x, y);
                count += pixel.red() > 180 && pixel.green() < 90 && pixel.blue() < 90;
            }
        }
        return count;
    }
    // Finds the first occurrence in the text as it is now, so call it again after an edit has
    // moved things. A word that is not there gives a location of -1.
    Range find(const QString &word) const { return Range{text().indexOf(word), word.size()}; }
};

// An action as the menus make it: a tag in its data.
struct MenuItem
{
    // The tag is what validateMenuItem goes by, and it writes the title or check mark back to this
    // action.
    explicit MenuItem(int tag) { action.setData(tag); }
    QAction action;
};

// A failed ASSERT in SetUp keeps the test body from running, so a machine without the dictionary
// reports that one cause instead of a string of odd results.
class TextViewTextCheckingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SpellChecker::shared()->isAvailable()) << "no en_US dictionary";
        // Answers an alert with 0 at once, so that no dialog waits for a user. TearDown removes
        // the responder again because it is not tied to a single editor.
        Alert::setResponder([](const AlertSpec &) { return 0; });
    }
    void TearDown() override { Alert::setResponder(nullptr); }
};

// The recorded range and the painted mark are checked separately, since either could be right
// without the other. Zero red under correct words of the same line shows that the mark does not
// spill past its own word.
TEST_F(TextViewTextCheckingTest, AMisspelledWordTypedIsUnderlinedInRed)
{
    Editor e;
    e.view.toggleContinuousSpellChecking(nullptr);
    e.type(QStringLiteral("This is wrnog and this is right. "));
    EXPECT_EQ(e.view.misspelledRanges(), QVector<Range>{e.find(QStringLiteral("wrnog"))});
    EXPECT_GT(e.redPixelsUnder(e.find(QStringLiteral("wrnog"))), 5);
    EXPECT_EQ(e.redPixelsUnder(e.find(QStringLiteral("right"))), 0);
    EXPECT_EQ(e.redPixelsUnder(e.find(QStringLiteral("This"))), 0);
}

// Japanese is written without spaces, so a whole sentence taken as one word would be marked. The
// second check looks at the entire viewport, since there is no particular word to look under.
TEST_F(TextViewTextCheckingTest, NothingIsUnderlinedInCorrectOrJapaneseText)
{
    Editor e;
    e.view.toggleContinuousSpellChecking(nullptr);
    e.type(QStringLiteral("Every word here is right.\n"));
    e.view.insertText(QStringLiteral("日本語の文章は単語ごとに調べない。カタカナもひらがなも。"));
    EXPECT_TRUE(e.view.misspelledRanges().isEmpty());
    EXPECT_EQ(e.redPixels(), 0);
}

// The caret at the end of spel holds the judgement back; the space after speling ends the word and
// brings the mark.
TEST_F(TextViewTextCheckingTest, TheWordBeingTypedIsJudgedWhenItEnds)
{
    Editor e;
    e.view.toggleContinuousSpellChecking(nullptr);
    e.type(QStringLiteral("spel"));
    EXPECT_EQ(e.redPixels(), 0); // not yet: the word is still being typed
    e.type(QStringLiteral("ing "));
    EXPECT_GT(e.redPixelsUnder(e.find(QStringLiteral("speling"))), 5);
    // Putting the missing letter in takes the mark away.
    e.view.setSelectedRange(Range{3, 0});
    e.type(QStringLiteral("l"));
    // Moving the caret away from the corrected word ends the editing there, so the missing mark
    // reflects a verdict on spelling and not a word still held back.
    e.view.setSelectedRange(Range{e.text().size(), 0});
    EXPECT_EQ(e.text(), QStringLiteral("spelling "));
    EXPECT_EQ(e.redPixels(), 0);
}

// The first toggle has to check text that was there before the switch, and the second has to
// remove marks already made, not just stop new ones.
TEST_F(TextViewTextCheckingTest, SwitchedOffNothingIsMarked)
{
    Editor e(QStringLiteral("Thsi txet is ful of erors."));
    e.view.toggleContinuousSpellChecking(nullptr);
    EXPECT_GT(e.redPixels(), 0);
    e.view.toggleContinuousSpellChecking(nullptr);
    EXPECT_EQ(e.redPixels(), 0);
    EXPECT_TRUE(e.view.misspelledRanges().isEmpty());
}

// A line is 23 characters with its newline and has one misspelled word. Fewer than 100 marks,
// ending before 100 × 23 = 2300, therefore mean fewer than 100 lines checked out of 20000.
// Checking the whole text would make the switch slow on long documents.
TEST_F(TextViewTextCheckingTest, OnlyTheVisiblePartOfALongTextIsChecked)
{
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("A line of wrnog words.\n");
    Editor e(text);
    e.view.toggleContinuousSpellChecking(nullptr);
    // Painting the viewport here makes sure its visible part has been dealt with before the marks
    // are read; the same holds after the scroll below.
    e.view.viewport()->grab();
    const QVector<Range> marks = e.view.misspelledRanges();
    ASSERT_FALSE(marks.isEmpty());
    EXPECT_LT(marks.size(), 100);
    EXPECT_LT(marks.last().end(), 100 * 23);
    // Scrolled to the end, the end is checked too, and the start keeps its marks.
    e.view.scrollRangeToVisible(Range{text.size(), 0});
    e.view.viewport()->grab();
    EXPECT_GT(e.view.misspelledRanges().last().location, text.size() - 100 * 23);
    EXPECT_EQ(e.view.misspelledRanges().first(), marks.first());
}

// The search goes on from the current selection, so repeated calls pass from wrnog to teh. With
// nothing misspelled after teh, the third call starts again from the top.
TEST_F(TextViewTextCheckingTest, CheckDocumentNowSelectsTheNextMisspelledWordAndWraps)
{
    Editor e(QStringLiteral("First wrnog, then teh second."));
    e.view.setSelectedRange(Range{0, 0});
    e.view.checkSpelling(nullptr);
    EXPECT_EQ(e.view.selectedRange(), e.find(QStringLiteral("wrnog")));
    e.view.checkSpelling(nullptr);
    EXPECT_EQ(e.view.selectedRange(), e.find(QStringLiteral("teh")));
    e.view.checkSpelling(nullptr);
    EXPECT_EQ(e.view.selectedRange(), e.find(QStringLiteral("wrnog")));
}

// Opening the panel already searches, so word, suggestion and selection are set before a button is
// pressed. Change replaces the word and searches on. One undo restores the word, and no step is
// left after it, so the replacement was not recorded as a deletion and an insertion.
TEST_F(TextViewTextCheckingTest, ThePanelsChangeReplacesTheWordAsOneUndoStep)
{
    Editor e(QStringLiteral("It is wrnog here."));
    e.view.setSelectedRange(Range{0, 0});
    e.view.showGuessPanel(nullptr);
    SpellingPanel *panel = SpellingPanel::existing();
    ASSERT_TRUE(panel && panel->isVisible());
    EXPECT_EQ(panel->word(), QStringLiteral("wrnog"));
    EXPECT_EQ(panel->correction(), QStringLiteral("wrong"));
    EXPECT_EQ(e.view.selectedRange(), e.find(QStringLiteral("wrnog")));
    QTest::mouseClick(panel->changeButton(), Qt::LeftButton);
    EXPECT_EQ(e.text(), QStringLiteral("It is wrong here."));
    EXPECT_TRUE(panel->word().isEmpty()); // nothing else to find
    e.undo.undo();
    EXPECT_EQ(e.text(), QStringLiteral("It is wrnog here."));
    EXPECT_FALSE(e.undo.canUndo());
    // The menu item's title follows the panel.
    MenuItem item(121001);
    // Validation sets the title from the panel's visibility, so it has to run again after the
    // panel is hidden. Calling showGuessPanel with the panel open closes it.
    EXPECT_TRUE(e.view.validateMenuItem(&item.action));
    EXPECT_EQ(item.action.text(), QStringLiteral("Hide Spelling and Grammar..."));
    e.view.showGuessPanel(nullptr);
    EXPECT_FALSE(panel->isVisible());
    e.view.validateMenuItem(&item.action);
    EXPECT_EQ(item.action.text(), QStringLiteral("Show Spelling and Grammar..."));
}

// zqxwv occurs twice, and ignoring it once covers both places: the search goes on to vlxqrt, and
// after that is learned it does not come back to the second zqxwv.
TEST_F(TextViewTextCheckingTest, IgnoreAndLearnGoOnToTheNextWord)
{
    Editor e(QStringLiteral("zqxwv one, vlxqrt two, zqxwv three."));
    e.view.toggleContinuousSpellChecking(nullptr);
    e.view.setSelectedRange(Range{0, 0});
    e.view.showGuessPanel(nullptr);
    SpellingPanel *panel = SpellingPanel::existing();
    ASSERT_EQ(panel->word(), QStringLiteral("zqxwv"));
    QTest::mouseClick(panel->ignoreButton(), Qt::LeftButton);
    EXPECT_EQ(panel->word(), QStringLiteral("vlxqrt"));
    EXPECT_EQ(e.view.selectedRange(), e.find(QStringLiteral("vlxqrt")));
    QTest::mouseClick(panel->learnButton(), Qt::LeftButton);
    EXPECT_TRUE(panel->word().isEmpty());
    EXPECT_EQ(e.redPixels(), 0); // both marks went with the words
}

// The second hyphen turns the pair into an em dash. A quote after a space becomes an opening one
// and a quote after a letter a closing one, which also gives the apostrophe in don't its curl.
TEST_F(TextViewTextCheckingTest, DashesAndCurlyQuotesAsTheUserTypesEachUndoneOnItsOwn)
{
    Editor e;
    e.view.toggleAutomaticDashSubstitution(nullptr);
    e.view.toggleAutomaticQuoteSubstitution(nullptr);
    e.type(QStringLiteral("a -- b"));
    EXPECT_EQ(e.text(), QStringLiteral("a \u2014 b"));
    e.type(QStringLiteral(" \"quoted\" and 'single' don't"));
    EXPECT_EQ(e.text(), QStringLiteral("a \u2014 b \u201Cquoted\u201D and \u2018single\u2019 "
                                       "don\u2019t"));
    // Empties the text and the undo history, so the undos below meet nothing but the typing of
    // x--. The first turns the dash back into two hyphens and the second removes the typing.
    e.storage.setString(QString());
    e.undo.removeAllActions();
    e.type(QStringLiteral("x--"));
    EXPECT_EQ(e.text(), QStringLiteral("x\u2014"));
    e.undo.undo();
    EXPECT_EQ(e.text(), QStringLiteral("x--"));
    e.undo.undo();
    EXPECT_EQ(e.text(), QString());
}

// The text holds something for four switches, namely dashes, quotes, correction and replacement,
// and a new view must leave it as typed.
TEST_F(TextViewTextCheckingTest, SubstitutionsWaitForTheirSwitches)
{
    Editor e;
    e.type(QStringLiteral("a -- \"b\" teh (c) "));
    EXPECT_EQ(e.text(), QStringLiteral("a -- \"b\" teh (c) "));
}

// A word is replaced when the character after it is typed. The last Teh has nothing after it and
// stays until the newline arrives, and the correction keeps its capital: The.
TEST_F(TextViewTextCheckingTest, TextReplacementAndCorrectionOnAWordBoundary)
{
    Editor e;
    e.view.setTextReplacements({{"(c)", "\u00A9"}, {"omw", "on my way"}});
    e.view.toggleAutomaticTextReplacement(nullptr);
    e.view.toggleAutomaticSpellingCorrection(nullptr);
    e.type(QStringLiteral("omw (c) 2024, teh end. Teh"));
    EXPECT_EQ(e.text(), QStringLiteral("on my way \u00A9 2024, the end. Teh"));
    e.type(QStringLiteral("\n"));
    EXPECT_EQ(e.text(), QStringLiteral("on my way \u00A9 2024, the end. The\n"));
    // A word the dictionary knows, or one too far from any, is left as typed.
    e.type(QStringLiteral("Vellox qwzxv "));
    EXPECT_TRUE(e.text().endsWith(QStringLiteral("Vellox qwzxv ")));
    // Undo takes the correction back first, then the typing.
    e.storage.setString(QString());
    e.undo.removeAllActions();
    e.type(QStringLiteral("teh "));
    EXPECT_EQ(e.text(), QStringLiteral("the "));
    e.undo.undo();
    EXPECT_EQ(e.text(), QStringLiteral("teh "));
    // Undoing the correction also selects the restored word, teh at 0 to 3, and leaves out the
    // space that triggered the change.
    EXPECT_EQ(e.view.selectedRange(), (Range{0, 3}));
}

TEST_F(TextViewTextCheckingTest, TheMenuItemsShowTheSwitches)
{
    Editor e;
    struct Row
    {
        int tag;
        // A pointer to member lets one loop run the different toggles on the same view, with the
        // action passed along as a menu would pass it.
        void (TextViewBase::*toggle)(QAction *);
    };
    const Row rows[] = {
        {121003, &TextViewBase::toggleContinuousSpellChecking},
        {121005, &TextViewBase::toggleAutomaticSpellingCorrection},
        {122301, &TextViewBase::toggleSmartInsertDelete},
        {122302, &TextViewBase::toggleAutomaticQuoteSubstitution},
        {122306, &TextViewBase::toggleAutomaticTextReplacement},
        {122308, &TextViewBase::toggleAutomaticDashSubstitution},
    };
    // The items must start unchecked. The second validation comes after the toggle because it
    // brings the check mark in line with the view's switch.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.tag);
        MenuItem item(row.tag);
        EXPECT_TRUE(e.view.validateMenuItem(&item.action));
        EXPECT_FALSE(item.action.isChecked());
        (e.view.*row.toggle)(&item.action);
        EXPECT_TRUE(e.view.validateMenuItem(&item.action));
        EXPECT_TRUE(item.action.isChecked());
    }
    // No library for these here: present and disabled, their check marks left alone.
    for (int tag : {121004, 122303, 122305, 122401, 122402}) {
        SCOPED_TRACE(tag);
        MenuItem item(tag);
        EXPECT_FALSE(e.view.validateMenuItem(&item.action));
        EXPECT_FALSE(item.action.isChecked());
    }
    // A tag found in neither list above is left enabled, so validation does not disable items it
    // has no rule for.
    MenuItem other(120000);
    EXPECT_TRUE(e.view.validateMenuItem(&other.action));
}

TEST_F(TextViewTextCheckingTest, WithoutADictionaryTheSpellingItemsAreDisabledAndNothingBreaks)
{
    Editor e(QStringLiteral("Thsi is wrnog."));
    // The view is given a checker of its own for a language with no dictionary, so the shared
    // checker used by other tests is not touched.
    e.view.setSpellChecker(std::make_shared<SpellChecker>(QStringLiteral("xx_XX")));
    for (int tag : {121001, 121002, 121003, 121005}) {
        SCOPED_TRACE(tag);
        MenuItem item(tag);
        EXPECT_FALSE(e.view.validateMenuItem(&item.action));
    }
    // Curly quotes need no dictionary, so this item stays available when the spelling items are
    // disabled.
    MenuItem quotes(122302);
    EXPECT_TRUE(e.view.validateMenuItem(&quotes.action));
    // Sent all the same (a shortcut, a script): nothing is marked, changed or found.
    e.view.toggleContinuousSpellChecking(nullptr);
    e.view.toggleAutomaticSpellingCorrection(nullptr);
    e.view.setSelectedRange(Range{0, 0});
    e.view.checkSpelling(nullptr);
    EXPECT_EQ(e.view.selectedRange(), (Range{0, 0}));
    // The earlier search left the caret at 0, so it goes to the end before typing. The teh typed
    // there stays uncorrected although the switch was toggled.
    e.view.setSelectedRange(Range{e.text().size(), 0});
    e.type(QStringLiteral(" teh "));
    EXPECT_EQ(e.text(), QStringLiteral("Thsi is wrnog. teh "));
    EXPECT_EQ(e.redPixels(), 0);
    EXPECT_TRUE(e.view.misspelledRanges().isEmpty());
}

// Deleting two from between its spaces leaves a double space, and the smart mode takes one of them
// away. Cutting three also takes the space before the full stop, giving one. with no gap. Pasting
// directly after one puts a space in front, so the original spacing returns. The plain mode runs
// the same steps to show that the spaces are otherwise left alone.
TEST_F(TextViewTextCheckingTest, SmartDeleteAndPasteKeepOneSpaceBetweenWords)
{
    for (bool smart : {false, true}) {
        SCOPED_TRACE(smart);
        Editor e(QStringLiteral("one two three."));
        if (smart)
            e.view.toggleSmartInsertDelete(nullptr);
        e.view.setSelectedRange(e.find(QStringLiteral("two")));
        e.view.deleteBackward();
        EXPECT_EQ(e.text(), smart ? QStringLiteral("one three.") : QStringLiteral("one  three."));
        // The deletion moved the text after it, so the range is looked up again instead of being
        // worked out from the old text.
        e.view.setSelectedRange(e.find(QStringLiteral("three")));
        e.view.cut();
        EXPECT_EQ(e.text(), smart ? QStringLiteral("one.") : QStringLiteral("one  ."));
        e.view.setSelectedRange(Range{3, 0});
        e.view.paste();
        EXPECT_EQ(e.text(), smart ? QStringLiteral("one three.") : QStringLiteral("onethree  ."));
        // The space added by a smart paste belongs to the same undo step as the word; otherwise
        // one undo would leave a stray space before the full stop.
        e.undo.undo();
        EXPECT_EQ(e.text(), smart ? QStringLiteral("one.") : QStringLiteral("one  ."));
    }
}

} // namespace
