// The document controller as host: the application's services every document host passes on
// to it, and the host of a document that is in no window, which has no tab, toolbar or drawer.
#include "app/Vx5DocumentController.h"

#include "app/Vx5KeyState.h"
#include "app/Vx5MainMenuItems.h"
#include "app/Vx5SupportFolder.h"
#include "app/Vx5WaitMessage.h"
#include "document/Vx5Document.h"
#include "find/Vx5TextFinder.h"
#include "pageview/Vx5SharedPrintInfo.h"
#include "windows/Vx6TabViewItem.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6ToolbarFieldMenus.h"
#include "windows/Vx6WindowController.h"

#include <QColor>
#include <QUrl>

#include <algorithm>

namespace {
// Every document reaches the application through this controller, made on first use.
const bool gIsApplicationHost = [] {
    // Runs during static initialisation, before main, so a lambda is handed over instead of the
    // controller: the lookup, and with it the making of a QObject, is left to the moment the
    // provider is called.
    Vx5Document::setApplicationHostProvider([] {
        // The cast fixes the lambda's return type as DocumentHost *.
        return static_cast<DocumentHost *>(Vx5DocumentController::sharedDocumentController());
    });
    return true;
}();

const bool gShowsThePrintInfoWait = [] {
    Vx5SharedPrintInfo::setWaitPanel([](const QString &title, const QString &message) {
        return Vx5DocumentController::sharedDocumentController()->showWaitMessage(title, message);
    });
    return true;
}();
} // namespace

// --- no window

QObject *Vx5DocumentController::hostObject()
{
    // The controller itself is the host object, so this is not null although the window accessors
    // below are. Callers that need a window must test those, not this one.
    return this;
}

Vx6WindowController *Vx5DocumentController::hostWindowController()
{
    return nullptr;
}

Vx6TabbedWindow *Vx5DocumentController::hostTabbedWindow()
{
    return nullptr;
}

QWidget *Vx5DocumentController::hostWindow()
{
    return nullptr;
}

void Vx5DocumentController::showHostWindow() {}

bool Vx5DocumentController::isSelectedDocument(const Vx5Document *)
{
    return false;
}

int Vx5DocumentController::numberOfTabs()
{
    return 0;
}

bool Vx5DocumentController::holdsTabOf(const Vx5Document *)
{
    return false;
}

// A document is read into a window; one without can only be let go.
void Vx5DocumentController::prepareTabFor(Vx5Document *, bool) {}

void Vx5DocumentController::showTabOf(Vx5Document *, QWidget *, bool) {}

void Vx5DocumentController::discardTabOf(Vx5Document *document)
{
    // Deletes the item at once, unlike closeTabOf, so no pointer to it may be used after this
    // call. A document without an item is fine, since deleting a null pointer does nothing.
    delete document->tabViewItem();
}

void Vx5DocumentController::removeTabOf(Vx5Document *) {}

void Vx5DocumentController::selectTabOf(Vx5Document *) {}

void Vx5DocumentController::closeTabOf(Vx5Document *document)
{
    // The deletion waits for the event loop, so code of the item or its document that is still on
    // the call stack can finish first.
    if (Vx6TabViewItem *item = document->tabViewItem())
        item->deleteLater(); // the item lets the document go
}

void Vx5DocumentController::setTabLabel(Vx5Document *document, const QString &label)
{
    // A document can have a tab item while it is in no window; the label is then kept on that
    // item, and without an item it is dropped.
    if (Vx6TabViewItem *item = document->tabViewItem())
        item->setLabel(label);
}

void Vx5DocumentController::setTabToolTip(Vx5Document *document, const QString &toolTip)
{
    if (Vx6TabViewItem *item = document->tabViewItem())
        item->setToolTip(toolTip);
}

void Vx5DocumentController::applyTitleOf(Vx5Document *) {}

void Vx5DocumentController::setEditedMarkOf(Vx5Document *, bool) {}

void Vx5DocumentController::refreshToolbar(Vx5Document *, int) {}

bool Vx5DocumentController::toolbarFollowsSelection()
{
    return false;
}

void Vx5DocumentController::refreshToolbarForSelection(Vx5Document *, platform::Range) {}

std::optional<LineEnding> Vx5DocumentController::toolbarLineEndingsChoice()
{
    return std::nullopt;
}

std::optional<platform::StringEncoding> Vx5DocumentController::toolbarEncodingChoice()
{
    return std::nullopt;
}

int Vx5DocumentController::toolbarDocWidthChoice()
{
    // A plain int has no empty state, so -1 says here what nullopt says in the two choices above.
    return -1;
}

QString Vx5DocumentController::toolbarCharSizeText()
{
    return QString();
}

bool Vx5DocumentController::showsToolbarFindField()
{
    return false;
}

void Vx5DocumentController::selectAllToolbarSearchText() {}

void Vx5DocumentController::focusToolbarSearchField() {}

void Vx5DocumentController::searchUsingToolbarFields(Vx5Document *document)
{
    Vx6ToolbarFieldMenus::loadedFinder();
    document->makeFirstResponder(); // no field: nothing to search for
}

// Without the fields, the find panel's strings are used.
void Vx5DocumentController::replaceUsingToolbarFields(Vx5Document *)
{
    Vx5TextFinder *finder = Vx6ToolbarFieldMenus::loadedFinder();
    const QString find = finder->findString();
    if (find.isEmpty())
        return;
    // The string tested above is the one set again here, together with the finder's own
    // replacement, before the replacing starts.
    finder->setFind(find, finder->replaceString());
    finder->replaceAllinDocument(nullptr);
}

