/*
 * Takes a D-Bus request to open files, checks it, and answers only when the last path is settled.
 * The caller's bus name, token and custom path go into a record that travels with the paths, and
 * the record's callback reports each path to a shared reply object. That object counts down and
 * sends either an empty reply or one error naming the failures.
 */
#include "app/Vx5ExternalEditorAdaptor.h"

#include "app/Vx5ExternalEditorRequests.h"
#include "app/Vx5SingleInstance.h"
#include "document/Vx5CallerNotices.h"
#include "document/Vx5ExternalEditorRecord.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include <memory>

namespace {
const QString kFailedError = QStringLiteral("org.vellox.VelloxX.Error.Failed");

// Answers the delayed call once every path of the request has opened or failed.
class OpenFilesReply
{
public:
    // Needs at least one path, since a count starting at zero would never come down to zero;
    // refusalOf turns empty requests away first.
    OpenFilesReply(const QDBusConnection &connection, const QDBusMessage &call, qsizetype paths)
        : m_connection(connection), m_call(call), m_remaining(paths)
    {
    }

    void fileDidOpen(const QString &path, bool opened)
    {
        if (!opened)
            m_failures.append(QStringLiteral("Couldn't open file %1.").arg(path));
        // With three paths, the calls leave 2, 1 and 0, and only the third sends the answer, even
        // if an earlier path failed.
        if (--m_remaining != 0)
            return;
        if (m_failures.isEmpty())
            m_connection.send(m_call.createReply());
        else
            m_connection.send(m_call.createErrorReply(kFailedError, m_failures.join('\n')));
    }

private:
    QDBusConnection m_connection;
    QDBusMessage m_call;
    qsizetype m_remaining;
    QStringList m_failures;
};

// Returns the first objection found, or an empty string to accept. One bad path refuses the whole
// request before anything opens.
QString refusalOf(const QStringList &paths, const QByteArray &token, const QString &customPath)
{
    if (paths.isEmpty())
        return QStringLiteral("No file to open.");
    for (const QString &path : paths) {
        if (!path.startsWith(QLatin1Char('/')) || path.contains(QChar(0)))
            return QStringLiteral("Not an absolute local path: %1").arg(path);
    }
    if (token.size() > Vx5ExternalEditorRecord::kMaxTokenBytes)
        return QStringLiteral("The token is longer than %1 bytes.")
            .arg(Vx5ExternalEditorRecord::kMaxTokenBytes);
    // The limit is in bytes, so the path is measured as UTF-8, where an é counts as two.
    if (customPath.toUtf8().size() > Vx5ExternalEditorRecord::kMaxCustomPathBytes)
        return QStringLiteral("The custom path is longer than %1 bytes.")
            .arg(Vx5ExternalEditorRecord::kMaxCustomPathBytes);
    return QString();
}
} // namespace

Vx5ExternalEditorAdaptor::Vx5ExternalEditorAdaptor(Vx5SingleInstance *owner)
    : QDBusAbstractAdaptor(owner), m_owner(owner)
{
}

void Vx5ExternalEditorAdaptor::OpenFiles(const QStringList &paths, const QByteArray &token,
                                         const QString &customPath)
{
    const QDBusContext &call = *m_owner;
    if (!call.calledFromDBus())
        return; // a client is known only by its bus name
    const QDBusConnection connection = call.connection();
    const QString caller = call.message().service();
    if (!Vx5CallerNotices::isSameUser(connection, caller))
        return call.sendErrorReply(QDBusError::AccessDenied,
                                   QStringLiteral("Caller is another user."));
    const QString refusal = refusalOf(paths, token, customPath);
    if (!refusal.isEmpty())
        return call.sendErrorReply(QDBusError::InvalidArgs, refusal);

    Vx5ExternalEditorRecord record;
    record.ftpCreator = caller;
    record.ftpTokData = token;
    record.ftpURLString = customPath;
    record.callerName = Vx5CallerNotices::processNameOfCaller(connection, caller);
    auto reply = std::make_shared<OpenFilesReply>(connection, call.message(), paths.size());
    // Copies of the record share this one function, and through it the same countdown, however the
    // paths are spread over the queue.
    record.didOpen = std::make_shared<std::function<void(const QString &, Vx5Document *)>>(
        [reply](const QString &path, Vx5Document *document) {
            reply->fileDidOpen(path, document != nullptr);
        });
    // Stops Qt from sending its own reply when the slot returns. It is set first because the paths
    // may all be settled within openFiles.
    call.setDelayedReply(true);
    Vx5ExternalEditorRequests::openFiles(paths, record);
}
