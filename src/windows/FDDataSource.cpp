/*
 * Presents a tree of FDFileSystemItem nodes to Qt's views. An index carries its node's pointer, so
 * going from index to node is a cast, and going back uses the row the node remembers. The root
 * node has no index of its own: the invalid index stands for it in both directions. Asking a node
 * below the root for its rows may read its folder from disk at that moment, while the root reports
 * no rows until its listing has been handed over.
 */
#include "windows/FDDataSource.h"

#include "windows/FDFileSystemItem.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace {
const QFileIconProvider &drawerIconProvider()
{
    static const auto *provider = new QFileIconProvider; // lives to the end of the process
    return *provider;
}
} // namespace

FDDataSource::FDDataSource(Vx6FileDrawerView *drawerView)
    : QAbstractItemModel(nullptr), m_drawerView(drawerView)
{
}

void FDDataSource::setRootItem(FDFileSystemItem *root)
{
    // The pointer changes inside the reset so that views drop their indexes, which still point at
    // nodes of the old tree. Those nodes must not be used through an old index afterwards.
    beginResetModel();
    m_root = root;
    endResetModel();
}

FDFileSystemItem *FDDataSource::itemForIndex(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<FDFileSystemItem *>(index.internalPointer()) : m_root;
}

QModelIndex FDDataSource::indexForItem(FDFileSystemItem *item) const
{
    // Mapping the root to the invalid index makes parent() of a top-level row invalid, which is
    // how Qt recognises the top level.
    if (!item || item == m_root)
        return {};
    return createIndex(item->indexInParent(), 0, item);
}

QModelIndex FDDataSource::index(int row, int column, const QModelIndex &parent) const
{
    FDFileSystemItem *parentItem = itemForIndex(parent);
    if (!parentItem || column != 0)
        return {};
    // childAtIndex lists the folder if needed and returns null for a row out of range, which
    // becomes an invalid index.
    FDFileSystemItem *child = parentItem->childAtIndex(row);
    return child ? createIndex(row, 0, child) : QModelIndex();
}

QModelIndex FDDataSource::parent(const QModelIndex &child) const
{
    FDFileSystemItem *item = itemForIndex(child);
    // itemForIndex turns an invalid index into the root, so a null check alone would not catch it.
    if (!child.isValid() || !item)
        return {};
    return indexForItem(item->parent());
}

int FDDataSource::rowCount(const QModelIndex &parent) const
{
    FDFileSystemItem *item = itemForIndex(parent);
    if (!item || parent.column() > 0)
        return 0;
    // The root is listed off the event loop; until then it shows nothing.
    if (item == m_root && !item->isListed())
        return 0;
    return item->numberOfChildren();
}

int FDDataSource::columnCount(const QModelIndex &) const
{
    return 1;
}

bool FDDataSource::hasChildren(const QModelIndex &parent) const
{
    FDFileSystemItem *item = itemForIndex(parent);
    // For the root, isListed is tested before the count, since numberOfChildren would otherwise
    // read the folder right here. Rows below the root answer through hasChildren, which decides on
    // the expander without listing the folder.
    if (!parent.isValid())
        return item && item->isListed() && item->numberOfChildren() > 0;
    return item && item->hasChildren();
}

QVariant FDDataSource::data(const QModelIndex &index, int role) const
{
    // The validity check comes first because itemForIndex would otherwise supply the root's data
    // for an invalid index.
    FDFileSystemItem *item = index.isValid() ? itemForIndex(index) : nullptr;
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return item->displayName();
    case Qt::ToolTipRole:
        return item->fullPath();
    case Qt::DecorationRole: // asked for shown rows only
        // Folders share the generic folder icon, while a file's icon is looked up from its path.
        return item->isDirectory() ? drawerIconProvider().icon(QFileIconProvider::Folder)
                                   : drawerIconProvider().icon(QFileInfo(item->fullPath()));
    default:
        return {};
    }
}

QVariant FDDataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return QStringLiteral("name");
    return {};
}

Qt::ItemFlags FDDataSource::flags(const QModelIndex &index) const
{
    // Only the invalid index, meaning the root, is a drop target for the model; rows can be
    // dragged but not dropped on.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList FDDataSource::mimeTypes() const
{
    return {QStringLiteral("text/uri-list")};
}

QMimeData *FDDataSource::mimeData(const QModelIndexList &indexes) const
{
    QList<QUrl> urls;
    for (const QModelIndex &index : indexes) {
        if (FDFileSystemItem *item = index.isValid() ? itemForIndex(index) : nullptr)
            urls.append(QUrl::fromLocalFile(item->fullPath()));
    }
    // The caller takes ownership; in FDOutlineView::startDrag it passes to the QDrag.
    auto *data = new QMimeData;
    data->setUrls(urls);
    return data;
}

Qt::DropActions FDDataSource::supportedDragActions() const
{
    return Qt::CopyAction | Qt::LinkAction | Qt::MoveAction;
}
