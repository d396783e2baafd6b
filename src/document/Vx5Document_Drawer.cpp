// The document's commands that open, switch and close its window's drawer, and what the
// drawer carries between the file's records and the window. The host gives the drawers.
#include "document/Vx5Document.h"

#include "document/DocumentHost.h"
#include "document/Vx5DocumentHooks.h"
#include "platform/Alert.h"
#include "windows/Vx5DocDrawerView.h"
#include "windows/Vx5InfoDrawer.h"

#include <QFileInfo>

namespace {

constexpr QSize kDrawerSize(260, 200);
constexpr QSize kNarrowDrawerSize(236, 200);

Vx5InfoDrawer *drawerOf(const Vx5Document *document, bool create)
{
    return document->host().infoDrawer(create);
}

// A folder stored with the file opens the window's file drawer on it.
void applyFileDrawerRequest(Vx5Document *document)
{
    const QString folder = document->requestToFileDrawer();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    document->host().openFileDrawerAt(folder);
}

void selectTab(Vx5InfoDrawer *drawer, int index)
{
    drawer->drawerView()->selectTabViewItemAtIndex(index);
    if (index == 0)
        drawer->drawerView()->updateDocInfo();
}

// Opens the drawer on the tab; on that tab already, closes it; on another, switches.
void toggleDrawerTab(Vx5Document *document, int index, QSize size)
{
    Vx5InfoDrawer *drawer = drawerOf(document, true);
    if (!drawer)
        return;
    if (drawer->state() == Vx5InfoDrawer::Closed) {
        selectTab(drawer, index);
        drawer->openWithContentSize(size);
    } else if (drawer->drawerView()->selectedTabViewIndex() == index) {
        drawer->closeDrawer();
    } else {
        selectTab(drawer, index);
    }
}

} // namespace

Vx5DocDrawerView *Vx5Document::docDrawerView() const
{
    Vx5InfoDrawer *drawer = drawerOf(this, false);
    return drawer ? drawer->drawerView() : nullptr;
}

void Vx5Document::showDrawer(QAction *)
{
    Vx5InfoDrawer *drawer = drawerOf(this, true);
    if (!drawer)
        return;
    if (drawer->state() == Vx5InfoDrawer::Closed)
        drawer->openWithContentSize(kDrawerSize);
    else
        drawer->closeDrawer();
}

void Vx5Document::showDocumentInfo(QAction *)
{
    toggleDrawerTab(this, 0, kDrawerSize);
}

void Vx5Document::showBookmarks(QAction *)
{
    toggleDrawerTab(this, 1, kDrawerSize);
}

bool Vx5Document::canImportFromFindResults() const
{
    const Vx5DocumentHooks &hooks = Vx5DocumentHooks::shared();
    return hooks.markListHasMarks && hooks.markListExportMarksAsBookMarks &&
           hooks.markListHasMarks(this);
}

void Vx5Document::importFromFindResults(QAction *)
{
    if (!canImportFromFindResults()) {
        platform::Alert::beep();
        return;
    }
    // The new bookmarks are shown where they land.
    if (Vx5InfoDrawer *drawer = drawerOf(this, true)) {
        selectTab(drawer, 1);
        if (drawer->state() == Vx5InfoDrawer::Closed)
            drawer->openWithContentSize(kDrawerSize);
    }
    Vx5DocumentHooks::shared().markListExportMarksAsBookMarks(this);
}

void Vx5Document::showProperties(QAction *)
{
    toggleDrawerTab(this, 2, kNarrowDrawerSize);
}

void Vx5Document::showDrawerNthTabView(int index)
{
    toggleDrawerTab(this, index, kDrawerSize);
}

void Vx5Document::addToMarkList(QAction *)
{
    if (Vx5InfoDrawer *drawer = drawerOf(this, true)) {
        if (drawer->state() == Vx5InfoDrawer::Closed) {
            selectTab(drawer, 1);
            drawer->openWithContentSize(kNarrowDrawerSize);
        } else if (drawer->drawerView()->selectedTabViewIndex() == 0) {
            selectTab(drawer, 1);
        }
    }
    bookMarkSelection();
}

int Vx5Document::drawerStateForSave() const
{
    const Vx5InfoDrawer *drawer = drawerOf(this, false);
    if (!drawer || drawer->state() == Vx5InfoDrawer::Closed)
        return -1;
    return drawer->drawerView()->selectedTabViewIndex();
}

void Vx5Document::applyDrawerRequests()
{
    applyFileDrawerRequest(this);
    int tab = m_requestToShowDrawer;
    if (tab < 0 && m_requestToShowBookmarks)
        tab = 1;
    if (tab < 0 || tab > 2)
        return;
    Vx5InfoDrawer *drawer = drawerOf(this, true);
    if (!drawer)
        return;
    selectTab(drawer, tab);
    drawer->openWithContentSize(tab == 2 ? kNarrowDrawerSize : kDrawerSize);
}

void Vx5Document::setDocumentProperty(QString Vx5DocumentSettings::*field, const QString &value)
{
    if (m_settings.*field == value)
        return;
    m_settings.*field = value;
    setDocumentEdited(true);
}

void Vx5Document::updateDrawerInformation()
{
    Vx5DocDrawerView *view = docDrawerView();
    if (view && view->currentDocument() == this)
        view->updateDocInfo();
}
