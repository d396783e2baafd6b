// One editor per user session. The first editor owns a well-known name on the session bus and
// offers org.freedesktop.Application there; a later start hands its files over and exits.
#pragma once

#include "scripting/Vx5ScriptCallEndpoint.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>

#include <functional>

// The bus sets the context of a call answered by an adaptor on the adaptor's parent: here.
class Vx5SingleInstance : public QObject, protected QDBusContext, public Vx5ScriptCallEndpoint
{
    Q_OBJECT
public:
    static QString defaultServiceName() { return QStringLiteral("org.vellox.VelloxX"); }

    explicit Vx5SingleInstance(const QString &serviceName = defaultServiceName(),
                               const QDBusConnection &bus = QDBusConnection::sessionBus(),
                               QObject *parent = nullptr);
    ~Vx5SingleInstance() override;

    // Takes the name; may be tried again. False when another editor holds it (with no session
    // bus it is true, isBusAvailable() false, and this editor simply runs on its own).
    bool becomePrimary();
    bool isBusAvailable() const { return m_busAvailable; }
    bool isNameOwned() const;
    // Hands files (absolute paths) to the editor that holds the name; true when it took them.
    // Waits for the answer as long as that editor lives; failure tells why it did not come.
    bool handOver(const QStringList &paths, QString *failure = nullptr) const;

    // The load command of org.vellox.VelloxX.Application: opens one absolute local path, as a
    // tab of the front window or in a new window; answers why it failed, or an empty text.
    using LoadHandler = std::function<QString(const QString &path, bool useTab)>;
    void setLoadHandler(LoadHandler handler) { m_loadHandler = std::move(handler); }
    // The scripting object model's side of org.vellox.VelloxX.Application: Load with all its
    // arguments, and every other command. It answers the call (a reply or an error message);
    // while none is set, Load opens through the load handler and the rest fail.
    void setScriptCallHandler(ScriptCallHandler handler) override
    {
        m_scriptCallHandler = std::move(handler);
    }
    // Refuses a Load at once for its arguments, rather than after the questions before it.
    void setScriptCallCheck(ScriptCallCheck check) override
    {
        m_scriptCallCheck = std::move(check);
    }
    QDBusConnection connection() const override { return m_bus; }
    QObject *endpointObject() override { return this; }

    QString serviceName() const override { return m_serviceName; }
    // Whether a call on the bus comes from a program of this user.
    static bool isCallerSameUser(const QDBusConnection &connection, const QDBusMessage &message);
    QString objectPath() const override;

signals:
    void openRequested(const QStringList &paths);
    // An http or https URL handed to Open: to be shown and asked about before any fetch.
    void openLocationRequested(const QString &url);
    void activateRequested();

private:
    friend class Vx5ApplicationAdaptor;
    friend class Vx5LoadAdaptor;
    friend class Vx5ExternalEditorAdaptor;
    friend class Vx5RelayAdaptor;
    LoadHandler m_loadHandler;
    ScriptCallHandler m_scriptCallHandler;
    ScriptCallCheck m_scriptCallCheck;
    QString m_serviceName;
    QDBusConnection m_bus;
    bool m_busAvailable = false;
    bool m_adaptorsMade = false;
    bool m_registered = false;
};
