/*
 * Drives a text view with synthetic keys, mouse clicks, input method events and named commands,
 * then checks the text, the selection, the undo history and the clipboards that result. A test
 * builds its own BaseEditor, whose view, storage, layout and undo stack come from BareTextView, so
 * no document state passes from one test to the next. The clipboard and the primary selection
 * belong to the process, so a test that reads one of them puts known text there first. Ranges are
 * a location and a length in UTF-16 units, and a caret is a range of length zero.
 */
#include "platform/text/TextViewBase.h"

#include "platform/PrimarySelection.h"
#include "platform/UndoManager.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"
#include "support/BareTextView.h"
#include "support/RowNames.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {

struct BaseEditor : BareTextView
{
    explicit BaseEditor(const QString &text = QString()) : BareTextView(text, 14, QSize(400, 300))
    {
    }
    // Each call is one turn of the event loop, as a burst of typing is for the undo grouping.
    void type(const QString &text)
    {
        // The characters go in one after another and the event loop turns only after the last, so
        // a string such as XYZ lands in a single undo step.
        QTest::keyClicks(&view, text);
        QCoreApplication::processEvents();
    }
    // Turns the event loop after the key as well, so work queued by the key is done before the
    // caller looks at the text or sends the next key.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&view, key, modifiers);
        QCoreApplication::processEvents();
    }
};

// Typing XYZ at 1 in abc gives aXYZbc with the caret at 1 + 3 = 4, and Backspace then takes the Z.
// That makes two undo steps, and the two undos and two redos pass through the same three texts in
// both directions, so redo keeps the boundaries between steps.
TEST(TextViewBase, TypingInsertsAtTheCaretAndUndoesAsOneStep)
{
    BaseEditor e(QStringLiteral("abc"));
    e.view.setSelectedRange(Range{1, 0});
    e.type(QStringLiteral("XYZ"));
    EXPECT_EQ(e.text(), QStringLiteral("aXYZbc"));
    EXPECT_EQ(e.view.selectedRange(), (Range{4, 0}));
    e.key(Qt::Key_Backspace);
    EXPECT_EQ(e.text(), QStringLiteral("aXYbc"));
    // Deleting after typing is a step of its own.
    e.undo.undo();
    EXPECT_EQ(e.text(), QStringLiteral("aXYZbc"));
    e.undo.undo();
    EXPECT_EQ(e.text(), QStringLiteral("abc"));
    e.undo.redo();
    EXPECT_EQ(e.text(), QStringLiteral("aXYZbc"));
    e.undo.redo();
    EXPECT_EQ(e.text(), QStringLiteral("aXYbc"));
}

// Home moves the caret between the two bursts, so the 0 can't join the step that holds 12. The
// first undo takes back the 0 alone and leaves abc12; the second takes back the 12.
TEST(TextViewBase, MovingTheCaretStartsANewUndoStep)
{
    BaseEditor e(QStringLiteral("abc"));
    e.view.setSelectedRange(Range{3, 0});
    e.type(QStringLiteral("12"));
    e.key(Qt::Key_Home);
    e.type(QStringLiteral("0"));
    EXPECT_EQ(e.text(), QStringLiteral("0abc12"));
    e.undo.undo();
    EXPECT_EQ(e.text(), QStringLiteral("abc12"));
    e.undo.undo();
    EXPECT_EQ(e.text(), QStringLiteral("abc"));
}

// One keystroke replaces both selections, and one undo restores both. The first replacement makes
// the text two shorter, so the second X goes in at 8 - 2 = 6 and its caret ends up at 7.
TEST(TextViewBase, TypingReplacesEverySelectedRange)
{
    BaseEditor e(QStringLiteral("one two three"));
    e.view.setSelectedRanges({Range{0, 3}, Range{8, 5}});
    e.type(QStringLiteral("X"));
    EXPECT_EQ(e.text(), QStringLiteral("X two X"));
    EXPECT_EQ(e.view.selectedRanges(), (QVector<Range>{{1, 0}, {7, 0}}));
    e.undo.undo();
    EXPECT_EQ(e.text(), QStringLiteral("one two three"));
}

