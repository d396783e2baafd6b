/*
 * Shows the pairs of the data source and turns keys, drags and commands into calls on it; the rows
 * themselves are changed only there. Row commands go through selectedRowNumbers, which gives
 * sorted numbers, and the commands that create or move rows select the result through selectRows.
 * A drag inside the table is carried out completely in dropEvent, with dropRowAt choosing the
 * target. setDataSource has to come first, since without a source the commands do nothing.
 */
#include "find/Vx5MultiReplaceTableView.h"

#include "find/Vx5FindNotifications.h"
#include "find/multifile/Vx5MultiReplaceDataSource.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMimeData>

#include <algorithm>

Vx5MultiReplaceTableView::Vx5MultiReplaceTableView(QWidget *parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("multiReplaceTableView"));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // AnyKeyPressed lets typing open a cell, so keyPressEvent has to catch Delete and Backspace
    // before the base class sees them.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setStretchLastSection(true);
    // The table follows the mode by itself; the colours stay as they are until the first
    // notification arrives.
    platform::NotificationCenter::defaultCenter().addObserver(
        Vx5FindNotifications::regExpressionDidChange, this,
        [this](const platform::Notification &notification) {
            setRegExpressionBackground(Vx5FindNotifications::value(notification).toBool());
        });
}

void Vx5MultiReplaceTableView::setDataSource(Vx5MultiReplaceDataSource *dataSource)
{
    m_dataSource = dataSource;
    setModel(dataSource);
    // The header has sections only once the model is set, so the resize mode and widths must come
    // after setModel.
    horizontalHeader()->setSectionResizeMode(Vx5MultiReplaceDataSource::NumberColumn,
                                             QHeaderView::Fixed);
    setColumnWidth(Vx5MultiReplaceDataSource::NumberColumn,
                   fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 8);
    setColumnWidth(Vx5MultiReplaceDataSource::FindStringColumn, 220);
}

void Vx5MultiReplaceTableView::setRegExpressionBackground(bool on)
{
    setAlternatingRowColors(on);
}

QList<qsizetype> Vx5MultiReplaceTableView::selectedRowNumbers() const
{
    QList<qsizetype> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows.append(index.row());
    // The selection model promises no order. insertNewRow relies on the sorting when it takes the
    // last entry as the lowest selected row.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void Vx5MultiReplaceTableView::insertNewRow()
{
    if (!m_dataSource)
        return;
    const QList<qsizetype> selected = selectedRowNumbers();
    // With rows 2 and 5 selected, 5 is passed; -1 stands for no selection. The returned row is
    // where the new one really is.
    const qsizetype row = m_dataSource->insertNewRow(selected.isEmpty() ? -1 : selected.last());
    const QModelIndex cell =
        m_dataSource->index(int(row), Vx5MultiReplaceDataSource::FindStringColumn);
    setCurrentIndex(cell);
    // Making the cell current can alter the selection, so the new row is selected alone
    // afterwards, and editing opens last.
    selectRows(row, 1);
    scrollTo(cell);
    setFocus(Qt::OtherFocusReason);
    edit(cell);
}

void Vx5MultiReplaceTableView::clearSelectedRows()
{
    if (m_dataSource)
        m_dataSource->clearRows(selectedRowNumbers());
}

void Vx5MultiReplaceTableView::deleteSelection()
{
    if (m_dataSource)
        m_dataSource->deleteRows(selectedRowNumbers());
}

void Vx5MultiReplaceTableView::clearAll()
{
    if (m_dataSource)
        m_dataSource->clearAll();
}

void Vx5MultiReplaceTableView::commitEditing()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    // If the current index yields no editor, the focus widget is tried. It may belong to another
    // part of the window, so only a widget inside the viewport is accepted.
    QWidget *editor = indexWidget(currentIndex());
    if (!editor)
        editor = QApplication::focusWidget();
    if (!editor || !viewport()->isAncestorOf(editor))
        return;
    // The data must be written to the model before closing, since NoHint stores nothing by itself.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

qsizetype Vx5MultiReplaceTableView::dropRowAt(QPoint point) const
{
    const int row = rowAt(point.y());
    if (row < 0)
        return model() ? model()->rowCount() : 0;
    // For a row at y 60 with height 20 the middle is 70: a drop at 70 lands before this row, one
    // at 71 before the next. Below the last row rowAt gives -1, handled above.
    const int middle = rowViewportPosition(row) + rowHeight(row) / 2;
    return point.y() > middle ? row + 1 : row;
}

// The drop moves the rows itself; the drag's own end never removes anything.
void Vx5MultiReplaceTableView::startDrag(Qt::DropActions)
{
    if (!m_dataSource || selectedRowNumbers().isEmpty())
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(m_dataSource->mimeData(selectionModel()->selectedRows()));
    drag->exec(Qt::MoveAction);
}

void Vx5MultiReplaceTableView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(Vx5MultiReplaceDataSource::pboardType))
        event->acceptProposedAction();
    else
        event->ignore();
}

void Vx5MultiReplaceTableView::dragMoveEvent(QDragMoveEvent *event)
{
    // The base class does the scrolling and the drop indicator but may refuse the event, so the
    // answer is set after it.
    QTableView::dragMoveEvent(event);
    if (event->mimeData()->hasFormat(Vx5MultiReplaceDataSource::pboardType)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void Vx5MultiReplaceTableView::dropEvent(QDropEvent *event)
{
    // The base dropEvent is not called, so the dragging state is ended here, and the repaint
    // removes the drop indicator.
    setState(QAbstractItemView::NoState);
    viewport()->update();
    if (!m_dataSource || !event->mimeData()->hasFormat(Vx5MultiReplaceDataSource::pboardType)) {
        event->ignore();
        return;
    }
    const Vx5MultiReplaceDataSource::MovedRows moved =
        m_dataSource->acceptDrop(event->mimeData(), dropRowAt(event->position().toPoint()));
    event->setDropAction(Qt::MoveAction);
    event->accept();
    // The rows may end up at another number than the drop row, so the selection uses the place
    // acceptDrop reports.
    selectRows(moved.first, moved.count);
}

void Vx5MultiReplaceTableView::keyPressEvent(QKeyEvent *event)
{
    // While a cell is being edited these keys go to the base class, and the rows are not emptied.
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) &&
        state() != QAbstractItemView::EditingState) {
        clearSelectedRows();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void Vx5MultiReplaceTableView::selectRows(qsizetype first, qsizetype count)
{
    if (!m_dataSource || !selectionModel() || first < 0 || count <= 0)
        return;
    // Both corners are inclusive, hence the minus one: first 2 and count 3 select rows 2 to 4
    // across all columns.
    const QItemSelection rows(
        m_dataSource->index(int(first), 0),
        m_dataSource->index(int(first + count - 1), m_dataSource->columnCount() - 1));
    selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
}
