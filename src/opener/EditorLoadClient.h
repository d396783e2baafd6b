// The opener's side of the editor's D-Bus service. A call to the editor's name starts the
// editor through D-Bus activation when it is not running.
#pragma once

#include <QDBusConnection>
#include <QString>

class EditorLoadClient
{
public:
    explicit EditorLoadClient(const QDBusConnection &bus);

    // Each answers why the editor could not be reached or refused, or an empty text.
    QString activate() const;
    QString load(const QString &path, bool useTab) const;

private:
    QString call(const QString &interface, const QString &method, const QVariantMap &arguments,
                 int timeoutMs) const;

    QDBusConnection m_bus;
};