// One row of the command table: the command runs on text with the selection before, and must leave
// expectedText with the selection after. The texts are read as UTF-8 while the ranges count UTF-16
// units, so offsets can't be taken from the byte length of a literal.
struct CommandCase
{
    const char *command;
    const char *text;
    Range before;
    const char *expectedText;
    Range after;
};

class TextViewCommands : public ::testing::TestWithParam<CommandCase>
{
};

// A refused command ends the test at the ASSERT, because comparing text and selection would then
// say nothing about the command. The command name is added to the failure messages to identify the
// row.
TEST_P(TextViewCommands, RunsByName)
{
    const CommandCase &c = GetParam();
    BaseEditor e(QString::fromUtf8(c.text));
    e.view.setSelectedRange(c.before);
    ASSERT_TRUE(e.view.doCommandBySelector(QString::fromLatin1(c.command)));
    EXPECT_EQ(e.text(), QString::fromUtf8(c.expectedText)) << c.command;
    EXPECT_EQ(e.view.selectedRange(), c.after) << c.command;
}

// U+20BB7 is a surrogate pair, so moveRight goes from 1 to 3 and deleteBackward removes two units.
// moveLeft with a selection collapses it to its start instead of stepping further.
// moveToEndOfParagraph stops before the newline, 3 to 5, while selectParagraph takes the newline
// in, giving a length of 3. deleteToEndOfParagraph normally spares the newline, but removes it
// when the caret already stands in front of it. transpose swaps the characters around the caret
// and moves on, but at the paragraph's end swaps the two before it and stays put.
const CommandCase commandCases[] = {
    {"moveLeft", "abc", {2, 0}, "abc", {1, 0}},
    {"moveLeft", "abc", {1, 2}, "abc", {1, 0}},
    {"moveRight", "a\U00020BB7b", {1, 0}, "a\U00020BB7b", {3, 0}},
    {"moveRightAndModifySelection", "abc", {1, 0}, "abc", {1, 1}},
    {"moveWordRight", "foo bar", {0, 0}, "foo bar", {3, 0}},
    {"moveWordLeft", "foo bar", {7, 0}, "foo bar", {4, 0}},
    {"moveWordRight", "日本語のテキスト", {0, 0}, "日本語のテキスト", {3, 0}},
    {"moveToBeginningOfParagraph", "ab\ncd", {4, 0}, "ab\ncd", {3, 0}},
    {"moveToEndOfParagraph", "ab\ncd\n", {3, 0}, "ab\ncd\n", {5, 0}},
    {"moveToEndOfLine", "ab\ncd", {0, 0}, "ab\ncd", {2, 0}},
    {"moveToEndOfDocument", "ab\ncd", {0, 0}, "ab\ncd", {5, 0}},
    {"moveDown", "abc\ndef", {1, 0}, "abc\ndef", {5, 0}},
    {"moveUp", "abc\ndef", {5, 0}, "abc\ndef", {1, 0}},
    {"moveDownAndModifySelection", "abc\ndef", {1, 0}, "abc\ndef", {1, 4}},
    {"selectAll", "abc", {1, 0}, "abc", {0, 3}},
    {"selectWord", "foo bar", {5, 0}, "foo bar", {4, 3}},
    {"selectParagraph", "ab\ncd\nef", {4, 0}, "ab\ncd\nef", {3, 3}},
    {"deleteBackward", "abc", {2, 0}, "ac", {1, 0}},
    {"deleteBackward", "a\U00020BB7", {3, 0}, "a", {1, 0}},
    {"deleteBackward", "abc", {0, 0}, "abc", {0, 0}},
    {"deleteForward", "abc", {0, 0}, "bc", {0, 0}},
    {"deleteForward", "abc", {0, 2}, "c", {0, 0}},
    {"deleteWordBackward", "foo bar", {7, 0}, "foo ", {4, 0}},
    {"deleteToEndOfParagraph", "abc\ndef", {1, 0}, "a\ndef", {1, 0}},
    {"deleteToEndOfParagraph", "abc\ndef", {3, 0}, "abcdef", {3, 0}},
    {"transpose", "abc", {1, 0}, "bac", {2, 0}},
    {"transpose", "abc\n", {3, 0}, "acb\n", {3, 0}},
    {"insertNewline", "ab", {1, 0}, "a\nb", {2, 0}},
    {"insertTab", "ab", {1, 1}, "a\t", {2, 0}},
    {"insertLineBreak", "ab", {1, 0}, "a\u2028b", {2, 0}},
};

