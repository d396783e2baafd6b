/*
 * Sets up the table so that column 0 takes the spare width and the columns after it hold keys,
 * edited through one shared delegate.
 */
#include "prefs/Vx5KeyTableView.h"

#include "prefs/Vx5CommandKeyTableModel.h"
#include "prefs/Vx5KeyBindPrefView.h"
#include "prefs/Vx5KeyFieldCell.h"

#include <QHeaderView>

Vx5KeyTableView::Vx5KeyTableView(Vx5KeyBindPrefView *pane, Vx5CommandKeyTableModel *model)
    : QTableView(pane)
{
    setObjectName(QStringLiteral("TextKeyOutlineView"));
    setModel(model);
    auto *cell = new Vx5KeyFieldCell(pane, this);
    // Starts at 1 because the delegate is for key columns only.
    for (int column = 1; column < model->columnCount(); ++column)
        setItemDelegateForColumn(column, cell);
    // Typing on a cell does not start an edit; it takes a double click or the platform's edit key.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < model->columnCount(); ++column)
        horizontalHeader()->setSectionResizeMode(column, QHeaderView::Fixed);
    // These widths name columns 1 to 3 outright, while the loops follow columnCount, so a further
    // key column needs its own width here.
    setColumnWidth(1, 110);
    setColumnWidth(2, 110);
    setColumnWidth(3, 110);
    setWordWrap(false);
}

QRect Vx5KeyTableView::cellRect(int row, int column) const
{
    // Gives an empty rectangle when the model has no such cell.
    return visualRect(model()->index(row, column));
}
