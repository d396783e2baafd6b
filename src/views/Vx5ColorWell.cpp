/*
 * Shows a colour swatch and borrows the shared panel to edit it. A click blocks text recolouring,
 * notes the focus and installs an action that stores and reports each picked colour. The panel's
 * closing signal ends the loan and undoes those steps.
 */
#include "views/Vx5ColorWell.h"

#include "views/Vx5ColorPanel.h"

#include <QMouseEvent>
#include <QPainter>

Vx5ColorWell::Vx5ColorWell(QWidget *parent) : QToolButton(parent)
{
    // A click must not take the focus before the well has noted who had it.
    setFocusPolicy(Qt::TabFocus);
    setMinimumSize(44, 23);
}

void Vx5ColorWell::setColor(const QColor &color)
{
    // Setting a colour from code emits nothing; colorChanged comes from the panel's action.
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void Vx5ColorWell::mousePressEvent(QMouseEvent *event)
{
    // While the well holds the panel, a further click must not note the focus again: the well
    // itself may have it by then.
    if (event->button() != Qt::LeftButton || m_sendsFirstResponderSetColorMessage || m_holdsPanel) {
        QToolButton::mousePressEvent(event);
        return;
    }
    gDontChangeTextColor = true;
    // Read before setFocus() moves the focus, or there would be nothing to go back to.
    m_oldResponder = window() ? window()->focusWidget() : nullptr;
    setFocus();
    QToolButton::mousePressEvent(event);
    activate();
}

void Vx5ColorWell::activate()
{
    Vx5ColorPanel *panel = Vx5ColorPanel::shared();
    m_holdsPanel = true;
    panel->setTarget(this, [this](const QColor &color) {
        setColor(color);
        emit colorChanged(color);
    });
    {
        // The action is already installed, so an unblocked change would run it and emit
        // colorChanged.
        const QSignalBlocker quiet(panel); // showing our colour is no pick
        panel->setCurrentColor(m_color);
    }
    connect(panel, &Vx5ColorPanel::willClose, this, &Vx5ColorWell::colorPanelWillClose,
            Qt::UniqueConnection);
    panel->orderFront();
}

void Vx5ColorWell::colorPanelWillClose()
{
    // Later closings of the panel on another user's behalf must not move the focus from here.
    disconnect(Vx5ColorPanel::shared(), &Vx5ColorPanel::willClose, this,
               &Vx5ColorWell::colorPanelWillClose);
    m_holdsPanel = false;
    if (m_oldResponder)
        m_oldResponder->setFocus();
    m_oldResponder = nullptr;
    gDontChangeTextColor = false;
}

void Vx5ColorWell::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    QPainter painter(this);
    const QRect swatch = rect().adjusted(6, 5, -6, -5);
    painter.fillRect(swatch, m_color);
    painter.setPen(Qt::black);
    // A one-pixel pen draws one pixel past the right and bottom edges, hence the smaller
    // rectangle.
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
}