INSTANTIATE_TEST_SUITE_P(Table, TextViewCommands, ::testing::ValuesIn(commandCases),
                         [](const ::testing::TestParamInfo<CommandCase> &info) {
                             // GoogleTest needs unique names within a suite, and commands such as
                             // moveLeft appear in more than one row, so the row index is appended.
                             return vxtest::testName(info.param.command) + "_" +
                                    std::to_string(info.index);
                         });

// The return value is how a caller learns that a name was not handled, so an unknown one must give
// false rather than pass unnoticed.
TEST(TextViewBase, UnknownCommandsAreRefused)
{
    BaseEditor e;
    EXPECT_FALSE(e.view.doCommandBySelector(QStringLiteral("launchRockets")));
    EXPECT_TRUE(e.view.hasCommand(QStringLiteral("yank")));
}

// The caret at 5 stands before the space, so the deleted text is the space and world together.
// Yank must bring it back unchanged at the new caret, which puts the space at the front of the
// result.
TEST(TextViewBase, KilledTextIsYankedBack)
{
    BaseEditor e(QStringLiteral("hello world"));
    e.view.setSelectedRange(Range{5, 0});
    e.view.doCommandBySelector(QStringLiteral("deleteToEndOfLine"));
    EXPECT_EQ(e.text(), QStringLiteral("hello"));
    e.view.setSelectedRange(Range{0, 0});
    e.view.doCommandBySelector(QStringLiteral("yank"));
    EXPECT_EQ(e.text(), QStringLiteral(" worldhello"));
}

// Qt sends a ShortcutOverride before the key press, and a widget that accepts it claims the key
// for itself. Leaving Alt+F unaccepted lets the menu bar have it. The event carries the text f
// like an ordinary key, so the modifier has to keep it from being typed.
TEST(TextViewBase, AltWithALetterIsLeftToTheMenuBar)
{
    BaseEditor e(QStringLiteral("abc"));
    e.view.setSelectedRange(Range{3, 0});
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_F, Qt::AltModifier, QStringLiteral("f"));
    override.ignore(); // as the shortcut map sends it
    QCoreApplication::sendEvent(&e.view, &override);
    EXPECT_FALSE(override.isAccepted());
    QTest::keyClick(&e.view, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(e.text(), QStringLiteral("abc"));
    QTest::keyClick(&e.view, Qt::Key_Left, Qt::AltModifier); // a key with a command stays here
    EXPECT_EQ(e.view.selectedRange(), (Range{2, 0}));
}

