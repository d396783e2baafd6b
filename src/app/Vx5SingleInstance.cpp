#include "app/Vx5SingleInstance.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QEventLoop>
#include <QUrl>

#include <unistd.h>

// org.freedesktop.Application, answered only for callers of this user.
class Vx5ApplicationAdaptor : public QDBusAbstractAdaptor, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit Vx5ApplicationAdaptor(Vx5SingleInstance *owner)
        : QDBusAbstractAdaptor(owner), m_owner(owner)
    {
    }

public slots:
    void Activate(const QVariantMap &)
    {
        if (callerIsTrusted())
            emit m_owner->activateRequested();
    }

    void Open(const QStringList &uris, const QVariantMap &)
    {
        if (!callerIsTrusted())
            return;
        QStringList paths;
        for (const QString &uri : uris) {
            const QUrl url(uri);
            if (url.isLocalFile())
                paths.append(url.toLocalFile());
        }
        if (!paths.isEmpty())
            emit m_owner->openRequested(paths);
    }

    void ActivateAction(const QString &, const QVariantList &, const QVariantMap &) {}

private:
    // The session bus is per user already, but a misconfigured bus must not let another user
    // open files in this editor.
    bool callerIsTrusted()
    {
        if (!calledFromDBus())
            return true;
        const QDBusReply<uint> uid = connection().interface()->serviceUid(message().service());
        return uid.isValid() && uid.value() == uint(getuid());
    }

    Vx5SingleInstance *m_owner;
};

Vx5SingleInstance::Vx5SingleInstance(const QString &serviceName, const QDBusConnection &bus,
                                     QObject *parent)
    : QObject(parent), m_serviceName(serviceName), m_bus(bus)
{
}

Vx5SingleInstance::~Vx5SingleInstance()
{
    if (m_registered) {
        QDBusConnection bus = m_bus;
        bus.unregisterObject(objectPath());
        bus.unregisterService(m_serviceName);
    }
}

QString Vx5SingleInstance::objectPath() const
{
    return QLatin1Char('/') + QString(m_serviceName).replace(QLatin1Char('.'), QLatin1Char('/'));
}

bool Vx5SingleInstance::becomePrimary()
{
    QDBusConnection bus = m_bus;
    m_busAvailable = bus.isConnected();
    if (!m_busAvailable)
        return true; // no session bus: run on our own
    new Vx5ApplicationAdaptor(this);
    if (!bus.registerService(m_serviceName))
        return false;
    m_registered = bus.registerObject(objectPath(), this);
    return true;
}

bool Vx5SingleInstance::handOver(const QStringList &paths) const
{
    QDBusConnection bus = m_bus;
    if (!bus.isConnected())
        return false;
    QStringList uris;
    for (const QString &path : paths)
        uris.append(QUrl::fromLocalFile(path).toString());
    const QString method = uris.isEmpty() ? QStringLiteral("Activate") : QStringLiteral("Open");
    QDBusMessage call = QDBusMessage::createMethodCall(
        m_serviceName, objectPath(), QStringLiteral("org.freedesktop.Application"), method);
    if (uris.isEmpty())
        call << QVariantMap();
    else
        call << uris << QVariantMap();
    // Wait in an event loop rather than blocking, so that a call answered by this very
    // process (as in tests) is not stalled until the bus times out.
    QDBusPendingCallWatcher watcher(bus.asyncCall(call, 5000));
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    if (!watcher.isFinished())
        loop.exec();
    return !watcher.isError();
}

#include "Vx5SingleInstance.moc"
