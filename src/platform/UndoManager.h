// Undo and redo of grouped actions. A registration outside any group opens a group that closes
// by itself at the end of the current event-loop turn, so one user event is one undo step.
//
// A document derives its change count from the signals: didCloseUndoGroup (a change done, +1),
// didUndo (-1), didRedo (+1).
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class UndoManager : public QObject
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    explicit UndoManager(QObject *parent = nullptr);
    ~UndoManager() override;

    // Groups nest; only closing the outermost group makes an undo step.
    void beginUndoGrouping();
    void endUndoGrouping();
    int groupingLevel() const { return int(m_openGroups.size()); }
    bool groupsByEvent() const { return m_groupsByEvent; }
    // Closes the group an earlier event opened, when it is the only one open. Input that
    // arrives in a burst is handled within one turn of the event loop; calling this as each
    // user event begins keeps every event its own undo step all the same.
    void closeEventGroup() { closeEventGroupIfAlone(); }
    void setGroupsByEvent(bool on) { m_groupsByEvent = on; }

    // Records how to reverse a change. While undoing, the action goes to the redo stack; while
    // redoing, to the undo stack; otherwise to the undo stack and the redo stack is cleared.
    // With a target, removeAllActionsWithTarget(target) can drop it later.
    void registerUndo(Action action, QObject *target = nullptr);

    // Closes the implicit event group first. Does nothing (returns false) when there is nothing
    // to undo/redo or an explicit group is still open.
    bool undo();
    bool redo();
    bool canUndo() const;
    bool canRedo() const;
    bool isUndoing() const { return m_undoing; }
    bool isRedoing() const { return m_redoing; }

    // Names the open group, or the last closed one when none is open.
    void setActionName(const QString &name);
    QString undoActionName() const;
    QString redoActionName() const;

    // Nested: every disable needs its enable.
    void disableUndoRegistration() { ++m_disableCount; }
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const { return m_disableCount == 0; }

    void removeAllActions();
    void removeAllActionsWithTarget(QObject *target);

    // 0 means unlimited; older steps beyond the limit are dropped.
    int levelsOfUndo() const { return m_levelsOfUndo; }
    void setLevelsOfUndo(int levels);

    int undoCount() const { return int(m_undoStack.size()); }
    int redoCount() const { return int(m_redoStack.size()); }

signals:
    // Sent whenever grouping opens or closes or an action is registered.
    void checkpoint();
    void didOpenUndoGroup();
    // A new undo step was recorded by a change (not sent while undoing or redoing, nor for a
    // group without actions).
    void didCloseUndoGroup();
    void willUndo();
    void didUndo();
    void willRedo();
    void didRedo();

private:
    struct Group;
    using GroupPtr = std::unique_ptr<Group>;

    void closeImplicitGroup();
    void closeEventGroupIfAlone();
    void scheduleImplicitGroupClose();
    void pushClosedGroup(GroupPtr group);
    void trimToLevels();
    bool replay(std::vector<GroupPtr> &from, bool undoing);

    std::vector<GroupPtr> m_undoStack;
    std::vector<GroupPtr> m_redoStack;
    std::vector<GroupPtr> m_openGroups;
    bool m_groupsByEvent = true;
    bool m_implicitGroupOpen = false;
    bool m_closeScheduled = false;
    bool m_undoing = false;
    bool m_redoing = false;
    int m_disableCount = 0;
    int m_levelsOfUndo = 0;
};

} // namespace platform