// End goes from 0 to 3, before the newline. Down keeps that column in the second line, 4 + 3 = 7.
// Shift+Left extends backwards to select the f at 6, and Tab replaces it as any typed text would.
// The steps build on one another, so changing one shifts the expectations after it.
TEST(TextViewBase, KeysRunTheirCommands)
{
    BaseEditor e(QStringLiteral("abc\ndef"));
    e.view.setSelectedRange(Range{0, 0});
    QTest::keyClick(&e.view, Qt::Key_End);
    EXPECT_EQ(e.view.selectedRange(), (Range{3, 0}));
    QTest::keyClick(&e.view, Qt::Key_Down);
    EXPECT_EQ(e.view.selectedRange(), (Range{7, 0}));
    QTest::keyClick(&e.view, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(e.view.selectedRange(), (Range{6, 1}));
    QTest::keyClick(&e.view, Qt::Key_Tab);
    EXPECT_EQ(e.text(), QStringLiteral("abc\nde\t"));
    QTest::keyClick(&e.view, Qt::Key_Return);
    EXPECT_EQ(e.text(), QStringLiteral("abc\nde\t\n"));
}

// Composition text sits in the storage as marked text, so text() includes it. A further
// composition event replaces the marked range instead of adding to it: two characters at 1 become
// three, not five. The commit swaps them for 日本 and leaves the caret at 1 + 2 = 3.
TEST(TextViewBase, InputMethodCompositionIsMarkedTextThenCommitted)
{
    BaseEditor e(QStringLiteral("ab"));
    e.view.setSelectedRange(Range{1, 0});
    QInputMethodEvent compose(QStringLiteral("にほ"), {});
    QCoreApplication::sendEvent(&e.view, &compose);
    EXPECT_EQ(e.text(), QStringLiteral("aにほb"));
    EXPECT_TRUE(e.view.hasMarkedText());
    EXPECT_EQ(e.view.markedRange(), (Range{1, 2}));
    QInputMethodEvent more(QStringLiteral("にほん"), {});
    QCoreApplication::sendEvent(&e.view, &more);
    EXPECT_EQ(e.text(), QStringLiteral("aにほんb"));
    // The default constructor leaves the preedit text empty, so this event ends the composition as
    // well as committing its string.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("日本"));
    QCoreApplication::sendEvent(&e.view, &commit);
    EXPECT_EQ(e.text(), QStringLiteral("a日本b"));
    EXPECT_FALSE(e.view.hasMarkedText());
    EXPECT_EQ(e.view.selectedRange(), (Range{3, 0}));
    e.undo.undo(); // the composition itself left no undo steps
    EXPECT_EQ(e.text(), QStringLiteral("ab"));
    EXPECT_FALSE(e.undo.canUndo());
}

// The first line takes 11 characters with its newline, so index 14 is position 3 of the second
// line. The surrounding text is limited to the caret's own paragraph, and the cursor position
// counts from the start of that paragraph, so 3 is expected and not 14.
TEST(TextViewBase, CandidateWindowIsPlacedAtTheCaret)
{
    BaseEditor e(QStringLiteral("first line\nsecond"));
    e.view.setSelectedRange(Range{14, 0});
    const QRect cursor = e.view.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QRectF caret = e.layout.insertionPointRectForCharacterIndex(14);
    // The layout's caret is shifted by the viewport's place inside the view, since the query
    // answers for the view as a whole. The tolerance leaves room for the rounding in toRect().
    EXPECT_NEAR(cursor.left(), caret.left() + e.view.viewport()->x(), 1.5);
    EXPECT_NEAR(cursor.top(), caret.top() + e.view.viewport()->y(), 1.5);
    EXPECT_GT(cursor.height(), 10);
    EXPECT_EQ(e.view.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("second"));
    EXPECT_EQ(e.view.inputMethodQuery(Qt::ImCursorPosition).toInt(), 3);
}

// The edits go straight to the storage, so the view has to learn of them from there. Two
// characters before the selection become three, which moves it by 3 - 2 = 1 from 4 to 5 with its
// length kept. Once the text is empty, a caret at 0 is the one range left that fits.
TEST(TextViewBase, EditsFromElsewhereMoveTheSelection)
{
    BaseEditor e(QStringLiteral("abcdef"));
    e.view.setSelectedRange(Range{4, 1});
    e.storage.replaceCharacters(Range{0, 2}, QStringLiteral("XYZ"));
    EXPECT_EQ(e.view.selectedRange(), (Range{5, 1}));
    e.storage.replaceCharacters(Range{0, e.storage.length()}, QString());
    EXPECT_EQ(e.view.selectedRange(), (Range{0, 0}));
}

// Pasting at 7 appends the copied word. The cut range of five covers copy and the space after it,
// so mecopy is left.
TEST(TextViewBase, CopyAndPasteGoThroughTheClipboard)
{
    BaseEditor e(QStringLiteral("copy me"));
    e.view.setSelectedRange(Range{0, 4});
    e.view.copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("copy"));
    e.view.setSelectedRange(Range{7, 0});
    e.view.paste();
    EXPECT_EQ(e.text(), QStringLiteral("copy mecopy"));
    e.view.setSelectedRange(Range{0, 5});
    e.view.cut();
    EXPECT_EQ(e.text(), QStringLiteral("mecopy"));
}

// The scale factor counts text points for a point of the viewport, so a larger factor shows
// smaller text. With a viewport 300 wide, a factor of 2 gives a container 600 wide and 0.5 gives
// one of 150, and the text wraps to that width.
TEST(TextViewBase, ZoomScalesTheDocumentNotTheText)
{
    BaseEditor e(QStringLiteral("zoom"));
    e.view.setScaleFactor(2);
    EXPECT_EQ(e.view.scaleFactor(), 2);
    // The container tracks the view: twice as many text points fit across.
    EXPECT_NEAR(e.container.width(), 2 * e.view.viewport()->width(), 1);
    e.view.setScaleFactor(0.5);
    EXPECT_NEAR(e.container.width(), 0.5 * e.view.viewport()->width(), 1);
}

