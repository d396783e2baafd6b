/*
 * Turns character indexes into viewport points and sends mouse events there. boxOf lays out the
 * text and gives the character's box in container coordinates, pointOf and leftOf convert a spot
 * in it to the viewport, and click and dragSelect aim at those spots. Both handle pending events
 * before they return, so a test can check the result at once.
 */
#include "support/TextViewPointer.h"

#include "platform/text/LayoutManager.h"
#include "views/Vx5TextView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

using platform::Range;

namespace textviewpointer {

namespace {

QRectF boxOf(Vx5TextView *view, qsizetype index)
{
    // The count is one more than the index, so that the character itself is laid out before its
    // box is asked for.
    view->layoutManager()->ensureLayoutUpToCharacterIndex(index + 1);
    return view->layoutManager()->boundingRectForGlyphRange(Range{index, 1});
}

} // namespace

QPoint pointOf(Vx5TextView *view, qsizetype index)
{
    return view->geometry().containerToViewport(boxOf(view, index).center()).toPoint();
}

QPoint leftOf(Vx5TextView *view, qsizetype index)
{
    const QRectF box = boxOf(view, index);
    return view->geometry()
        .containerToViewport(QPointF(box.left() + 1, box.center().y()))
        .toPoint();
}

void click(Vx5TextView *view, qsizetype index, Qt::KeyboardModifiers keys)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, keys, pointOf(view, index));
    QApplication::processEvents();
}

void dragSelect(Vx5TextView *view, qsizetype from, qsizetype to, Qt::KeyboardModifiers keys)
{
    QWidget *viewport = view->viewport();
    const QPoint start = leftOf(view, from);
    const QPoint end = leftOf(view, to);
    QTest::mousePress(viewport, Qt::LeftButton, keys, start);
    // No button changes during a move, so the event names none as its cause and carries the left
    // one as held.
    QMouseEvent move(QEvent::MouseMove, end, viewport->mapToGlobal(end), Qt::NoButton,
                     Qt::LeftButton, keys);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, keys, end);
    QApplication::processEvents();
}

} // namespace textviewpointer
