// The document's commands that open, switch and close its window's drawer, and what the
// drawer carries between the file's records and the window. The window gives the drawers.
#include "document/Vx5Document.h"

#include "document/Vx5DocumentHooks.h"
#include "host/DocumentWindow.h"
#include "platform/Alert.h"

#include <QFileInfo>

namespace {

// The ordinary drawer size; the narrow one below serves tab 2 and the drawer that addToMarkList
// opens.
constexpr QSize kDrawerSize(260, 200);
constexpr QSize kNarrowDrawerSize(236, 200);
// drawerState() gives the index of the tab on show while the drawer is open, so a value of 0 or
// more also means open.
constexpr int kDrawerClosed = -1;

// A folder stored with the file opens the window's file drawer on it.
void applyFileDrawerRequest(Vx5Document *document)
{
    const QString folder = document->requestToFileDrawer();
    // The stored folder may be gone by the time the file is opened, so it must still exist as a
    // directory.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    if (DocumentWindow *window = document->documentWindow())
        window->openFileDrawerAt(folder);
}

// Opens the drawer on the tab; on that tab already, closes it; on another, switches.
void toggleDrawerTab(Vx5Document *document, int index, QSize size)
{
    DocumentWindow *window = document->documentWindow();
    if (!window)
        return;
    const int state = window->drawerState();
    if (state == kDrawerClosed) {
        // The tab is chosen before the drawer opens, so that it comes out already showing that
        // tab.
        window->selectDrawerTab(index);
        window->openDrawer(size);
    } else if (state == index) {
        window->closeDrawer();
    } else {
        window->selectDrawerTab(index);
    }
}

} // namespace

void Vx5Document::showDrawer(QAction *)
{
    DocumentWindow *window = documentWindow();
    if (!window)
        return;
    if (window->drawerState() == kDrawerClosed)
        window->openDrawer(kDrawerSize);
    else
        window->closeDrawer();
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
    // Both hooks must be there before the first is called: the list has to hold marks for this
    // document, and there has to be a way to export them.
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
    if (DocumentWindow *window = documentWindow()) {
        // Read before the tab is switched. A drawer that is already open only changes its tab and
        // keeps its size.
        const bool closed = window->drawerState() == kDrawerClosed;
        window->selectDrawerTab(1);
        if (closed)
            window->openDrawer(kDrawerSize);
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

// Brings up the bookmarks tab from a closed drawer or from tab 0, and leaves tabs 1 and 2 as they
// are. The selection is bookmarked in each case, even without a window.
void Vx5Document::addToMarkList(QAction *)
{
    if (DocumentWindow *window = documentWindow()) {
        const int state = window->drawerState();
        if (state == kDrawerClosed) {
            window->selectDrawerTab(1);
            window->openDrawer(kNarrowDrawerSize);
        } else if (state == 0) {
            window->selectDrawerTab(1);
        }
    }
    bookMarkSelection();
}

// A document without a window reports -1, the same as a closed drawer.
int Vx5Document::drawerStateForSave() const
{
    DocumentWindow *window = documentWindow();
    return window ? window->drawerState() : kDrawerClosed;
}

void Vx5Document::applyDrawerRequests()
{
    applyFileDrawerRequest(this);
    // A stored tab wins over the bookmarks flag: -1 with the flag set gives tab 1, while 2 with
    // the flag set stays 2. Anything outside 0 to 2 opens nothing.
    int tab = m_requestToShowDrawer;
    if (tab < 0 && m_requestToShowBookmarks)
        tab = 1;
    if (tab < 0 || tab > 2)
        return;
    DocumentWindow *window = documentWindow();
    if (!window)
        return;
    window->selectDrawerTab(tab);
    window->openDrawer(tab == 2 ? kNarrowDrawerSize : kDrawerSize);
}

void Vx5Document::setDocumentProperty(QString Vx5DocumentSettings::*field, const QString &value)
{
    // Setting the same value again must not mark the document as edited.
    if (m_settings.*field == value)
        return;
    m_settings.*field = value;
    setDocumentEdited(true);
}

// The window's drawer may be showing another document; then the result is null and
// updateDrawerInformation leaves the drawer alone.
DocumentWindow *Vx5Document::drawerWindowShowingThis() const
{
    DocumentWindow *window = documentWindow();
    return window && window->drawerDocument() == this ? window : nullptr;
}

void Vx5Document::updateDrawerInformation()
{
    DocumentWindow *window = drawerWindowShowingThis();
    if (window)
        window->updateDrawerInformation();
}
