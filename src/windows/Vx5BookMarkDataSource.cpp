/*
 * Presents the bookmark tree of a document as a one-column item model whose indexes carry raw node
 * pointers. Structural changes are therefore wrapped in a model reset, which makes the views drop
 * their old indexes. A drag is remembered in two lists from mimeData() until endDrag(), and the
 * drop checks use them to recognise a drag of this model and to refuse targets inside it. An
 * accepted bookmark drop inserts the nodes read from the mime data first and removes the dragged
 * originals afterwards; the nodes it made stay readable for the view.
 */
#include "windows/Vx5BookMarkDataSource.h"

#include "document/Vx5BookMark.h"
#include "document/Vx5BookmarkPasteboard.h"
#include "document/Vx5Document.h"

#include <QMimeData>

namespace {

// The nodes without a dragged ancestor.
QList<Vx5BookMark *> topMost(const QList<Vx5BookMark *> &nodes)
{
    QList<Vx5BookMark *> top;
    for (Vx5BookMark *node : nodes) {
        // With A and its child B both dragged, A is found as an ancestor of B and B is left out:
        // it already travels in A's subtree and would otherwise arrive twice.
        const bool under = std::any_of(nodes.begin(), nodes.end(), [node](Vx5BookMark *other) {
            return other != node && node->isMyAncestor(other);
        });
        if (!under)
            top.append(node);
    }
    return top;
}

// Puts the child at the index of the parent's children (at the end for -1 or past the end).
Vx5BookMark *insertAt(Vx5BookMark *parent, std::unique_ptr<Vx5BookMark> child, int index)
{
    // Counted before the append, so it is the number of older children and also the index where
    // the new one lands.
    const int count = parent->childCount();
    Vx5BookMark *added = parent->addChildBookMark(std::move(child));
    if (index < 0 || index >= count)
        return added;
    // The new child sits at the end, so each older child from the index on is taken out and
    // appended behind it. Inserting n at 1 in a, b, c goes a b c n, then a c n b, then a n b c.
    for (int moved = index; moved < count; ++moved)
        parent->addChildBookMark(parent->childAt(index)->removeMe());
    return added;
}

} // namespace

Vx5BookMarkDataSource::Vx5BookMarkDataSource(QObject *parent) : QAbstractItemModel(parent) {}

void Vx5BookMarkDataSource::setDocument(Vx5Document *document)
{
    if (document == m_document)
        return;
    beginResetModel();
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = document;
    // The drag lists and the last-drop results hold raw pointers into the previous document's
    // tree, so they are emptied along with the switch.
    endDrag();
    m_lastInsertedMark = nullptr;
    m_lastDroppedNodes.clear();
    if (document) {
        connect(document, &Vx5Document::rootBookMarkReplaced, this, &Vx5BookMarkDataSource::reload);
        // The tree is gone before the pointer reads null: the view lets go of it at once.
        connect(document, &QObject::destroyed, this, [this] {
            beginResetModel();
            m_document = nullptr;
            endDrag();
            endResetModel();
        });
    }
    endResetModel();
}

void Vx5BookMarkDataSource::reload()
{
    // A reset also makes attached views forget expansion and selection; a caller that wants to
    // keep them has to save them first.
    beginResetModel();
    endResetModel();
}

Vx5BookMark *Vx5BookMarkDataSource::root() const
{
    return m_document ? m_document->rootBookMark() : nullptr;
}

Vx5BookMark *Vx5BookMarkDataSource::nodeForIndex(const QModelIndex &index) const
{
    if (!index.isValid() || !root())
        return nullptr;
    return static_cast<Vx5BookMark *>(index.internalPointer());
}

QModelIndex Vx5BookMarkDataSource::indexForNode(const Vx5BookMark *node) const
{
    // The root has no row of its own: it maps to the invalid index, as do null and a node without
    // a parent.
    if (!node || !node->parentBookMark() || node == root())
        return {};
    const int row = node->parentBookMark()->indexOfChild(node);
    return createIndex(row, 0, const_cast<Vx5BookMark *>(node));
}

