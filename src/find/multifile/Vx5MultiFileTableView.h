// The drawer's target table: files and folders dropped from the file manager land between rows,
// the delete key removes the selected rows, a double-click opens the rows (folders in the file
// manager, files as documents) and a Ctrl+double-click replaces folder rows by their files.
#pragma once

#include <QTableView>

class MultiFileDrawerLists;
class Vx5FindFileListDataSource;

class Vx5MultiFileTableView : public QTableView
{
    Q_OBJECT
public:
    explicit Vx5MultiFileTableView(QWidget *parent = nullptr);

    void setDataSource(Vx5FindFileListDataSource *dataSource, MultiFileDrawerLists *lists);
    Vx5FindFileListDataSource *dataSource() const { return m_dataSource; }

    void deleteSelectedRows();
    void doubleClicked(int clickedRow, bool commandKey);
    void expandDirectories(int clickedRow);
    void openSelectedFiles(int clickedRow);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;

private:
    // The selected rows from the highest down, else the clicked row, else none.
    QList<int> rowsToWorkOn(int clickedRow) const;

    Vx5FindFileListDataSource *m_dataSource = nullptr;
    MultiFileDrawerLists *m_lists = nullptr;
};
