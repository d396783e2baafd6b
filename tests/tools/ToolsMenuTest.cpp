// The Text Tools menu on an open document, chosen as the user chooses it: what the text, the
// selection and one Undo show afterwards, and the questions and refusals on the way.
#include "app/Vx5MainMenu.h"
#include "app/Vx5ServiceTextTools.h"
#include "app/Vx5TextToolServices.h"
#include "document/Vx5Document.h"
#include "document/Vx5HanZenConvSheet.h"
#include "document/Vx5SheetController.h"
#include "document/Vx5TextStorage.h"
#include "names/Vx5MenuTags.h"
#include "platform/Alert.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "support/EditorFixture.h"
#include "support/TextViewPointer.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

using platform::Range;
namespace texttools = menutag::texttools;

namespace {

// Drives each command through the window's own menu bar, then reads the result back from the text
// storage, the view's selection, the alerts and the undo manager. open() must succeed before the
// other helpers are used, because it sets the document and view that they dereference.
class ToolsMenu : public EditorFixture
{
protected:
    void TearDown() override
    {
        // The responders set by the sheet tests capture locals of the test body by reference.
        // Dropping the responder first keeps the rest of the teardown from calling into a stack
        // frame that is gone.
        Vx5SheetController::setResponder(nullptr);
        EditorFixture::TearDown();
    }

    // A plain-text file with the text, open in a window, its text view focused.
    bool open(const QString &text)
    {
        platform::UserDefaults::standard().setBool(QStringLiteral("Vx5PlainText"), true);
        const QString path = makeFile(QStringLiteral("tools.txt"), text.toUtf8());
        document = Vx5Document::openDocumentWithPath(path, nullptr);
        // The tests wrap open() in ASSERT_TRUE, so a false result here ends the test before the
        // null view or document is used.
        if (!document || !waitUntilOpened({document}))
            return false;
        view = document->splitView()->firstTextView();
        view->setFocus();
        return true;
    }
    QString text() const { return document->textStorage()->string(); }
    void choose(int tag)
    {
        QAction *action = Vx5MainMenu::actionWithTag(document->window()->menuBar(), tag);
        // A fatal assertion leaves just this helper. When an item is missing the test is marked
        // failed but goes on with its next line, so expect follow-on failures after the first one.
        ASSERT_TRUE(action) << tag;
        Vx5MainMenu::performItem(action, document->windowController());
    }
    // One step back, as Edit > Undo does once the command's event has ended.
    void undo()
    {
        settle();
        choose(menutag::edit::undo);
    }

