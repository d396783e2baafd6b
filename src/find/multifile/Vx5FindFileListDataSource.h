// The model of the drawer's target table: the targets as rows of an icon and "name  -  folder",
// none editable. Paths chosen in the open panel or dropped as a URI list are resolved, cleaned
// up and taken only when the target test accepts them; every change is stored.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>

class MultiFileDrawerLists;

class Vx5FindFileListDataSource : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { IconColumn = 0, NameColumn = 1 };

    explicit Vx5FindFileListDataSource(MultiFileDrawerLists *lists, QObject *parent = nullptr);

    QStringList &targetFileNamesArray() const;
    // A new list shown and stored (a file set chosen).
    void setTargetFileNamesArray(const QStringList &targets);
    // The list changed behind the model's back (a folder expanded); not stored.
    void reloadData();

    static QString displayFileName(const QString &path);
    // The resolved, cleaned-up path, or an empty string when it leads nowhere.
    static QString resolvedPath(const QString &path);
    // Whether the open panel shows the item: it would be accepted as a target.
    bool shouldShowFilename(const QString &path) const;

    // Chosen in the open panel: appended in order.
    void addFiles(const QStringList &chosen);
    // Dropped above `row`: inserted one by one there, so they end up in reverse order.
    bool acceptsAnyOf(const QStringList &dropped) const;
    void insertDroppedFiles(const QStringList &dropped, int row);
    void deleteRows(QList<int> rows);
    void clearAll();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

    static QStringList droppedPaths(const QMimeData *data);

private:
    void store();

    MultiFileDrawerLists *m_lists;
};
