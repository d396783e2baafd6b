/*
 * Runs a dbus-daemon of its own in a temporary folder that holds its socket, its configuration and
 * its service files. The constructor writes the configuration, starts the daemon and keeps the
 * address it prints; an empty address afterwards means that the bus is not running. Connections
 * are opened by name on that address, and service files can be added to the folder the daemon
 * reads. The destructor drops two known connections before it stops the daemon.
 */
#include "support/PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>
#include <QFile>

namespace {
// Fills in the socket to listen on and the folder of service files. The policy lets every
// connection own any name and send to any other, so tests need no rules of their own.
QString configuration(const QString &socket, const QString &services)
{
    return QStringLiteral("<!DOCTYPE busconfig PUBLIC "
                          "\"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                          "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                          "<busconfig>\n"
                          "  <type>session</type>\n"
                          "  <listen>unix:path=%1</listen>\n"
                          "  <servicedir>%2</servicedir>\n"
                          "  <policy context=\"default\">\n"
                          "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                          "    <allow eavesdrop=\"true\"/>\n"
                          "    <allow own=\"*\"/>\n"
                          "  </policy>\n"
                          "</busconfig>\n")
        .arg(socket, services);
}

// True only if the file opened and took all the bytes. It is closed on return, which writes out
// what is still buffered.
bool writeBusFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}
} // namespace

// The folder's name goes into a bus address, which takes no blank.
PrivateBus::PrivateBus(const QProcessEnvironment &activatedEnvironment)
    : m_folder(QDir::tempPath() + QStringLiteral("/vx-bus-XXXXXX"))
{
    const QString socket = m_folder.path() + QStringLiteral("/bus");
    const QString config = m_folder.path() + QStringLiteral("/bus.conf");
    // Made before the daemon starts, since the configuration names it and installService() writes
    // into it.
    QDir().mkpath(serviceFolder());
    // Without a configuration no daemon is started and the address stays empty.
    if (!writeBusFile(config, configuration(socket, serviceFolder()).toUtf8()))
        return;
    QProcessEnvironment environment = activatedEnvironment;
    // Programs the daemon activates inherit its environment. This replaces any session address in
    // the given one, so they come back to this bus and not to the desktop's.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + socket);
    m_daemon.setProcessEnvironment(environment);
    // With --nofork the daemon stays the process that QProcess started, so terminate() in the
    // destructor reaches it.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                    QStringLiteral("--config-file=") + config});
    // The address is printed once the bus listens.
    if (m_daemon.waitForStarted() && m_daemon.waitForReadyRead(30000))
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    else
        qWarning("dbus-daemon: %s", m_daemon.readAllStandardError().constData());
}

PrivateBus::~PrivateBus()
{
    // Connections are kept by Qt under their names until dropped. A connection opened under
    // another name is left to whoever opened it.
    const QStringList names = {QStringLiteral("opener-test-editor"),
                               QStringLiteral("opener-test-probe")};
    for (const QString &name : names)
        QDBusConnection::disconnectFromBus(name);
    m_daemon.terminate();
    // The daemon has to be gone before the members are destroyed, as the temporary folder with its
    // socket is removed then.
    m_daemon.waitForFinished();
}

QDBusConnection PrivateBus::connect(const QString &connectionName) const
{
    return QDBusConnection::connectToBus(m_address, connectionName);
}

// The file is named after the service: "org.example.Editor" becomes "org.example.Editor.service",
// with the same name in its Name line.
bool PrivateBus::installService(const QString &serviceName, const QString &program) const
{
    const QString text =
        QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2\n").arg(serviceName, program);
    return writeBusFile(serviceFolder() + QLatin1Char('/') + serviceName +
                            QStringLiteral(".service"),
                        text.toUtf8());
}

uint PrivateBus::ownerProcessId(const QString &serviceName) const
{
    // The probe has the same connection name on each call, and the destructor drops it by that
    // name.
    QDBusConnection probe = connect(QStringLiteral("opener-test-probe"));
    const QDBusReply<uint> pid = probe.interface()->servicePid(serviceName);
    // The bus answers with an error when nobody owns the name, which becomes 0.
    return pid.isValid() ? pid.value() : 0;
}
