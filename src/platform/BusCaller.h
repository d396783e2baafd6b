// Who is calling over the session bus.
#pragma once

class QDBusConnection;
class QDBusMessage;

namespace platform {
// Whether the call comes from a program of this user.
bool isBusCallerSameUser(const QDBusConnection &connection, const QDBusMessage &message);
} // namespace platform
