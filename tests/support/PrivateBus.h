// A session bus of the test's own, so that the opener and the editor it starts can use the
// well-known name without meeting another test's editor. Programs it activates run with the
// given environment.
#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

class PrivateBus
{
public:
    // Starts the bus; activatable services are read from serviceFolder().
    explicit PrivateBus(
        const QProcessEnvironment &activatedEnvironment = QProcessEnvironment::systemEnvironment());
    ~PrivateBus();

    bool isRunning() const { return !m_address.isEmpty(); }
    QString address() const { return m_address; }
    QString serviceFolder() const { return m_folder.path() + QStringLiteral("/services"); }
    // A connection of this process to the bus, under its own connection name.
    QDBusConnection connect(const QString &connectionName) const;
    // Installs a .service file that starts program when serviceName is called.
    bool installService(const QString &serviceName, const QString &program) const;
    // The process id of the owner of a name, or 0.
    uint ownerProcessId(const QString &serviceName) const;

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
};