    Vx5Document *document = nullptr;
    Vx5TextView *view = nullptr;
};

TEST_F(ToolsMenu, ADocumentThatIsNotEditableBeepsAndAsksNothing)
{
    ASSERT_TRUE(open(QStringLiteral("abc\n")));
    document->setEditable(false);
    // An empty selection is the case in which a command may ask about the whole document, so the
    // empty alert list below shows that the refusal comes before any question.
    view->setSelectedRange(Range{0, 0});
    // The beep counter is a running total, so tests compare it with a reading taken beforehand.
    // Two refused commands must add exactly two.
    const quint64 beeps = platform::Alert::beepCount();
    choose(texttools::upperCase);
    choose(texttools::tabsToSpaces);
    EXPECT_EQ(platform::Alert::beepCount(), beeps + 2);
    EXPECT_TRUE(alertTitles().isEmpty());
    EXPECT_EQ(text(), QStringLiteral("abc\n"));
}

TEST_F(ToolsMenu, AnEmptySelectionAsksBeforeTheWholeText)
{
    ASSERT_TRUE(open(QStringLiteral("a\u3000b\n")));
    view->setSelectedRange(Range{1, 0});
    // Answer 1 declines the question and answer 0, used further down, accepts it. After declining,
    // both the text and the caret must be where they were.
    answerAlerts({1});
    choose(texttools::fullWidthSpaceToSingle);
    ASSERT_EQ(alertTitles().size(), 1);
    EXPECT_EQ(alertTitles().first(),
              QStringLiteral("'Full-width Space To Single Spaces' will be carried out for the "
                             "whole document. Are you sure?"));
    EXPECT_EQ(text(), QStringLiteral("a\u3000b\n"));
    EXPECT_EQ(view->selectedRange(), (Range{1, 0}));

    answerAlerts({0});
    choose(texttools::fullWidthSpaceToSingle);
    EXPECT_EQ(text(), QStringLiteral("a  b\n"));
    // The ideographic space turns into two ordinary spaces, so the text grows from 4 to 5 units,
    // and the selection afterwards spans the whole converted text instead of returning to the
    // caret.
    EXPECT_EQ(view->selectedRange(), (Range{0, 5}));
    undo();
    EXPECT_EQ(text(), QStringLiteral("a\u3000b\n"));
}

TEST_F(ToolsMenu, ThreeRangesConvertAndUndoAsOneStep)
{
    ASSERT_TRUE(open(QStringLiteral("ＡＢ-ｱｲ\nＣＤ-ｳｴ\nＥＦ-ｵｶ\n")));
    // The text view has no Alt-drag box selection; Ctrl-drags add the ranges one by one.
    textviewpointer::dragSelect(view, 0, 5);
    textviewpointer::dragSelect(view, 6, 11, Qt::ControlModifier);
    textviewpointer::dragSelect(view, 12, 17, Qt::ControlModifier);
    // Each line is five characters and a newline, which puts the three ranges at 0, 6 and 12.
    ASSERT_EQ(view->selectedRanges(), (QVector<Range>{{0, 5}, {6, 5}, {12, 5}}));
    choose(texttools::unifyCharacterWidth);
    EXPECT_EQ(text(), QStringLiteral("AB-アイ\nCD-ウエ\nEF-オカ\n"));
    // The full-width letters narrow and the half-width kana widen, one unit for one unit. Kana
    // without voicing marks are used, so no pair merges into one character and the ranges keep
    // their places and lengths.
    EXPECT_EQ(view->selectedRanges(), (QVector<Range>{{0, 5}, {6, 5}, {12, 5}}));
    EXPECT_TRUE(alertTitles().isEmpty());
    undo();
    EXPECT_EQ(text(), QStringLiteral("ＡＢ-ｱｲ\nＣＤ-ｳｴ\nＥＦ-ｵｶ\n"));
    // One undo has restored three converted ranges and nothing is left to undo, which proves that
    // the replacements were grouped rather than recorded one by one.
    EXPECT_FALSE(document->undoManager()->canUndo());
}

TEST_F(ToolsMenu, LineCommandsRefuseSeveralRanges)
{
    ASSERT_TRUE(open(QStringLiteral("one\ntwo\nthree\n")));
    // The ranges lie in two different lines. A line command has no single block to work on here,
    // so it must show the alert and leave the text alone.
    view->setSelectedRanges({Range{0, 2}, Range{4, 2}});
    choose(texttools::reverseLines);
    ASSERT_EQ(alertTitles().size(), 1);
    EXPECT_EQ(alertTitles().first(), QStringLiteral("Rectangular Selection is not allowed."));
    EXPECT_EQ(text(), QStringLiteral("one\ntwo\nthree\n"));
}

TEST_F(ToolsMenu, ReverseAndCountDuplicatesWorkOnWholeLines)
{
    ASSERT_TRUE(open(QStringLiteral("first\nlast")));
    // The range covers units 2 to 7, from inside the first line to inside the second, and is
    // widened to both. The last line has no newline and gains one when it moves up, so 10 units
    // become 11.
    view->setSelectedRange(Range{2, 6});
    choose(texttools::reverseLines);
    EXPECT_EQ(text(), QStringLiteral("last\nfirst\n"));
    EXPECT_EQ(view->selectedRange(), (Range{0, 11}));

    view->setSelectedRange(Range{0, 0});
    // The text is replaced directly in the storage, and the selection is empty, so the command
    // asks first and the queued answer 0 lets it run.
    document->textStorage()->setString(QStringLiteral("a\na\nb\na"));
    answerAlerts({0});
    choose(texttools::countDuplicateLines);
    // Only neighbouring equal lines are counted together: the third a stands after b and gets its
    // own count of 1 instead of raising the first to 3.
    EXPECT_EQ(text(), QStringLiteral("2 a\n1 b\n1 a\n"));
}

TEST_F(ToolsMenu, CaseCommandsWidenACaretToItsWord)
{
    ASSERT_TRUE(open(QStringLiteral("hello world straße\n")));
    view->setSelectedRange(Range{2, 0});
    choose(texttools::upperCase);
    EXPECT_EQ(text(), QStringLiteral("HELLO world straße\n"));
    // The caret at 8 lies in the word at 6 to 10, and the single character at 14 lies in the word
    // at 12 to 17. Both are widened to the whole word, so a partial selection is treated like a
    // caret.
    view->setSelectedRanges({Range{8, 0}, Range{14, 1}});
    choose(texttools::upperCase);
    EXPECT_EQ(text(), QStringLiteral("HELLO WORLD STRASSE\n"));
    // The sharp s becomes two letters, so the last word grows from 6 to 7 units and its range must
    // grow with it. The word before keeps its length, so the second range still starts at 12.
    EXPECT_EQ(view->selectedRanges(), (QVector<Range>{{6, 5}, {12, 7}}));
    view->setSelectedRange(Range{0, 19});
    // Capitalizing also lowers the letters after the first. It works on the text as it now stands,
    // so the doubled s stays.
    choose(texttools::capitalize);
    EXPECT_EQ(text(), QStringLiteral("Hello World Strasse\n"));
}

TEST_F(ToolsMenu, NormalisationReportsTheChangeAndUndoesAsOneStep)
{
    ASSERT_TRUE(open(QStringLiteral("\u00e9t\u00e9\n")));
    view->setSelectedRange(Range{0, 3});
    choose(texttools::decomposeUnicode);
    EXPECT_EQ(text(), QStringLiteral("e\u0301te\u0301\n"));
    ASSERT_EQ(alertTitles().size(), 1);
    // The count is of characters changed, not of units added to the text: the two accented letters
    // count and the plain t between them does not.
    EXPECT_EQ(alertTitles().last(), QStringLiteral("2 precomposed characters were decomposed."));
    undo();
    EXPECT_EQ(text(), QStringLiteral("\u00e9t\u00e9\n"));

    view->setSelectedRange(Range{0, 0});
    answerAlerts({1});
    choose(texttools::precomposeUnicode);
    EXPECT_EQ(alertTitles().last(),
              QStringLiteral("Unicode\u3000Normalize (Precompose) will be carried out for the "
                             "whole document. Are you sure?"));
    // The titles pile up over the test: the first is the report on decomposing and the second is
    // this question. A third would mean that the declined command ran anyway.
    EXPECT_EQ(alertTitles().size(), 2); // declined: no report

    // This range holds just the plain t. Being non-empty it raises no question, and with nothing
    // to compose the command still reports, but with the message for no finds.
    view->setSelectedRange(Range{1, 1});
    choose(texttools::precomposeUnicode);
    EXPECT_EQ(alertTitles().last(), QStringLiteral("No combining character sequences were found."));
    EXPECT_EQ(text(), QStringLiteral("\u00e9t\u00e9\n"));
}

TEST_F(ToolsMenu, SpacesThatReachATabStopBecomeATabAndBack)
{
    ASSERT_TRUE(open(QStringLiteral("ab\tx\n")));
    // The positions depend on layout, which may not be done yet, so the test waits until the
    // character after the tab has a place to the right of zero.
    ASSERT_TRUE(eventually([&] { return document->locationForCharacterAtIndex(3).x() > 0; }));
    const qreal tabEnd = document->locationForCharacterAtIndex(3).x();
    const qreal start = document->locationForCharacterAtIndex(2).x();
    const qreal space = QFontMetricsF(view->layoutManager()->font()).horizontalAdvance(u' ');
    // The tab runs from the left edge of index 2 to that of index 3. Its width in spaces is
    // rounded to the nearest whole number, so the expectation follows the font instead of a fixed
    // tab size.
    const int spaces = int(std::lround((tabEnd - start) / space));
    ASSERT_GE(spaces, 2);

    view->setSelectedRange(Range{0, 5});
    choose(texttools::tabsToSpaces);
    EXPECT_EQ(text(), QStringLiteral("ab") + QString(spaces, u' ') + QStringLiteral("x\n"));
    // The text was 5 units with the tab as one of them, so with the tab replaced it is 4 plus the
    // number of spaces.
    EXPECT_EQ(view->selectedRange(), (Range{0, 4 + spaces}));

    // A stop on a space's left edge counts: the space the stop falls in ends the run.
    const int reaching = int(std::floor((tabEnd - start) / space + 1e-3)) + 1;
    const QString spaced = QStringLiteral("ab") + QString(reaching, u' ') + QStringLiteral("x\n");
    document->textStorage()->setString(spaced);
    view->setSelectedRange(Range{0, spaced.size()});
    choose(texttools::spacesToTabs);
    EXPECT_EQ(text(), QStringLiteral("ab\tx\n"));
    EXPECT_EQ(view->selectedRange(), (Range{0, 5}));
}

TEST_F(ToolsMenu, TheKanaToggleFollowsTheLastRange)
{
    ASSERT_TRUE(open(QStringLiteral("あい ウエ\n")));
    // The first range is hiragana and the last is katakana. The last one decides the direction for
    // both, so the first is already in the target form and stays as it is.
    view->setSelectedRanges({Range{0, 2}, Range{3, 2}});
    choose(texttools::hiraganaKatakana);
    EXPECT_EQ(text(), QStringLiteral("あい うえ\n"));

    // Now the whole selection is hiragana, so the same item turns it the other way.
    view->setSelectedRange(Range{0, 5});
    choose(texttools::hiraganaKatakana);
    EXPECT_EQ(text(), QStringLiteral("アイ ウエ\n"));
}

TEST_F(ToolsMenu, KanjiBecomeTheirReadings)
{
    ASSERT_TRUE(open(QStringLiteral("東京は2009年\n")));
    view->setSelectedRange(Range{0, 8});
    choose(texttools::kanjiToHiragana);
    EXPECT_EQ(text(), QStringLiteral("とうきょうは2009ねん\n"));
    // The readings are longer than the kanji: five kana for the first two characters and two for
    // the last one, with the particle and the digits kept, so 8 units become 12 and the selection
    // follows.
    EXPECT_EQ(view->selectedRange(), (Range{0, 12}));
}

TEST_F(ToolsMenu, TheWidthSheetConvertsUnderItsFlagAndKeepsIt)
{
    ASSERT_TRUE(open(QStringLiteral("ＡＢＣ１２３！\n")));
    Vx5HanZenConvSheet *shown = nullptr;
    // The responder runs when a sheet is shown and hands over its pointer, which lets the test
    // work the sheet's controls after the command has returned.
    Vx5SheetController::setResponder(
        [&](QDialog *sheet) { shown = qobject_cast<Vx5HanZenConvSheet *>(sheet); });
    view->setSelectedRange(Range{0, 7});
    choose(texttools::toHalfWidth);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->flagField()->text(), QStringLiteral("E0000041FFFFFFFE"));
    EXPECT_TRUE(shown->classBox(1)->isChecked());
    EXPECT_FALSE(shown->classBox(0)->isChecked());
    EXPECT_TRUE(shown->symbolBox(1)->isEnabled());

