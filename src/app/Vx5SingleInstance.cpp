/*
 * Lets one process own a bus name and answer for it, while later processes send their files to
 * that owner. becomePrimary attaches the adaptors, takes the name and then registers this object;
 * handOver is the calling side and uses the same name and path. The two adaptors defined here hold
 * only a pointer to the single-instance object, and use its call context, handlers and signals.
 * Activate and Open reply first and act later from the event loop, whereas Load and the scripting
 * commands hold the reply back until there is an outcome to send.
 */
#include "app/Vx5SingleInstance.h"

#include "app/Vx5ExternalEditorAdaptor.h"
#include "app/Vx5HandOverQueue.h"
#include "app/Vx5RelayAdaptor.h"
#include "document/Vx5CallerNotices.h"
#include "platform/BusCaller.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusVariant>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <limits>
#include <optional>

#include <unistd.h>

namespace {
bool callerIsSameUser(const QDBusConnection &connection, const QDBusMessage &message)
{
    return Vx5SingleInstance::isCallerSameUser(connection, message);
}
} // namespace

// The session bus is per user already, but a misconfigured bus must not let another user
// open files in this editor.
bool Vx5SingleInstance::isCallerSameUser(const QDBusConnection &connection,
                                         const QDBusMessage &message)
{
    return platform::isBusCallerSameUser(connection, message);
}

// org.freedesktop.Application, answered only for callers of this user.
class Vx5ApplicationAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    // The owner has to be the Qt parent: registering the owner on the bus exports the adaptors
    // that are its children, and they are deleted with it.
    explicit Vx5ApplicationAdaptor(Vx5SingleInstance *owner)
        : QDBusAbstractAdaptor(owner), m_owner(owner)
    {
    }

public slots:
    // Both answer at once and act once the reply is out: what they start may ask the user
    // (an encoding question), and a caller must never wait for a person.
    void Activate(const QVariantMap &)
    {
        if (callerIsTrusted())
            afterReply([owner = m_owner] { emit owner->activateRequested(); });
    }

    void Open(const QStringList &uris, const QVariantMap &)
    {
        if (!callerIsTrusted())
            return;
        // Local files are gathered into one signal, while each web address queues its own. A file,
        // a web address and a second file therefore give openLocationRequested first, then one
        // openRequested with both files. URIs of other schemes are skipped without an error.
        QStringList paths;
        for (const QString &uri : uris) {
            const QUrl url(uri);
            if (url.isLocalFile())
                paths.append(url.toLocalFile());
            else if (url.scheme() == QLatin1String("http") ||
                     url.scheme() == QLatin1String("https"))
                afterReply([owner = m_owner, uri] { emit owner->openLocationRequested(uri); });
        }
        if (!paths.isEmpty())
            afterReply([owner = m_owner, paths] { emit owner->openRequested(paths); });
    }

    void ActivateAction(const QString &, const QVariantList &, const QVariantMap &) {}

private:
    // A queued call runs only after the slot has returned to the event loop, by which time Qt has
    // sent the reply. With m_owner as the context object, Qt drops pending actions when the owner
    // is destroyed, so the raw owner pointers captured by the callers cannot outlive it.
    void afterReply(std::function<void()> action)
    {
        QMetaObject::invokeMethod(m_owner, std::move(action), Qt::QueuedConnection);
    }

    // A direct call from within this process has no bus message and is accepted. For a refused
    // caller the slot simply returns, so that caller gets the ordinary empty reply and nothing is
    // started.
    bool callerIsTrusted()
    {
        const QDBusContext &call = *m_owner;
        return !call.calledFromDBus() || callerIsSameUser(call.connection(), call.message());
    }

    Vx5SingleInstance *m_owner;
};

// org.vellox.VelloxX.Application: the load command of the command-line opener. Every refusal
// and failure is a D-Bus error, so that the caller can tell the user.
class Vx5LoadAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vellox.VelloxX.Application")
public:
    explicit Vx5LoadAdaptor(Vx5SingleInstance *owner) : QDBusAbstractAdaptor(owner), m_owner(owner)
    {
    }