TEST(TextViewBase, ClickingPlacesTheCaret)
{
    BaseEditor e(QStringLiteral("abc\ndef"));
    const QRectF target = e.layout.insertionPointRectForCharacterIndex(5);
    // The centre of the caret before e, converted to the viewport and moved one pixel right, falls
    // just inside that character, where the nearest boundary is still 5.
    const QPoint at =
        e.view.geometry().containerToViewport(target.center()).toPoint() + QPoint(1, 0);
    QTest::mouseClick(e.view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(e.view.selectedRange(), (Range{5, 0}));
    QTest::mouseClick(
        e.view.viewport(), Qt::LeftButton, Qt::ControlModifier,
        e.view.geometry()
                .containerToViewport(e.layout.insertionPointRectForCharacterIndex(1).center())
                .toPoint() +
            QPoint(1, 0));
    // The Control click adds a caret and keeps the old one. The ranges come back in text order, so
    // the caret added second is listed first.
    EXPECT_EQ(e.view.selectedRanges(), (QVector<Range>{{1, 0}, {5, 0}}));
}

// Rendering the viewport into an image needs no shown window. The low threshold asks only that
// glyphs were drawn, whatever font or smoothing drew them.
TEST(TextViewBase, PaintsOffscreenWithoutAWindowSystem)
{
    BaseEditor e(QStringLiteral("paint\nme"));
    QImage image(e.view.viewport()->size(), QImage::Format_RGB32);
    e.view.viewport()->render(&image);
    int dark = 0;
    // qGray runs from 0 for black to 255 for white, and the comparison adds 1 for a pixel in the
    // darker half.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 20);
}

// Lets the primary selection work inside the process where the display keeps none.
struct PrimarySelectionStandIn
{
    // The switch holds for the whole process, so the destructor turns it off even when a failed
    // assertion leaves the test early. Declare the object before the editor, as the tests below
    // do, so that it outlives the view.
    PrimarySelectionStandIn() { PrimarySelection::setStandInEnabled(true); }
    ~PrimarySelectionStandIn() { PrimarySelection::setStandInEnabled(false); }
};

// Gives the viewport point to click for a caret before the character at index. The extra pixel
// moves it off the boundary into that character, which matters to a double-click, since that picks
// the word under the point.
QPoint pointBefore(BaseEditor &e, qsizetype index)
{
    const QRectF caret = e.layout.insertionPointRectForCharacterIndex(index);
    return e.view.geometry().containerToViewport(caret.center()).toPoint() + QPoint(1, 0);
}

TEST(TextViewBase, SelectingTextSetsThePrimarySelectionNotTheClipboard)
{
    struct Case
    {
        const char *how;
        // Runs on a fresh editor holding hello world, and has to leave expected in the primary
        // selection.
        std::function<void(BaseEditor &)> select;
        QString expected;
    };
    const Case cases[] = {
        {"drag",
         [](BaseEditor &e) {
             // The drag passes through 3 before it ends at 5, so the text handed over has to be
             // the final selection, hello, and not the hel of the halfway point.
             QTest::mousePress(e.view.viewport(), Qt::LeftButton, {}, pointBefore(e, 0));
             QTest::mouseMove(e.view.viewport(), pointBefore(e, 3));
             QTest::mouseMove(e.view.viewport(), pointBefore(e, 5));
             QTest::mouseRelease(e.view.viewport(), Qt::LeftButton, {}, pointBefore(e, 5));
         },
         "hello"},
        {"shift+arrows",
         [](BaseEditor &e) {
             // Starting before the w at 6, three extensions to the right take in w, o and r.
             e.view.setSelectedRange(Range{6, 0});
             for (int i = 0; i < 3; ++i)
                 e.key(Qt::Key_Right, Qt::ShiftModifier);
         },
         "wor"},
        {"select all", [](BaseEditor &e) { e.key(Qt::Key_A, Qt::ControlModifier); }, "hello world"},
        {"double-click",
         [](BaseEditor &e) {
             // Index 8 lies inside world, which runs from 6 to 11, so the word is taken in both
             // directions from the point.
             QTest::mouseDClick(e.view.viewport(), Qt::LeftButton, {}, pointBefore(e, 8));
         },
         "world"},
        {"several ranges",
         [](BaseEditor &e) {
             // The text of several ranges is joined with a newline: h from 0 and w from 6 give two
             // lines.
             e.view.setSelectedRanges({Range{0, 1}, Range{6, 1}});
         },
         "h\nw"},
    };
    PrimarySelectionStandIn standIn;
    for (const Case &c : cases) {
        BaseEditor e(QStringLiteral("hello world"));
        // Both places get known text first, so neither a leftover from the case before nor a
        // selection that was never handed over can pass.
        PrimarySelection::setText(QStringLiteral("before"));
        QGuiApplication::clipboard()->setText(QStringLiteral("clipboard"));
        c.select(e);
        // The drag, double-click and several-ranges cases don't turn the event loop themselves, so
        // queued work is run here before the result is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(PrimarySelection::text(), c.expected) << c.how;
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("clipboard")) << c.how;
    }
}