    shown->classBox(2)->click(); // digits off
    shown->classBox(3)->click(); // symbols off
    // The leading hex digit holds the class bits: switching off two classes takes it from E to 2.
    // The low digits keep the symbol choices even though their boxes are now disabled.
    EXPECT_EQ(shown->flagField()->text(), QStringLiteral("20000041FFFFFFFE"));
    EXPECT_FALSE(shown->symbolBox(1)->isEnabled());
    EXPECT_FALSE(shown->checkAllButton()->isEnabled());
    shown->convertClicked();
    // With just the letters left on, the digits and the exclamation mark stay full-width.
    EXPECT_EQ(text(), QStringLiteral("ABC１２３！\n"));
    EXPECT_EQ(platform::UserDefaults::standard().unsignedIntegerForKey(
                  QStringLiteral("Vx5ZenToHanConvFlag")),
              0x20000041FFFFFFFEULL);

    // The sheet opened a second time must start from the flag stored by the conversion, not from
    // the value it first showed.
    choose(texttools::toHalfWidth);
    EXPECT_EQ(shown->flagField()->text(), QStringLiteral("20000041FFFFFFFE"));
    shown->cancelClicked();
}

TEST_F(ToolsMenu, TheReplaceWorkerChangesNothingWithoutAMatchOrWithABadPattern)
{
    ASSERT_TRUE(open(QStringLiteral("plain text\n")));
    settle();
    ASSERT_FALSE(document->undoManager()->canUndo());
    // The return value is the number of replacements, with -1 for a pattern that does not compile.
    // Neither outcome may leave an undo step behind.
    EXPECT_EQ(document->doReplaceFrom(QStringLiteral("z+"), QStringLiteral("y"), Range{0, 10}, 0),
              0);
    EXPECT_EQ(document->doReplaceFrom(QStringLiteral("(t"), QStringLiteral("y"), Range{0, 10}, 0),
              -1);
    settle();
    EXPECT_FALSE(document->undoManager()->canUndo());
    EXPECT_EQ(text(), QStringLiteral("plain text\n"));

    EXPECT_EQ(
        document->doReplaceFrom(QStringLiteral("t(\\w)"), QStringLiteral("T\\1"), Range{0, 10}, 0),
        1);
    // The pattern needs a word character after the t, so the t that ends the text does not match
    // and the count is 1. The captured letter is put back by the reference in the replacement.
    EXPECT_EQ(text(), QStringLiteral("plain Text\n"));
    undo();
    EXPECT_EQ(text(), QStringLiteral("plain text\n"));
}

