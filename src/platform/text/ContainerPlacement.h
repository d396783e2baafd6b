// Where a text view shows the parts of its text container. Without a placement the container
// lies in the view as one column; a placement can cut it into slices of lines and lay them out
// elsewhere (a page view puts each page's lines on its page) and draw what lies around them.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>
#include <QVector>

class QPainter;

namespace platform {

// A part of the container shown at bounds = transform(container point), clipped to boundsClip.
// The transform moves a slice onto its page, and turns it there for vertical text.
struct PlacedSlice
{
    QRectF containerRect;
    QTransform transform;
    QRectF boundsClip;
};

class ContainerPlacement
{
public:
    virtual ~ContainerPlacement() = default;

    // The size of the view's bounds, in text points.
    virtual QSizeF boundsSize() const = 0;
    virtual QPointF containerToBounds(QPointF containerPoint) const = 0;
    // A point between or beside the slices goes to the nearest place of the slice it is
    // nearest to, so that a click or drag there still finds a character.
    virtual QPointF boundsToContainer(QPointF boundsPoint) const = 0;
    // The slices that intersect a bounds rectangle, in container order.
    virtual QVector<PlacedSlice> slicesInBoundsRect(const QRectF &boundsRect) const = 0;
    // Draws what lies around the text in a bounds rectangle (paper, headers, gaps).
    virtual void drawBehindText(QPainter *painter, const QRectF &boundsRect) const = 0;
    // Whether a double click at a bounds point falls outside the text (then the placement acts
    // on it, or nothing happens); a double click in the text selects a word as usual.
    virtual bool takesDoubleClickAt(QPointF boundsPoint) const = 0;
    // Whether a single click at a bounds point is left to the placement (a page's header or
    // footer band): it neither moves the caret nor scrolls, so a double click there stays put.
    virtual bool keepsCaretOnClickAt(QPointF boundsPoint) const = 0;
};

} // namespace platform
