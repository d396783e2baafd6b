/*
 * Takes a dictionary sent over D-Bus and attaches it to the open documents whose file it names.
 * HandOver checks the caller first, then the path, then goes through the shared controller's
 * documents, and answers each refusal with an error of its own. The call's context is read from
 * the owner object, which is the one that carries it.
 */
#include "app/Vx5RelayAdaptor.h"

#include "app/Vx5DocumentController.h"
#include "app/Vx5SingleInstance.h"
#include "document/Vx5CallerNotices.h"
#include "document/Vx5Document.h"
#include "document/Vx5DocumentCallers.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>

namespace {
const QString kTempPathKey = QStringLiteral("VRL_TempPath");

bool ownsRelayName(const QDBusConnection &connection, const QString &caller)
{
    // Without a bus interface the owner can't be asked for, so nobody passes as the relay.
    if (!connection.interface())
        return false;
    const QDBusReply<QString> owner =
        connection.interface()->serviceOwner(Vx5CallerNotices::relayService());
    return owner.isValid() && owner.value() == caller;
}
} // namespace

Vx5RelayAdaptor::Vx5RelayAdaptor(Vx5SingleInstance *owner)
    : QDBusAbstractAdaptor(owner), m_owner(owner)
{
}

void Vx5RelayAdaptor::HandOver(const QVariantMap &info)
{
    const QDBusContext &call = *m_owner;
    // A direct call from within the program has no caller to check and does nothing.
    if (!call.calledFromDBus())
        return;
    const QDBusConnection connection = call.connection();
    const QString caller = call.message().service();
    if (!ownsRelayName(connection, caller) || !Vx5CallerNotices::isSameUser(connection, caller))
        return call.sendErrorReply(QDBusError::AccessDenied,
                                   QStringLiteral("Only the relay may hand texts over."));
    const QString tempPath = info.value(kTempPathKey).toString();
    if (tempPath.isEmpty())
        return call.sendErrorReply(QDBusError::InvalidArgs,
                                   QStringLiteral("\"VRL_TempPath\" is missing."));
    const QString cleaned = Vx5Document::cleanedUpPath(tempPath);
    int attached = 0;
    for (Vx5Document *document : Vx5DocumentController::sharedDocumentController()->documents()) {
        // Either spelling of the path may match, and the loop goes on after a match, so several
        // documents can receive the dictionary.
        if (document->documentName() == tempPath || document->documentName() == cleaned) {
            Vx5DocumentCallers::of(document)->setVrlInfo(info, caller);
            ++attached;
        }
    }
    if (attached == 0)
        call.sendErrorReply(QStringLiteral("org.vellox.VelloxX.Error.Failed"),
                            QStringLiteral("No open document has the file %1.").arg(tempPath));
}
