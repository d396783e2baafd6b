// The window controller as host of its window's documents: their tabs, the window's title and
// edited mark. What a document asks of the application goes on to the application's host.
#include "windows/Vx6WindowController.h"

#include "document/Vx5Document.h"
#include "fileio/Vx5OpenOptions.h"
#include "windows/Vx6TabViewItem.h"
#include "windows/Vx6TabbedWindow.h"

#include <QColor>
#include <QUrl>

namespace {
// The host is asked for again at each call and not kept here, so the forwarding methods below
// always reach the one Vx5Document names at that moment. It comes back as a reference, so a host
// has to exist before any of them is called.
DocumentHost &application()
{
    return Vx5Document::applicationHost();
}
} // namespace

// --- the window

QObject *Vx6WindowController::hostObject()
{
    return this;
}

Vx6WindowController *Vx6WindowController::hostWindowController()
{
    return this;
}

Vx6TabbedWindow *Vx6WindowController::hostTabbedWindow()
{
    return tabbedWindow();
}

// The same window as hostTabbedWindow() gives, typed as a plain widget for callers that need no
// tabs.
QWidget *Vx6WindowController::hostWindow()
{
    return tabbedWindow();
}

void Vx6WindowController::showHostWindow()
{
    if (m_window)
        m_window->makeKeyAndOrderFront();
}

bool Vx6WindowController::isSelectedDocument(const Vx5Document *document)
{
    return currentDocument() == document;
}

int Vx6WindowController::numberOfTabs()
{
    return tabView()->numberOfTabViewItems();
}

bool Vx6WindowController::holdsTabOf(const Vx5Document *document)
{
    // The index is negative for an item the tab view does not hold, so a tab that is prepared but
    // not yet added counts as absent.
    return tabView()->indexOfTabViewItem(document->tabViewItem()) >= 0;
}

// --- the document's tab

void Vx6WindowController::prepareTabFor(Vx5Document *document, bool transientDocumentShown)
{
    Vx6TabView *view = tabView();
    // A bar hidden for a single tab has to appear once a second tab comes. One ordinary tab there
    // already turns the hiding off; one tab with a transient document shown leaves it on, and with
    // two tabs the transient document no longer matters.
    if (view->numberOfTabViewItems() >= 1 && view->isTabBarHidden() &&
        (!transientDocumentShown || view->numberOfTabViewItems() > 1))
        view->setHideForSingleTab(false);
    // The item is not in the tab view yet: showTabOf() adds it, or discardTabOf() deletes it if
    // the document never gets that far.
    document->setTabViewItem(new Vx6TabViewItem(document));
    document->setHost(this);
}

void Vx6WindowController::showTabOf(Vx5Document *document, QWidget *editingView,
                                    bool suppressTabBar)
{
    Vx6TabViewItem *item = document->tabViewItem();
    // The view goes in before the item is added, so the tab has its content when it reaches the
    // tab view.
    item->setView(editingView);
    // This has to precede the add, since it applies to the next show.
    if (suppressTabBar)
        tabView()->suppressNextShow();
    tabView()->addTabViewItem(item);
}

void Vx6WindowController::discardTabOf(Vx5Document *document)
{
    Vx6TabViewItem *item = document->tabViewItem();
    // An item the tab view holds is left alone; only one that was never added, or was taken out,
    // is deleted here.
    if (tabView()->indexOfTabViewItem(item) < 0)
        delete item;
    // All three must hold: no tabs left, a window, and that window not visible. An empty window on
    // screen stays. The deletion waits for the event loop, so callers still running can finish
    // with the window.
    if (tabView()->numberOfTabViewItems() == 0 && m_window && !m_window->isVisible())
        m_window->deleteLater(); // a window made for nothing
}

void Vx6WindowController::removeTabOf(Vx5Document *document)
{
    Vx6TabViewItem *item = document->tabViewItem();
    // The item must still name this document and stand in this tab view; otherwise nothing is
    // removed or deleted.
    if (item && item->identifier() == document && tabView()->indexOfTabViewItem(item) >= 0) {
        // Taken out before it is deleted, so the tab view is not left with a pointer to a dead
        // item.
        tabView()->removeTabViewItem(item);
        delete item;
    }
}

void Vx6WindowController::selectTabOf(Vx5Document *document)
{
    tabView()->selectTabViewItem(document->tabViewItem());
}

void Vx6WindowController::closeTabOf(Vx5Document *document)
{
    Vx6TabViewItem *item = document->tabViewItem();
    // A tab in the view is closed by the view itself, not deleted here.
    if (item && tabView()->indexOfTabViewItem(item) >= 0)
        tabView()->closeTabViewItem(item);
    else if (item) // no longer in the window: the item simply lets the document go
        item->deleteLater();
}

