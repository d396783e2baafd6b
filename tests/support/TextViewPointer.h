// The mouse over a document's text view: points of characters in its viewport, clicks and
// drags sent there as real events.
#pragma once

#include <QPoint>
#include <Qt>

class Vx5TextView;

namespace textviewpointer {

// The middle of a character's box, or just inside its left edge (a press or a drop there lands
// before it), in the viewport; the layout is made up to the character first.
QPoint pointOf(Vx5TextView *view, qsizetype index);
QPoint leftOf(Vx5TextView *view, qsizetype index);
// A click on the middle of the character.
void click(Vx5TextView *view, qsizetype index, Qt::KeyboardModifiers keys = {});
// A press before one character, a move with the button held and a release before another.
void dragSelect(Vx5TextView *view, qsizetype from, qsizetype to, Qt::KeyboardModifiers keys = {});

} // namespace textviewpointer
