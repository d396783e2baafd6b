/*
 * Keeps, for one document, the record of the outside program that asked for it, either an external
 * editor client or a relay, and reports saves and closing back to it. The object hangs on the
 * document as a direct child, so the static queries find it there and fall back to plain defaults
 * when there is none. Saving notifies the client first and then the relay, while closing is
 * reported once. The write-back question runs as an asynchronous sheet whose answer saves, closes
 * or cancels, and the outcome reaches the caller through a continuation.
 */
#include "document/Vx5DocumentCallers.h"

#include "document/VrlWriteBackController.h"
#include "document/Vx5CallerNotices.h"
#include "document/Vx5Document.h"
#include "platform/Alert.h"
#include "platform/Localization.h"

#include <QPointer>

#include <utility>

using platform::localized;

namespace {
const QString kWriteBackKey = QStringLiteral("VRL_WriteBack");

void tellCallerIsNotRunning(const QString &callerName, QWidget *window)
{
    platform::AlertSpec spec;
    spec.title = localized("%@ is not running.").replace(QStringLiteral("%@"), callerName);
    spec.message = localized("The data will not be handled by %@, because it was already quited.")
                       .replace(QStringLiteral("%@"), callerName);
    spec.buttons = {localized("OK")};
    spec.window = window;
    platform::Alert::runModal(spec);
}
} // namespace

Vx5DocumentCallers::Vx5DocumentCallers(Vx5Document *document)
    : QObject(document), m_document(document)
{
}

Vx5DocumentCallers::~Vx5DocumentCallers()
{
    delete m_vrlWriteBackController;
}

Vx5DocumentCallers *Vx5DocumentCallers::of(Vx5Document *document)
{
    // The constructor parents the new object to the document, so the next call finds it here
    // instead of making a second one.
    if (Vx5DocumentCallers *callers = find(document))
        return callers;
    return new Vx5DocumentCallers(document);
}

Vx5DocumentCallers *Vx5DocumentCallers::find(const Vx5Document *document)
{
    return document
               ? document->findChild<Vx5DocumentCallers *>(QString(), Qt::FindDirectChildrenOnly)
               : nullptr;
}

bool Vx5DocumentCallers::isFromOutsideCaller(const Vx5Document *document)
{
    const Vx5DocumentCallers *callers = find(document);
    return callers && (callers->m_ftpRecord.isValid() || callers->isRelayDocument());
}

int Vx5DocumentCallers::vrlSaveCount(const Vx5Document *document)
{
    const Vx5DocumentCallers *callers = find(document);
    return callers ? callers->m_vrlSaveCount : 0;
}

bool Vx5DocumentCallers::asksBeforeClosing(const Vx5Document *document)
{
    const Vx5DocumentCallers *callers = find(document);
    // A relay document asks even when it has no unsaved edits. The document must not be null here,
    // because it is dereferenced before the callers object is considered.
    return document->isDocumentEdited() || (callers && callers->isRelayDocument());
}

void Vx5DocumentCallers::setExternalEditorRecord(const Vx5ExternalEditorRecord &record)
{
    m_ftpRecord = record;
    m_ftpRecord.didOpen.reset(); // the request has been answered; only who asked stays
}

void Vx5DocumentCallers::setVrlInfo(const QVariantMap &info, const QString &relayBusName)
{
    m_vrlInfo = info;
    m_vrlRelayBusName = relayBusName;
}

void Vx5DocumentCallers::sendFtpModifiedEvent()
{
    if (!m_ftpRecord.isValid())
        return;
    // A failed send brings up a modal alert, and noteSaved() turns to the relay only after this
    // method returns.
    if (!Vx5CallerNotices::sendToClient(m_ftpRecord, QStringLiteral("FileModified"),
                                        m_document->revertFileName()))
        tellCallerIsNotRunning(m_ftpRecord.callerName, m_document->windowWidget());
}

void Vx5DocumentCallers::sendFtpClosedEvent()
{
    // A client that has gone is not told, and the user is not bothered about it either.
    if (m_ftpRecord.isValid())
        Vx5CallerNotices::sendToClient(m_ftpRecord, QStringLiteral("FileClosed"),
                                       m_document->revertFileName());
}

void Vx5DocumentCallers::noteSaved()
{
    sendFtpModifiedEvent();
    if (!isRelayDocument())
        return;
    // Counted before sending and only for relay documents; writeBackComment() uses it to tell
    // whether anything was saved.
    ++m_vrlSaveCount;
    Vx5CallerNotices::sendToRelay(m_vrlRelayBusName, QStringLiteral("Saved"), m_vrlInfo);
}

void Vx5DocumentCallers::noteClosed()
{
    // The flag is raised before anything is sent, so a second call, even one made while the
    // notices are going out, stops here.
    if (std::exchange(m_closedNoticeSent, true))
        return;
    sendFtpClosedEvent();
    if (isRelayDocument())
        Vx5CallerNotices::sendToRelay(m_vrlRelayBusName, QStringLiteral("Closed"), m_vrlInfo);
}

VrlWriteBackController *Vx5DocumentCallers::vrlWriteBackController()
{
    if (!m_vrlWriteBackController)
        m_vrlWriteBackController = new VrlWriteBackController;
    return m_vrlWriteBackController;
}

QString Vx5DocumentCallers::writeBackComment() const
{
    // Unsaved edits win over earlier saves: with two saves and new edits the user is warned of
    // loss, with two saves and no edits the file is named, and with neither the comment stays
    // empty.
    if (m_document->isDocumentEdited())
        return localized("If you don't write back, your changes will be lost.");
    if (m_vrlSaveCount != 0)
        return localized("Your changes were saved in the file %@")
            .replace(QStringLiteral("%@"), m_document->displayName());
    return QString();
}

void Vx5DocumentCallers::askToWriteBack(std::function<void(bool)> continuation)
{
    if (m_writeBackSheetUp) {
        // The question is up already and its own answer goes on from there; a second chain
        // waiting here stops as cancelled, so it neither hangs nor closes anything.
        if (continuation)
            continuation(false);
        return;
    }
    m_document->makeFirstResponder();
    VrlWriteBackController *controller = vrlWriteBackController();
    controller->setCommentString(writeBackComment());
    m_writeBackSheetUp = true;
    // The document, and this object with it, may be destroyed while the sheet is up. The guarded
    // pointer is then null and the continuation gets false.
    QPointer<Vx5DocumentCallers> self = this;
    controller->beginSheet(m_document->windowWidget(), [self, continuation](int answer) {
        if (self)
            self->didEndWriteBackSheet(answer, continuation);
        else if (continuation)
            continuation(false);
    });
}

void Vx5DocumentCallers::didEndWriteBackSheet(int answer,
                                              const std::function<void(bool)> &continuation)
{
    // Cleared before acting on the answer, so that the question can be asked again if the document
    // stays open.
    m_writeBackSheetUp = false;
    switch (answer) {
    case VrlWriteBackController::DoWriteBack: // the save road closes and goes on
        // The continuation is handed on, not called here, so the result comes from the save.
        m_document->saveDocument(false, true, true, continuation);
        break;
    case VrlWriteBackController::DontWriteBack:
        // Set before close(), so that a Closed notice sent from then on carries the refusal.
        m_vrlInfo.insert(kWriteBackKey, false);
        m_document->close();
        if (continuation)
            continuation(true);
        break;
    // Any other answer counts as cancel: nothing is saved or closed.
    default:
        if (continuation)
            continuation(false);
        break;
    }
}