void Vx6WindowController::setTabLabel(Vx5Document *document, const QString &label)
{
    if (Vx6TabViewItem *item = document->tabViewItem())
        item->setLabel(label);
}

void Vx6WindowController::setTabToolTip(Vx5Document *document, const QString &toolTip)
{
    if (Vx6TabViewItem *item = document->tabViewItem())
        item->setToolTip(toolTip);
}

void Vx6WindowController::applyTitleOf(Vx5Document *document)
{
    // The title is not set here: the handler for a tab selection runs again for the tab already
    // selected. A document in another tab is passed over, as its title is not the one showing.
    if (currentDocument() == document)
        tabViewDidSelectTabViewItem(document->tabViewItem());
}

void Vx6WindowController::setEditedMarkOf(Vx5Document *document, bool edited)
{
    // The window has one mark for all its tabs, so only the current document may change it.
    if (m_window && currentDocument() == document)
        m_window->setWindowModified(edited);
}

// --- the application's part

QList<Vx5Document *> Vx6WindowController::openDocuments()
{
    return application().openDocuments();
}

QList<Vx5Document *> Vx6WindowController::documentsFrontToBack()
{
    return application().documentsFrontToBack();
}

// The window is passed on as given and need not be this controller's own.
QList<Vx5Document *> Vx6WindowController::documentsInWindow(Vx6TabbedWindow *window)
{
    return application().documentsInWindow(window);
}

Vx5Document *Vx6WindowController::currentDocumentInWindow(QWidget *window)
{
    return application().currentDocumentInWindow(window);
}

Vx5Document *Vx6WindowController::frontDocument()
{
    return application().frontDocument();
}

// The host is the application's choice and need not be this controller.
DocumentHost *Vx6WindowController::newWindowHost()
{
    return application().newWindowHost();
}

DocumentHost *Vx6WindowController::windowHostForOpening()
{
    return application().windowHostForOpening();
}

void Vx6WindowController::openRemoteURL(const QString &url,
                                        const std::function<void(Vx5Document *)> &opened)
{
    // The callback is only handed on; this controller neither calls nor keeps it.
    application().openRemoteURL(url, opened);
}

Vx5OpenOptions Vx6WindowController::currentOpenOptions()
{
    return application().currentOpenOptions();
}

void Vx6WindowController::initOpenPropertiesFromDefaults()
{
    application().initOpenPropertiesFromDefaults();
}

Vx5EncodingQuestions *Vx6WindowController::encodingQuestionsForReading()
{
    return application().encodingQuestionsForReading();
}

bool Vx6WindowController::isExcludedFile(const QString &path)
{
    return application().isExcludedFile(path);
}

void Vx6WindowController::noteOpenCanceled()
{
    application().noteOpenCanceled();
}

void Vx6WindowController::noteOpenFailure(const QString &reason)
{
    application().noteOpenFailure(reason);
}

void Vx6WindowController::addToRecentDocuments(const QUrl &url)
{
    application().addToRecentDocuments(url);
}

bool Vx6WindowController::keepsBackupList()
{
    return application().keepsBackupList();
}

void Vx6WindowController::addToBackupList(const std::shared_ptr<Vx5BackupInfo> &info)
{
    application().addToBackupList(info);
}

void Vx6WindowController::removeFromBackupList(const std::shared_ptr<Vx5BackupInfo> &info)
{
    application().removeFromBackupList(info);
}

void Vx6WindowController::saveBackupList()
{
    application().saveBackupList();
}

void Vx6WindowController::replyToQuitRequest(bool terminate)
{
    application().replyToQuitRequest(terminate);
}

// The handle goes straight to the caller and no copy is kept, so this controller does not prolong
// its life.
std::shared_ptr<void> Vx6WindowController::showWaitMessage(const QString &title,
                                                           const QString &message)
{
    return application().showWaitMessage(title, message);
}

bool Vx6WindowController::isOptionKeyDown()
{
    return application().isOptionKeyDown();
}

bool Vx6WindowController::isShiftKeyDown()
{
    return application().isShiftKeyDown();
}

QString Vx6WindowController::supportFolderPathFor(const QString &name)
{
    return application().supportFolderPathFor(name);
}

float Vx6WindowController::unitConversionFactor(int unit)
{
    return application().unitConversionFactor(unit);
}

QColor Vx6WindowController::menuColorForTag(int tag)
{
    return application().menuColorForTag(tag);
}
