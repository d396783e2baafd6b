/*
 * An application-wide event filter keeps the set of keys seen going down, and the queries combine
 * that set with what the window system reports at the time of the call. The filter is installed
 * only in the constructor, so the first call of shared() has to come after the application object
 * exists.
 */
#include "platform/KeyState.h"

#include "platform/X11Keyboard.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QtGui/qguiapplication_platform.h>

namespace platform {

KeyState &KeyState::shared()
{
    // Never deleted, so no destructor runs at exit, when the application object may already be
    // gone.
    static KeyState *state = new KeyState;
    return *state;
}

KeyState::KeyState()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

KeyState::~KeyState() = default;

bool KeyState::isKeyDown(int qtKey) const
{
    // Either source is enough: a key in the set counts as down whatever the server says, and no
    // answer from the server counts as up.
    return m_keysDown.contains(qtKey) || liveKeyDown(qtKey).value_or(false);
}

std::optional<bool> KeyState::liveKeyDown(int qtKey) const
{
    constexpr uint32_t periodKeysym = 0x2e;
    if (qtKey != Qt::Key_Period)
        return std::nullopt;
    // The lookup runs once, on the first question about the period; a failure is remembered too,
    // and later calls then return nullopt.
    if (!m_x11Checked) {
        m_x11Checked = true;
        auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
        const auto *x11 = application
                              ? application->nativeInterface<QNativeInterface::QX11Application>()
                              : nullptr;
        if (x11 && x11->connection())
            m_x11 = std::make_unique<X11Keyboard>(x11->connection());
    }
    if (!m_x11)
        return std::nullopt;
    return m_x11->isKeysymDown(periodKeysym);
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
        // A held key can repeat as release and press pairs; ignoring the repeated releases keeps
        // it in the set until it is really let go.
        if (!static_cast<QKeyEvent *>(event)->isAutoRepeat())
            m_keysDown.remove(static_cast<QKeyEvent *>(event)->key());
        break;
    case QEvent::ApplicationDeactivate:
        m_keysDown.clear(); // releases are not seen while another application is active
        break;
    default:
        break;
    }
    // The filter only observes: returning false lets the event go on to its receiver.
    return false;
}

} // namespace platform
