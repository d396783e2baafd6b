/*
 * Collects reversing actions in a stack of open groups and moves each finished outermost group to
 * the undo or the redo stack. Undo and redo share replay(), which takes a group off one stack,
 * runs its actions backwards and gathers what they register into a new group for the other stack.
 * The flags m_undoing and m_redoing steer that group to its place. A group opened implicitly by a
 * registration is closed by a queued call, or earlier by undo, redo or closeEventGroup().
 */
#include "platform/UndoManager.h"

#include <QDebug>

#include <algorithm>

namespace platform {

struct UndoManager::Group
{
    struct Entry
    {
        UndoManager::Action action;
        // Kept beside the QPointer, which turns null when the object dies. A set identity with a
        // null QPointer means the target is gone; both null means there never was one, and the
        // action still runs.
        QObject *targetIdentity = nullptr;
        QPointer<QObject> target;

        bool targetIsGone() const { return targetIdentity && !target; }
    };
    std::vector<Entry> entries;
    QString actionName;
};

UndoManager::UndoManager(QObject *parent) : QObject(parent) {}

UndoManager::~UndoManager() = default;

void UndoManager::beginUndoGrouping()
{
    m_openGroups.push_back(std::make_unique<Group>());
    emit didOpenUndoGroup();
    emit checkpoint();
}

void UndoManager::endUndoGrouping()
{
    if (m_openGroups.empty()) {
        qWarning("UndoManager: endUndoGrouping without an open group");
        return;
    }
    // Taken off the stack before the signal, so listeners to checkpoint() already see the lower
    // grouping level.
    GroupPtr closed = std::move(m_openGroups.back());
    m_openGroups.pop_back();
    emit checkpoint();
    if (!m_openGroups.empty()) {
        // A nested group becomes part of its parent: undoing runs the parent's entries, the
        // nested ones included, in reverse order.
        Group &parent = *m_openGroups.back();
        std::move(closed->entries.begin(), closed->entries.end(),
                  std::back_inserter(parent.entries));
        // A name the parent already has wins over the nested group's.
        if (parent.actionName.isEmpty())
            parent.actionName = closed->actionName;
        return;
    }
    m_implicitGroupOpen = false;
    pushClosedGroup(std::move(closed));
}

void UndoManager::registerUndo(Action action, QObject *target)
{
    if (!isUndoRegistrationEnabled() || !action)
        return;
    if (m_openGroups.empty()) {
        if (!m_groupsByEvent) {
            qWarning("UndoManager: registration outside a group ignored");
            return;
        }
        beginUndoGrouping();
        m_implicitGroupOpen = true;
        scheduleImplicitGroupClose();
    }
    // A new change makes the undone steps unreachable. During a replay the redo stack must
    // survive: after three undos, the first redo leaves two steps there that are still wanted.
    if (!m_undoing && !m_redoing)
        m_redoStack.clear();
    m_openGroups.back()->entries.push_back(Group::Entry{std::move(action), target, target});
    emit checkpoint();
}

bool UndoManager::undo()
{
    closeEventGroupIfAlone();
    if (!m_openGroups.empty()) {
        qWarning("UndoManager: undo while a group is open");
        return false;
    }
    return replay(m_undoStack, true);
}

bool UndoManager::redo()
{
    closeEventGroupIfAlone();
    if (!m_openGroups.empty()) {
        qWarning("UndoManager: redo while a group is open");
        return false;
    }
    return replay(m_redoStack, false);
}

bool UndoManager::canUndo() const
{
    if (!m_undoStack.empty())
        return true;
    // An open event group counts as undoable when it holds actions, because undo() closes it first
    // and then finds it on the stack.
    return m_implicitGroupOpen && m_openGroups.size() == 1 && !m_openGroups[0]->entries.empty();
}

bool UndoManager::canRedo() const
{
    return !m_redoStack.empty();
}

void UndoManager::setActionName(const QString &name)
{
    // The outermost group is named, since that is the one that becomes the undo step.
    if (!m_openGroups.empty())
        m_openGroups.front()->actionName = name;
    else if (!m_undoStack.empty())
        m_undoStack.back()->actionName = name;
}

QString UndoManager::undoActionName() const
{
    if (!m_openGroups.empty() && !m_openGroups.front()->entries.empty())
        return m_openGroups.front()->actionName;
    return m_undoStack.empty() ? QString() : m_undoStack.back()->actionName;
}

QString UndoManager::redoActionName() const
{
    return m_redoStack.empty() ? QString() : m_redoStack.back()->actionName;
}

void UndoManager::enableUndoRegistration()
{
    if (m_disableCount == 0) {
        qWarning("UndoManager: enableUndoRegistration without a matching disable");
        return;
    }
    --m_disableCount;
}

void UndoManager::removeAllActions()
{
    m_undoStack.clear();
    m_redoStack.clear();
    m_openGroups.clear();
    // A queued close may still be on its way; it does nothing if no implicit group is open when it
    // arrives.
    m_implicitGroupOpen = false;
}

void UndoManager::removeAllActionsWithTarget(QObject *target)
{
    auto dropEntries = [target](Group &group) {
        std::erase_if(group.entries, [target](const Group::Entry &entry) {
            // Compares the raw identity, so entries of a target already destroyed can still be
            // matched. A null target matches the entries registered without one.
            return entry.targetIdentity == target;
        });
    };
    auto dropFromStack = [&](std::vector<GroupPtr> &stack) {
        for (auto &group : stack)
            dropEntries(*group);
        // Steps left without actions go too, so that no undo runs without effect. Open groups stay
        // even when empty, because their endUndoGrouping() is still to come.
        std::erase_if(stack, [](const GroupPtr &group) { return group->entries.empty(); });
    };
    dropFromStack(m_undoStack);
    dropFromStack(m_redoStack);
    for (auto &group : m_openGroups)
        dropEntries(*group);
}

void UndoManager::setLevelsOfUndo(int levels)
{
    // A negative limit becomes 0 and so means unlimited.
    m_levelsOfUndo = std::max(0, levels);
    trimToLevels();
}

void UndoManager::closeImplicitGroup()
{
    if (!m_implicitGroupOpen)
        return;
    if (m_openGroups.size() > 1)
        qWarning("UndoManager: a group opened during the event was never closed; closing it");
    // Closing from the innermost outwards merges each group into its parent, so everything ends in
    // one undo step.
    while (!m_openGroups.empty())
        endUndoGrouping();
}

void UndoManager::closeEventGroupIfAlone()
{
    if (m_implicitGroupOpen && m_openGroups.size() == 1)
        endUndoGrouping();
}

void UndoManager::scheduleImplicitGroupClose()
{
    if (m_closeScheduled)
        return;
    // Keeps at most one close queued, however many implicit groups open and close within the turn.
    m_closeScheduled = true;
    // With this as the context object, Qt drops the queued call if the manager is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_closeScheduled = false;
            closeImplicitGroup();
        },
        Qt::QueuedConnection);
}

