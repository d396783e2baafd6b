/*
 * Drives an undo manager through edits, event-loop turns and undo or redo calls, and checks how
 * registered actions are gathered into steps. A registration outside any group opens one that
 * stays open until the event loop runs, closeEventGroup is called or undo closes it; endEvent
 * stands for the end of an event. TextModel supplies edits that register their own inverse, so
 * undoing one registers its redo. ChangeCounter follows the manager's signals to keep a count that
 * is zero when no change is outstanding.
 */
#include "platform/UndoManager.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using platform::UndoManager;

namespace {

// A text that only grows and shrinks at its end, recording how to reverse each edit.
struct TextModel
{
    UndoManager &undo;
    QString text;

    void append(const QString &piece)
    {
        text += piece;
        // The length is copied into the closure because piece may be gone when the action runs.
        // chop registers in its turn, which is what makes redo work: append("a") registers
        // chop(1), and undo runs that and so registers append("a") for redo.
        undo.registerUndo([this, n = piece.size()] { chop(n); });
    }
    void chop(qsizetype n)
    {
        // The tail is saved before the text is cut, so that the reverse action can put the same
        // characters back.
        const QString removed = text.right(n);
        text.chop(n);
        undo.registerUndo([this, removed] { append(removed); });
    }
};

// What a document keeps: the change count driven by the manager's notices.
struct ChangeCounter
{
    int changeCount = 0;

    explicit ChangeCounter(UndoManager &undo)
    {
        // These connections have no context object, so they last as long as the manager; the
        // counter must still exist whenever the manager sends one of these signals.
        QObject::connect(&undo, &UndoManager::didCloseUndoGroup, [this] { ++changeCount; });
        QObject::connect(&undo, &UndoManager::didUndo, [this] { --changeCount; });
        QObject::connect(&undo, &UndoManager::didRedo, [this] { ++changeCount; });
    }
    bool isEdited() const { return changeCount != 0; }
};

void endEvent()
{
    QCoreApplication::processEvents();
}

} // namespace

TEST(UndoManagerTest, OneEventIsOneUndoStep)
{
    UndoManager undo;
    TextModel model{undo, {}};
    model.append("a");
    model.append("b");
    EXPECT_EQ(undo.groupingLevel(), 1);
    EXPECT_TRUE(undo.canUndo());
    endEvent();
    EXPECT_EQ(undo.groupingLevel(), 0);
    model.append("c");
    endEvent();
    // "a" and "b" share the first event's step and "c" has its own, so the undos below give "ab"
    // and then the empty text.
    EXPECT_EQ(undo.undoCount(), 2);

    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(model.text, "ab");
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(model.text, "");
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.undo());

    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(model.text, "ab");
    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(model.text, "abc");
    EXPECT_FALSE(undo.canRedo());
}

TEST(UndoManagerTest, EventsInOneLoopTurnAreStepsWhenEachClosesTheLastOnesGroup)
{
    UndoManager undo;
    ChangeCounter counter(undo);
    TextModel model{undo, {}};
    model.append("a");
    // No event loop runs between the edits, so this call alone separates them: "a" is one step,
    // "b" and "c" together the next. The later endEvent finds no open group and adds no third
    // step.
    undo.closeEventGroup();
    model.append("b");
    model.append("c");
    undo.closeEventGroup();
    EXPECT_EQ(counter.changeCount, 2);
    endEvent();
    EXPECT_EQ(undo.undoCount(), 2);
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(model.text, "a");
}

TEST(UndoManagerTest, ClosingTheEventGroupLeavesAnExplicitGroupOpen)
{
    UndoManager undo;
    TextModel model{undo, {}};
    undo.beginUndoGrouping();
    model.append("a");
    // The explicit group was opened first and took the edit, so there is no event group to close
    // here. "a" and "b" therefore stay in one step, and a single undo empties the text.
    undo.closeEventGroup();
    EXPECT_EQ(undo.groupingLevel(), 1);
    model.append("b");
    undo.endUndoGrouping();
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(model.text, "");
}

TEST(UndoManagerTest, UndoClosesTheOpenEventGroupFirst)
{
    UndoManager undo;
    TextModel model{undo, {}};
    model.append("x");
    // No event has ended yet, so undo must itself close the group that append opened before there
    // is a step to take back.
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(model.text, "");
    EXPECT_TRUE(undo.canRedo());
}

