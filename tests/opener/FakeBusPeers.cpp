/*
 * Plays the programs around the editor: each peer holds its own named D-Bus connection, sends
 * method calls to the editor through it and exports itself there to be called back. The openFiles
 * and handOver calls go through callEditor, which runs the event loop until the reply is in. Calls
 * from the editor come in as slots, which append to m_notices in order of arrival, so pingEditor
 * belongs before a test reads the list. Peers that live at the same time need different connection
 * names, because leave() disconnects by name.
 */
#include "FakeBusPeers.h"

#include "support/EventLoopWaits.h"
#include "support/PrivateBus.h"

#include <QDBusArgument>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QTest>

namespace {
const QString kEditorService = QStringLiteral("org.vellox.VelloxX");
const QString kEditorPath = QStringLiteral("/org/vellox/VelloxX");

// Arguments that arrive as a{sv} may still be wrapped.
QVariantMap plainMap(const QVariantMap &info)
{
    // Takes off one layer of wrapping: a value held as QDBusVariant("/a.txt") becomes the plain
    // string "/a.txt", and a value that is not wrapped is copied as it is. Tests can then compare
    // maps by plain values.
    QVariantMap map;
    for (auto it = info.begin(); it != info.end(); ++it) {
        const QVariant value = it.value();
        map.insert(it.key(), value.canConvert<QDBusVariant>()
                                 ? value.value<QDBusVariant>().variant()
                                 : value);
    }
    return map;
}
} // namespace

bool waitFor(const std::function<bool()> &condition)
{
    // Events are handled between checks, so work queued in this thread can make the condition
    // true. The result is false if it still does not hold after the 10 s.
    return QTest::qWaitFor(condition, 10000);
}

BusPeer::BusPeer(const PrivateBus &bus, const QString &connectionName)
    : m_connectionName(connectionName), m_connection(bus.connect(connectionName))
{
}

BusPeer::~BusPeer()
{
    leave();
}

void BusPeer::leave()
{
    // Our own handle has to go first: Qt keeps a connection open while a QDBusConnection still
    // refers to it, so disconnecting by name alone would leave this peer on the bus. The
    // destructor comes through here again after an explicit leave().
    m_connection = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(m_connectionName);
}

bool BusPeer::pingEditor()
{
    const QDBusMessage answer =
        callEditor(QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"), {});
    // The reply may be seen while slot calls for earlier messages still sit in this thread's
    // queue; they have to run before the caller looks at its notices.
    eventloopwaits::queuedEventsHandled();
    // An error reply, a timeout among them, gives false.
    return answer.type() == QDBusMessage::ReplyMessage;
}

QDBusMessage BusPeer::callEditor(const QString &interface, const QString &member,
                                 const QVariantList &arguments)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(kEditorService, kEditorPath, interface, member);
    call.setArguments(arguments);
    // The editor answers from this very process: wait in the event loop, never block.
    QDBusPendingCallWatcher watcher(m_connection.asyncCall(call, 20000));
    // No events are handled between this check and exec(), so the finished signal cannot slip by
    // before it is connected.
    if (!watcher.isFinished()) {
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return watcher.reply();
}

FakeExternalEditorClient::FakeExternalEditorClient(const PrivateBus &bus,
                                                   const QString &connectionName)
    : BusPeer(bus, connectionName)
{
    // The slots are exported under their C++ names and parameter types, so FileModified(QString,
    // QByteArray) is callable as FileModified with a string and a byte array. Renaming a slot or
    // changing its parameters changes the D-Bus interface.
    connection().registerObject(QStringLiteral("/org/vellox/VelloxX/ExternalEditorClient"),
                                QStringLiteral("org.vellox.VelloxX.ExternalEditorClient"), this,
                                QDBusConnection::ExportAllSlots);
}

QDBusMessage FakeExternalEditorClient::openFiles(const QStringList &paths, const QByteArray &token,
                                                 const QString &customPath)
{
    return callEditor(QStringLiteral("org.vellox.VelloxX.ExternalEditor"),
                      QStringLiteral("OpenFiles"), {paths, token, customPath});
}

QDBusPendingCall FakeExternalEditorClient::asyncOpenFiles(const QStringList &paths,
                                                          const QByteArray &token)
{
    // Built by hand because callEditor would wait; the caller gets the pending call and can act
    // while the editor is still busy with it.
    QDBusMessage call = QDBusMessage::createMethodCall(
        kEditorService, kEditorPath, QStringLiteral("org.vellox.VelloxX.ExternalEditor"),
        QStringLiteral("OpenFiles"));
    call.setArguments({paths, token, QString()});
    return connection().asyncCall(call, 20000);
}

void FakeExternalEditorClient::FileModified(const QString &path, const QByteArray &token)
{
    m_notices.append({QStringLiteral("FileModified"), path, token});
}

void FakeExternalEditorClient::FileClosed(const QString &path, const QByteArray &token)
{
    m_notices.append({QStringLiteral("FileClosed"), path, token});
}

FakeRelay::FakeRelay(const PrivateBus &bus, const QString &connectionName, bool ownName)
    : BusPeer(bus, connectionName)
{
    // Without the name the object is still exported, so a pretender can be called through its
    // unique name only.
    if (ownName)
        connection().registerService(QStringLiteral("org.vellox.VelloxRelay"));
    connection().registerObject(QStringLiteral("/org/vellox/VelloxRelay"),
                                QStringLiteral("org.vellox.VelloxRelay"), this,
                                QDBusConnection::ExportAllSlots);
}

QDBusMessage FakeRelay::handOver(const QVariantMap &info)
{
    return callEditor(QStringLiteral("org.vellox.VelloxX.Relay"), QStringLiteral("HandOver"),
                      {info});
}

void FakeRelay::Saved(const QVariantMap &info)
{
    m_notices.append({QStringLiteral("Saved"), plainMap(info)});
}

void FakeRelay::Closed(const QVariantMap &info)
{
    m_notices.append({QStringLiteral("Closed"), plainMap(info)});
}
