// Two buttons that make one toolbar item (view mode, invisibles, super/subscript). With
// radioAction set they behave as a radio pair when they keep their own actions.
#pragma once

#include <QWidget>

class QToolButton;

class Vx5TwoButtonsView : public QWidget
{
    Q_OBJECT
public:
    explicit Vx5TwoButtonsView(QWidget *parent = nullptr);

    QToolButton *leftButton() const { return m_leftButton; }
    QToolButton *rightButton() const { return m_rightButton; }
    bool radioAction() const { return m_radioAction; }
    void setRadioAction(bool on) { m_radioAction = on; }
    // The buttons' own actions: the other button takes the opposite state.
    void leftClicked();
    void rightClicked();

private:
    QToolButton *m_leftButton;
    QToolButton *m_rightButton;
    bool m_radioAction = true;
};
