// The file drawer's outline model over its root item: one "name" column of display names and
// icons, folders listed when first opened, and the dragged items' files as the drag's data.
#pragma once

#include <QAbstractItemModel>

class FDFileSystemItem;
class Vx6FileDrawerView;

class FDDataSource : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit FDDataSource(Vx6FileDrawerView *drawerView);

    Vx6FileDrawerView *drawerView() const { return m_drawerView; }
    // Shows a new root (not owned); its children must be listed already or list on demand.
    void setRootItem(FDFileSystemItem *root);
    FDFileSystemItem *rootItem() const { return m_root; }
    FDFileSystemItem *itemForIndex(const QModelIndex &index) const;
    QModelIndex indexForItem(FDFileSystemItem *item) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;

private:
    Vx6FileDrawerView *m_drawerView = nullptr;
    FDFileSystemItem *m_root = nullptr;
};
