// The idle tick: when it runs, what it waits for, and the ruler caret marker.
#include "SplitViewTestSupport.h"
#include "ViewsTestSupport.h"

#include "platform/TickClock.h"
#include "platform/UserDefaults.h"
#include "support/EventLoopWaits.h"
#include "views/Vx5TextScrollView.h"

#include <QInputMethodEvent>
#include <QTest>
#include <gtest/gtest.h>

using platform::Range;

// The view's periodic work is driven by hand here: a test queues a request or sets up state, calls
// spendTime() itself and checks what that one tick did, so the outcome does not hang on the
// timer's interval. A request stays queued while in-process editing or an input method composition
// is under way. Other tests look at the timer's own start and stop, at range clamping, at the
// ruler marker and at line lookups. The autosave test changes process-wide defaults and the clock,
// and must put both back.
TEST(Vx5TextViewTick, RunsOnlyWhileTheWindowIsActiveAndShown)
{
    SplitViewWindow window("abc");
    Vx5TextView *view = window.textView();
    EXPECT_TRUE(view->isSpendTimeTimerRunning());
    EXPECT_EQ(view->spendTimeTimerInterval(), Vx5TextView::spendTimeInterval);
    // Validating with false stops the timer. Validating with true starts it again, but with
    // restartedInterval instead of the spendTimeInterval it had after the window opened.
    view->validateSpentTimeTimer(false);
    EXPECT_FALSE(view->isSpendTimeTimerRunning());
    view->validateSpentTimeTimer(true);
    EXPECT_TRUE(view->isSpendTimeTimerRunning());
    EXPECT_EQ(view->spendTimeTimerInterval(), Vx5TextView::restartedInterval);
    window.window().hide();
    EXPECT_FALSE(view->isSpendTimeTimerRunning());
}

TEST(Vx5TextViewTick, QueuedSelectionWaitsForSettledLayout)
{
    SplitViewWindow window("0123456789");
    Vx5TextView *view = window.textView();
    // While this flag is set the layout counts as unsettled, so the first tick must leave both the
    // request and the selection {0, 0} alone.
    view->setInProcessEditing(true);
    view->setSelectionChangeRequest({Range{3, 2}}, QPointF(Vx5TextView::noScrollPosition, 0),
                                    false);
    view->spendTime();
    EXPECT_EQ(view->selectedRange(), (Range{0, 0}));
    view->setInProcessEditing(false);
    // The request survived the blocked tick, so one more tick applies it and empties the queue.
    view->spendTime();
    EXPECT_EQ(view->selectedRange(), (Range{3, 2}));
    EXPECT_FALSE(view->hasSelectionChangeRequest());
}

TEST(Vx5TextViewTick, DoesNothingWhileComposing)
{
    SplitViewWindow window("abc");
    Vx5TextView *view = window.textView();
    view->setSelectionChangeRequest({Range{1, 1}}, QPointF(Vx5TextView::noScrollPosition, 0),
                                    false);
    // A preedit string without a commit string leaves the composition open, so the view is still
    // composing when the tick runs.
    QInputMethodEvent compose(QStringLiteral("にほん"), {});
    QApplication::sendEvent(view, &compose);
    view->spendTime();
    EXPECT_TRUE(view->hasSelectionChangeRequest());
}

TEST(Vx5TextViewTick, OutOfRangeSelectionsAreClamped)
{
    SplitViewWindow window("abcdefghijkl"); // 12 characters
    Vx5TextView *view = window.textView();
    vxviews::MessageLog log;
    // 10 + 5 = 15 runs past the 12 characters, so the length is cut to 12 - 10 = 2. The logged
    // message gives the requested end and the text length.
    view->setSelectedRangeClamped(Range{10, 5});
    EXPECT_EQ(view->selectedRange(), (Range{10, 2}));
    EXPECT_TRUE(log.messages().contains("*** Vx5TextView invalid setSelectedRange: 15 in 12 "));
    // A start beyond the text moves to its end, 12, where no length is left.
    view->setSelectedRangeClamped(Range{20, 5});
    EXPECT_EQ(view->selectedRange(), (Range{12, 0}));
    view->setSelectionChange(Range{40, 3}, QPointF(Vx5TextView::noScrollPosition, 0));
    EXPECT_EQ(view->selectedRange(), (Range{12, 0}));
}

