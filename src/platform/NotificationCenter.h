// Notifications named by string ("EncodingsListChanged") between objects that don't know each
// other. An observer is tied to a receiver object and goes away with it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

struct Notification
{
    QString name;
    QPointer<QObject> sender;
    QVariantMap userInfo;
};

class NotificationCenter : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(const Notification &)>;

    static NotificationCenter &defaultCenter();
    explicit NotificationCenter(QObject *parent = nullptr);
    ~NotificationCenter() override;

    // Calls every matching observer at once, in the order they were added. Observers added
    // during delivery wait for the next post; observers removed during delivery are not called.
    void post(const QString &name, QObject *sender = nullptr, const QVariantMap &userInfo = {});

    // An empty name observes every notification; a non-null sender restricts to that sender.
    void addObserver(const QString &name, QObject *receiver, Handler handler,
                     QObject *sender = nullptr);
    void removeObserver(QObject *receiver);
    void removeObserver(QObject *receiver, const QString &name);

    int observerCount(const QString &name = QString()) const;

private:
    struct Observer;
    void forgetReceiver(QObject *receiver);
    void dropRemovedObservers();

    std::vector<std::shared_ptr<Observer>> m_observers;
    int m_postDepth = 0;
};

} // namespace platform
