// Replace All on the front document as the panel's button and the toolbar run it: the text and
// its attributes, what is selected afterwards, one undo for all, the question before the whole
// text, the progress sheet, the status message and the sounds.
#include "FindTestSupport.h"

#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "find/StopKeyPoll.h"
#include "find/Vx5ProgressSheet.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextStorage.h"
#include "support/FindSounds.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"

#include <QColor>
#include <QDialog>
#include <QLabel>
#include <QTest>

using platform::Range;

namespace {

// A character without a foreground colour yields an invalid QVariant, which is how the tests below
// tell an untouched character from a coloured one.
QVariant colourAt(Vx5Document *document, qsizetype index)
{
    return document->textStorage()->attributeAt(platform::ForegroundColorAttributeName, index);
}

// The texts on the progress sheets of the document's window.
QStringList sheetTexts(Vx5Document *document)
{
    // findChildren walks the whole tree of children and also returns hidden dialogs, so a sheet
    // that has ended is still listed until its object is deleted. Labels without text are left
    // out, so only the visible wording is compared.
    QStringList texts;
    for (QDialog *sheet : document->window()->findChildren<QDialog *>())
        for (QLabel *label : sheet->findChildren<QLabel *>())
            if (!label->text().isEmpty())
                texts << label->text();
    return texts;
}

} // namespace

// Each test opens a document, sets the option word and the strings, runs the command and compares
// the text, the message and the sounds. In the option word, 0x40 makes the whole text the scope
// without a question, 0x8 makes the find string a regular expression, and 0 restricts the work to
// the selection.
class ReplaceAll : public FindFixture
{
protected:
    void TearDown() override
    {
        StopKeyPoll::setStandIn(nullptr);
        FindFixture::TearDown();
    }
    void setStrings(const QString &find, const QString &replace)
    {
        finder().setFind(find, replace);
    }
};

// The replacement is one character longer than its match, so the second match moves: the X at 5
// ends up at 6, and its XY fills 6 and 7. Both new characters must be red, although only the X
// was, and the letters between must stay without colour.
TEST_F(ReplaceAll, ReplacementsTakeTheAttributesOfTheirMatch)
{
    Vx5Document *document = openDocument(QStringLiteral("aaXbbX"), {0, 0});
    const QColor red(Qt::red);
    for (qsizetype at : {2, 5})
        document->textStorage()->addAttribute(Range{at, 1}, platform::ForegroundColorAttributeName,
                                              red);
    setOptionWord(0x40);
    setStrings(QStringLiteral("X"), QStringLiteral("XY"));
    finder().replaceAll(nullptr);
    ASSERT_EQ(textOf(document), QStringLiteral("aaXYbbXY"));
    for (qsizetype at : {2, 3, 6, 7})
        EXPECT_EQ(colourAt(document, at), QVariant(red)) << at;
    for (qsizetype at : {0, 1, 4, 5})
        EXPECT_FALSE(colourAt(document, at).isValid()) << at;
    EXPECT_EQ(document->shortMessage(), QStringLiteral("2 Replaced."));
    EXPECT_EQ(finder().replacedCount(), 2);
    EXPECT_TRUE(alertTitles().isEmpty()); // the whole-text scope asks nothing
    // The selection covers the whole text after the change: six characters plus one more for each
    // of the two replacements.
    EXPECT_EQ(viewOf(document)->selectedRange(), (Range{0, 8}));
}

// The pattern x* finds no x in the text but matches the empty string at 0, 1, 2 and 3, the last
// being the end of the text. That gives four insertions for three characters.
TEST_F(ReplaceAll, EmptyMatchesInsertBeforeEveryCharacterAndAtTheEnd)
{
    Vx5Document *document = openDocument(QStringLiteral("abc"), {0, 0});
    const QColor red(Qt::red);
    // Only the c is red. Its dash lands at 4 and the c itself at 5, so the closing dash at 6 can
    // only have its red from the c.
    document->textStorage()->addAttribute(Range{2, 1}, platform::ForegroundColorAttributeName, red);
    setOptionWord(0x40 | 0x8);
    setStrings(QStringLiteral("x*"), QStringLiteral("-"));
    finder().replaceAll(nullptr);
    ASSERT_EQ(textOf(document), QStringLiteral("-a-b-c-"));
    // Each dash carries the attributes of the character after it, the last of the one before.
    EXPECT_FALSE(colourAt(document, 2).isValid());
    EXPECT_EQ(colourAt(document, 4), QVariant(red));
    EXPECT_EQ(colourAt(document, 6), QVariant(red));
    EXPECT_EQ(document->shortMessage(), QStringLiteral("4 Replaced."));
}

