// The item delegate of the key columns of the text-function table: an edit of a cell is a
// Vx5KeyFieldEditor, which stores what it captured itself; the cell's text is never stored.
#pragma once

#include <QStyledItemDelegate>

class Vx5KeyBindPrefView;

class Vx5KeyFieldCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    Vx5KeyFieldCell(Vx5KeyBindPrefView *pane, QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

private:
    Vx5KeyBindPrefView *m_pane;
};
