/*
 * Lays out two checkable buttons edge to edge and can keep them in opposite states; the
 * constructor does not connect the click methods.
 */
#include "windows/Vx5TwoButtonsView.h"

#include <QHBoxLayout>
#include <QToolButton>

Vx5TwoButtonsView::Vx5TwoButtonsView(QWidget *parent)
    : QWidget(parent), m_leftButton(new QToolButton(this)), m_rightButton(new QToolButton(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton *button : {m_leftButton, m_rightButton}) {
        button->setCheckable(true);
        button->setAutoRaise(true);
        layout->addWidget(button);
    }
}

// Runs after the button has toggled: clicking a checked left button unchecks it and checks the
// right one.
void Vx5TwoButtonsView::leftClicked()
{
    if (m_radioAction)
        m_rightButton->setChecked(!m_leftButton->isChecked());
}

void Vx5TwoButtonsView::rightClicked()
{
    if (m_radioAction)
        m_leftButton->setChecked(!m_rightButton->isChecked());
}