Vx5InfoDrawer *Vx5DocumentController::infoDrawer(bool)
{
    return nullptr;
}

void Vx5DocumentController::openFileDrawerAt(const QString &) {}

// --- the application

QList<Vx5Document *> Vx5DocumentController::openDocuments()
{
    return documents();
}

QList<Vx5Document *> Vx5DocumentController::documentsFrontToBack()
{
    // Grouped by window in the order orderedWindows gives, each window's documents in its
    // controller's order: windows A (a1, a2) and B (b1) give a1, a2, b1. A window without a
    // controller adds nothing.
    QList<Vx5Document *> list;
    for (Vx6TabbedWindow *window : Vx6TabbedWindow::orderedWindows())
        list += documentsInWindow(window);
    return list;
}

QList<Vx5Document *> Vx5DocumentController::documentsInWindow(Vx6TabbedWindow *window)
{
    return window && window->windowController() ? window->windowController()->documents()
                                                : QList<Vx5Document *>();
}

Vx5Document *Vx5DocumentController::currentDocumentInWindow(QWidget *window)
{
    // The cast gives null for a null widget as well as for any other kind of window, so both end
    // in nullptr.
    auto *tabbed = qobject_cast<Vx6TabbedWindow *>(window);
    return tabbed && tabbed->windowController() ? tabbed->windowController()->currentDocument()
                                                : nullptr;
}

Vx5Document *Vx5DocumentController::frontDocument()
{
    return currentDocument();
}

DocumentHost *Vx5DocumentController::newWindowHost()
{
    return newWindowController();
}

DocumentHost *Vx5DocumentController::windowHostForOpening()
{
    // Shares its choice of window with openRemoteURL and the recovery of backups, whereas
    // newWindowHost asks for a new window controller.
    return windowControllerForOpening();
}

void Vx5DocumentController::openRemoteURL(const QString &url,
                                          const std::function<void(Vx5Document *)> &opened)
{
    // The callback is copied into the lambda because a fetch can end after this call has returned.
    // The result code is dropped, so a failed and a cancelled opening both reach the caller as a
    // null document. The callback is called without a test, so it must not be empty.
    openURL(url, windowControllerForOpening(),
            [opened](Vx5Document *document, RemoteOpenResult) { opened(document); });
}

Vx5OpenOptions Vx5DocumentController::currentOpenOptions()
{
    // Returned by value: the caller gets a snapshot that later changes to the controller's options
    // don't touch.
    return openOptions();
}

void Vx5DocumentController::initOpenPropertiesFromDefaults()
{
    initPropertiesFromDefaults();
}

Vx5EncodingQuestions *Vx5DocumentController::encodingQuestionsForReading()
{
    return encodingQuestions();
}

bool Vx5DocumentController::isExcludedFile(const QString &path)
{
    return isExcludeFile(path);
}

void Vx5DocumentController::noteOpenCanceled()
{
    setOpenCanceled(true);
}

void Vx5DocumentController::noteOpenFailure(const QString &reason)
{
    setOpenFailureReason(reason);
}

void Vx5DocumentController::addToRecentDocuments(const QUrl &url)
{
    noteNewRecentDocumentURL(url);
}

bool Vx5DocumentController::keepsBackupList()
{
    return ownsBackupList();
}

void Vx5DocumentController::addToBackupList(const std::shared_ptr<Vx5BackupInfo> &info)
{
    // Changes the list in memory only; saveBackupList writes it. Duplicates are not checked, so
    // adding a record twice lists it twice.
    backupInfoArray().append(info);
}

void Vx5DocumentController::removeFromBackupList(const std::shared_ptr<Vx5BackupInfo> &info)
{
    // Shared pointers compare by address, so this removes each entry for this very record but not
    // another record with equal contents. Recovered documents are therefore handed the same
    // pointer that is in the list.
    backupInfoArray().removeAll(info);
}

void Vx5DocumentController::saveBackupList()
{
    // The result is dropped: a failed write is logged by saveBackupInfoArray, and an editor that
    // doesn't own the list writes nothing.
    saveBackupInfoArray();
}

void Vx5DocumentController::replyToQuitRequest(bool terminate)
{
    replyToApplicationShouldTerminate(terminate);
}

std::shared_ptr<void> Vx5DocumentController::showWaitMessage(const QString &title,
                                                             const QString &message)
{
    // The pointer to void still destroys a Vx5WaitMessage when its last copy goes. The caller must
    // hold on to it for as long as the wait lasts; ignoring the result ends the message object at
    // once.
    return std::make_shared<Vx5WaitMessage>(title, message);
}

bool Vx5DocumentController::isOptionKeyDown()
{
    return CheckOptionKey();
}

bool Vx5DocumentController::isShiftKeyDown()
{
    return CheckShiftKey();
}

QString Vx5DocumentController::supportFolderPathFor(const QString &name)
{
    return Vx5SupportFolder::pathFor(name);
}

float Vx5DocumentController::unitConversionFactor(int unit)
{
    // Clamped to the table's four entries: -1 reads entry 0 (points) and 7 reads entry 3
    // (characters), instead of memory outside the array.
    return gUnitConversionFactor[std::clamp(unit, 0, 3)];
}

QColor Vx5DocumentController::menuColorForTag(int tag)
{
    return Vx5MainMenuItems::menuColorForTag(tag);
}
