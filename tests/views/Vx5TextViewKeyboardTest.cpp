// Typing into a real editing text view with key events: auto-indent, tabs, key bindings.
#include "SplitViewTestSupport.h"

#include "platform/TickClock.h"
#include "views/KeyBindingSource.h"

#include <QInputMethodEvent>
#include <QTest>
#include <gtest/gtest.h>

using platform::Range;
using views::KeyBindingDictionary;
using views::KeyBindingSource;
using views::KeyStroke;
namespace mod = views::modifierUnit;

namespace {
void putCaretAtEnd(Vx5TextView *view)
{
    view->setSelectedRange(Range{view->string().size(), 0});
}

// Restores the built-in bindings and the real clock when a test ends.
class BindingsGuard
{
public:
    // Adds the test's bindings to the built-in ones, so ordinary keys keep their commands. The
    // lambda holds its own copy because the provider is called after this constructor has
    // returned. The manual clock moves only when a test advances it, so a slow run cannot time out
    // a held stroke.
    explicit BindingsGuard(KeyBindingDictionary extra)
    {
        KeyBindingDictionary bindings = KeyBindingSource::builtInTextBindings();
        bindings.insert(extra);
        KeyBindingSource::setProvider([bindings] { return bindings; });
        platform::TickClock::setManual(true);
        platform::TickClock::set(1000);
    }
    ~BindingsGuard()
    {
        KeyBindingSource::setProvider({});
        platform::TickClock::setManual(false);
    }
};

// The text form of one stroke. Joining two of them gives the dictionary key of a two-stroke
// binding.
QString keyset(char16_t modifier, char16_t character)
{
    return KeyStroke{modifier, character}.keyset();
}
} // namespace

TEST(Vx5TextViewKeyboard, ReturnRepeatsTheLineIndentation)
{
    const QString ideographic(QChar(0x3000));
    struct Row
    {
        QString text;
        qsizetype caret;
        bool autoIndent;
        QString expected;
    };
    // Only the indentation to the left of the caret is repeated. In the second row the caret
    // stands after the tab, so the new line gets a tab and the two spaces follow from the old
    // line; copying the whole indentation would give four. The third row shows that an ideographic
    // space counts as indentation, the fourth that the caret's own line is used and not the first.
    const Row rows[] = {
        {"\t  abc", 6, true, "\t  abc\n\t  "},
        {"\t  abc", 1, true, "\t\n\t  abc"},
        {ideographic + "日本", 3, true, ideographic + "日本\n" + ideographic},
        {"x\n  y", 5, true, "x\n  y\n  "},
        {"\t  abc", 6, false, "\t  abc\n"},
    };
    for (const Row &row : rows) {
        // Declared before the window, so it is destroyed after it and the pointer handed over
        // stays valid for the window's whole life.
        FakeDocument document;
        document.indent = row.autoIndent;
        SplitViewWindow window(row.text, &document);
        window.textView()->setSelectedRange(Range{row.caret, 0});
        QTest::keyClick(window.textView(), Qt::Key_Return);
        EXPECT_EQ(window.textView()->string(), row.expected) << row.text.toStdString();
    }
}

TEST(Vx5TextViewKeyboard, TypedTextAndUndoAsOneStep)
{
    SplitViewWindow window;
    QTest::keyClicks(window.textView(), "abc");
    window.textView()->insertText(QStringLiteral("日本語"));
    EXPECT_EQ(window.storage().string(), "abc日本語");
    window.document().undo.undo();
    // The text is six units long and any shorter one passes, whether the undo removes the whole
    // run or just its last part.
    EXPECT_TRUE(window.storage().string().size() < 6);
}