// The selected ranges read "cat dog", "cat dog" and "dog cat"; the cat at 16 lies between the
// second and the third and must survive. Three replacements therefore come from a text with four
// matches.
TEST_F(ReplaceAll, ThreeSelectedRangesAreOneUndoStep)
{
    const QString text = QStringLiteral("cat dog cat dog cat dog cat");
    Vx5Document *document = openDocument(text);
    Vx5TextView *view = viewOf(document);
    view->setSelectedRanges({Range{0, 7}, Range{8, 7}, Range{20, 7}});
    setOptionWord(0);
    setStrings(QStringLiteral("cat"), QStringLiteral("tiger"));
    finder().replaceAll(nullptr);
    EXPECT_EQ(textOf(document), QStringLiteral("tiger dog tiger dog cat dog tiger"));
    // Every range grows by two, the difference between tiger and cat, and later ranges also shift
    // by what was added before them. The third starts at 20 + 2 + 2 = 24 and is 7 + 2 = 9 long.
    EXPECT_EQ(view->selectedRanges(), (QVector<Range>{Range{0, 9}, Range{10, 9}, Range{24, 9}}));
    EXPECT_EQ(document->shortMessage(), QStringLiteral("3 Replaced."));
    // Three separate ranges change, yet one undo must take them all back and one redo must bring
    // them all again.
    EXPECT_EQ(document->undoManager()->undoCount(), 1);
    ASSERT_TRUE(document->undoManager()->undo());
    EXPECT_EQ(textOf(document), text);
    ASSERT_TRUE(document->undoManager()->redo());
    EXPECT_EQ(textOf(document), QStringLiteral("tiger dog tiger dog cat dog tiger"));
}

// With option word 0 the selection is the scope. A bare caret gives none, so the command asks
// before it takes the whole text. Answers are button indexes: 1 cancels, 0 accepts.
TEST_F(ReplaceAll, NothingSelectedAsksFirst)
{
    const QString text = QStringLiteral("one two one");
    Vx5Document *document = openDocument(text, {3, 0});
    setOptionWord(0);
    setStrings(QStringLiteral("one"), QStringLiteral("1"));
    answerAlerts({1}); // Cancel
    finder().replaceAll(nullptr);
    ASSERT_EQ(alertTitles().size(), 1);
    EXPECT_TRUE(alertTitles().first().contains(QStringLiteral("'Replace All'")));
    EXPECT_EQ(textOf(document), text);
    // A cancelled question must leave no empty undo step behind, and it is not a failure, so no
    // beep follows either.
    EXPECT_FALSE(document->undoManager()->canUndo());
    EXPECT_TRUE(sounds.isEmpty());

    answerAlerts({0}); // OK
    finder().replaceAll(nullptr);
    EXPECT_EQ(textOf(document), QStringLiteral("1 two 1"));
    EXPECT_EQ(document->shortMessage(), QStringLiteral("2 Replaced."));

    // The toolbar's Replace All in Selection asks the same.
    answerAlerts({1});
    setStrings(QStringLiteral("two"), QStringLiteral("2"));
    // The question depends on an empty selection, so the caret is set explicitly rather than
    // relying on what the previous replace all left selected.
    viewOf(document)->setSelectedRange(Range{0, 0});
    finder().replaceAllinSelection(nullptr);
    // The titles add up over the whole test: one for the cancelled run, one for the accepted run
    // and one for this command.
    EXPECT_EQ(alertTitles().size(), 3);
    EXPECT_EQ(textOf(document), QStringLiteral("1 two 1"));
}

TEST_F(ReplaceAll, TheSheetShowsTheLayoutWait)
{
    Vx5Document *document = openDocument(QStringLiteral("a b a"), {0, 0});
    document->window()->show();
    document->window()->activateWindow();
    // The test waits for the window to be active before the command runs, as activation by the
    // window system is asynchronous.
    ASSERT_TRUE(QTest::qWaitForWindowActive(document->window()));
    setOptionWord(0x40);
    setStrings(QStringLiteral("a"), QStringLiteral("c"));
    finder().replaceAll(nullptr);
    // The ended sheet is hidden and goes with the next turn of the event loop.
    EXPECT_EQ(sheetTexts(document),
              (QStringList{"Replace All", "Calculating layout, wait a while..."}));
    // The finder lets go of the sheet as soon as the run ends, while the dialog object still hangs
    // on the window. That is why the texts can be read above although no sheet is current any
    // more.
    EXPECT_EQ(finder().replaceProgressSheet(), nullptr);
    settle();
    EXPECT_TRUE(sheetTexts(document).isEmpty());
}