TEST(UndoManagerTest, ANewChangeClearsTheRedoStack)
{
    UndoManager undo;
    TextModel model{undo, {}};
    model.append("a");
    undo.undo();
    ASSERT_TRUE(undo.canRedo());
    // Redo is lost as soon as the edit registers, while its group is still open; the check below
    // comes before endEvent for that reason.
    model.append("b");
    EXPECT_FALSE(undo.canRedo());
    endEvent();
    EXPECT_EQ(model.text, "b");
}

TEST(UndoManagerTest, UndoingAndRedoingFlagsDuringActions)
{
    UndoManager undo;
    bool sawUndoing = false;
    bool sawRedoing = false;
    std::function<void()> toggle = [&] {
        sawUndoing |= undo.isUndoing();
        sawRedoing |= undo.isRedoing();
        // Registering itself again puts the action on the redo side during undo and back on the
        // undo side during redo. It thus runs once in each state, and one undo step is left at the
        // end.
        undo.registerUndo(toggle);
    };
    undo.registerUndo(toggle);
    undo.undo();
    undo.redo();
    EXPECT_TRUE(sawUndoing);
    EXPECT_TRUE(sawRedoing);
    EXPECT_FALSE(undo.isUndoing() || undo.isRedoing());
    EXPECT_TRUE(undo.canUndo());
}

TEST(UndoManagerTest, NestedGroupsMakeOneStepAndUndoInReverse)
{
    UndoManager undo;
    QStringList order;
    undo.beginUndoGrouping();
    undo.registerUndo([&] { order << "1"; });
    undo.beginUndoGrouping();
    undo.registerUndo([&] { order << "2"; });
    undo.registerUndo([&] { order << "3"; });
    undo.endUndoGrouping();
    // Closing the inner group makes no step of its own; only the outermost close does. The step
    // then runs from the last registration to the first, across the inner group's bounds: 3, 2, 1.
    EXPECT_EQ(undo.undoCount(), 0);
    undo.endUndoGrouping();
    EXPECT_EQ(undo.undoCount(), 1);
    undo.undo();
    EXPECT_EQ(order, (QStringList{"3", "2", "1"}));
}

TEST(UndoManagerTest, UndoRefusedWhileAnExplicitGroupIsOpen)
{
    UndoManager undo;
    undo.registerUndo([] {});
    endEvent();
    undo.beginUndoGrouping();
    // The first registration is already a finished step, so the refusal comes from the open group
    // alone.
    EXPECT_FALSE(undo.undo());
    undo.endUndoGrouping();
    EXPECT_TRUE(undo.undo());
}

TEST(UndoManagerTest, GroupLeftOpenInsideTheEventIsClosedAtItsEnd)
{
    UndoManager undo;
    undo.registerUndo([] {});
    undo.beginUndoGrouping();
    undo.registerUndo([] {});
    EXPECT_FALSE(undo.undo()); // an explicit group is open inside the event's group
    // Two levels are open here, the event's group and the explicit one inside it. The end of the
    // event closes both and leaves one step for the two registrations.
    endEvent();
    EXPECT_EQ(undo.groupingLevel(), 0);
    EXPECT_EQ(undo.undoCount(), 1);
}

TEST(UndoManagerTest, DisabledRegistrationIsNestedAndRecordsNothing)
{
    UndoManager undo;
    undo.disableUndoRegistration();
    undo.disableUndoRegistration();
    undo.registerUndo([] {});
    // Two disables need two enables. After this first one registration is still off, so the next
    // action is dropped as well.
    undo.enableUndoRegistration();
    undo.registerUndo([] {});
    EXPECT_FALSE(undo.isUndoRegistrationEnabled());
    undo.enableUndoRegistration();
    EXPECT_TRUE(undo.isUndoRegistrationEnabled());
    endEvent();
    EXPECT_FALSE(undo.canUndo());
}

