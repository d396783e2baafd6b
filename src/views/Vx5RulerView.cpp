/*
 * Draws a ruler beside a text view, with an optional information strip, a band for indents and tab
 * stops, and the scale itself. The ruler is a child of the text view and watches its viewport
 * through an event filter, so place can keep it against the viewport's edge. Setters store a value
 * and request a repaint; those that alter the thickness also move the ruler and emit
 * thicknessChanged. Painting uses one set of horizontal drawing methods for both orientations.
 */
#include "views/Vx5RulerView.h"

#include "views/RulerMarks.h"
#include "views/Vx5TextView.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <cmath>

// Points per ruler unit: points, centimetres, inches, characters. The ruler is their lowest
// user; the application measures the character width at launch (declared for it in
// app/Vx5DocumentController.h).
float gUnitConversionFactor[4] = {1.0f, 28.35f, 72.0f, 12.0f};

namespace {
constexpr int hashBaseline = 1; // the line along the text edge
// Half the width of an indent triangle; the triangles and tab marks are twice this high, 8 in all.
constexpr qreal markerSize = 4;
const QColor rulerlineColor(0, 0, 200);

QFont rulerFont()
{
    QFont font;
    font.setPointSizeF(8);
    return font;
}

QString alignmentName(platform::TextAlignment alignment)
{
    switch (alignment) {
    case platform::TextAlignment::Left:
        return QStringLiteral("Left");
    case platform::TextAlignment::Right:
        return QStringLiteral("Right");
    case platform::TextAlignment::Center:
        return QStringLiteral("Center");
    case platform::TextAlignment::Justified:
        return QStringLiteral("Justified");
    default:
        return QStringLiteral("Natural");
    }
}
} // namespace

Vx5RulerView::Vx5RulerView(Vx5TextView *clientView, Qt::Orientation orientation)
    : QWidget(clientView), m_client(clientView), m_orientation(orientation)
{
    setAutoFillBackground(true);
    // Promises Qt that every pixel gets painted, which paintEvent keeps by filling the whole
    // rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The filter reports changes of the viewport, which this widget would not otherwise receive.
    clientView->viewport()->installEventFilter(this);
    // Only scrolling along the ruler's own axis shifts its marks, so the other scroll bar is not
    // connected.
    QScrollBar *along = orientation == Qt::Horizontal ? clientView->horizontalScrollBar()
                                                      : clientView->verticalScrollBar();
    connect(along, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    hide();
}

double Vx5RulerView::pointsPerUnit(int unit)
{
    // Clamps the unit to the table, so -1 reads points and 9 reads characters. A factor that is
    // not positive becomes 1, because the marks need a positive spacing.
    const double factor = gUnitConversionFactor[std::clamp(unit, 0, 3)];
    return factor > 0 ? factor : 1.0;
}

QString Vx5RulerView::measurementUnits() const
{
    static const char *const names[] = {"Points", "Centimeters", "Inches", "Characters"};
    // Indexed without a check, relying on setMeasurementUnit to refuse values outside 0 to 3.
    return QString::fromLatin1(names[m_unit]);
}

void Vx5RulerView::setMeasurementUnit(int unit)
{
    if (unit < 0 || unit > 3 || unit == m_unit)
        return;
    m_unit = unit;
    update();
}

void Vx5RulerView::setOriginOffset(qreal offset)
{
    m_originOffset = offset;
    update();
}

void Vx5RulerView::setThickness(qreal *field, qreal value)
{
    // Shared by both reserved thicknesses; an unchanged value neither moves the ruler nor emits
    // the signal.
    if (*field == value)
        return;
    *field = value;
    // Comes before the signal, so listeners find the ruler already at its new size.
    place();
    emit thicknessChanged();
}

void Vx5RulerView::setReservedThicknessForMarkers(qreal thickness)
{
    setThickness(&m_markerThickness, std::max<qreal>(0, thickness));
}

void Vx5RulerView::setReservedThicknessForAccessoryView(qreal thickness)
{
    setThickness(&m_accessoryThickness, std::max<qreal>(0, thickness));
}

void Vx5RulerView::setAccessoryView(bool on)
{
    if (m_accessory == on)
        return;
    m_accessory = on;
    place();
    emit thicknessChanged();
}

int Vx5RulerView::requiredThickness() const
{
    // The information strip and the space reserved for it overlap, so only the larger counts. With
    // 10 for markers, 15 reserved and no strip height, the result is ruleThickness plus 25.
    // Fractions are cut off, so 7.9 counts as 7.
    return ruleThickness + int(m_markerThickness) +
           int(std::max(accessoryFrameHeight(), m_accessoryThickness));
}

void Vx5RulerView::setParagraphStyle(const platform::ParagraphStyle &style)
{
    if (style == m_style)
        return;
    m_style = style;
    update();
}

void Vx5RulerView::moveRulerlineFromLocation(qreal from, qreal to)
{
    Q_UNUSED(from);
    // A negative target hides the line, stored as -1. The old position is not needed, since the
    // whole ruler is repainted.
    m_rulerline = to < 0 ? -1 : to;
    update();
}

void Vx5RulerView::invalidateHashMarks()
{
    update();
}

void Vx5RulerView::place()
{
    if (!m_client)
        return;
    // The viewport's geometry is in the text view's coordinates, which are also those of this
    // child widget.
    const QRect port = m_client->viewport()->geometry();
    const int thickness = requiredThickness();
    // The ruler lies outside the viewport, above it or to its left: a viewport at y 40 with a
    // thickness of 15 puts a horizontal ruler at y 25.
    if (m_orientation == Qt::Horizontal)
        setGeometry(port.x(), port.y() - thickness, port.width(), thickness);
    else
        setGeometry(port.x() - thickness, port.y(), thickness, port.height());
    update();
}

bool Vx5RulerView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
        place();
    // The event is only observed here and still has to reach the viewport.
    return QWidget::eventFilter(watched, event);
}

