// The document controller as the application's services to the documents and the floors above.
#include "app/Vx5DocumentController.h"

#include "app/Vx5Application.h"
#include "app/Vx5CommandForwarding.h"
#include "app/Vx5MainMenu.h"
#include "app/Vx5MainMenuItems.h"
#include "app/Vx5WaitMessage.h"
#include "document/Vx5Document.h"
#include "pageview/Vx5SharedPrintInfo.h"
#include "platform/Vx5KeyState.h"
#include "platform/Vx5SupportFolder.h"
#include "plugins/Vx5PluginManager.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QApplication>
#include <QColor>
#include <QMenuBar>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {
// Runs for its side effect while static objects are set up, so the wait panel is in place without
// a registering call; the bool only gives the lambda something to initialise. The shared
// controller is looked up inside the inner lambda, at the time a wait is shown, and not during
// static initialisation.
const bool gShowsThePrintInfoWait = [] {
    Vx5SharedPrintInfo::setWaitPanel([](const QString &title, const QString &message) {
        return Vx5DocumentController::sharedDocumentController()->showWaitMessage(title, message);
    });
    return true;
}();
} // namespace

// Hands over functions instead of a controller pointer, so that registering does not itself ask
// for the shared controller.
void Vx5DocumentController::registerAsEditorServices()
{
    setEditorServicesProvider([] {
        return static_cast<EditorServices *>(Vx5DocumentController::sharedDocumentController());
    });
    Vx5PluginManager::setDocumentControllerProvider(
        &Vx5DocumentController::sharedDocumentController);
}

QList<Vx5Document *> Vx5DocumentController::openDocuments()
{
    return documents();
}

// Windows come in the order orderedWindows() gives; inside one window the order is its
// controller's, so a window's current document need not come first in its group.
QList<Vx5Document *> Vx5DocumentController::documentsFrontToBack()
{
    QList<Vx5Document *> list;
    for (Vx6TabbedWindow *window : Vx6TabbedWindow::orderedWindows())
        list += documentsInWindow(window);
    return list;
}

// Null, a widget that is no tabbed window, and a tabbed window without a controller all give an
// empty list.
QList<Vx5Document *> Vx5DocumentController::documentsInWindow(QWidget *window)
{
    auto *tabbed = qobject_cast<Vx6TabbedWindow *>(window);
    return tabbed && tabbed->windowController() ? tabbed->windowController()->documents()
                                                : QList<Vx5Document *>();
}

// Gives nullptr in the cases where documentsInWindow() gives an empty list for want of a
// controller.
Vx5Document *Vx5DocumentController::currentDocumentInWindow(QWidget *window)
{
    auto *tabbed = qobject_cast<Vx6TabbedWindow *>(window);
    return tabbed && tabbed->windowController() ? tabbed->windowController()->currentDocument()
                                                : nullptr;
}

Vx5Document *Vx5DocumentController::frontDocument()
{
    return currentDocument();
}

DocumentWindow *Vx5DocumentController::newWindow()
{
    return newWindowController();
}

DocumentWindow *Vx5DocumentController::windowForOpening()
{
    return windowControllerForOpening();
}

// The RemoteOpenResult is dropped on the way, so the caller learns the outcome from the document
// pointer alone. The callback is called without a test, so it must not be an empty function.
void Vx5DocumentController::openRemoteURL(const QString &url,
                                          const std::function<void(Vx5Document *)> &opened)
{
    openURL(url, windowControllerForOpening(),
            [opened](Vx5Document *document, RemoteOpenResult) { opened(document); });
}

Vx5OpenOptions Vx5DocumentController::currentOpenOptions()
{
    return openOptions();
}

// Replaces all of m_openOptions, including choices that the Open panel or a load command put
// there.
void Vx5DocumentController::initOpenPropertiesFromDefaults()
{
    initPropertiesFromDefaults();
}

Vx5EncodingQuestions *Vx5DocumentController::encodingQuestionsForReading()
{
    return encodingQuestions();
}

// A folder counts as excluded unless it is an .rtfd package; for the rest the suffix and the HFS
// type are matched against the excluded extensions.
bool Vx5DocumentController::isExcludedFile(const QString &path)
{
    return isExcludeFile(path);
}

// Counts only during a running open: openOneFile() clears the mark before it starts and reads it
// when no document came back.
void Vx5DocumentController::noteOpenCanceled()
{
    setOpenCanceled(true);
}

// openOneFile() clears the reason before each file, and a second call during the same open
// replaces the first.
void Vx5DocumentController::noteOpenFailure(const QString &reason)
{
    setOpenFailureReason(reason);
}

// Nothing is added while m_noteRecentFlag is off, as it is during opens for external editors, nor
// for an invalid URL.
void Vx5DocumentController::addToRecentDocuments(const QUrl &url)
{
    noteNewRecentDocumentURL(url);
}

bool Vx5DocumentController::keepsBackupList()
{
    return ownsBackupList();
}

