// Where a text view's text sits on screen: its bounds (text points), its frame (screen
// points), the visible part and the zoom, as a plain value that tests can drive without a
// window. The zoom is a scale factor of text points per screen point: 2 shows the text at 50%.
// In vertical layout the container keeps its horizontal coordinates (x along a line, y across
// lines) and is turned a quarter clockwise onto the bounds: lines become columns running down,
// the first at the right edge.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

namespace platform {

class ContainerPlacement;

class TextViewGeometry
{
public:
    qreal scaleFactor() const { return m_scale; }
    // Non-positive or absurd factors are clamped into [0.01, 100].
    void setScaleFactor(qreal factor);

    bool isVertical() const { return m_vertical; }
    // Turning keeps the start of the text in view: the right edge in vertical layout.
    void setVertical(bool vertical);

    // Space between the view's edges and the text container, in text points.
    QSizeF textContainerInset() const { return m_inset; }
    void setTextContainerInset(QSizeF inset) { m_inset = inset; }

    // The on-screen area that shows the view (the scroll area's viewport), in screen points.
    QSizeF viewportSize() const { return m_viewport; }
    void setViewportSize(QSizeF size);

    // Where the container's parts lie in the bounds (not owned); none: one column at the inset.
    // With a placement the content size is its bounds size and the inset is not used.
    const ContainerPlacement *placement() const { return m_placement; }
    void setPlacement(const ContainerPlacement *placement) { m_placement = placement; }

    // The size the text needs (container used rect), in text points, insets excluded.
    QSizeF contentSize() const { return m_content; }
    void setContentSize(QSizeF size);

    // Room below the end of the text, as a fraction of the viewport height, given only to a
    // text taller than the viewport.
    qreal marginForDocumentEnd() const { return m_endMargin; }
    void setMarginForDocumentEnd(qreal fraction);
    // The frame height (screen points) for a text of textHeight screen points in a viewport
    // clipHeight high: whole points, plus the margin when the text is taller than the viewport.
    // Computed from the text alone, so asking again never adds a margin to a margin.
    static qreal frameHeightForTextHeight(qreal textHeight, qreal clipHeight, qreal margin);

    // The view's own coordinate space, in text points: at least the visible area.
    QRectF bounds() const;
    // The view's extent in screen points: the bounds divided by the scale factor, in whole
    // points, with the margin for the document end below the text.
    QRectF frame() const;
    // The part of the bounds shown in the viewport.
    QRectF visibleRect() const;

    // Scroll offset in screen points (the scroll bars' values): whole points, clamped to what
    // the frame allows.
    QPointF scrollOffset() const { return m_scroll; }
    void setScrollOffset(QPointF offset);
    QPointF maximumScrollOffset() const;

    // Conversions between viewport points, bounds (text points) and container coordinates.
    QPointF viewportToBounds(QPointF point) const;
    QPointF boundsToViewport(QPointF point) const;
    QPointF viewportToContainer(QPointF point) const;
    QPointF containerToViewport(QPointF point) const;
    QRectF containerToViewport(const QRectF &rect) const;
    QRectF visibleContainerRect() const;

    // The turn of vertical layout for painting: lines laid out horizontally, drawn through this
    // transform, become columns from the right edge of an area `width` wide leftward. Pages of
    // vertical text use it on their own text areas.
    static QTransform verticalTurn(qreal width);
    // Container coordinates to bounds (text points) and back; a rect turns with the text.
    QRectF containerToBounds(const QRectF &rect) const;
    QPointF containerToBounds(QPointF point) const;
    QPointF boundsToContainer(QPointF point) const;

    // The container width that fills the viewport, for a container tracking the view width
    // (its height in vertical layout, where lines run down).
    qreal trackingContainerWidth() const;
    // The scroll offset that brings a container rect into view with the least movement.
    QPointF scrollOffsetToReveal(const QRectF &containerRect) const;

private:
    void clampScroll();
    // Vertical layout keeps the distance from the right edge when the frame widens.
    void keepRightEdge(qreal frameWidthBefore);

    qreal m_scale = 1.0;
    QSizeF m_inset{0, 0};
    QSizeF m_viewport{0, 0};
    QSizeF m_content{0, 0};
    QPointF m_scroll{0, 0};
    qreal m_endMargin = 0;
    bool m_vertical = false;
    const ContainerPlacement *m_placement = nullptr;
};

} // namespace platform
