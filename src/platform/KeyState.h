// The physical keyboard state at the moment of a call. Modifiers come from the window system;
// ordinary keys (the period of the stop key) are tracked by an application-wide event filter
// and, under X11, also asked of the server, since a long loop keeps their events undelivered.
#pragma once

#include <QObject>
#include <QSet>

#include <memory>
#include <optional>

namespace platform {

class X11Keyboard;

class KeyState : public QObject
{
    Q_OBJECT
public:
    static KeyState &shared(); // installs its filter on the application the first time

    bool isKeyDown(int qtKey) const;
    Qt::KeyboardModifiers modifiers() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyState();
    ~KeyState() override;
    // The server's answer for the keys it is asked about (the period); nullopt without X11.
    std::optional<bool> liveKeyDown(int qtKey) const;

    QSet<int> m_keysDown;
    mutable std::unique_ptr<X11Keyboard> m_x11;
    mutable bool m_x11Checked = false;
};

} // namespace platform
