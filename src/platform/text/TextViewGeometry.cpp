/*
 * Turns text extents, viewport size, zoom and scroll into a frame, and maps points between
 * viewport, bounds and container. Viewport and scroll are held in screen points, while content and
 * inset are in text points, so the scale factor enters at each crossing between the two. The frame
 * is worked out afresh from this state on each call, and the scroll limits and the vertical turn
 * both follow from it. Each setter defined here therefore ends by clamping the scroll offset to
 * the new frame.
 */
#include "platform/text/TextViewGeometry.h"

#include "platform/text/ContainerPlacement.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Where pages show a container rectangle: placed by its corner, since its far corner may lie on
// the next page. In vertical layout the corner is the rectangle's top right, and it reaches
// leftwards.
QRectF placedRect(const TextViewGeometry &geometry, const QRectF &containerRect)
{
    const QPointF corner = geometry.containerToBounds(containerRect.topLeft());
    if (!geometry.isVertical())
        return QRectF(corner, containerRect.size());
    // The turn swaps the sides: a 200 by 20 line becomes 20 wide and 200 high, starting 20 left of
    // the corner.
    return QRectF(corner.x() - containerRect.height(), corner.y(), containerRect.height(),
                  containerRect.width());
}
} // namespace

void TextViewGeometry::setVertical(bool vertical)
{
    m_vertical = vertical;
    // The flag must already be set, because the maximum offset comes from the frame, whose sides
    // swap with it.
    m_scroll = QPointF(vertical ? maximumScrollOffset().x() : 0, 0);
    clampScroll();
}

void TextViewGeometry::setScaleFactor(qreal factor)
{
    // Zero, negative and NaN factors fail the comparison and become 1, while 0.001 becomes 0.01.
    // The scale is thus never zero, which the divisions by it rely on.
    m_scale = std::clamp<qreal>(factor > 0 ? factor : 1.0, 0.01, 100.0);
    clampScroll();
}

void TextViewGeometry::setViewportSize(QSizeF size)
{
    // The horizontal room to scroll, read before the viewport changes. With a frame of 1000, a
    // viewport growing from 300 to 400 moves a vertical offset of 700 to 600, so the right edge
    // stays shown.
    const qreal before = frame().width() - m_viewport.width();
    m_viewport = size.expandedTo(QSizeF(0, 0));
    keepRightEdge(before + m_viewport.width());
}

void TextViewGeometry::setContentSize(QSizeF size)
{
    const qreal before = frame().width();
    m_content = size.expandedTo(QSizeF(0, 0));
    keepRightEdge(before);
}

void TextViewGeometry::setMarginForDocumentEnd(qreal fraction)
{
    const qreal before = frame().width();
    // NaN would pass through the clamp, so non-finite fractions become 0.
    m_endMargin = std::isfinite(fraction) ? std::clamp<qreal>(fraction, 0, 10) : 0;
    keepRightEdge(before);
}

void TextViewGeometry::keepRightEdge(qreal frameWidthBefore)
{
    if (m_vertical)
        m_scroll.rx() += frame().width() - frameWidthBefore;
    clampScroll();
}

qreal TextViewGeometry::frameHeightForTextHeight(qreal textHeight, qreal clipHeight, qreal margin)
{
    const qreal whole = std::trunc(textHeight);
    if (textHeight <= clipHeight || margin <= 0)
        return whole;
    // Text 1000.6 high in a clip of 400 with margin 0.5 gives 1000 + 200 = 1200.
    return whole + std::trunc(clipHeight * margin);
}

QRectF TextViewGeometry::bounds() const
{
    const QRectF f = frame();
    return QRectF(0, 0, f.width() * m_scale, f.height() * m_scale);
}

QRectF TextViewGeometry::frame() const
{
    if (m_placement) {
        // The placement's size is taken as it is, without inset, end margin or a swap for vertical
        // layout.
        const QSizeF size = m_placement->boundsSize() / m_scale;
        return QRectF(0, 0, std::trunc(std::max(size.width(), m_viewport.width())),
                      std::trunc(std::max(size.height(), m_viewport.height())));
    }
    // The text grows downward, or leftward in vertical layout: the margin for the document
    // end goes that way.
    const qreal along = (m_content.width() + 2 * m_inset.width()) / m_scale;
    const qreal across = (m_content.height() + 2 * m_inset.height()) / m_scale;
    const qreal clipAlong = m_vertical ? m_viewport.height() : m_viewport.width();
    const qreal clipAcross = m_vertical ? m_viewport.width() : m_viewport.height();
    const qreal alongExtent = std::max(along, clipAlong);
    const qreal acrossExtent =
        std::max(frameHeightForTextHeight(across, clipAcross, m_endMargin), clipAcross);
    return m_vertical ? QRectF(0, 0, std::trunc(acrossExtent), std::trunc(alongExtent))
                      : QRectF(0, 0, std::trunc(alongExtent), std::trunc(acrossExtent));
}

QRectF TextViewGeometry::visibleRect() const
{
    return QRectF(m_scroll * m_scale, m_viewport * m_scale);
}

