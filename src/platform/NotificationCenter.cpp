/*
 * Delivers named notifications synchronously to handlers registered for receiver objects. Posting
 * walks a copy of the observer list, while removal only marks entries and erases them when no post
 * is running. That lets handlers add or remove observers, or post again, in the middle of a
 * delivery.
 */
#include "platform/NotificationCenter.h"

#include <algorithm>

namespace platform {

// One registration; a receiver may have several, each with its own destroyed connection.
struct NotificationCenter::Observer
{
    QString name;
    QObject *receiverIdentity = nullptr; // compared only: the receiver may be mid-destruction
    QPointer<QObject> receiver;
    // Kept apart from sender, which turns null when that object dies; without the flag the
    // observer would then start to accept every sender.
    bool filtersSender = false;
    QPointer<QObject> sender;
    Handler handler;
    QMetaObject::Connection destroyedConnection;
    bool removed = false;

    bool matches(const QString &postedName, QObject *postedSender) const
    {
        if (removed || !receiver)
            return false;
        if (!name.isEmpty() && name != postedName)
            return false;
        return !filtersSender || (sender && sender == postedSender);
    }
};

NotificationCenter &NotificationCenter::defaultCenter()
{
    // Never deleted, so it remains usable while other static objects are destroyed at exit.
    static NotificationCenter *center = new NotificationCenter;
    return *center;
}

NotificationCenter::NotificationCenter(QObject *parent) : QObject(parent) {}

NotificationCenter::~NotificationCenter()
{
    for (const auto &observer : m_observers)
        disconnect(observer->destroyedConnection);
}

void NotificationCenter::post(const QString &name, QObject *sender, const QVariantMap &userInfo)
{
    const Notification notification{name, sender, userInfo};
    // The copied shared pointers also keep a handler alive if it removes its own observer while
    // running.
    const auto snapshot = m_observers; // observers added while delivering wait for the next post
    // Counts nested posts: when a handler posts, the depth goes to 2, the inner post returns it to
    // 1 and erases nothing, and the outer one reaches 0 and cleans up.
    ++m_postDepth;
    for (const auto &observer : snapshot) {
        if (observer->matches(name, sender))
            observer->handler(notification);
    }
    --m_postDepth;
    dropRemovedObservers();
}

void NotificationCenter::addObserver(const QString &name, QObject *receiver, Handler handler,
                                     QObject *sender)
{
    if (!receiver || !handler)
        return;
    auto observer = std::make_shared<Observer>();
    observer->name = name;
    observer->receiverIdentity = receiver;
    observer->receiver = receiver;
    observer->filtersSender = sender != nullptr;
    observer->sender = sender;
    observer->handler = std::move(handler);
    // By the time destroyed is emitted the QPointer is already null, so the raw address is
    // captured to find the entries.
    observer->destroyedConnection = connect(receiver, &QObject::destroyed, this,
                                            [this, receiver] { forgetReceiver(receiver); });
    m_observers.push_back(std::move(observer));
}

void NotificationCenter::removeObserver(QObject *receiver)
{
    forgetReceiver(receiver);
}

void NotificationCenter::removeObserver(QObject *receiver, const QString &name)
{
    for (const auto &observer : m_observers) {
        // The name is compared exactly: an empty one removes only the observers registered for all
        // notifications, not the receiver's others.
        if (observer->receiverIdentity == receiver && observer->name == name) {
            observer->removed = true;
            disconnect(observer->destroyedConnection);
        }
    }
    dropRemovedObservers();
}

int NotificationCenter::observerCount(const QString &name) const
{
    return int(std::count_if(m_observers.begin(), m_observers.end(), [&](const auto &observer) {
        return !observer->removed && (name.isEmpty() || observer->name == name);
    }));
}

void NotificationCenter::forgetReceiver(QObject *receiver)
{
    for (const auto &observer : m_observers) {
        if (observer->receiverIdentity == receiver) {
            observer->removed = true;
            disconnect(observer->destroyedConnection);
        }
    }
    dropRemovedObservers();
}

void NotificationCenter::dropRemovedObservers()
{
    // Each outermost post calls this again when its depth is back to 0, so marked entries don't
    // pile up.
    if (m_postDepth > 0)
        return; // a delivery loop still walks its snapshot; erase once it is done
    std::erase_if(m_observers, [](const auto &observer) { return observer->removed; });
}

} // namespace platform
