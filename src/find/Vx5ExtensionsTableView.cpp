/*
 * Turns the selection and the delete keys into calls on the data source, which changes the list
 * and informs the view. The same object is kept as data source and set as model, so the row
 * numbers of the selection can be passed on unchanged.
 */
#include "find/Vx5ExtensionsTableView.h"

#include "find/Vx5ExtensionsDataSource.h"

#include <QKeyEvent>

Vx5ExtensionsTableView::Vx5ExtensionsTableView(QWidget *parent) : QListView(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
}

void Vx5ExtensionsTableView::setDataSource(Vx5ExtensionsDataSource *dataSource)
{
    m_dataSource = dataSource;
    setModel(dataSource);
}

void Vx5ExtensionsTableView::insertNewRow()
{
    if (!m_dataSource)
        return;
    int last = -1;
    // The selected indexes come in no promised order, so the highest row is looked for; with no
    // selection, -1 makes the source append.
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        last = std::max(last, index.row());
    const QModelIndex added = m_dataSource->insertNewRow(last);
    if (!added.isValid())
        return;
    setCurrentIndex(added);
    edit(added);
}

void Vx5ExtensionsTableView::deleteSelectedRows()
{
    if (!m_dataSource || !selectionModel())
        return;
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        rows.append(index.row());
    m_dataSource->deleteRows(rows);
}

void Vx5ExtensionsTableView::keyPressEvent(QKeyEvent *event)
{
    // While a cell is being edited these keys must not delete rows.
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) &&
        state() != QAbstractItemView::EditingState) {
        deleteSelectedRows();
        return;
    }
    QListView::keyPressEvent(event);
}