QPointF TextViewGeometry::maximumScrollOffset() const
{
    const QRectF f = frame();
    // Cutting to whole points can leave the frame smaller than a fractional viewport, 300 against
    // 300.5. The floor of 0 keeps the upper limit valid for std::clamp.
    return QPointF(std::max<qreal>(0, f.width() - m_viewport.width()),
                   std::max<qreal>(0, f.height() - m_viewport.height()));
}

void TextViewGeometry::setScrollOffset(QPointF offset)
{
    m_scroll = offset;
    clampScroll();
}

void TextViewGeometry::clampScroll()
{
    const QPointF most = maximumScrollOffset();
    m_scroll = QPointF(std::clamp<qreal>(std::trunc(m_scroll.x()), 0, most.x()),
                       std::clamp<qreal>(std::trunc(m_scroll.y()), 0, most.y()));
}

QPointF TextViewGeometry::viewportToBounds(QPointF point) const
{
    return (point + m_scroll) * m_scale;
}

QPointF TextViewGeometry::boundsToViewport(QPointF point) const
{
    return point / m_scale - m_scroll;
}

QTransform TextViewGeometry::verticalTurn(qreal width)
{
    // The rotation applies to points first, then the shift: (x, y) becomes (width - y, x), as in
    // containerToBounds.
    return QTransform().translate(width, 0).rotate(90);
}

QPointF TextViewGeometry::containerToBounds(QPointF point) const
{
    if (m_placement)
        return m_placement->containerToBounds(point);
    const QPointF inBounds = point + QPointF(m_inset.width(), m_inset.height());
    if (!m_vertical)
        return inBounds;
    // Measured from the right edge, so results change with the bounds width. With insets of 10 and
    // bounds 500 wide, (30, 0) maps to (490, 40).
    return QPointF(bounds().width() - inBounds.y(), inBounds.x());
}

QPointF TextViewGeometry::boundsToContainer(QPointF point) const
{
    if (m_placement)
        return m_placement->boundsToContainer(point);
    const QPointF inBounds = m_vertical ? QPointF(point.y(), bounds().width() - point.x()) : point;
    return inBounds - QPointF(m_inset.width(), m_inset.height());
}

QRectF TextViewGeometry::containerToBounds(const QRectF &rect) const
{
    // In vertical layout the top left corner lands at the right, which gives a negative width
    // until normalized.
    return QRectF(containerToBounds(rect.topLeft()), containerToBounds(rect.bottomRight()))
        .normalized();
}

QPointF TextViewGeometry::viewportToContainer(QPointF point) const
{
    return boundsToContainer(viewportToBounds(point));
}

QPointF TextViewGeometry::containerToViewport(QPointF point) const
{
    return boundsToViewport(containerToBounds(point));
}

QRectF TextViewGeometry::containerToViewport(const QRectF &rect) const
{
    const QRectF inBounds = containerToBounds(rect);
    return QRectF(boundsToViewport(inBounds.topLeft()), inBounds.size() / m_scale);
}

QRectF TextViewGeometry::visibleContainerRect() const
{
    if (m_placement) {
        // The union is one enclosing rectangle, so it may also cover container parts between the
        // slices. It stays null when no slice is shown.
        QRectF shown;
        for (const PlacedSlice &slice : m_placement->slicesInBoundsRect(visibleRect()))
            shown = shown.united(slice.containerRect);
        return shown;
    }
    // Not clipped to the container: at scroll 0 an inset of 10 gives a left edge of -10.
    const QRectF visible = visibleRect();
    return QRectF(boundsToContainer(visible.topLeft()), boundsToContainer(visible.bottomRight()))
        .normalized();
}

qreal TextViewGeometry::trackingContainerWidth() const
{
    const qreal along = m_vertical ? m_viewport.height() : m_viewport.width();
    // Undoes the sum in frame(): a viewport of 400 at scale 2 with inset 10 gives 780. The floor
    // of 1 covers viewports narrower than the insets.
    return std::max<qreal>(1, along * m_scale - 2 * m_inset.width());
}

QPointF TextViewGeometry::scrollOffsetToReveal(const QRectF &containerRect) const
{
    const QRectF target =
        m_placement ? placedRect(*this, containerRect) : containerToBounds(containerRect);
    const QRectF visible = visibleRect();
    qreal x = visible.left();
    qreal y = visible.top();
    // The far edge is tried first and the near edge has the last word, so a target larger than the
    // view shows its left and top. With 100 to 400 visible, a target from 350 to 450 gives x 150,
    // and one from 350 to 750 gives 450, then 350.
    if (target.right() > visible.right())
        x = target.right() - visible.width();
    if (target.left() < x)
        x = target.left();
    if (target.bottom() > visible.bottom())
        y = target.bottom() - visible.height();
    if (target.top() < y)
        y = target.top();
    const QPointF most = maximumScrollOffset();
    return QPointF(std::clamp<qreal>(x / m_scale, 0, most.x()),
                   std::clamp<qreal>(y / m_scale, 0, most.y()));
}

} // namespace platform
