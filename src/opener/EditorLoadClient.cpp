#include "EditorLoadClient.h"

#include <QDBusMessage>

#include <limits>

namespace {
const QString kService = QStringLiteral("org.vellox.VelloxX");
const QString kObjectPath = QStringLiteral("/org/vellox/VelloxX");
// Long enough for an editor started by activation to open its first window.
const int kActivateTimeoutMs = 60000;
// A load waits for the user's answers to the questions before it; when the editor ends
// without answering, the bus answers with an error.
const int kNoTimeLimit = std::numeric_limits<int>::max();
} // namespace

EditorLoadClient::EditorLoadClient(const QDBusConnection &bus) : m_bus(bus) {}

QString EditorLoadClient::activate() const
{
    return call(QStringLiteral("org.freedesktop.Application"), QStringLiteral("Activate"), {},
                kActivateTimeoutMs);
}

QString EditorLoadClient::load(const QString &path, bool useTab) const
{
    const QVariantMap arguments{{QStringLiteral("path"), path}, {QStringLiteral("usetab"), useTab}};
    return call(QStringLiteral("org.vellox.VelloxX.Application"), QStringLiteral("Load"), arguments,
                kNoTimeLimit);
}

QString EditorLoadClient::call(const QString &interface, const QString &method,
                               const QVariantMap &arguments, int timeoutMs) const
{
    if (!m_bus.isConnected())
        return QStringLiteral("no session bus: ") + m_bus.lastError().message();
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kObjectPath, interface, method);
    message << arguments;
    QDBusConnection bus = m_bus;
    const QDBusMessage reply = bus.call(message, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ErrorMessage)
        return QString();
    return reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
}
