#include "platform/BusCaller.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include <unistd.h>

namespace platform {

// The session bus is per user already, but a misconfigured bus must not let another user
// reach this editor.
bool isBusCallerSameUser(const QDBusConnection &connection, const QDBusMessage &message)
{
    const QDBusReply<uint> uid = connection.interface()->serviceUid(message.service());
    return uid.isValid() && uid.value() == uint(getuid());
}

} // namespace platform
