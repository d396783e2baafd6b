#include "platform/text/TextViewGeometry.h"

#include "platform/text/ContainerPlacement.h"

#include <algorithm>
#include <cmath>

namespace platform {

void TextViewGeometry::setScaleFactor(qreal factor)
{
    m_scale = std::clamp<qreal>(factor > 0 ? factor : 1.0, 0.01, 100.0);
    clampScroll();
}

void TextViewGeometry::setViewportSize(QSizeF size)
{
    m_viewport = size.expandedTo(QSizeF(0, 0));
    clampScroll();
}

void TextViewGeometry::setContentSize(QSizeF size)
{
    m_content = size.expandedTo(QSizeF(0, 0));
    clampScroll();
}

void TextViewGeometry::setMarginForDocumentEnd(qreal fraction)
{
    m_endMargin = std::isfinite(fraction) ? std::clamp<qreal>(fraction, 0, 10) : 0;
    clampScroll();
}

qreal TextViewGeometry::frameHeightForTextHeight(qreal textHeight, qreal clipHeight, qreal margin)
{
    const qreal whole = std::trunc(textHeight);
    if (textHeight <= clipHeight || margin <= 0)
        return whole;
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
        const QSizeF size = m_placement->boundsSize() / m_scale;
        return QRectF(0, 0, std::trunc(std::max(size.width(), m_viewport.width())),
                      std::trunc(std::max(size.height(), m_viewport.height())));
    }
    const qreal width = std::max((m_content.width() + 2 * m_inset.width()) / m_scale,
                                 m_viewport.width());
    const qreal textHeight = (m_content.height() + 2 * m_inset.height()) / m_scale;
    const qreal height =
        std::max(frameHeightForTextHeight(textHeight, m_viewport.height(), m_endMargin),
                 m_viewport.height());
    return QRectF(0, 0, std::trunc(width), std::trunc(height));
}

QRectF TextViewGeometry::visibleRect() const
{
    return QRectF(m_scroll * m_scale, m_viewport * m_scale);
}

QPointF TextViewGeometry::maximumScrollOffset() const
{
    const QRectF f = frame();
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

QPointF TextViewGeometry::containerToBounds(QPointF point) const
{
    if (m_placement)
        return m_placement->containerToBounds(point);
    return point + QPointF(m_inset.width(), m_inset.height());
}

QPointF TextViewGeometry::boundsToContainer(QPointF point) const
{
    if (m_placement)
        return m_placement->boundsToContainer(point);
    return point - QPointF(m_inset.width(), m_inset.height());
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
    return QRectF(containerToViewport(rect.topLeft()), rect.size() / m_scale);
}

QRectF TextViewGeometry::visibleContainerRect() const
{
    if (m_placement) {
        QRectF shown;
        for (const PlacedSlice &slice : m_placement->slicesInBoundsRect(visibleRect()))
            shown = shown.united(slice.containerRect);
        return shown;
    }
    return visibleRect().translated(-m_inset.width(), -m_inset.height());
}

qreal TextViewGeometry::trackingContainerWidth() const
{
    return std::max<qreal>(1, m_viewport.width() * m_scale - 2 * m_inset.width());
}

QPointF TextViewGeometry::scrollOffsetToReveal(const QRectF &containerRect) const
{
    const QRectF target(containerToBounds(containerRect.topLeft()), containerRect.size());
    const QRectF visible = visibleRect();
    qreal x = visible.left();
    qreal y = visible.top();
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
