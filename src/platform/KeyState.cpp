#include "platform/KeyState.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

namespace platform {

KeyState &KeyState::shared()
{
    static KeyState *state = new KeyState;
    return *state;
}

KeyState::KeyState()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

Qt::KeyboardModifiers KeyState::modifiers() const
{
    // The window system's answer, plus modifier keys seen going down and not yet up.
    Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    const std::pair<int, Qt::KeyboardModifier> keys[] = {{Qt::Key_Shift, Qt::ShiftModifier},
                                                         {Qt::Key_Control, Qt::ControlModifier},
                                                         {Qt::Key_Alt, Qt::AltModifier},
                                                         {Qt::Key_Meta, Qt::MetaModifier}};
    for (const auto &[key, modifier] : keys) {
        if (m_keysDown.contains(key))
            held |= modifier;
    }
    return held;
}

bool KeyState::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        m_keysDown.insert(static_cast<QKeyEvent *>(event)->key());
        break;
    case QEvent::KeyRelease:
        if (!static_cast<QKeyEvent *>(event)->isAutoRepeat())
            m_keysDown.remove(static_cast<QKeyEvent *>(event)->key());
        break;
    case QEvent::ApplicationDeactivate:
        m_keysDown.clear(); // releases are not seen while another application is active
        break;
    default:
        break;
    }
    return false;
}

} // namespace platform
