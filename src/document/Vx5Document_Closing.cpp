// Closing a document: the close question with its continuation, the clean-up around the tab's
// closing, and the enumerations that review every document.
#include "document/Vx5Document.h"

#include "document/Vx5DocumentCallers.h"
#include "document/Vx5DocumentHooks.h"
#include "document/Vx5DocumentPlugins.h"
#include "host/DocumentWindow.h"
#include "host/EditorServices.h"
#include "platform/Alert.h"

#include <QFileInfo>

namespace {
QList<Vx5Document *> openDocuments()
{
    return editorServices().openDocuments();
}

// The last open document, from the end of the list, that answers the test.
template <typename Test> Vx5Document *lastDocumentThat(Test test)
{
    const QList<Vx5Document *> docs = openDocuments();
    for (auto it = docs.rbegin(); it != docs.rend(); ++it) {
        if (test(*it))
            return *it;
    }
    return nullptr;
}

Vx5Document *lastEditedDocument()
{
    return lastDocumentThat([](Vx5Document *document) { return document->isDocumentEdited(); });
}

// Before quitting the relay hears about a document it handed over and that was saved since,
// edited or not: the user decides whether it is written back.
bool needsReviewBeforeQuitting(Vx5Document *document)
{
    return document->isDocumentEdited() || Vx5DocumentCallers::vrlSaveCount(document) > 0;
}
} // namespace

int countEditedDocuments(const QList<Vx5Document *> &documents)
{
    return int(std::count_if(documents.begin(), documents.end(),
                             [](Vx5Document *document) { return document->isDocumentEdited(); }));
}

int countDocumentsToReviewBeforeQuitting(const QList<Vx5Document *> &documents)
{
    return int(std::count_if(documents.begin(), documents.end(), needsReviewBeforeQuitting));
}

int askToReviewEditedDocuments(int editedCount, QWidget *window)
{
    platform::AlertSpec spec;
    spec.title = localizedString(QStringLiteral("You have %d documents with unsaved changes. Do "
                                                "you want to review these changes when closing?"),
                                 true)
                     .replace(QStringLiteral("%d"), QString::number(editedCount));
    spec.message = localizedString(
        QStringLiteral("If you don't review your documents, all your changes will be lost."), true);
    spec.buttons = {localizedString(QStringLiteral("Review Changes..."), true),
                    localizedString(QStringLiteral("Discard Changes"), true),
                    localizedString(QStringLiteral("Cancel"), true)};
    spec.window = window;
    return platform::Alert::runModal(spec);
}

void Vx5Document::close()
{
    if (m_closing)
        return;
    m_closing = true;
    if (DocumentWindow *shownIn = documentWindow())
        shownIn->closeTabOf(this);
    else
        deleteLater(); // no window, no tab to close: the document simply goes
}

bool Vx5Document::canCloseDocument()
{
    if (!Vx5DocumentCallers::asksBeforeClosing(this))
        return true;
    askToSave(nullptr); // a relay text asks its write-back question instead
    return false;
}

void Vx5Document::askToSave(Vx5Continuation continuation)
{
    if (auto *callers = Vx5DocumentCallers::find(this); callers && callers->isRelayDocument())
        return callers->askToWriteBack(std::move(continuation));
    makeFirstResponder();
    platform::AlertSpec spec;
    spec.title = localizedString(
        QStringLiteral("Do you want to save changes to this document before closing?"), true);
    spec.message =
        localizedString(QStringLiteral("If you don't save, your changes will be lost."), true);
    spec.buttons = {localizedString(QStringLiteral("Save"), true),
                    localizedString(QStringLiteral("Don't Save"), true),
                    localizedString(QStringLiteral("Cancel"), true)};
    spec.window = windowWidget();
    QPointer<Vx5Document> self = this;
    platform::Alert::beginSheet(spec, [self, continuation](int answer) {
        if (!self) {
            if (continuation)
                continuation(false);
            return;
        }
        switch (answer) {
        case 0: // Save, then close; the save road calls the continuation
            self->saveDocument(false, true, true, continuation);
            break;
        case 1: // Don't Save
            self->close();
            if (continuation)
                continuation(true);
            break;
        default: // Cancel
            if (continuation)
                continuation(false);
            break;
        }
    });
}

void Vx5Document::willCloseTabViewItem(Vx6TabViewItem *)
{
    m_closing = true;
    m_didOpenTimer.stop();
    stopLazyUpdate();
    m_shortMessageTimer.stop();
    clearBackup(); // closing without saving discards the changes, and so their copy
    removeHTMLBrowsingFile();
    Vx5Document::setTransientDocument(nullptr); // any closed tab ends the transient role
    if (auto &markList = Vx5DocumentHooks::shared().markListDocumentWillClose)
        markList(this);
    if (Vx5DocumentPlugins *plugins = Vx5DocumentPlugins::installed())
        plugins->documentWillClose(this);
}

void Vx5Document::didCloseTabViewItem(Vx6TabViewItem *)
{
    if (auto *callers = Vx5DocumentCallers::find(this))
        callers->noteClosed();
}

bool Vx5Document::isEditedExternally(const QDateTime &date) const
{
    if (isUntitled())
        return false;
    const QDateTime onDisk = date.isValid() ? date : fileModifiedDate();
    return onDisk.isValid() && m_fileModDate.isValid() && onDisk != m_fileModDate;
}

void Vx5Document::saveAllEnumeration(bool goOn)
{
    if (!goOn)
        return;
    // Saved documents are no longer edited, so the next call finds the next one.
    Vx5Document *document = lastEditedDocument();
    if (document)
        document->saveDocument(false, true, false, [](bool saved) {
            if (saved)
                Vx5Document::saveAllEnumeration(true);
        });
}

void Vx5Document::reviewChangesAndQuitEnumeration(bool goOn)
{
    EditorServices &application = editorServices();
    if (!goOn) {
        application.replyToQuitRequest(false);
        return;
    }
    Vx5Document *document = lastDocumentThat([](Vx5Document *candidate) {
        return !candidate->m_closing && needsReviewBeforeQuitting(candidate);
    });
    if (document)
        document->askToSave(&Vx5Document::reviewChangesAndQuitEnumeration);
    else
        application.replyToQuitRequest(true);
}

void Vx5Document::reviewChangesAndCloseEnumeration(bool goOn)
{
    if (!goOn)
        return;
    if (Vx5Document *document = lastEditedDocument())
        document->askToSave(&Vx5Document::reviewChangesAndCloseEnumeration);
}