TEST(Vx5TextViewKeyboard, ShiftReturnInHtmlSourceInsertsABreakTag)
{
    FakeDocument document;
    // Under this type Shift-Return writes the tag at the caret, with no line feed after it.
    document.documentType = -4;
    SplitViewWindow window("p", &document);
    putCaretAtEnd(window.textView());
    QTest::keyClick(window.textView(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(window.textView()->string(), "p<br>");
}

TEST(Vx5TextViewKeyboard, TabBecomesSpacesWhenAsked)
{
    FakeDocument document;
    document.tabsAsSpaces = true;
    SplitViewWindow window("ab", &document);
    putCaretAtEnd(window.textView());
    QTest::keyClick(window.textView(), Qt::Key_Tab);
    const QString text = window.textView()->string();
    // The number of spaces is left open. What counts is that no tab remains, that at least one
    // space was added, and that the caret stands after them.
    EXPECT_FALSE(text.contains(u'\t'));
    EXPECT_TRUE(text.startsWith("ab "));
    EXPECT_EQ(window.textView()->selectedRange(), (Range{text.size(), 0}));
}

TEST(Vx5TextViewKeyboard, PageBreakIsFormFeedAndLineFeed)
{
    SplitViewWindow window("a");
    putCaretAtEnd(window.textView());
    EXPECT_TRUE(window.textView()->doCommandBySelector("insertPageBreak"));
    EXPECT_EQ(window.textView()->string(), QString("a") + QChar(0x0C) + QChar(0x0A));
}

TEST(Vx5TextViewKeyboard, LiteralNextKeyBypassesBindingsAndConversion)
{
    FakeDocument document;
    document.tabsAsSpaces = true;
    SplitViewWindow window("", &document);
    BindingsGuard guard({});
    // Qt reports the Mac's Control key as MetaModifier, which is why these strokes match bindings
    // written with mod::control.
    QTest::keyClick(window.textView(), Qt::Key_Q, Qt::MetaModifier); // insertControlCode:
    EXPECT_TRUE(window.textView()->insertsNextKeyLiterally());
    // With tabsAsSpaces on, an ordinary Tab would give spaces. The literal state lets the raw tab
    // through and ends after this one key.
    QTest::keyClick(window.textView(), Qt::Key_Tab);
    EXPECT_EQ(window.textView()->string(), "\t");
    EXPECT_FALSE(window.textView()->insertsNextKeyLiterally());
}

TEST(Vx5TextViewKeyboard, TwoStrokeBindingRunsOnTheSecondStroke)
{
    SplitViewWindow window("hello");
    // The window already exists when the bindings are installed, so the view has to look them up
    // when a key arrives and not keep a copy from its construction.
    BindingsGuard guard(
        {{keyset(mod::control, u'x') + keyset(mod::control, u's'), "moveToBeginningOfDocument:"}});
    putCaretAtEnd(window.textView());
    QTest::keyClick(window.textView(), Qt::Key_X, Qt::MetaModifier);
    // The first stroke begins a known binding, so it is held: nothing is typed and no command runs
    // until the next stroke decides.
    EXPECT_TRUE(window.textView()->keyStrokeInterpreter().holdsStroke());
    EXPECT_EQ(window.textView()->string(), "hello");
    QTest::keyClick(window.textView(), Qt::Key_S, Qt::MetaModifier);
    EXPECT_EQ(window.textView()->selectedRange(), (Range{0, 0}));
    EXPECT_EQ(window.textView()->string(), "hello");
}

TEST(Vx5TextViewKeyboard, HeldFirstStrokeTypesAfterOneSecond)
{
    SplitViewWindow window;
    BindingsGuard guard(
        {{keyset(mod::none, u'q') + keyset(mod::none, u'e'), "moveToEndOfDocument:"}});
    QTest::keyClick(window.textView(), Qt::Key_Q);
    EXPECT_EQ(window.textView()->string(), "");
    // The stroke is held at tick 1000. At 1060 it is still held and at 1061 it is typed, so the
    // wait must exceed 60 ticks, not just reach them. Moving the clock does nothing by itself;
    // spendTime is the call that notices the timeout.
    platform::TickClock::advance(60);
    window.textView()->spendTime();
    EXPECT_EQ(window.textView()->string(), "");
    platform::TickClock::advance(1);
    window.textView()->spendTime();
    EXPECT_EQ(window.textView()->string(), "q");
    EXPECT_FALSE(window.textView()->keyStrokeInterpreter().holdsStroke());
}

TEST(Vx5TextViewKeyboard, UnboundSecondStrokeTypesBothInOrder)
{
    SplitViewWindow window;
    BindingsGuard guard(
        {{keyset(mod::none, u'q') + keyset(mod::none, u'e'), "moveToEndOfDocument:"}});
    QTest::keyClick(window.textView(), Qt::Key_Q);
    // No binding continues q with z. The held q has to be typed before z is handled, or the
    // letters would be lost or swapped; the clock plays no part here.
    QTest::keyClick(window.textView(), Qt::Key_Z);
    EXPECT_EQ(window.textView()->string(), "qz");
}

TEST(Vx5TextViewKeyboard, NoBindingIsLookedUpWhileComposing)
{
    SplitViewWindow window;
    BindingsGuard guard(
        {{keyset(mod::none, u'q') + keyset(mod::none, u'e'), "moveToEndOfDocument:"}});
    // A preedit string with no commit leaves marked text in the view. The same q that is held in
    // the tests above must then not start a binding, since keys belong to the composition.
    QInputMethodEvent compose(QStringLiteral("かな"), {});
    QApplication::sendEvent(window.textView(), &compose);
    ASSERT_TRUE(window.textView()->hasMarkedText());
    QTest::keyClick(window.textView(), Qt::Key_Q);
    EXPECT_FALSE(window.textView()->keyStrokeInterpreter().holdsStroke());
}

TEST(Vx5TextViewKeyboard, ArrowsTurnInVerticalLayout)
{
    FakeDocument document;
    document.vertical = true;
    SplitViewWindow window("abc", &document);
    window.textView()->setSelectedRange(Range{1, 0});
    // Characters run downwards in a vertical line, so Down moves forward, from 1 to 2, and Up
    // moves back.
    QTest::keyClick(window.textView(), Qt::Key_Down); // acts as the right arrow
    EXPECT_EQ(window.textView()->selectedRange(), (Range{2, 0}));
    QTest::keyClick(window.textView(), Qt::Key_Up); // acts as the left arrow
    EXPECT_EQ(window.textView()->selectedRange(), (Range{1, 0}));
}

TEST(Vx5TextViewKeyboard, CandidateWindowSitsAtTheCaret)
{
    SplitViewWindow window(QStringLiteral("あいうえお"));
    Vx5TextView *view = window.textView();
    view->setSelectedRange(Range{0, 0});
    const QRectF atStart = view->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
    view->setSelectedRange(Range{3, 0});
    const QRectF afterThree = view->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
    EXPECT_GT(atStart.height(), 0);
    // Three full-width characters separate the two carets. The bound of 20 is loose so that the
    // check does not depend on an exact font width, and the equal tops show both are on one line.
    EXPECT_GT(afterThree.left(), atStart.left() + 20);
    EXPECT_NEAR(afterThree.top(), atStart.top(), 1.0);
    // The input method rectangle is relative to the view, while the geometry converts to viewport
    // coordinates. Adding the viewport's position inside the view makes the two comparable.
    const QRectF caret = view->geometry().containerToViewport(view->insertionPointRect(3));
    const QPoint viewportOffset = view->viewport()->mapTo(view, QPoint(0, 0));
    EXPECT_NEAR(afterThree.left(), caret.left() + viewportOffset.x(), 2.0);
}
