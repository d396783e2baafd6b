// The notices the editor sends over the session bus to the programs that handed it a file:
// external-editor clients (file modified, file closed) and the relay companion (saved, closed).
// Each notice is a call without reply, addressed to that one bus name only.
#pragma once

#include <QDBusConnection>
#include <QString>
#include <QVariantMap>

struct Vx5ExternalEditorRecord;

class Vx5CallerNotices
{
public:
    static QString clientInterface()
    {
        return QStringLiteral("org.vellox.VelloxX.ExternalEditorClient");
    }
    static QString clientPath()
    {
        return QStringLiteral("/org/vellox/VelloxX/ExternalEditorClient");
    }
    static QString relayService() { return QStringLiteral("org.vellox.VelloxRelay"); }
    static QString relayInterface() { return QStringLiteral("org.vellox.VelloxRelay"); }
    static QString relayPath() { return QStringLiteral("/org/vellox/VelloxRelay"); }
    static QString fallbackCallerName() { return QStringLiteral("Caller Application"); }

    // The connection the editor answers on (its single-instance connection); by default the
    // session bus.
    static void setConnection(const QDBusConnection &connection);
    static QDBusConnection connection();
    static void forgetConnection();

    // Whether a bus name has an owner now; false without a bus.
    static bool isRunning(const QString &busName);
    // FileModified or FileClosed (path, token) to the client; false when it is not running.
    static bool sendToClient(const Vx5ExternalEditorRecord &record, const QString &member,
                             const QString &path);
    // Saved or Closed (the relay's dictionary) to the relay's connection that handed the file
    // over (its unique name); false when it is not running.
    static bool sendToRelay(const QString &relayBusName, const QString &member,
                            const QVariantMap &info);
    // Whether the owner of a bus name runs as this user.
    static bool isSameUser(const QDBusConnection &connection, const QString &busName);
    // The process name of the connection that owns a bus name, or "Caller Application".
    static QString processNameOfCaller(const QDBusConnection &connection, const QString &busName);
};
