/*
 * Turns keys, double-clicks and drags into changes of the path list held by the data source, which
 * is also the table's model. Each action asks rowsToWorkOn for its rows and then deletes them,
 * opens them or replaces folders by their contents. Rows are indexes into that list, so code that
 * edits it directly must reload the table. Until setDataSource has been called the actions do
 * nothing and drags are refused.
 */
#include "find/multifile/Vx5MultiFileTableView.h"

#include "document/Vx5Document.h"
#include "find/FileMatching.h"
#include "find/multifile/MultiFileDrawerLists.h"
#include "find/multifile/Vx5FindFileListDataSource.h"
#include "host/EditorServices.h"
#include "platform/SafeOpener.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>

#include <algorithm>

namespace {
// Both tests must pass. A directory that isSearchableDirectory refuses is handled like a file: it
// is opened as a document and is not expanded.
bool isSearchableFolder(const QString &path)
{
    return QFileInfo(path).isDir() && isSearchableDirectory(path);
}
} // namespace

Vx5MultiFileTableView::Vx5MultiFileTableView(QWidget *parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("fileTable"));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setDragDropOverwriteMode(false); // drops go between rows
    setDropIndicatorShown(true);
    setShowGrid(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideMiddle);
    verticalHeader()->hide();
    // Rows hold the icon or the text, whichever is taller, plus 4 pixels: a font 13 high gives 20,
    // one 22 high gives 26.
    verticalHeader()->setDefaultSectionSize(std::max(fontMetrics().height(), 16) + 4);
    setIconSize(QSize(16, 16));
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
}

void Vx5MultiFileTableView::setDataSource(Vx5FindFileListDataSource *dataSource,
                                          MultiFileDrawerLists *lists)
{
    m_dataSource = dataSource;
    m_lists = lists;
    // The model goes in first: the header has no sections to set a resize mode on until it knows
    // the model's columns.
    setModel(dataSource);
    horizontalHeader()->setSectionResizeMode(Vx5FindFileListDataSource::IconColumn,
                                             QHeaderView::ResizeToContents);
}

QList<int> Vx5MultiFileTableView::rowsToWorkOn(int clickedRow) const
{
    QList<int> rows;
    if (selectionModel()) {
        for (const QModelIndex &index : selectionModel()->selectedRows())
            rows.append(index.row());
    }
    // The clicked row counts only without a selection, and only if it exists; -1 stands for no
    // row.
    if (rows.isEmpty() && clickedRow >= 0 && m_dataSource && clickedRow < m_dataSource->rowCount())
        rows.append(clickedRow);
    // Highest first, so removing a row does not shift those still to come: 2, 7 and 5 are worked
    // as 7, 5, 2.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    return rows;
}

void Vx5MultiFileTableView::deleteSelectedRows()
{
    if (m_dataSource)
        m_dataSource->deleteRows(rowsToWorkOn(-1));
}

void Vx5MultiFileTableView::doubleClicked(int clickedRow, bool commandKey)
{
    if (commandKey)
        expandDirectories(clickedRow);
    else
        openSelectedFiles(clickedRow);
}

void Vx5MultiFileTableView::openSelectedFiles(int clickedRow)
{
    if (!m_dataSource)
        return;
    // A copy of the list, so the row numbers keep their meaning even if opening something changes
    // the targets.
    const QStringList targets = m_dataSource->targetFileNamesArray();
    for (int row : rowsToWorkOn(clickedRow)) {
        const QString path = targets.at(row);
        if (!QFileInfo::exists(path))
            continue;
        if (isSearchableFolder(path))
            platform::SafeOpener::openFile(path, window());
        else
            Vx5Document::openDocumentWithPath(path, editorServices().windowForOpening());
    }
}

void Vx5MultiFileTableView::expandDirectories(int clickedRow)
{
    if (!m_dataSource || !m_lists)
        return;
    // A reference, unlike in openSelectedFiles: the edits below go straight into the data source's
    // list, and the view learns of them only through reloadData.
    QStringList &targets = m_dataSource->targetFileNamesArray();
    QStringList folders;
    for (int row : rowsToWorkOn(clickedRow)) {
        if (!isSearchableFolder(targets.at(row)))
            continue;
        // With folder A in row 0, file x in row 1 and folder B in row 2, B is taken out first,
        // then A. Prepending gives A, B again, and their contents follow x at the end of the list.
        folders.prepend(targets.at(row)); // back in list order
        targets.removeAt(row);
    }
    // Without a folder among the rows the list is unchanged, so the selection stays too.
    if (folders.isEmpty())
        return;
    // Stored with the next change of the list.
    targets.append(m_lists->contentsOfFolders(folders));
    clearSelection();
    m_dataSource->reloadData();
}

void Vx5MultiFileTableView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        deleteSelectedRows();
        return;
    }
    QTableView::keyPressEvent(event);
}

void Vx5MultiFileTableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double-click on the empty area gives -1, which leaves only selected rows to work on.
    const QModelIndex clicked = indexAt(event->position().toPoint());
    const int row = clicked.isValid() ? clicked.row() : -1;
    doubleClicked(row, event->modifiers() & Qt::ControlModifier);
    event->accept();
}

void Vx5MultiFileTableView::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag with no path the list would take is refused on entry, before the base class sees it.
    if (!m_dataSource ||
        !m_dataSource->acceptsAnyOf(Vx5FindFileListDataSource::droppedPaths(event->mimeData()))) {
        event->ignore();
        return;
    }
    QTableView::dragEnterEvent(event);
}

void Vx5MultiFileTableView::dragMoveEvent(QDragMoveEvent *event)
{
    QTableView::dragMoveEvent(event);
    // Set after the base class has decided, so a drop is a copy and the source is not told to move
    // its files.
    if (event->isAccepted())
        event->setDropAction(Qt::CopyAction);
}