public slots:
    // Every command answers a list: empty for nothing, else the one value.
    // A load that comes while a question is up waits for it, and its caller waits for the
    // outcome: the call has no time limit on the opener's side. A load its arguments refuse
    // opens nothing, so it is answered at once.
    QVariantList Load(const QVariantMap &arguments)
    {
        const QDBusContext &call = *m_owner;
        // Without a bus message there is nobody to identify or reply to, so a direct call loads at
        // once and bypasses the checks and the question queue.
        if (!call.calledFromDBus()) {
            loadFiles(arguments);
            return {};
        }
        if (!callerIsSameUser(call.connection(), call.message())) {
            refuse(QDBusError::AccessDenied, QStringLiteral("Caller is another user."));
            return {};
        }
        // This must come before either path below sends its own message; otherwise Qt would send
        // the returned empty list as the reply, ahead of the real outcome.
        call.setDelayedReply(true);
        if (m_owner->m_scriptCallCheck) {
            if (std::optional<QDBusMessage> refusal = m_owner->m_scriptCallCheck(call.message())) {
                QDBusConnection bus = call.connection();
                bus.send(*refusal);
                return {};
            }
        }
        // The call context is valid only while the slot runs, so the message and connection are
        // copied for use later. The guarded pointers cover a wait that outlasts the editor object.
        Vx5HandOverQueue::whenNoQuestionIsUp(
            [owner = QPointer<Vx5SingleInstance>(m_owner), adaptor = QPointer<Vx5LoadAdaptor>(this),
             message = call.message(), bus = call.connection(), arguments]() mutable {
                // The delayed reply is still owed when the editor has gone, and a caller without a
                // time limit would otherwise go on waiting.
                if (!owner || !adaptor) {
                    bus.send(message.createErrorReply(QDBusError::Disconnected,
                                                      QStringLiteral("Vellox X is quitting.")));
                    return;
                }
                bus.send(adaptor->answerLoad(message, arguments));
            });
        return {};
    }

    // These slots give Qt the member names and signatures to accept. Their arguments go unused
    // here because script() passes the whole message to the handler.
    QVariantList OrderedDocuments() { return script(); }
    QVariantList Documents() { return script(); }
    QVariantList DocumentByName(const QString &) { return script(); }
    QVariantList MakeDocument(int) { return script(); }
    QVariantList Get(const QString &) { return script(); }
    QVariantList Set(const QString &, const QDBusVariant &) { return script(); }
    QVariantList Activate(const QVariantMap &) { return script(); }
    QVariantList Compare(const QVariantMap &) { return script(); }
    QVariantList Convert(const QVariantMap &) { return script(); }
    QVariantList DoMenu(const QVariantMap &) { return script(); }
    QVariantList ClearFindResults(const QVariantMap &) { return script(); }
    QVariantList GetVetrixVersion(const QVariantMap &) { return script(); }
    QVariantList ClearErrorResults(const QVariantMap &) { return script(); }
    QVariantList SaveErrorResults(const QVariantMap &) { return script(); }

private:
    // The scripting handler answers; the caller hears nothing from this slot's return.
    QVariantList script()
    {
        const QDBusContext &call = *m_owner;
        if (!call.calledFromDBus())
            return {};
        if (!callerIsSameUser(call.connection(), call.message())) {
            refuse(QDBusError::AccessDenied, QStringLiteral("Caller is another user."));
            return {};
        }
        if (!m_owner->m_scriptCallHandler) {
            refuse(QStringLiteral("org.vellox.VelloxX.Error.Failed"),
                   QStringLiteral("Scripting is not available in this editor."));
            return {};
        }
        // Set only once a handler is certain to supply the answer. The handler runs inside this
        // slot and its message goes out as soon as it returns; unlike Load, these commands do not
        // wait for open questions.
        call.setDelayedReply(true);
        QDBusConnection bus = call.connection();
        bus.send(m_owner->m_scriptCallHandler(call.message()));
        return {};
    }

    // A scripting handler takes over the whole load, and the load handler is then not used.
    QDBusMessage answerLoad(const QDBusMessage &message, const QVariantMap &arguments)
    {
        if (m_owner->m_scriptCallHandler)
            return m_owner->m_scriptCallHandler(message);
        if (const std::optional<QDBusError> refusal = loadFiles(arguments))
            return message.createErrorReply(*refusal);
        // The list is wrapped in a QVariant to make it one argument of the reply. Passed bare, it
        // would be taken as the argument list itself and the reply would carry no value.
        return message.createReply(QVariant::fromValue(QVariantList()));
    }

    // Why the load was refused or failed, or nothing.
    std::optional<QDBusError> loadFiles(const QVariantMap &arguments)
    {
        const QVariant path = arguments.value(QStringLiteral("path"));
        QStringList paths;
        if (path.typeId() == QMetaType::QString)
            paths = {path.toString()};
        else if (path.typeId() == QMetaType::QStringList)
            paths = path.toStringList();
        else
            return QDBusError(QDBusError::InvalidArgs, QStringLiteral("\"path\" is missing."));
        // All paths are checked before the first is opened: with "/a" and "b", "/a" is not opened
        // either. An empty list passes and counts as success.
        for (const QString &each : std::as_const(paths)) {
            if (!isLocalAbsolutePath(each))
                return QDBusError(QDBusError::InvalidArgs,
                                  QStringLiteral("Not an absolute local path: %1").arg(each));
        }
        const bool useTab = arguments.value(QStringLiteral("usetab")).toBool();
        QStringList failures;
        // One failure does not stop the rest. If the second of three files fails, the first and
        // third are still opened and the error carries only the second one's text.
        for (const QString &each : std::as_const(paths)) {
            const QString failure = load(each, useTab);
            if (!failure.isEmpty())
                failures.append(failure);
        }
        if (failures.isEmpty())
            return std::nullopt;
        // Going through an error message allows an error name of our own, which the constructor
        // taking an ErrorType does not.
        return QDBusError(QDBusMessage::createError(
            QStringLiteral("org.vellox.VelloxX.Error.Failed"), failures.join(QLatin1Char('\n'))));
    }

