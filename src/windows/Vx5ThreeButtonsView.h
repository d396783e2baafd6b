// Three buttons that make one toolbar item (kerning, baseline): left, centre and right.
#pragma once

#include <QWidget>

class QToolButton;

class Vx5ThreeButtonsView : public QWidget
{
    Q_OBJECT
public:
    explicit Vx5ThreeButtonsView(QWidget *parent = nullptr);

    QToolButton *centerButton() const { return m_centerButton; }
    QToolButton *leftButton() const { return m_leftButton; }
    QToolButton *rightButton() const { return m_rightButton; }

private:
    QToolButton *m_centerButton;
    QToolButton *m_leftButton;
    QToolButton *m_rightButton;
};
