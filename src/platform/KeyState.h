// The physical keyboard state at the moment of a call. Modifiers come from the window system;
// ordinary keys (the period of the stop key) are tracked by an application-wide event filter.
#pragma once

#include <QObject>
#include <QSet>

namespace platform {

class KeyState : public QObject
{
    Q_OBJECT
public:
    static KeyState &shared(); // installs its filter on the application the first time

    bool isKeyDown(int qtKey) const { return m_keysDown.contains(qtKey); }
    Qt::KeyboardModifiers modifiers() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyState();
    QSet<int> m_keysDown;
};

} // namespace platform