// A caret covers no text, so neither placing it with a click nor moving it with an arrow key may
// replace what the primary selection holds.
TEST(TextViewBase, ACaretAloneLeavesThePrimarySelection)
{
    PrimarySelectionStandIn standIn;
    BaseEditor e(QStringLiteral("hello world"));
    PrimarySelection::setText(QStringLiteral("kept"));
    QTest::mouseClick(e.view.viewport(), Qt::LeftButton, {}, pointBefore(e, 4));
    e.key(Qt::Key_Right);
    QCoreApplication::processEvents();
    EXPECT_EQ(PrimarySelection::text(), QStringLiteral("kept"));
}

// The paste goes to the click point at 4 and not over the selected word, so one survives and the
// caret ends after the X at 5. The clipboard is given different text to show that it is neither
// the source nor changed.
TEST(TextViewBase, MiddleClickPastesThePrimarySelectionAtTheClickPoint)
{
    PrimarySelectionStandIn standIn;
    BaseEditor e(QStringLiteral("one two"));
    e.view.setSelectedRange(Range{0, 3});
    // Lets the selected word reach the primary selection now, so that it can't arrive later and
    // replace the X set next.
    QCoreApplication::processEvents();
    PrimarySelection::setText(QStringLiteral("X"));
    QGuiApplication::clipboard()->setText(QStringLiteral("clipboard"));
    QTest::mouseClick(e.view.viewport(), Qt::MiddleButton, {}, pointBefore(e, 4));
    QCoreApplication::processEvents();
    EXPECT_EQ(e.text(), QStringLiteral("one Xtwo"));
    EXPECT_EQ(e.view.selectedRange(), (Range{5, 0}));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("clipboard"));
    // The y directly follows the pasted X, yet the paste stays a step of its own: the first undo
    // removes the y and the second the X.
    e.type(QStringLiteral("y"));
    e.undo.undo();
    EXPECT_EQ(e.text(), QStringLiteral("one Xtwo"));
    e.undo.undo();
    EXPECT_EQ(e.text(), QStringLiteral("one two"));
}

// Covers the two reasons to do nothing: an empty primary selection in an editable view, and text
// to paste in a view that can't be edited.
TEST(TextViewBase, MiddleClickChangesNothingWithoutTextOrEditing)
{
    PrimarySelectionStandIn standIn;
    struct Case
    {
        const char *primary;
        bool editable;
    } cases[] = {{"", true}, {"X", false}};
    for (const Case &c : cases) {
        BaseEditor e(QStringLiteral("one two"));
        e.view.setEditable(c.editable);
        PrimarySelection::setText(QString::fromUtf8(c.primary));
        QTest::mouseClick(e.view.viewport(), Qt::MiddleButton, {}, pointBefore(e, 4));
        QCoreApplication::processEvents();
        EXPECT_EQ(e.text(), QStringLiteral("one two")) << c.primary;
        // Unchanged text alone would not show that an empty step had been recorded, which the user
        // would meet as an undo that does nothing.
        EXPECT_FALSE(e.undo.canUndo());
    }
}

} // namespace