TEST_F(ToolsMenu, TheWidthSheetsCheckAllAndClearAllTouchTheSymbolsOnly)
{
    ASSERT_TRUE(open(QStringLiteral("text\n")));
    Vx5HanZenConvSheet *shown = nullptr;
    Vx5SheetController::setResponder(
        [&](QDialog *sheet) { shown = qobject_cast<Vx5HanZenConvSheet *>(sheet); });
    choose(texttools::toFullWidth);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->flagField()->text(), QStringLiteral("9000003E00000000"));
    EXPECT_TRUE(shown->classBox(0)->isChecked());
    shown->checkAllButton()->click();
    // The symbol flags fill the low 39 bits, for boxes 0 to 38. Check All sets them and Clear All
    // resets them, while the leading 9 with the class bits stays through both.
    EXPECT_EQ(shown->flagField()->text(), QStringLiteral("9000007FFFFFFFFF"));
    EXPECT_TRUE(shown->symbolBox(0)->isChecked());
    shown->clearAllButton()->click();
    EXPECT_EQ(shown->flagField()->text(), QStringLiteral("9000000000000000"));
    EXPECT_FALSE(shown->symbolBox(38)->isChecked());

    // A typed text form sets the boxes; one that is no flag is refused.
    shown->flagField()->setText(QStringLiteral("2000000000000001"));
    shown->flagTextEdited();
    EXPECT_TRUE(shown->classBox(1)->isChecked());
    EXPECT_FALSE(shown->classBox(3)->isChecked());
    // Bit 0 is set in the typed flag, yet its box is disabled, because the class for symbols is
    // off.
    EXPECT_FALSE(shown->symbolBox(0)->isEnabled());
    const quint64 beeps = platform::Alert::beepCount();
    shown->flagField()->setText(QStringLiteral("not a flag"));
    shown->flagTextEdited();
    EXPECT_EQ(platform::Alert::beepCount(), beeps + 1);
    // Refused text is replaced by the last valid flag, so the field and the boxes cannot drift
    // apart.
    EXPECT_EQ(shown->flagField()->text(), QStringLiteral("2000000000000001"));
    shown->cancelClicked();
    // Cancelling must discard the edits: the stored flag is still the one the sheet opened with.
    EXPECT_EQ(platform::UserDefaults::standard().unsignedIntegerForKey(
                  QStringLiteral("Vx5HanToZenConvFlag")),
              0x9000003E00000000ULL);

    document->setEditable(false);
    // The pointer still refers to the earlier sheet, so it is cleared to make the check below mean
    // that no new sheet appeared. The beep total counts from the reading taken before the refused
    // flag, hence two.
    shown = nullptr;
    choose(texttools::toFullWidth);
    EXPECT_FALSE(shown);
    EXPECT_EQ(platform::Alert::beepCount(), beeps + 2);
}

TEST_F(ToolsMenu, TheUnifyServiceRunsTheUnifyTool)
{
    ASSERT_TRUE(open(QStringLiteral("ＡＢＣ１ｱｲｳ")));
    Vx5TextToolServices::install();
    const Vx5ServiceTextTools::Tool unify = Vx5ServiceTextTools::shared().doUnifyCharWidth;
    // The tool is copied out before the shared table is emptied. Emptying it ahead of the
    // assertion leaves no installed tools for later tests, even if this one fails.
    Vx5ServiceTextTools::shared() = {};
    ASSERT_TRUE(unify);
    unify(document, Range{0, 7}, false);
    EXPECT_EQ(text(), QStringLiteral("ABC1アイウ"));
}

} // namespace