private:
    // A path with an embedded null character is rejected because system calls would end it there
    // and open a different file. Whether the file exists is not checked here.
    static bool isLocalAbsolutePath(const QString &path)
    {
        return path.startsWith(QLatin1Char('/')) && !path.contains(QChar(0));
    }

    QString load(const QString &path, bool useTab)
    {
        if (!m_owner->m_loadHandler)
            return QStringLiteral("Couldn't open file %1.").arg(path);
        return m_owner->m_loadHandler(path, useTab);
    }

    void refuse(QDBusError::ErrorType type, const QString &text)
    {
        refuse(QDBusError::errorString(type), text);
    }

    // Sending an error through the context also makes Qt ignore the slot's return value, so the
    // empty list returned after a refusal never reaches the caller.
    void refuse(const QString &name, const QString &text)
    {
        const QDBusContext &call = *m_owner;
        if (call.calledFromDBus())
            call.sendErrorReply(name, text);
    }

    Vx5SingleInstance *m_owner;
};

Vx5SingleInstance::Vx5SingleInstance(const QString &serviceName, const QDBusConnection &bus,
                                     QObject *parent)
    : QObject(parent), m_serviceName(serviceName), m_bus(bus)
{
}

Vx5SingleInstance::~Vx5SingleInstance()
{
    // Only an instance that registered its object cleans up; one that lost the name to another
    // editor has nothing to withdraw.
    if (m_registered) {
        QDBusConnection bus = m_bus;
        bus.unregisterObject(objectPath());
        bus.unregisterService(m_serviceName);
        Vx5CallerNotices::forgetConnection();
    }
}

// Turns "org.vellox.VelloxX" into "/org/vellox/VelloxX". Owner and caller both derive the path
// this way, so they agree as long as their service names do.
QString Vx5SingleInstance::objectPath() const
{
    return QLatin1Char('/') + QString(m_serviceName).replace(QLatin1Char('.'), QLatin1Char('/'));
}

bool Vx5SingleInstance::becomePrimary()
{
    QDBusConnection bus = m_bus;
    m_busAvailable = bus.isConnected();
    if (!m_busAvailable)
        return true; // no session bus: run on our own
    // The adaptors must exist before registerObject exports them. The flag keeps a repeated
    // attempt, after the name was taken, from adding a second set.
    if (!m_adaptorsMade) {
        new Vx5ApplicationAdaptor(this);
        new Vx5LoadAdaptor(this);
        new Vx5ExternalEditorAdaptor(this);
        new Vx5RelayAdaptor(this);
        m_adaptorsMade = true;
    }
    if (!bus.registerService(m_serviceName))
        return false;
    m_registered = bus.registerObject(objectPath(), this);
    if (m_registered)
        Vx5CallerNotices::setConnection(bus); // notices leave where the calls came in
    return true;
}

// True for any owner of the name, this process included; a failed query counts as not owned.
bool Vx5SingleInstance::isNameOwned() const
{
    QDBusConnection bus = m_bus;
    if (!bus.isConnected())
        return false;
    const QDBusReply<bool> owned = bus.interface()->isServiceRegistered(m_serviceName);
    return owned.isValid() && owned.value();
}

bool Vx5SingleInstance::handOver(const QStringList &paths, QString *failure) const
{
    QDBusConnection bus = m_bus;
    if (!bus.isConnected()) {
        if (failure)
            *failure = QStringLiteral("There is no session bus.");
        return false;
    }
    QStringList uris;
    for (const QString &path : paths)
        uris.append(QUrl::fromLocalFile(path).toString());
    // With no files the call only activates the running editor. Activate takes just the platform
    // data map, while Open takes the URIs before it.
    const QString method = uris.isEmpty() ? QStringLiteral("Activate") : QStringLiteral("Open");
    QDBusMessage call = QDBusMessage::createMethodCall(
        m_serviceName, objectPath(), QStringLiteral("org.freedesktop.Application"), method);
    if (uris.isEmpty())
        call << QVariantMap();
    else
        call << uris << QVariantMap();
    // No time limit: the editor answers at once, and when it ends without answering the bus
    // replies with an error. Waiting in an event loop rather than blocking lets a call answered
    // by this very process (as in tests) go through.
    QDBusPendingCallWatcher watcher(bus.asyncCall(call, std::numeric_limits<int>::max()));
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    // The timer only logs one line after 3 seconds; it does not end the wait.
    QTimer patience;
    patience.setSingleShot(true);
    QObject::connect(&patience, &QTimer::timeout,
                     [] { qInfo("Waiting for the running Vellox X to answer..."); });
    patience.start(3000);
    // The loop's only exit is the finished signal, so it is entered only while the answer is
    // outstanding.
    if (!watcher.isFinished())
        loop.exec();
    if (watcher.isError() && failure)
        *failure = watcher.error().message();
    return !watcher.isError();
}

#include "Vx5SingleInstance.moc"
