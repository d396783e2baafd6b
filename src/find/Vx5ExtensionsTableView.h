// The table of one extension list: its delete key removes the selected rows, and a new row is
// inserted after the selection and opened for editing.
#pragma once

#include <QListView>

class Vx5ExtensionsDataSource;

class Vx5ExtensionsTableView : public QListView
{
    Q_OBJECT
public:
    explicit Vx5ExtensionsTableView(QWidget *parent = nullptr);

    void setDataSource(Vx5ExtensionsDataSource *dataSource);
    Vx5ExtensionsDataSource *dataSource() const { return m_dataSource; }
    void insertNewRow();
    void deleteSelectedRows();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    Vx5ExtensionsDataSource *m_dataSource = nullptr;
};
