#include "windows/FDOutlineView.h"

#include "windows/DropAnswer.h"
#include "windows/Vx6FileDrawerView.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

FDOutlineView::FDOutlineView(Vx6FileDrawerView *drawerView)
    : QTreeView(drawerView), m_drawerView(drawerView)
{
    setObjectName(QStringLiteral("fileDrawerOutline"));
    setHeaderHidden(true);
    setUniformRowHeights(true); // large folders scroll without measuring every row
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false);
    setTextElideMode(Qt::ElideNone); // long names run to the edge and are cut there
    connect(this, &QTreeView::doubleClicked, drawerView, &Vx6FileDrawerView::doubleClicked);
}

QStringList FDOutlineView::draggedFiles(const QMimeData *data)
{
    QStringList paths;
    if (!data)
        return paths;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

QMenu *FDOutlineView::menuForEvent(QPoint viewportPoint)
{
    const QModelIndex row = indexAt(viewportPoint);
    if (row.isValid())
        setCurrentIndex(row); // selects just that row
    else
        clearSelection();
    if (!m_menu)
        m_menu = m_drawerView->makeContextMenu(this);
    m_drawerView->validateContextMenu(m_menu);
    return m_menu;
}

void FDOutlineView::contextMenuEvent(QContextMenuEvent *event)
{
    menuForEvent(event->pos())->popup(event->globalPos());
}

// The files stay where they are whatever the drop did: no row is removed after a move.
void FDOutlineView::startDrag(Qt::DropActions supportedActions)
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(model()->mimeData(rows));
    drag->exec(supportedActions, Qt::CopyAction);
}

bool FDOutlineView::answerDrag(QDropEvent *event)
{
    if (draggedFiles(event->mimeData()).size() == 1)
        return answerDropEvent(event, Qt::LinkAction);
    // Refused here, and kept from the window behind, which would open the files.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    return false;
}

void FDOutlineView::dragEnterEvent(QDragEnterEvent *event)
{
    answerDrag(event);
}

void FDOutlineView::dragMoveEvent(QDragMoveEvent *event)
{
    answerDrag(event);
}

void FDOutlineView::dropEvent(QDropEvent *event)
{
    if (answerDrag(event) && !m_drawerView->acceptDroppedFiles(draggedFiles(event->mimeData())))
        event->setDropAction(Qt::IgnoreAction);
}
