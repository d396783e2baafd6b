// Programs that talk to the editor over a private bus, each on a connection of its own as
// another process would be: an external-editor client and the relay companion. They count the
// notices the editor sends them.
#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class PrivateBus;

struct ClientNotice
{
    QString member; // "FileModified" or "FileClosed"
    QString path;
    QByteArray token;
    bool operator==(const ClientNotice &) const = default;
};

// A connection of the test's own on the bus; disconnected when it goes.
class BusPeer : public QObject
{
    Q_OBJECT
public:
    BusPeer(const PrivateBus &bus, const QString &connectionName);
    ~BusPeer() override;

    QDBusConnection &connection() { return m_connection; }
    QString uniqueName() const { return m_connection.baseService(); }
    // Calls the editor and waits (in the event loop) for its answer.
    QDBusMessage callEditor(const QString &interface, const QString &member,
                            const QVariantList &arguments);
    void leave(); // disconnects, as a program that quits
    // A ping answered by the editor: the bus keeps one sender's messages in order, so whatever the
    // editor sent this peer before has arrived and been handled once this returns true.
    bool pingEditor();

private:
    QString m_connectionName;
    QDBusConnection m_connection;
};

class FakeExternalEditorClient : public BusPeer
{
    Q_OBJECT
public:
    FakeExternalEditorClient(const PrivateBus &bus, const QString &connectionName);

    QDBusMessage openFiles(const QStringList &paths, const QByteArray &token,
                           const QString &customPath = QString());
    // The same call, not waited for.
    QDBusPendingCall asyncOpenFiles(const QStringList &paths, const QByteArray &token);
    const QList<ClientNotice> &notices() const { return m_notices; }

public slots:
    void FileModified(const QString &path, const QByteArray &token);
    void FileClosed(const QString &path, const QByteArray &token);

private:
    QList<ClientNotice> m_notices;
};

class FakeRelay : public BusPeer
{
    Q_OBJECT
public:
    // ownName: takes the relay's well-known name (a pretender does not).
    FakeRelay(const PrivateBus &bus, const QString &connectionName, bool ownName = true);

    QDBusMessage handOver(const QVariantMap &info);
    // "Saved" or "Closed" with the dictionary, in order.
    const QList<QPair<QString, QVariantMap>> &notices() const { return m_notices; }
    void clearNotices() { m_notices.clear(); }

public slots:
    void Saved(const QVariantMap &info);
    void Closed(const QVariantMap &info);

private:
    QList<QPair<QString, QVariantMap>> m_notices;
};

// Runs the event loop until the condition holds or 10 s have passed.
bool waitFor(const std::function<bool()> &condition);
