#include "EditorLoadClient.h"

#include <QDBusMessage>

namespace {
const QString kService = QStringLiteral("org.vellox.VelloxX");
const QString kObjectPath = QStringLiteral("/org/vellox/VelloxX");
// Long enough for an editor started by activation to open its first window.
const int kCallTimeoutMs = 60000;
} // namespace

EditorLoadClient::EditorLoadClient(const QDBusConnection &bus) : m_bus(bus) {}

QString EditorLoadClient::activate() const
{
    return call(QStringLiteral("org.freedesktop.Application"), QStringLiteral("Activate"), {});
}

QString EditorLoadClient::load(const QString &path, bool useTab) const
{
    const QVariantMap arguments{{QStringLiteral("path"), path}, {QStringLiteral("usetab"), useTab}};
    return call(QStringLiteral("org.vellox.VelloxX.Application"), QStringLiteral("Load"),
                arguments);
}

QString EditorLoadClient::call(const QString &interface, const QString &method,
                               const QVariantMap &arguments) const
{
    if (!m_bus.isConnected())
        return QStringLiteral("no session bus: ") + m_bus.lastError().message();
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kObjectPath, interface, method);
    message << arguments;
    QDBusConnection bus = m_bus;
    const QDBusMessage reply = bus.call(message, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ErrorMessage)
        return QString();
    return reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
}
