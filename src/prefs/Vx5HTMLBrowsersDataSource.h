// The browser list of the HTML pane as a table model: icon, name, shortcut and path columns
// over the rows stored in the user defaults. Every change is stored at once (the Browse menus
// follow the stored list). Rows are moved by dragging; desktop entries and executables dropped
// from outside become rows.
#pragma once

#include "tools/Vx5HTMLBrowserList.h"

#include <QAbstractTableModel>

class Vx5HTMLBrowsersDataSource : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { IconColumn, NameColumn, ShortcutColumn, PathColumn, ColumnCount };

    explicit Vx5HTMLBrowsersDataSource(QObject *parent = nullptr);

    QVector<Vx5HTMLBrowserRow> browserRows() const { return m_rows; }
    // Reads the stored list again.
    void reload();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Renames ("name" only); an empty name beeps and changes nothing.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    // false (after a beep) for the last row: the list is never empty.
    bool removeBrowserRow(int row);
    // A row for the application placed at row (-1: at the front... past the end: appended);
    // answers the new row's index.
    int insertFile(const QString &applicationPath, int row);
    // The row taken out and put before the row that stood at to (at the end for the count).
    void moveRowFrom(int from, int to);
    void setShortcut(int row, const QString &key, quint32 modifierMask);

    // Dragging.
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

    // The first dropped file that is a browser application (a desktop entry or an
    // executable), or empty.
    static QString firstApplication(const QMimeData *data);

signals:
    // A row was inserted by a drop or an add: the view selects it and edits its name.
    void rowInserted(int row);

private:
    void store();

    QVector<Vx5HTMLBrowserRow> m_rows;
};
