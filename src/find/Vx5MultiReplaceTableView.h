// The pairs table of the multi-replace tab: rows dragged to a new place, a new row opened for
// editing, the selected rows emptied (Delete) or removed, and alternating row colours while
// regular-expression mode is on.
#pragma once

#include <QTableView>

class Vx5MultiReplaceDataSource;

class Vx5MultiReplaceTableView : public QTableView
{
    Q_OBJECT
public:
    explicit Vx5MultiReplaceTableView(QWidget *parent = nullptr);

    void setDataSource(Vx5MultiReplaceDataSource *dataSource);
    Vx5MultiReplaceDataSource *dataSource() const { return m_dataSource; }

    void setRegExpressionBackground(bool on);
    // An empty row after the last selected one (at the end with none), selected alone and
    // opened for editing in its find column.
    void insertNewRow();
    // The selected rows emptied, or removed; nothing without a selection.
    void clearSelectedRows();
    void deleteSelection();
    void clearAll();
    // A cell being edited keeps what was typed so far.
    void commitEditing();
    QList<qsizetype> selectedRowNumbers() const;
    // The row a drop at the point lands before: the row under it, or the next one for its
    // lower half; the row count below the last row.
    qsizetype dropRowAt(QPoint point) const;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void selectRows(qsizetype first, qsizetype count);

    Vx5MultiReplaceDataSource *m_dataSource = nullptr;
};
