// The window's file drawer, made on first use and owned by the window, and its toggle command.
#include "windows/Vx6WindowController.h"

#include "document/Vx5Document.h"
#include "windows/Vx6FileDrawer.h"
#include "windows/Vx6FileDrawerView.h"

#include <QFileInfo>

// Looks the drawer up among the window's direct children each time, so no second pointer is kept
// here. With create false it only looks, and the result may be null.
Vx6FileDrawer *Vx6WindowController::fileDrawer(bool create)
{
    if (!m_window)
        return nullptr;
    auto *drawer = m_window->findChild<Vx6FileDrawer *>(QString(), Qt::FindDirectChildrenOnly);
    if (!drawer && create)
        drawer = new Vx6FileDrawer(m_window);
    return drawer;
}

Vx6FileDrawerView *Vx6WindowController::fileDrawerView(bool create)
{
    Vx6FileDrawer *drawer = fileDrawer(create);
    return drawer ? drawer->fileDrawerView() : nullptr;
}

void Vx6WindowController::toggleFileDrawer(QAction *)
{
    Vx6FileDrawerView *view = fileDrawerView();
    if (!view)
        return;
    Vx5Document *document = currentDocument();
    // The root moves to the document's folder only when the drawer is not already open; an
    // untitled document has no folder to offer, so the old root stays.
    if (document && !document->isUntitled() && view->drawer()->state() != DrawerDock::Open)
        view->setRootDirectory(QFileInfo(document->documentName()).absolutePath());
    view->toggleDrawer();
}
