// The bookmark outline's model: the bookmark tree of the window's current document (one
// column, the node's name), renaming that renames the anchor, and drag and drop of bookmarks
// and of text selections (mark records) of that document. Changes to the tree made elsewhere
// are shown by reload().
#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QPointer>

class Vx5BookMark;
class Vx5Document;

class Vx5BookMarkDataSource : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit Vx5BookMarkDataSource(QObject *parent = nullptr);

    Vx5Document *document() const { return m_document; }
    void setDocument(Vx5Document *document);
    // Reads the tree again (reloadData).
    void reload();

    Vx5BookMark *nodeForIndex(const QModelIndex &index) const;
    QModelIndex indexForNode(const Vx5BookMark *node) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // --- drag and drop
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    // The dragged nodes as the bookmark type: the top-most of them, each with its subtree.
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    // A drag from the outline ended: its nodes are no longer being dragged.
    void endDrag();

    // The node a dropped mark record made, for the outline to start editing its name.
    Vx5BookMark *lastInsertedMark() const { return m_lastInsertedMark; }
    // The nodes a dropped bookmark drag made, for the outline to select.
    const QList<Vx5BookMark *> &lastDroppedNodes() const { return m_lastDroppedNodes; }

signals:
    void nodeRenamed(Vx5BookMark *node);

private:
    Vx5BookMark *root() const;
    Vx5BookMark *targetNode(const QModelIndex &parent) const;
    bool isInvalidBookmarkTarget(const Vx5BookMark *target) const;
    bool acceptMarkRecord(const QMimeData *data, Vx5BookMark *target, int row);
    bool acceptBookmarks(const QMimeData *data, Vx5BookMark *target, int row);

    QPointer<Vx5Document> m_document;
    mutable QList<Vx5BookMark *> m_dragItems;
    mutable QList<Vx5BookMark *> m_dragSourceItems;
    Vx5BookMark *m_lastInsertedMark = nullptr;
    QList<Vx5BookMark *> m_lastDroppedNodes;
};
