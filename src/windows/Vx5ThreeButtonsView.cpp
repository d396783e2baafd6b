/*
 * Lays out three flat tool buttons edge to edge, in the order left, centre, right; no signals are
 * connected here, so users of the buttons wire them.
 */
#include "windows/Vx5ThreeButtonsView.h"

#include <QHBoxLayout>
#include <QToolButton>

Vx5ThreeButtonsView::Vx5ThreeButtonsView(QWidget *parent)
    : QWidget(parent), m_centerButton(new QToolButton(this)), m_leftButton(new QToolButton(this)),
      m_rightButton(new QToolButton(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton *button : {m_leftButton, m_centerButton, m_rightButton}) {
        button->setAutoRaise(true);
        layout->addWidget(button);
    }
}
