/*
 * Lays a transparent widget over a text view and paints bubbles behind a redrawn copy of the found
 * text. Showing a range starts a clock and a timer; each tick repaints with an opacity worked out
 * from the clock, until it reaches zero and the widget hides.
 */
#include "views/Vx5FindIndicator.h"

#include "platform/text/LayoutManager.h"
#include "platform/text/TextViewBase.h"

#include <QPainter>
#include <QPainterPath>

namespace {
const QColor kFill(255, 222, 40);
const QColor kEdge(200, 160, 0);
constexpr int kFrameMilliseconds = 40;
constexpr qreal kMargin = 2.0;
} // namespace

Vx5FindIndicator::Vx5FindIndicator(platform::TextViewBase *view)
    : QWidget(view->viewport()), m_view(view)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    m_fadeTimer.setInterval(kFrameMilliseconds);
    connect(&m_fadeTimer, &QTimer::timeout, this, &Vx5FindIndicator::tick);
    hide();
}

void Vx5FindIndicator::showForRange(platform::Range range)
{
    m_range = range;
    // The viewport may have changed size since the last showing.
    setGeometry(m_view->viewport()->rect());
    // Restarting the clock brings a half-faded indicator back to full strength for the new range.
    m_shown.start();
    m_fadeTimer.start();
    show();
    raise();
    update();
}

qreal Vx5FindIndicator::opacity() const
{
    if (!m_shown.isValid())
        return 0.0;
    const qint64 fading = m_shown.elapsed() - holdMilliseconds;
    if (fading <= 0)
        return 1.0;
    // At 650 ms, 250 ms of the fade have passed and the result is 0.5; from 900 ms on it is 0.
    return std::max(0.0, 1.0 - qreal(fading) / fadeMilliseconds);
}

void Vx5FindIndicator::tick()
{
    if (opacity() > 0.0) {
        update();
        return;
    }
    m_fadeTimer.stop();
    // An invalid clock makes opacity() return 0 until the next showing.
    m_shown.invalidate();
    hide();
}

// A bubble with the found text drawn again on top, in the view's container coordinates.
void Vx5FindIndicator::paintEvent(QPaintEvent *)
{
    platform::LayoutManager *layoutManager = m_view->layoutManager();
    const qreal alpha = opacity();
    if (!layoutManager || alpha <= 0.0 || m_range.length == 0)
        return;
    const platform::TextViewGeometry &geometry = m_view->geometry();
    const qreal scale = geometry.scaleFactor();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(alpha);
    // A point goes through these steps in reverse: inset, scale, scroll. With inset 10, scale
    // factor 0.5 and scroll 30, container x 40 lands at (40 + 10) / 0.5 - 30 = 70.
    painter.translate(-geometry.scrollOffset());
    painter.scale(1 / scale, 1 / scale);
    painter.translate(geometry.textContainerInset().width(),
                      geometry.textContainerInset().height());
    for (const QRectF &rect : layoutManager->rectsForCharacterRange(m_range)) {
        QPainterPath path;
        path.addRoundedRect(rect.adjusted(-kMargin, -kMargin / 2, kMargin, kMargin / 2), 3.0, 3.0);
        painter.fillPath(path, kFill);
        painter.setPen(QPen(kEdge, 1.0));
        painter.drawPath(path);
    }
    // Drawn after the bubbles, whose fill would cover it. The character range doubles as the glyph
    // range, so the two kinds of index have to agree.
    layoutManager->drawGlyphsForGlyphRange(&painter, m_range, QPointF());
}