// An invalid index stands for the root, so the top level goes through the same code as any other
// level. The result is null only when there is no tree.
Vx5BookMark *Vx5BookMarkDataSource::targetNode(const QModelIndex &parent) const
{
    Vx5BookMark *node = nodeForIndex(parent);
    return node ? node : root();
}

QModelIndex Vx5BookMarkDataSource::index(int row, int column, const QModelIndex &parent) const
{
    const Vx5BookMark *node = targetNode(parent);
    if (!node || column != 0 || row < 0 || row >= node->childCount())
        return {};
    return createIndex(row, 0, node->childAt(row));
}

QModelIndex Vx5BookMarkDataSource::parent(const QModelIndex &child) const
{
    const Vx5BookMark *node = nodeForIndex(child);
    // For a top-level node the parent is the root, which indexForNode() turns into the invalid
    // index that Qt expects there.
    return node ? indexForNode(node->parentBookMark()) : QModelIndex();
}

int Vx5BookMarkDataSource::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    const Vx5BookMark *node = targetNode(parent);
    return node ? node->childCount() : 0;
}

int Vx5BookMarkDataSource::columnCount(const QModelIndex &) const
{
    return 1;
}

bool Vx5BookMarkDataSource::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QVariant Vx5BookMarkDataSource::data(const QModelIndex &index, int role) const
{
    const Vx5BookMark *node = nodeForIndex(index);
    if (!node || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return node->displayName();
}

bool Vx5BookMarkDataSource::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Vx5BookMark *node = nodeForIndex(index);
    if (!node || role != Qt::EditRole)
        return false;
    const QString name = value.toString();
    node->setDisplayName(name);
    // The document is present here, since nodeForIndex() gives no node without one. The identifier
    // links the node to its anchor in the text, so both get the same name.
    m_document->renameAnchorOfIdentifier(node->identifier(), name);
    emit dataChanged(index, index);
    emit nodeRenamed(node);
    return true;
}

Qt::ItemFlags Vx5BookMarkDataSource::flags(const QModelIndex &index) const
{
    // The empty area below the rows accepts drops too, which land at the top level.
    if (!nodeForIndex(index))
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
           Qt::ItemIsDropEnabled;
}

// --- drag and drop

QStringList Vx5BookMarkDataSource::mimeTypes() const
{
    return {Vx5BookmarkPasteboard::bookmarksMimeType(),
            Vx5BookmarkPasteboard::markRecordMimeType()};
}

Qt::DropActions Vx5BookMarkDataSource::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