void UndoManager::pushClosedGroup(GroupPtr group)
{
    // An empty group makes no step and sends no didCloseUndoGroup().
    if (group->entries.empty())
        return;
    if (m_undoing) {
        m_redoStack.push_back(std::move(group));
    } else {
        m_undoStack.push_back(std::move(group));
        if (!m_redoing)
            emit didCloseUndoGroup();
    }
    trimToLevels();
}

void UndoManager::trimToLevels()
{
    if (m_levelsOfUndo <= 0)
        return;
    const auto limit = size_t(m_levelsOfUndo);
    for (auto *stack : {&m_undoStack, &m_redoStack}) {
        // The oldest steps are at the front: with a limit of 3 and 5 steps, the first 2 are
        // erased.
        if (stack->size() > limit)
            stack->erase(stack->begin(), stack->end() - qsizetype(limit));
    }
}

bool UndoManager::replay(std::vector<GroupPtr> &from, bool undoing)
{
    // Also refuses a call made by an action that is itself being replayed.
    if (from.empty() || m_undoing || m_redoing)
        return false;
    // Owned locally while it runs, so actions that alter the stacks cannot destroy the group being
    // walked.
    GroupPtr group = std::move(from.back());
    from.pop_back();

    undoing ? emit willUndo() : emit willRedo();
    (undoing ? m_undoing : m_redoing) = true;
    beginUndoGrouping(); // collects what the actions register, for the opposite stack
    // Last registered, first reversed: each action finds the state its change had left behind.
    for (auto entry = group->entries.rbegin(); entry != group->entries.rend(); ++entry) {
        if (!entry->targetIsGone())
            entry->action();
    }
    // No group is left here if an action called removeAllActions().
    if (!m_openGroups.empty()) {
        // The name travels along, so the redo step is called the same as the undo step it came
        // from.
        m_openGroups.front()->actionName = group->actionName;
        while (m_openGroups.size() > 1)
            endUndoGrouping();
        // Has to close while the flag is still set, since pushClosedGroup() chooses the stack by
        // it.
        endUndoGrouping();
    }
    (undoing ? m_undoing : m_redoing) = false;
    // Sent after the flag is cleared, so a listener sees the manager at rest.
    undoing ? emit didUndo() : emit didRedo();
    return true;
}

} // namespace platform
