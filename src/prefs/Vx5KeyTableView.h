// The text-function table of the Key Bindings pane; its key columns edit through
// Vx5KeyFieldCell.
#pragma once

#include <QTableView>

class Vx5CommandKeyTableModel;
class Vx5KeyBindPrefView;

class Vx5KeyTableView : public QTableView
{
    Q_OBJECT
public:
    Vx5KeyTableView(Vx5KeyBindPrefView *pane, Vx5CommandKeyTableModel *model);

    // The rectangle of a cell in viewport coordinates (tests click there).
    QRect cellRect(int row, int column) const;
};