TEST(UndoManagerTest, ActionNamesFollowTheSteps)
{
    UndoManager undo;
    // The action registers another when it runs, so that undoing it leaves a redo step to carry
    // the name.
    undo.registerUndo([&] { undo.registerUndo([] {}); });
    undo.setActionName("Typing");
    EXPECT_EQ(undo.undoActionName(), "Typing");
    endEvent();
    undo.registerUndo([&] { undo.registerUndo([] {}); });
    endEvent();
    // The group is already closed here, so the name goes to the last finished step; "Typing" above
    // was given while its group was still open.
    undo.setActionName("Paste");
    EXPECT_EQ(undo.undoActionName(), "Paste");
    undo.undo();
    EXPECT_EQ(undo.redoActionName(), "Paste");
    EXPECT_EQ(undo.undoActionName(), "Typing");
}

TEST(UndoManagerTest, LevelsOfUndoDropTheOldestSteps)
{
    UndoManager undo;
    undo.setLevelsOfUndo(2);
    QStringList undone;
    for (const QString name : {"a", "b", "c"}) {
        undo.registerUndo([&undone, name] { undone << name; });
        endEvent();
    }
    // The third step pushes out the oldest, "a", so the undos run "c" and "b" before undo returns
    // false and ends the loop.
    EXPECT_EQ(undo.undoCount(), 2);
    while (undo.undo()) {
    }
    EXPECT_EQ(undone, (QStringList{"c", "b"}));
}

TEST(UndoManagerTest, RemoveAllActions)
{
    UndoManager undo;
    undo.registerUndo([] {});
    undo.removeAllActions();
    EXPECT_FALSE(undo.canUndo());
    // Removing the actions also ends the group that the registration had opened, so the end of the
    // event has nothing left to turn into a step.
    EXPECT_EQ(undo.groupingLevel(), 0);
    endEvent();
    EXPECT_FALSE(undo.canUndo());
}

TEST(UndoManagerTest, ActionsOfARemovedOrDestroyedTargetAreDropped)
{
    UndoManager undo;
    QObject kept;
    auto destroyed = std::make_unique<QObject>();
    QObject removed;
    QStringList calls;
    // The second argument ties an action to an object. The first step mixes three targets, while
    // the second belongs to one target alone.
    undo.registerUndo([&] { calls << "kept"; }, &kept);
    undo.registerUndo([&] { calls << "destroyed"; }, destroyed.get());
    undo.registerUndo([&] { calls << "removed"; }, &removed);
    endEvent();
    undo.registerUndo([&] { calls << "removed only"; }, &removed);
    endEvent();
    undo.removeAllActionsWithTarget(&removed);
    destroyed.reset();
    // The second step lost its only action and went with it. The first keeps one of its three, as
    // destroying a target drops its actions just as removing it does.
    EXPECT_EQ(undo.undoCount(), 1);
    undo.undo();
    EXPECT_EQ(calls, QStringList{"kept"});
}

TEST(UndoManagerTest, ChangeCountFollowsDoneUndoneRedone)
{
    UndoManager undo;
    ChangeCounter document(undo);
    TextModel model{undo, {}};

    model.append("a");
    endEvent();
    model.append("b");
    endEvent();
    EXPECT_EQ(document.changeCount, 2);

    undo.undo();
    undo.undo();
    EXPECT_EQ(document.changeCount, 0);
    EXPECT_FALSE(document.isEdited());

    undo.redo();
    EXPECT_EQ(document.changeCount, 1);
    EXPECT_TRUE(document.isEdited());

    // An empty group is no change.
    undo.beginUndoGrouping();
    undo.endUndoGrouping();
    EXPECT_EQ(document.changeCount, 1);
}

TEST(UndoManagerTest, SignalsPerStep)
{
    UndoManager undo;
    QSignalSpy closed(&undo, &UndoManager::didCloseUndoGroup);
    QSignalSpy undone(&undo, &UndoManager::didUndo);
    QSignalSpy redone(&undo, &UndoManager::didRedo);
    QSignalSpy checkpoints(&undo, &UndoManager::checkpoint);
    TextModel model{undo, {}};
    model.append("a");
    endEvent();
    undo.undo();
    undo.redo();
    // Only the edit's own group is announced as closed. The actions registered during undo and
    // redo add no further didCloseUndoGroup, which ChangeCounter would otherwise count on top of
    // didUndo and didRedo.
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(undone.count(), 1);
    EXPECT_EQ(redone.count(), 1);
    EXPECT_GT(checkpoints.count(), 0);
}