Qt::DropActions Vx5BookMarkDataSource::supportedDragActions() const
{
    return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

QMimeData *Vx5BookMarkDataSource::mimeData(const QModelIndexList &indexes) const
{
    // Qt declares this method const, hence the mutable lists. The first keeps each dragged node
    // once, the second only the top-most ones, which are what is written and later removed.
    m_dragItems.clear();
    for (const QModelIndex &index : indexes) {
        if (Vx5BookMark *node = nodeForIndex(index); node && !m_dragItems.contains(node))
            m_dragItems.append(node);
    }
    if (m_dragItems.isEmpty())
        return nullptr;
    m_dragSourceItems = topMost(m_dragItems);
    auto *data = new QMimeData;
    QList<const Vx5BookMark *> nodes(m_dragSourceItems.begin(), m_dragSourceItems.end());
    Vx5BookmarkPasteboard::writeBookmarks(data, nodes, m_document);
    return data;
}

void Vx5BookMarkDataSource::endDrag()
{
    m_dragItems.clear();
    m_dragSourceItems.clear();
}

// Refuses a drop on a dragged node or anywhere below one. acceptBookmarks() removes the originals
// after inserting, so nodes placed inside an original would vanish together with it.
bool Vx5BookMarkDataSource::isInvalidBookmarkTarget(const Vx5BookMark *target) const
{
    for (const Vx5BookMark *item : m_dragItems) {
        if (item == target)
            return true;
    }
    for (const Vx5BookMark *item : m_dragSourceItems) {
        if (target->isMyAncestor(item))
            return true;
    }
    return false;
}

bool Vx5BookMarkDataSource::canDropMimeData(const QMimeData *data, Qt::DropAction, int, int,
                                            const QModelIndex &parent) const
{
    const Vx5BookMark *target = targetNode(parent);
    if (!target)
        return false;
    if (Vx5BookmarkPasteboard::hasMarkRecord(data)) {
        const auto record = Vx5BookmarkPasteboard::readMarkRecord(data);
        // The record's range is applied to this document's text when the drop is accepted, so a
        // record of another document is refused.
        return record && record->document() == m_document;
    }
    if (Vx5BookmarkPasteboard::hasBookmarks(data)) {
        // Source items are present only while a drag that began in this model is running; the drop
        // needs them to remove the originals.
        const bool fromHere = !m_dragSourceItems.isEmpty() &&
                              Vx5BookmarkPasteboard::bookmarksSourceDocument(data) == m_document;
        return fromHere && !isInvalidBookmarkTarget(target);
    }
    return false;
}

bool Vx5BookMarkDataSource::dropMimeData(const QMimeData *data, Qt::DropAction action, int row,
                                         int column, const QModelIndex &parent)
{
    // Emptied before the check, so after a refused drop the view finds no nodes of an earlier one.
    m_lastInsertedMark = nullptr;
    m_lastDroppedNodes.clear();
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    Vx5BookMark *target = targetNode(parent);
    if (Vx5BookmarkPasteboard::hasMarkRecord(data))
        return acceptMarkRecord(data, target, row);
    return acceptBookmarks(data, target, row);
}

// Call it only after canDropMimeData() has accepted the data: the record is used without another
// test.
bool Vx5BookMarkDataSource::acceptMarkRecord(const QMimeData *data, Vx5BookMark *target, int row)
{
    m_lastInsertedMark = nullptr;
    const auto record = Vx5BookmarkPasteboard::readMarkRecord(data);
    // The anchor is made before the reset begins, so a failure returns with the model unchanged.
    const std::optional<Vx5Anchor> anchor = m_document->createAnchorForRange(record->range);
    if (!anchor)
        return false;
    // The node takes over the anchor's identifier, by which renaming finds the anchor later.
    auto node =
        std::make_unique<Vx5BookMark>(anchor->identifier, anchor->displayName, record->range);
    beginResetModel();
    m_lastInsertedMark = insertAt(target, std::move(node), row);
    endResetModel();
    return true;
}

bool Vx5BookMarkDataSource::acceptBookmarks(const QMimeData *data, Vx5BookMark *target, int row)
{
    auto nodes = Vx5BookmarkPasteboard::readBookmarks(data);
    if (!nodes || nodes->empty())
        return false;
    beginResetModel();
    m_lastDroppedNodes.clear();
    // Advancing the position keeps the dragged order: three nodes dropped at row 2 go to 2, 3 and
    // 4. A position of -1 stays as it is, and each node is appended.
    int at = row;
    for (auto &node : *nodes) {
        m_lastDroppedNodes.append(insertAt(target, std::move(node), at));
        if (at >= 0)
            ++at;
    }
    // The originals go last because the drop row was counted with them in place. Moving a to row 2
    // of a, b, c first gives a, b, a, c and then b, a, c. The result of removeMe() is discarded,
    // which destroys the node.
    for (Vx5BookMark *moved : m_dragSourceItems)
        moved->removeMe();
    // The list now points to destroyed nodes and has to be emptied before anything reads it.
    endDrag();
    endResetModel();
    return true;
}