qreal Vx5RulerView::zeroPosition() const
{
    if (!m_client)
        return 0;
    // The ruler and the viewport start at the same place along the ruler's axis, so a viewport
    // coordinate serves as a ruler position without conversion.
    const platform::TextViewGeometry &geometry = m_client->geometry();
    if (m_orientation == Qt::Horizontal)
        return geometry.containerToViewport(QPointF(m_originOffset, 0)).x();
    // The offset runs along the line, down the column of vertical text.
    return geometry.containerToViewport(QPointF(m_originOffset, 0)).y();
}

qreal Vx5RulerView::length() const
{
    // The extent along the scale. In a vertical ruler the drawing's x axis runs down the widget
    // after the rotation, so its length is the height.
    return m_orientation == Qt::Horizontal ? width() : height();
}

void Vx5RulerView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    if (m_orientation == Qt::Vertical) {
        // Drawn as a horizontal ruler turned a quarter clockwise.
        painter.translate(width(), 0);
        painter.rotate(90);
    }
    const int thickness = requiredThickness();
    drawAccessory(painter);
    // Markers and rule share this border: markers stand on it and the rule begins below it.
    drawMarkers(painter, thickness - ruleThickness);
    drawRule(painter, thickness - ruleThickness);
    drawRulerline(painter);
}

void Vx5RulerView::drawRule(QPainter &painter, int band) const
{
    const int bottom = band + ruleThickness - hashBaseline;
    const QColor ink = palette().color(QPalette::WindowText);
    // A pen of width 0 is cosmetic and stays one pixel wide under any transform.
    painter.setPen(QPen(ink, 0));
    painter.drawLine(QPointF(0, bottom + 0.5), QPointF(length(), bottom + 0.5));
    painter.setFont(rulerFont());
    const qreal scale = m_client ? m_client->scaleFactor() : 1.0;
    const auto marks =
        views::RulerMarks::marks(pointsPerUnit(m_unit), scale, zeroPosition(), 0, length());
    for (const views::RulerMarks::Mark &mark : marks) {
        // Puts the tick at the centre of a pixel for a sharp line: 12.3 becomes 12.5.
        const qreal x = std::floor(mark.position) + 0.5;
        // Labelled ticks are 8 high, half ticks 5 and the rest 3, measured up from the baseline.
        const int tall = mark.level == views::RulerMarks::Labelled ? 8
                         : mark.level == views::RulerMarks::Half   ? 5
                                                                   : 3;
        painter.drawLine(QPointF(x, bottom - tall), QPointF(x, bottom));
        if (!mark.label.isEmpty())
            painter.drawText(QPointF(x + 2, band + 8), mark.label);
    }
}

void Vx5RulerView::drawMarkers(QPainter &painter, int band) const
{
    // Without reserved space there is no band to draw in.
    if (m_markerThickness <= 0 || !m_client)
        return;
    const qreal zero = zeroPosition();
    const qreal scale = m_client->scaleFactor();
    const qreal bottom = band;
    // Saved so that the antialiasing, brush and missing pen set here do not carry over to the rule
    // drawn next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::WindowText));
    auto triangle = [&](qreal x, bool down) {
        QPainterPath path;
        // Both directions fill the same 8-high band; only the tip and the base change places.
        const qreal tip = down ? bottom : bottom - markerSize * 2;
        const qreal base = down ? bottom - markerSize * 2 : bottom;
        path.moveTo(x, tip);
        path.lineTo(x - markerSize, base);
        path.lineTo(x + markerSize, base);
        path.closeSubpath();
        painter.drawPath(path);
    };
    // The first line's indent points down and the indent of the other lines points up.
    triangle(zero + m_style.firstLineHeadIndent / scale, true);
    triangle(zero + m_style.headIndent / scale, false);
    for (const platform::TabStop &stop : m_style.tabStops) {
        const qreal x = zero + stop.location / scale;
        // A tab stop is an L: a thin upright at its position and a short foot to the right.
        painter.drawRect(QRectF(x, bottom - markerSize * 2, 1.5, markerSize * 2));
        painter.drawRect(QRectF(x, bottom - 1.5, markerSize, 1.5));
    }
    painter.restore();
}

void Vx5RulerView::drawAccessory(QPainter &painter) const
{
    if (!m_accessory)
        return;
    const QRectF strip(0, 0, length(), accessoryThickness);
    painter.fillRect(strip, palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.setFont(rulerFont());
    const QString text = QStringLiteral("%1   Spacing %2   Before %3   After %4")
                             .arg(alignmentName(m_style.alignment))
                             .arg(m_style.lineSpacing, 0, 'f', 1)
                             .arg(m_style.paragraphSpacingBefore, 0, 'f', 1)
                             .arg(m_style.paragraphSpacing, 0, 'f', 1);
    // The text keeps 6 clear at either end of the strip.
    painter.drawText(strip.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    painter.drawLine(QPointF(0, strip.bottom() - 0.5), QPointF(length(), strip.bottom() - 0.5));
}

void Vx5RulerView::drawRulerline(QPainter &painter) const
{
    // Negative means that no line is wanted, as moveRulerlineFromLocation stores it.
    if (m_rulerline < 0)
        return;
    const int thickness = requiredThickness();
    const qreal x = std::floor(m_rulerline) + 0.5;
    painter.setPen(QPen(rulerlineColor, 1));
    // The line crosses only the rule band and leaves the markers and the information strip
    // uncovered.
    painter.drawLine(QPointF(x, thickness - ruleThickness), QPointF(x, thickness));
}