// The four rows fail for different reasons but share one outcome: the text as it was, a single
// beep, a message and nothing to undo. In "too complex" the closing exclamation mark keeps $ from
// matching, and 40 letters can be split into ones and twos in 165,580,141 ways, so a backtracking
// engine must give up at some bound.
TEST_F(ReplaceAll, FailuresChangeNothing)
{
    const struct
    {
        const char *name;
        QString text;
        QString find, replace;
        unsigned word;
        const char *status;
    } cases[] = {
        {"no match", "abc", "x", "y", 0x40, "Not found."},
        {"bad pattern", "abc", "a(", "y", 0x48, "Regular Expression Error!"},
        {"the escape character alone", "abc", "a", "\\", 0x48, "Regular Expression Error!"},
        {"too complex", QString(40, u'a') + u'!', "(a|aa)+$", "x", 0x48,
         "Regular expression too complex for this text."},
    };
    for (const auto &row : cases) {
        // The sounds are compared as a whole list, so the beep of the previous row has to go
        // first.
        sounds.clear();
        Vx5Document *document = openDocument(row.text, {0, 0});
        setOptionWord(row.word);
        setStrings(row.find, row.replace);
        finder().replaceAll(nullptr);
        EXPECT_EQ(textOf(document), row.text) << row.name;
        EXPECT_EQ(document->shortMessage(), QString::fromUtf8(row.status)) << row.name;
        EXPECT_EQ(sounds, QStringList{kBeep}) << row.name;
        EXPECT_FALSE(document->undoManager()->canUndo()) << row.name;
    }
}

TEST_F(ReplaceAll, ARefusedChangeCountsNothing)
{
    // A script replaces in a document whose editing is prevented: its view refuses the change.
    Vx5Document *document = openDocument(QStringLiteral("one one"), {0, 0});
    document->setEditable(false);
    // The text holds two matches, yet both the returned number and the message say 0: the count
    // stands for changes made in the document, not for matches found.
    const int replaced = finder().replaceAll(QStringLiteral("one"), QStringLiteral("1"), 0x40,
                                             false, document, false);
    EXPECT_EQ(replaced, 0);
    EXPECT_EQ(textOf(document), QStringLiteral("one one"));
    EXPECT_EQ(document->shortMessage(), QStringLiteral("0 Replaced."));
    EXPECT_FALSE(document->undoManager()->canUndo());

    // The panel's command refuses at once.
    setOptionWord(0x40);
    // Cleared so that the list below holds only what the panel's command plays.
    sounds.clear();
    finder().replaceAll(nullptr);
    EXPECT_EQ(textOf(document), QStringLiteral("one one"));
    EXPECT_EQ(sounds, QStringList{kBeep});
}

TEST_F(ReplaceAll, TheStopKeyKeepsTheTextBehindTheLastReplacedMatch)
{
    const QString text = QStringLiteral("a1 a2 a3 a4 a5");
    for (const unsigned word : {0x40u, 0x48u}) {
        Vx5Document *document = openDocument(text, {0, 0});
        int polls = 0;
        StopKeyPoll::setStandIn([&polls] { return ++polls == 3; });
        setOptionWord(word);
        setStrings(QStringLiteral("a"), QStringLiteral("b"));
        sounds.clear();
        finder().replaceAll(nullptr);
        EXPECT_EQ(textOf(document), QStringLiteral("b1 b2 a3 a4 a5")) << word;
        EXPECT_EQ(document->shortMessage(), QStringLiteral("2 Replaced.")) << word;
        EXPECT_EQ(sounds, QStringList{kBeep}) << word;
        // One undo restores the full text, so a run that was stopped is still a single step.
        document->undoManager()->undo();
        EXPECT_EQ(textOf(document), text) << word;
    }
}

// The call brings its own strings and options, here 0, so it works inside the selection "a x a".
// Two replacements of one character by two make its length 5 + 2 = 7.
TEST_F(ReplaceAll, ProgrammaticReplaceAllLeavesTheUsersSettings)
{
    Vx5Document *document = openDocument(QStringLiteral("x a x a"), {2, 5});
    setOptionWord(0x4);
    finder().setFind(QStringLiteral("mine"), QStringLiteral("yours"));
    const int replaced =
        finder().replaceAll(QStringLiteral("a"), QStringLiteral("bb"), 0, false, document, false);
    EXPECT_EQ(replaced, 2);
    EXPECT_EQ(textOf(document), QStringLiteral("x bb x bb"));
    EXPECT_EQ(viewOf(document)->selectedRange(), (Range{2, 7})); // the range, grown
    EXPECT_EQ(finder().findString(), QStringLiteral("mine"));
    EXPECT_EQ(finder().replaceString(), QStringLiteral("yours"));
    // The conditions are fetched again before the check, so it shows that the user's word 0x4
    // still applies and not the 0 passed to the call.
    finder().getFindConditions();
    EXPECT_EQ(finder().findOptions(), 0x4u);
    EXPECT_EQ(finder().replaceProgressSheet(), nullptr);

    // Recorded, the strings stay.
    finder().replaceAll(QStringLiteral("x"), QStringLiteral("y"), 0x40, true, document, true);
    // The selection left by the first call starts at 2, but 0x40 widens the scope to the whole
    // text, so the x at 0 is replaced as well.
    EXPECT_EQ(textOf(document), QStringLiteral("y bb y bb"));
    EXPECT_EQ(finder().findString(), QStringLiteral("x"));
}
