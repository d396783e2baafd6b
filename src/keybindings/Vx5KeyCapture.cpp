/*
 * Looks at key presses, releases and shortcut overrides ahead of ordinary dispatch and may use
 * them up or exchange yen and backslash. Both entries, the application's own call and the filter,
 * lead to route(), which offers presses and overrides to the registered capture object as typed
 * and exchanges characters only in keys it leaves. The functions share one static State, which
 * also remembers the last override's answer and whether an exchanged event is under way.
 */
#include "keybindings/Vx5KeyCapture.h"

#include "platform/Vx5JisKeyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace Vx5KeyCapture {

namespace {
constexpr char16_t kBackslash = 0x5C;
constexpr char16_t kYen = 0xA5;

// valid stays false when no capture object was there to ask, so the key press that follows is
// offered afresh.
struct OverrideAnswer
{
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    bool used = false;
    bool valid = false;
};

struct State
{
    // Becomes null by itself when the capture object is destroyed.
    QPointer<QObject> delegate;
    bool swap = false;
    bool dispatchingSwapped = false;
    // A key press follows its shortcut override: it gets the answer the override got, so
    // the capture object sees each key once.
    OverrideAnswer lastOverride;
};

State &state()
{
    static State shared;
    return shared;
}

bool isKeyEvent(const QEvent *event)
{
    const QEvent::Type type = event->type();
    return type == QEvent::KeyPress || type == QEvent::KeyRelease ||
           type == QEvent::ShortcutOverride;
}

// Key events travel from the window to the focus widget and on to its parents: only the
// focus widget's turn counts.
bool isFirstReceiver(QObject *receiver)
{
    // The window object receives the key before the widgets do and is no widget itself; counting
    // it would offer the same key twice.
    if (!receiver->isWidgetType())
        return false;
    QWidget *focus = QApplication::focusWidget();
    return !focus || receiver == focus;
}

// Returns 0 for no exchange. The keyboard is asked last, so only for the two characters concerned.
char16_t swappedCharacter(const QKeyEvent *event)
{
    if (!state().swap || event->text().isEmpty())
        return 0;
    const char16_t first = event->text().at(0).unicode();
    if (first != kBackslash && first != kYen)
        return 0;
    if (!Vx5JisKeyboard::isRomajiKeyboad())
        return 0;
    return first == kBackslash ? kYen : kBackslash;
}

bool offerToDelegate(QKeyEvent *event)
{
    State &shared = state();
    auto *delegate = dynamic_cast<Vx5CmdKeyDelegate *>(shared.delegate.data());
    if (event->type() == QEvent::KeyPress) {
        // The answer is taken out even if it does not match, so it serves one press at most. After
        // an override for Ctrl+S, the Ctrl+S press reuses its answer, while a press of another key
        // goes to the capture object.
        const OverrideAnswer answer = std::exchange(shared.lastOverride, OverrideAnswer());
        if (answer.valid && answer.key == event->key() && answer.modifiers == event->modifiers())
            return answer.used;
        return delegate && delegate->delegate_handleMenuKey(event);
    }
    const bool used = delegate && delegate->delegate_handleMenuKey(event);
    shared.lastOverride = {event->key(), event->modifiers(), used, delegate != nullptr};
    if (used)
        event->accept(); // menus stay quiet; the key press then comes to us
    return used;
}

bool dispatchSwapped(QObject *receiver, QKeyEvent *event, char16_t character,
                     const Dispatch &dispatch)
{
    const int key = character == kYen ? Qt::Key_yen : Qt::Key_Backslash;
    QKeyEvent swapped(event->type(), key, event->modifiers(), event->nativeScanCode(),
                      event->nativeVirtualKey(), event->nativeModifiers(),
                      QString(QChar(character)), event->isAutoRepeat(), quint16(event->count()));
    swapped.setTimestamp(event->timestamp());
    swapped.setAccepted(event->isAccepted());
    // dispatch leads back into route(). Without this flag the new character would be exchanged
    // back again, without end.
    state().dispatchingSwapped = true;
    const bool result = dispatch(receiver, &swapped);
    state().dispatchingSwapped = false;
    // The sender looks at the original event, so it must learn whether the replacement was
    // accepted.
    event->setAccepted(swapped.isAccepted());
    return result;
}
} // namespace

void setCmdKeyDelegate(QObject *object)
{
    state().delegate = nullptr;
    // An answer given by the previous capture object must not decide a key press for the next one.
    state().lastOverride = {};
    if (dynamic_cast<Vx5CmdKeyDelegate *>(object))
        state().delegate = object;
}

QObject *cmdKeyDelegate()
{
    return state().delegate;
}

void resignCmdKeyDelegate(QObject *object)
{
    // The comparison keeps an editor that closes late from unregistering another that has taken
    // over.
    if (object && state().delegate == object)
        setCmdKeyDelegate(nullptr);
}

void setYenAndBackSlashInput(bool on)
{
    state().swap = on;
}

bool swapsYenAndBackSlashInput()
{
    return state().swap;
}

bool route(QObject *receiver, QEvent *event, const Dispatch &dispatch, bool *result)
{
    if (!isKeyEvent(event) || state().dispatchingSwapped || !isFirstReceiver(receiver))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // Releases are not offered to the capture object but still go through the exchange. *result is
    // written only when true is returned.
    if (key->type() != QEvent::KeyRelease && offerToDelegate(key)) {
        *result = true;
        return true;
    }
    if (const char16_t character = swappedCharacter(key)) {
        *result = dispatchSwapped(receiver, key, character, dispatch);
        return true;
    }
    return false;
}

namespace {
class ApplicationFilter : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        bool result = false;
        return route(
            watched, event,
            [](QObject *receiver, QEvent *swapped) {
                // sendEvent runs the application's filters again, this one included;
                // dispatchingSwapped lets that second pass through.
                return QCoreApplication::sendEvent(receiver, swapped);
            },
            &result);
    }
};
} // namespace

QObject *installApplicationFilter()
{
    // Owned by the application object, which must exist by now. Each call adds one more filter.
    auto *filter = new ApplicationFilter(qApp);
    qApp->installEventFilter(filter);
    return filter;
}

} // namespace Vx5KeyCapture
