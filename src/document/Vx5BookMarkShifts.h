// Indenting and outdenting selected bookmark nodes, as the outline's commands do: the nodes
// are walked in row order, and a node below one that moved (or could not move) stays where it
// is, so a selected subtree moves as a whole.
#pragma once

#include <QList>

class Vx5BookMark;

namespace Vx5BookMarkShifts {

// Each node that is not its parent's first child becomes the last child of its previous
// sibling. Answers the nodes that took a child (to be expanded).
QList<Vx5BookMark *> shiftRight(const QList<Vx5BookMark *> &nodesInRowOrder);
// Each node whose parent is not the root moves to its grandparent, right after its former
// parent and after the nodes already moved out of that parent, keeping their order. A node
// whose parent is the root moves nothing from there on. Answers the moved nodes.
QList<Vx5BookMark *> shiftLeft(const QList<Vx5BookMark *> &nodesInRowOrder);

} // namespace Vx5BookMarkShifts
