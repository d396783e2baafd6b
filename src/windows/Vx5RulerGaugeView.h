// The toolbar's ruler gauge: where the caret stands in its line, in the document's ruler unit.
#pragma once

#include "views/RulerGauge.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class Vx6WindowController;

class Vx5RulerGaugeView : public QWidget
{
    Q_OBJECT
public:
    explicit Vx5RulerGaugeView(Vx6WindowController *windowController, QWidget *parent = nullptr);

    // Shows the place of the character at index in the current document.
    void updateLocation(qsizetype index);
    int rulerType() const { return m_gauge.rulerType(); }
    QString valueText() const;
    QString unitText() const;
    // How often the unit label has been written, so a test can see it is not rewritten.
    int unitLabelWrites() const { return m_unitLabelWrites; }

private:
    QPointer<Vx6WindowController> m_windowController;
    QLabel *m_unitField;
    QLabel *m_valueField;
    views::RulerGauge m_gauge;
    int m_unitLabelWrites = 0;
};