// Changes the list in memory only; saveBackupList() has to follow for the change to be stored.
void Vx5DocumentController::addToBackupList(const std::shared_ptr<Vx5BackupInfo> &info)
{
    backupInfoArray().append(info);
}

// Shared pointers compare by address, so this takes out the very object that was added and not
// another one with equal contents.
void Vx5DocumentController::removeFromBackupList(const std::shared_ptr<Vx5BackupInfo> &info)
{
    backupInfoArray().removeAll(info);
}

void Vx5DocumentController::saveBackupList()
{
    saveBackupInfoArray();
}

void Vx5DocumentController::replyToQuitRequest(bool terminate)
{
    replyToApplicationShouldTerminate(terminate);
}

// The caller holds the wait message by this handle: releasing the last copy destroys it. A
// shared_ptr<void> made this way still runs the Vx5WaitMessage destructor, so callers need not
// know the type.
std::shared_ptr<void> Vx5DocumentController::showWaitMessage(const QString &title,
                                                             const QString &message)
{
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

// The clamp keeps the index within 0 to 3: a unit of -1 reads entry 0 and a unit of 7 reads entry
// 3.
float Vx5DocumentController::unitConversionFactor(int unit)
{
    return gUnitConversionFactor[std::clamp(unit, 0, 3)];
}

QColor Vx5DocumentController::menuColorForTag(int tag)
{
    return Vx5MainMenuItems::menuColorForTag(tag);
}

QString Vx5DocumentController::menuColorNameForTag(int tag)
{
    return Vx5MainMenuItems::menuColorNameForTag(tag);
}

// --- opening by the user's roads

namespace {
// Gives null for a null window and for a DocumentWindow of another class; most callers below pass
// that null on.
Vx6WindowController *windowControllerOf(DocumentWindow *window)
{
    return dynamic_cast<Vx6WindowController *>(window);
}
} // namespace

Vx5Document *Vx5DocumentController::openFileInWindow(const QString &path, DocumentWindow *window)
{
    return openFile(path, windowControllerOf(window));
}

// Failures are gathered by openFile() and reported together on a later pass of the event loop, not
// one alert for each path.
void Vx5DocumentController::openFilesInWindow(const QStringList &paths, DocumentWindow *window)
{
    openFiles(paths, windowControllerOf(window));
}

void Vx5DocumentController::openURLInWindow(const QString &url, DocumentWindow *window)
{
    openURL(url, windowControllerOf(window));
}

QStringList Vx5DocumentController::excludedExtensions()
{
    return gExcludeExtensionsArray;
}

bool Vx5DocumentController::showsFileDrawerAtRight()
{
    return gShowFileDrawerAtRight;
}

void Vx5DocumentController::setYenAndBackSlashInput(bool on)
{
    // Without a Vx5Application as the running application object the request is dropped.
    if (qobject_cast<Vx5Application *>(QCoreApplication::instance()))
        Vx5Application::setYenAndBackSlashInput(on);
}

void Vx5DocumentController::quitAfterReview()
{
    // Waits for the event loop so that the caller's own work unwinds before the application is
    // asked to quit. With this as the context object, the call lapses if the controller is
    // destroyed first. Any answer other than TerminateNow emits nothing here.
    QTimer::singleShot(0, this, [this] {
        if (applicationShouldTerminate() == TerminateNow)
            emit terminateNow();
    });
}

// --- the windows' menus

void Vx5DocumentController::installMainMenu(DocumentWindow *window)
{
    // The window must be a Vx6WindowController, since the result is used at once.
    Vx6WindowController *controller = windowControllerOf(window);
    Vx5MainMenu::installInWindow(controller->tabbedWindow(), controller);
}

QList<QMenuBar *> Vx5DocumentController::documentWindowMenuBars()
{
    QList<QMenuBar *> menuBars;
    // Qt lists hidden top-level widgets too, so the menu bars of hidden document windows are
    // included, while panels and dialogs are passed over.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<Vx6TabbedWindow *>(widget))
            menuBars.append(window->menuBar());
    }
    return menuBars;
}

void Vx5DocumentController::fillDetachedMenuBar(QMenuBar *menuBar)
{
    Vx5MainMenu::fillDetachedMenuBar(menuBar);
}

bool Vx5DocumentController::validateMenuItemInWindow(QAction *item, DocumentWindow *window)
{
    return Vx5MainMenu::validateItem(item, windowControllerOf(window));
}

// Only looks for a target and does not send. It starts from the same window controller as
// sendCommand(), so both ask the same forwarding.
bool Vx5DocumentController::answersCommand(const QByteArray &selector, DocumentWindow *window)
{
    return Vx5CommandForwarding(windowControllerOf(window)).targetForAction(selector) != nullptr;
}

bool Vx5DocumentController::sendCommand(const QByteArray &selector, QAction *sender,
                                        DocumentWindow *window)
{
    return Vx5CommandForwarding(windowControllerOf(window)).send(selector, sender);
}