TEST(Vx5TextViewTick, RulerCaretMarkerMovesOnceAndStops)
{
    SplitViewWindow window("abc def");
    Vx5TextView *view = window.textView();
    QVector<qreal> moves;
    view->setRulerLineMover([&moves](qreal, qreal to) { moves.append(to); });
    view->setRulerVisible(true);
    view->setSelectedRange(Range{4, 0});
    // The caret at 4 stands after "abc ", so the marker has to end up right of 0. It moves from a
    // timer, hence the wait.
    QTRY_VERIFY(!moves.isEmpty() && moves.last() > 0);
    // Counting before the timer has stopped would let a late move change the number.
    QTRY_VERIFY(!view->isRulerCaretTimerActive());
    const int settled = moves.size();
    // The timer has stopped: only what is already queued could still move the marker.
    eventloopwaits::queuedEventsHandled();
    EXPECT_EQ(moves.size(), settled);
    EXPECT_FALSE(view->isRulerCaretTimerActive());
    // A selection erases the marker.
    view->setSelectedRange(Range{1, 2});
    EXPECT_EQ(view->caretMarkerLocation(), -1.0);
}

TEST(Vx5TextViewTick, StopsWhenAnotherWindowBecomesActive)
{
    SplitViewWindow first("first");
    ASSERT_TRUE(first.textView()->isSpendTimeTimerRunning());
    SplitViewWindow second("second");
    // The first view's timer stops because its window lost activation, so the test means nothing
    // unless the second window really became active.
    ASSERT_TRUE(second.window().isActiveWindow());
    EXPECT_FALSE(first.textView()->isSpendTimeTimerRunning());
    EXPECT_TRUE(second.textView()->isSpendTimeTimerRunning());
}

TEST(Vx5TextViewTick, AutosaveWaitsForThreeQuietSeconds)
{
    auto &defaults = platform::UserDefaults::standard();
    defaults.setBool("Vx5AutoSaveMode", true);
    defaults.setInteger("Vx5AutoSaveInterval", 5);
    // The clock must be manual before the key click, so that the stroke is stamped with tick 5000.
    platform::TickClock::setManual(true);
    platform::TickClock::set(5000);
    {
        // The inner block closes the window before the clock and the defaults are restored.
        SplitViewWindow window("abc");
        Vx5TextView *view = window.textView();
        QTest::keyClick(view, Qt::Key_X); // the last key stroke at tick 5000
        // The count is set directly: 6 is more than the interval of 5, which leaves the quiet time
        // as the deciding condition.
        window.document().keyStrokes = 6;
        // 5180 - 5000 = 180 ticks is not yet enough. The backup comes at 181, so the wait must be
        // exceeded, not just reached.
        platform::TickClock::set(5180);
        view->spendTime();
        EXPECT_EQ(window.document().backups, 0);
        platform::TickClock::set(5181);
        view->spendTime();
        EXPECT_EQ(window.document().backups, 1);
        window.document().keyStrokes = 5; // not more than the interval
        view->spendTime();
        EXPECT_EQ(window.document().backups, 1);
    }
    platform::TickClock::setManual(false);
    defaults.removeObject("Vx5AutoSaveMode");
    defaults.removeObject("Vx5AutoSaveInterval");
}

TEST(Vx5TextViewTick, WrappedLineIndentRunsOnTheNextSettledTick)
{
    SplitViewWindow window("  indented paragraph");
    Vx5TextView *view = window.textView();
    view->setWrappedLineIndentRequest(Range{0, 5});
    view->setClearDocumentEditedRequest(true);
    view->setInProcessEditing(true);
    view->spendTime();
    EXPECT_TRUE(window.document().wrappedIndentPasses.isEmpty());
    view->setInProcessEditing(false);
    view->spendTime();
    ASSERT_EQ(window.document().wrappedIndentPasses.size(), 1);
    EXPECT_EQ(window.document().wrappedIndentPasses.first(), (Range{0, 5}));
    EXPECT_FALSE(window.document().edited); // the pass does not leave the document edited
    // The pass used up its request, so a further tick adds no second one.
    view->spendTime();
    EXPECT_EQ(window.document().wrappedIndentPasses.size(), 1);
}

TEST(Vx5TextViewTick, LineQueriesComeFromTheFirstPane)
{
    SplitViewWindow window("a\nbb\nccc");
    // Character 3 is the second b. Its line starts at 2, and the length 3 counts the newline.
    EXPECT_EQ(window.splitView()->lineRangeAtCharIndex(3), (Range{2, 3}));
    // Line indexes start at 0, and the last line has no newline to count.
    EXPECT_EQ(window.splitView()->lineRangeAtLineIndex(2), (Range{5, 3}));
}
