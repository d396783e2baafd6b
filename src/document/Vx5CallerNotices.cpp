/*
 * Sends one-way D-Bus calls to the programs that handed over a file, and asks the bus who owns a
 * name. Both send methods go through callWithoutReply, which first checks that the receiver is
 * running. They share one connection, kept in a function-local static and replaced by the session
 * bus while none is set; the caller lookups use the connection passed to them instead.
 */
#include "document/Vx5CallerNotices.h"

#include "document/Vx5ExternalEditorRecord.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFile>

#include <unistd.h>

#include <optional>

namespace {
std::optional<QDBusConnection> &answeringConnection()
{
    static std::optional<QDBusConnection> connection;
    return connection;
}

bool callWithoutReply(const QString &service, const QString &path, const QString &interface,
                      const QString &member, const QVariantList &arguments)
{
    // Checked first because send() only tells whether the message was queued, not whether anyone
    // received it.
    if (!Vx5CallerNotices::isRunning(service))
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, member);
    call.setArguments(arguments);
    // Without this the bus could launch an activatable program merely to deliver the notice.
    call.setAutoStartService(false);
    // send() marks a method call as expecting no reply.
    return Vx5CallerNotices::connection().send(call);
}
} // namespace

void Vx5CallerNotices::setConnection(const QDBusConnection &connection)
{
    answeringConnection() = connection;
}

void Vx5CallerNotices::forgetConnection()
{
    answeringConnection().reset();
}

QDBusConnection Vx5CallerNotices::connection()
{
    return answeringConnection().value_or(QDBusConnection::sessionBus());
}

bool Vx5CallerNotices::isRunning(const QString &busName)
{
    QDBusConnection bus = connection();
    // A missing bus, an empty name and a failed query below all count as not running.
    if (!bus.isConnected() || busName.isEmpty() || !bus.interface())
        return false;
    const QDBusReply<bool> owned = bus.interface()->isServiceRegistered(busName);
    return owned.isValid() && owned.value();
}

bool Vx5CallerNotices::sendToClient(const Vx5ExternalEditorRecord &record, const QString &member,
                                    const QString &path)
{
    return callWithoutReply(record.ftpCreator, clientPath(), clientInterface(), member,
                            {path, record.ftpTokData});
}

bool Vx5CallerNotices::sendToRelay(const QString &relayBusName, const QString &member,
                                   const QVariantMap &info)
{
    return callWithoutReply(relayBusName, relayPath(), relayInterface(), member, {info});
}

QString Vx5CallerNotices::processNameOfCaller(const QDBusConnection &connection,
                                              const QString &busName)
{
    if (!connection.interface())
        return fallbackCallerName();
    const QDBusReply<uint> pid = connection.interface()->servicePid(busName);
    if (!pid.isValid() || pid.value() == 0)
        return fallbackCallerName();
    // On Linux this file holds the short process name, cut to 15 characters and ended by a
    // newline, which trimmed() removes. The process may have ended since the bus answered; then
    // the open fails and the fallback name is used.
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid.value()));
    if (!comm.open(QIODevice::ReadOnly))
        return fallbackCallerName();
    const QString name = QString::fromLocal8Bit(comm.readAll()).trimmed();
    return name.isEmpty() ? fallbackCallerName() : name;
}

bool Vx5CallerNotices::isSameUser(const QDBusConnection &connection, const QString &busName)
{
    if (!connection.interface())
        return false;
    const QDBusReply<uint> uid = connection.interface()->serviceUid(busName);
    // A lookup that fails counts as a different user, so the answer is true only when the bus
    // names this process's real user id.
    return uid.isValid() && uid.value() == uint(getuid());
}
