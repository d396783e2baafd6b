/*
 * Shows the target list held by MultiFileDrawerLists as a flat table of two columns. The model
 * keeps no copy: counts, cells and edits all reach that list through targetFileNamesArray, so the
 * lists object must outlive the model's use. An edit announces itself to the views by a reset or
 * by row removal and then calls store, while reloadData only resets. A drop passes through
 * droppedPaths, is offered to acceptsAnyOf while it hovers, and ends in insertDroppedFiles.
 */
#include "find/multifile/Vx5FindFileListDataSource.h"

#include "fileio/PathHelpers.h"
#include "find/multifile/MultiFileDrawerLists.h"
#include "platform/Localization.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace {
const QString kUriListType = QStringLiteral("text/uri-list");

QFileIconProvider &fileListIconProvider()
{
    // Built at the first call and shared by all cells, because a file-level object would be
    // constructed before the application object exists.
    static QFileIconProvider provider;
    return provider;
}
} // namespace

Vx5FindFileListDataSource::Vx5FindFileListDataSource(MultiFileDrawerLists *lists, QObject *parent)
    : QAbstractTableModel(parent), m_lists(lists)
{
}

// Hands out the list itself even from a const model, so a caller that changes it must send the
// model signals and store it.
QStringList &Vx5FindFileListDataSource::targetFileNamesArray() const
{
    return m_lists->targetFileNamesArray();
}

void Vx5FindFileListDataSource::setTargetFileNamesArray(const QStringList &targets)
{
    beginResetModel();
    m_lists->setTargetFileNamesArray(targets);
    endResetModel();
    store();
}

void Vx5FindFileListDataSource::reloadData()
{
    // The list has changed already; the empty reset only makes the views read it again.
    beginResetModel();
    endResetModel();
}

QString Vx5FindFileListDataSource::displayFileName(const QString &path)
{
    const QFileInfo info(path);
    // "/a/b/c.txt" shows as "c.txt  -  /a/b". Both parts go into one arg call, so a "%2" inside a
    // file name is not taken for a placeholder.
    return QStringLiteral("%1  -  %2").arg(info.fileName(), info.path());
}

QString Vx5FindFileListDataSource::resolvedPath(const QString &path)
{
    const QString resolved = resolveAliasFile(path);
    return resolved.isEmpty() ? QString() : cleanedUpPath(resolved);
}

bool Vx5FindFileListDataSource::shouldShowFilename(const QString &path) const
{
    const QString resolved = resolvedPath(path);
    return !resolved.isEmpty() && m_lists->isTargetFile(resolved, targetFileNamesArray());
}

void Vx5FindFileListDataSource::addFiles(const QStringList &chosen)
{
    beginResetModel();
    for (const QString &path : chosen) {
        const QString resolved = resolvedPath(path);
        // Only paths that lead nowhere are dropped here; the drawer gives shouldShowFilename to
        // the open panel for the target test.
        if (!resolved.isEmpty())
            targetFileNamesArray().append(resolved);
    }
    endResetModel();
    store();
}

bool Vx5FindFileListDataSource::acceptsAnyOf(const QStringList &dropped) const
{
    return std::any_of(dropped.begin(), dropped.end(),
                       [this](const QString &path) { return shouldShowFilename(path); });
}

void Vx5FindFileListDataSource::insertDroppedFiles(const QStringList &dropped, int row)
{
    QStringList &targets = targetFileNamesArray();
    // Keeps the insertion inside the list: row 9 in a list of 3 becomes 3, the end.
    row = std::clamp(row, 0, int(targets.size()));
    beginResetModel();
    for (const QString &path : dropped) {
        const QString resolved = resolvedPath(path);
        // The test gets the list as it grows, with the files inserted earlier in this drop. The
        // row stays fixed: a and b dropped at row 1 of x, y give x, b, a, y.
        if (!resolved.isEmpty() && m_lists->isTargetFile(resolved, targets))
            targets.insert(row, resolved);
    }
    endResetModel();
    store();
}

void Vx5FindFileListDataSource::deleteRows(QList<int> rows)
{
    // From the bottom up, so a removal doesn't shift the rows still to go: 1, 3, 1 becomes 3, 1.
    // Sorting also brings duplicates together, which unique needs; without it the second 1 would
    // remove another target.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QStringList &targets = targetFileNamesArray();
    for (int row : rows) {
        if (row < 0 || row >= targets.size())
            continue;
        beginRemoveRows({}, row, row);
        targets.removeAt(row);
        endRemoveRows();
    }
    store();
}

void Vx5FindFileListDataSource::clearAll()
{
    QList<int> rows;
    for (int row = 0; row < rowCount(); ++row)
        rows.append(row);
    deleteRows(rows);
}

int Vx5FindFileListDataSource::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : int(targetFileNamesArray().size());
}

int Vx5FindFileListDataSource::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant Vx5FindFileListDataSource::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const QString &path = targetFileNamesArray().at(index.row());
    if (index.column() == IconColumn && role == Qt::DecorationRole)
        return fileListIconProvider().icon(QFileInfo(path));
    if (index.column() == NameColumn && role == Qt::DisplayRole)
        return displayFileName(path);
    if (role == Qt::ToolTipRole)
        return path;
    return {};
}

QVariant Vx5FindFileListDataSource::headerData(int section, Qt::Orientation orientation,
                                               int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section != NameColumn)
        return {};
    return platform::localizedString(QStringLiteral("FindPanel"), QStringLiteral("Name"));
}

Qt::ItemFlags Vx5FindFileListDataSource::flags(const QModelIndex &index) const
{
    // The invalid index stands for the empty area of the table, so files can be dropped there too,
    // even when there are no rows.
    const Qt::ItemFlags base = Qt::ItemIsDropEnabled;
    return index.isValid() ? base | Qt::ItemIsSelectable | Qt::ItemIsEnabled : base;
}

QStringList Vx5FindFileListDataSource::mimeTypes() const
{
    return {kUriListType};
}

Qt::DropActions Vx5FindFileListDataSource::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

QStringList Vx5FindFileListDataSource::droppedPaths(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasFormat(kUriListType))
        return paths;
    for (const QUrl &url : data->urls()) {
        // Web addresses in the list have no local path and are skipped.
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

bool Vx5FindFileListDataSource::canDropMimeData(const QMimeData *data, Qt::DropAction, int, int,
                                                const QModelIndex &) const
{
    // One acceptable path is enough to allow the drop; insertDroppedFiles leaves out the others.
    return acceptsAnyOf(droppedPaths(data));
}

bool Vx5FindFileListDataSource::dropMimeData(const QMimeData *data, Qt::DropAction action, int row,
                                             int, const QModelIndex &parent)
{
    if (action == Qt::IgnoreAction)
        return true;
    const QStringList dropped = droppedPaths(data);
    if (dropped.isEmpty())
        return true;
    // On a row: above it. Below the last row: at the end.
    const int dropRow = parent.isValid() ? parent.row() : row >= 0 ? row : rowCount();
    insertDroppedFiles(dropped, dropRow);
    return true;
}

void Vx5FindFileListDataSource::store()
{
    m_lists->storeTargets();
}
