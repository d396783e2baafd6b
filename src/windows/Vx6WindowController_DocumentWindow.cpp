// The window controller as its documents see it: their tabs, the window's title and edited mark.
#include "windows/Vx6WindowController.h"

#include "document/Vx5Document.h"
#include "windows/Vx6TabViewItem.h"
#include "windows/Vx6TabbedWindow.h"

// --- the window

Vx6WindowController *Vx5Document::windowController() const
{
    // The cast gives null both when the document has no window and when its window is some other
    // kind of object, so callers must be ready for null.
    return dynamic_cast<Vx6WindowController *>(documentWindow());
}

Vx6TabbedWindow *Vx5Document::window() const
{
    Vx6WindowController *controller = windowController();
    Vx6TabbedWindow *window = controller ? controller->tabbedWindow() : nullptr;
    // A missing controller and a controller without a window end alike: a warning in the log and a
    // null result, which the caller has to check.
    if (!window)
        qWarning("** Bad windowController for Vx5Document ***");
    return window;
}

QObject *Vx6WindowController::windowObject()
{
    return this;
}

QWidget *Vx6WindowController::windowWidget()
{
    return tabbedWindow();
}

void Vx6WindowController::showWindow()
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
    // An item outside this tab view has a negative index, even if the document still points to it.
    return tabView()->indexOfTabViewItem(document->tabViewItem()) >= 0;
}

// --- the document's tab

void Vx6WindowController::prepareTabFor(Vx5Document *document, bool transientDocumentShown)
{
    Vx6TabView *view = tabView();
    // The bar stays hidden only while the single tab present goes with a transient document; with
    // one ordinary tab, or with two or more, hiding is switched off before the new tab comes.
    if (view->numberOfTabViewItems() >= 1 && view->isTabBarHidden() &&
        (!transientDocumentShown || view->numberOfTabViewItems() > 1))
        view->setHideForSingleTab(false);
    // The document gets its item now, but the tab view gets it only in showTabOf(). Until then
    // discardTabOf() can still delete it.
    document->setTabViewItem(new Vx6TabViewItem(document));
    document->setDocumentWindow(this);
}

void Vx6WindowController::showTabOf(Vx5Document *document, QWidget *editingView,
                                    bool suppressTabBar)
{
    Vx6TabViewItem *item = document->tabViewItem();
    item->setView(editingView);
    if (suppressTabBar)
        tabView()->suppressNextShow();
    // Added last, when its view is in place and any suppression has been asked for.
    tabView()->addTabViewItem(item);
}

void Vx6WindowController::discardTabOf(Vx5Document *document)
{
    Vx6TabViewItem *item = document->tabViewItem();
    // Only an item outside the tab view is deleted, so one that is in use survives this call.
    if (tabView()->indexOfTabViewItem(item) < 0)
        delete item;
    // The window goes only if it is empty and not visible, and only when the event loop runs
    // again.
    if (tabView()->numberOfTabViewItems() == 0 && m_window && !m_window->isVisible())
        m_window->deleteLater(); // a window made for nothing
}

void Vx6WindowController::removeTabOf(Vx5Document *document)
{
    Vx6TabViewItem *item = document->tabViewItem();
    // An item that now names another document, or stands in another window's tab view, is left
    // untouched.
    if (item && item->identifier() == document && tabView()->indexOfTabViewItem(item) >= 0) {
        // The view must let go of the item before the delete below.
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
    // Selecting the current tab is handled once more, so the title takes the same path as on a
    // change of tab.
    if (currentDocument() == document)
        tabViewDidSelectTabViewItem(document->tabViewItem());
}

void Vx6WindowController::setEditedMarkOf(Vx5Document *document, bool edited)
{
    // The mark belongs to the whole window, so documents in the other tabs must not set or clear
    // it.
    if (m_window && currentDocument() == document)
        m_window->setWindowModified(edited);
}
