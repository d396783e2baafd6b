/*
 * Moves the selected bookmarks one level deeper or shallower in the tree, in row order. remembered
 * holds the last node that moved or the parent that blocked a move; later nodes below it stay put,
 * so a moved subtree keeps its shape.
 */
#include "document/Vx5BookMarkShifts.h"

#include "document/Vx5BookMark.h"

#include <QHash>

namespace {

bool descendsFrom(const Vx5BookMark *node, const Vx5BookMark *ancestor)
{
    return ancestor && node->isMyAncestor(ancestor);
}

} // namespace

namespace Vx5BookMarkShifts {

QList<Vx5BookMark *> shiftRight(const QList<Vx5BookMark *> &nodesInRowOrder)
{
    QList<Vx5BookMark *> newParents;
    const Vx5BookMark *remembered = nullptr;
    for (Vx5BookMark *node : nodesInRowOrder) {
        Vx5BookMark *parent = node->parentBookMark();
        if (!parent)
            continue;
        const int index = parent->indexOfChild(node);
        if (index == 0) {
            remembered = parent;
            continue;
        }
        if (descendsFrom(node, remembered))
            continue;
        // With siblings A, B and C and the last two selected, B goes under A, which makes A the
        // neighbour of C as well, so both end up under A.
        Vx5BookMark *previous = parent->childAt(index - 1);
        previous->addChildBookMark(node->removeMe());
        if (!newParents.contains(previous))
            newParents.append(previous);
        remembered = node;
    }
    return newParents;
}

QList<Vx5BookMark *> shiftLeft(const QList<Vx5BookMark *> &nodesInRowOrder)
{
    QList<Vx5BookMark *> moved;
    QHash<const Vx5BookMark *, const Vx5BookMark *> lastMovedOutOf;
    const Vx5BookMark *remembered = nullptr;
    for (Vx5BookMark *node : nodesInRowOrder) {
        Vx5BookMark *parent = node->parentBookMark();
        if (!parent)
            continue;
        Vx5BookMark *grandparent = parent->parentBookMark();
        if (!grandparent) {
            remembered = parent; // the root: nothing later moves
            continue;
        }
        if (descendsFrom(node, remembered))
            continue;
        // Nodes leaving one parent line up behind each other: X and Y out of P give P, X, Y, not
        // P, Y, X.
        const Vx5BookMark *after = lastMovedOutOf.value(parent, parent);
        grandparent->insertChildBookMark(node->removeMe(), after);
        lastMovedOutOf.insert(parent, node);
        moved.append(node);
        remembered = node;
    }
    return moved;
}

} // namespace Vx5BookMarkShifts
