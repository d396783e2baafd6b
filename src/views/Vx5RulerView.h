// The ruler of a text view: hash marks in the ruler unit from the text's left edge (its top in
// vertical layout), the caret marker, and for rich text the caret paragraph's indents and tab
// stops in the marker band and its alignment and spacing in the accessory strip above them.
// It sits on the text view's margin beside the viewport and follows the viewport's size and
// scrolling.
#pragma once

#include "platform/text/ParagraphStyle.h"

#include <QPointer>
#include <QWidget>

class Vx5TextView;

class Vx5RulerView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ruleThickness = 16;
    static constexpr int accessoryThickness = 27;

    Vx5RulerView(Vx5TextView *clientView, Qt::Orientation orientation);

    Vx5TextView *clientView() const { return m_client; }
    Qt::Orientation orientation() const { return m_orientation; }

    // Units 0 to 3: "Points", "Centimeters", "Inches", "Characters"; others are ignored.
    int measurementUnit() const { return m_unit; }
    QString measurementUnits() const;
    void setMeasurementUnit(int unit);
    static double pointsPerUnit(int unit);

    qreal originOffset() const { return m_originOffset; }
    void setOriginOffset(qreal offset);
    qreal reservedThicknessForMarkers() const { return m_markerThickness; }
    void setReservedThicknessForMarkers(qreal thickness);
    qreal reservedThicknessForAccessoryView() const { return m_accessoryThickness; }
    void setReservedThicknessForAccessoryView(qreal thickness);
    bool hasAccessoryView() const { return m_accessory; }
    // Gives or takes the paragraph-style strip; its frame height is accessoryThickness.
    void setAccessoryView(bool on);
    qreal accessoryFrameHeight() const { return m_accessory ? accessoryThickness : 0; }
    // The whole thickness across the ruler: rule, markers and accessory.
    int requiredThickness() const;

    // The paragraph whose style the marker band and the accessory show.
    void setParagraphStyle(const platform::ParagraphStyle &style);
    const platform::ParagraphStyle &paragraphStyle() const { return m_style; }

    // The caret marker: erased at `from`, drawn at `to` (viewport points; negative: none).
    void moveRulerlineFromLocation(qreal from, qreal to);
    qreal rulerlineLocation() const { return m_rulerline; }
    void invalidateHashMarks();
    // Lays the ruler along the client's viewport.
    void place();

signals:
    void thicknessChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Screen points from the viewport's edge to the ruler's 0, and the visible length.
    qreal zeroPosition() const;
    qreal length() const;
    void drawRule(QPainter &painter, int band) const;
    void drawMarkers(QPainter &painter, int band) const;
    void drawAccessory(QPainter &painter) const;
    void drawRulerline(QPainter &painter) const;
    void setThickness(qreal *field, qreal value);

    QPointer<Vx5TextView> m_client;
    Qt::Orientation m_orientation;
    int m_unit = 0;
    qreal m_originOffset = 0;
    qreal m_markerThickness = 0;
    qreal m_accessoryThickness = 0;
    bool m_accessory = false;
    qreal m_rulerline = -1;
    platform::ParagraphStyle m_style;
};
