/*
 * Carries drags and drops for a script list. A drag of entries holds the model's own address and
 * the row paths of the entries, and only the same model takes it back; dropped files are copied or
 * linked into the scripts folder and then get an entry. canDropMimeData judges both kinds, and
 * dropMimeData asks it again before handing over to dropEntries or dropFiles. Row paths hold only
 * while no row moves, so dropEntries turns them into persistent indexes before it inserts
 * anything. Both ways call updatePlist after the rows have changed.
 */
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "scripting/Vx5ScriptMenus.h"
#include "scripting/Vx5ScriptsDataSource.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace {
const QString kScriptEntriesType = QStringLiteral("Vx5ScriptMenuPboardType");
const QString kScriptFilesType = QStringLiteral("text/uri-list");

// Climbs from the index to the top and puts each row in front: the second child of the third entry
// gives [2, 1]. The invalid index, which stands for the top level, gives an empty path.
QList<int> scriptEntryPath(QModelIndex index)
{
    QList<int> path;
    for (; index.isValid(); index = index.parent())
        path.prepend(index.row());
    return path;
}

// A prefix test by whole rows: [2, 1] lies within [2], and so does [2] itself, but [20] does not.
bool liesWithinEntry(const QList<int> &path, const QList<int> &within)
{
    return path.size() >= within.size() && path.mid(0, within.size()) == within;
}

QStringList droppedLocalFiles(const QMimeData *data)
{
    QStringList files;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    return files;
}
} // namespace

bool Vx5ScriptsDataSource::isScriptFile(const QString &path)
{
    const QFileInfo info(path); // follows links
    // Folders and dangling links stop here. The test has to come before isExecutable, which can
    // also hold for a folder.
    if (!info.isFile())
        return false;
    return info.suffix().compare(QLatin1String("js"), Qt::CaseInsensitive) == 0 ||
           info.isExecutable();
}

Vx5ScriptsDataSource::FileTransfer Vx5ScriptsDataSource::askCopyOrAlias(QWidget *window)
{
    platform::AlertSpec spec;
    spec.title = platform::localized("Copy or Alias?");
    spec.message =
        platform::localized("Do you want to copy the dragged files into 'script' folder?");
    spec.buttons = {platform::localized("Copy"), platform::localized("Alias"),
                    platform::localized("Cancel")};
    spec.window = window;
    // The result is the position of the button in spec.buttons, so the order there and these cases
    // must change together. Any other result counts as Cancel.
    switch (platform::Alert::runModal(spec)) {
    case 0:
        return FileTransfer::Copy;
    case 1:
        return FileTransfer::Alias;
    default:
        return FileTransfer::Cancel;
    }
}

QModelIndex Vx5ScriptsDataSource::insertScriptFile(const QString &path, const QModelIndex &parent,
                                                   int row, bool asAlias)
{
    QStandardItem *parentItem =
        parent.isValid() ? itemFromIndex(parent.siblingAtColumn(0)) : invisibleRootItem();
    if (!parentItem || (parent.isValid() && !isGroup(parent)))
        return {};
    const QFileInfo source(path);
    const QString name = source.fileName();
    QDir().mkpath(Vx5ScriptMenus::scriptsFolderPath());
    const QString target = QDir(Vx5ScriptMenus::scriptsFolderPath()).filePath(name);
    const QFileInfo standing(target);
    // A file that already stands in the scripts folder only gets an entry. Without this test it
    // would be its own target, moved to the Trash and then missing for the copy.
    if (source.absoluteFilePath() != standing.absoluteFilePath()) {
        // What stood there goes to the Trash; a dangling link cannot be trashed, only removed.
        if (standing.isSymLink() && !standing.exists())
            QFile::remove(target);
        else if (standing.exists() && !QFile::moveToTrash(target)) {
            qWarning("%s could not be moved to the Trash", qPrintable(target));
            return {};
        }
        // The link needs the absolute path, since a relative one would be resolved from the
        // scripts folder and not from the current one.
        const bool placed =
            asAlias ? QFile::link(source.absoluteFilePath(), target) : QFile::copy(path, target);
        if (!placed) {
            qWarning("%s could not be placed in the scripts folder", qPrintable(path));
            return {};
        }
    }
    // The title loses only the last suffix, while the last element keeps the full file name:
    // "a.min.js" is shown as "a.min".
    return insertEntry(parentItem, row, {source.completeBaseName(), QString(), 0, name});
}

QStringList Vx5ScriptsDataSource::mimeTypes() const
{
    return {kScriptEntriesType, kScriptFilesType};
}

Qt::DropActions Vx5ScriptsDataSource::supportedDropActions() const
{
    // Entries are moved by the drop itself; the view never removes rows after a drag.
    return Qt::CopyAction;
}

QMimeData *Vx5ScriptsDataSource::mimeData(const QModelIndexList &indexes) const
{
    QList<QList<int>> paths;
    for (const QModelIndex &index : indexes) {
        // Taking column 0 makes the cells of one row give the same path, so a row is carried once.
        const QList<int> path = scriptEntryPath(index.siblingAtColumn(0));
        if (!path.isEmpty() && !paths.contains(path))
            paths.append(path);
    }
    // Paths sort row by row with a prefix first, so a group comes directly before what lies in it.
    // Comparing with the last kept path is then enough: [2], [2, 1], [3] leaves [2] and [3].
    std::sort(paths.begin(), paths.end());
    // Entries inside a group dragged along go with their group.
    QList<QList<int>> sources;
    for (const QList<int> &path : paths) {
        if (sources.isEmpty() || !liesWithinEntry(path, sources.last()))
            sources.append(path);
    }
    QByteArray encoded;
    QDataStream stream(&encoded, QIODevice::WriteOnly);
    stream << quint64(quintptr(this)) << sources;
    auto *data = new QMimeData;
    data->setData(kScriptEntriesType, encoded);
    return data;
}

QList<QList<int>> Vx5ScriptsDataSource::draggedPaths(const QMimeData *data) const
{
    QDataStream stream(data->data(kScriptEntriesType));
    quint64 source = 0;
    QList<QList<int>> paths;
    stream >> source >> paths;
    // Entries of the other list (or another window) are never taken.
    if (stream.status() != QDataStream::Ok || source != quint64(quintptr(this)))
        return {};
    // One path that no longer leads to an entry voids the whole drag, so callers get either paths
    // that all resolve or an empty list.
    for (const QList<int> &path : paths) {
        if (!itemAtPath(path))
            return {};
    }
    return paths;
}

QStandardItem *Vx5ScriptsDataSource::itemAtPath(const QList<int> &path) const
{
    QStandardItem *item = invisibleRootItem();
    for (const int row : path) {
        if (row < 0 || row >= item->rowCount())
            return nullptr;
        item = item->child(row, 0);
    }
    // The empty path leads to the invisible root, which is no entry.
    return path.isEmpty() ? nullptr : item;
}

bool Vx5ScriptsDataSource::canDropMimeData(const QMimeData *data, Qt::DropAction, int, int,
                                           const QModelIndex &parent) const
{
    if (!data || (parent.isValid() && !isGroup(parent)))
        return false; // onto an entry only when it is a group
    if (data->hasFormat(kScriptEntriesType)) {
        const QList<QList<int>> dragged = draggedPaths(data);
        // A group must not land in itself or deeper inside: dropEntries would put the copy into
        // the original and then remove both. For the top level the target path is empty and lies
        // within no dragged entry.
        const QList<int> target = scriptEntryPath(parent.siblingAtColumn(0));
        return !dragged.isEmpty() &&
               std::none_of(dragged.begin(), dragged.end(),
                            [&](const QList<int> &path) { return liesWithinEntry(target, path); });
    }
    const QStringList files = droppedLocalFiles(data);
    return std::any_of(files.begin(), files.end(), &Vx5ScriptsDataSource::isScriptFile);
}

bool Vx5ScriptsDataSource::dropMimeData(const QMimeData *data, Qt::DropAction action, int row,
                                        int column, const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    return data->hasFormat(kScriptEntriesType) ? dropEntries(data, row, parent)
                                               : dropFiles(data, row, parent);
}

bool Vx5ScriptsDataSource::dropEntries(const QMimeData *data, int row, const QModelIndex &parent)
{
    QList<QPersistentModelIndex> dragged;
    QList<QVariantList> entries;
    // Everything is looked up before the first insertion, because that would shift the rows the
    // paths count.
    for (const QList<int> &path : draggedPaths(data)) {
        const QStandardItem *item = itemAtPath(path);
        dragged.append(item->index());
        entries.append(entryOf(item));
    }
    QStandardItem *target =
        parent.isValid() ? itemFromIndex(parent.siblingAtColumn(0)) : invisibleRootItem();
    // Copies in the dragged order, then the dragged rows themselves go.
    for (const QVariantList &entry : entries) {
        insertEntry(target, row, entry);
        if (row >= 0)
            ++row;
    }
    // The persistent indexes have followed the insertions. Dragging A and C of A B C D to row 4
    // first gives A B C D A C, and removing the originals leaves B D A C.
    for (const QPersistentModelIndex &index : dragged) {
        if (index.isValid())
            removeRow(index.row(), index.parent());
    }
    updatePlist();
    return true;
}

bool Vx5ScriptsDataSource::dropFiles(const QMimeData *data, int row, const QModelIndex &parent)
{
    const FileTransfer transfer = askCopyOrAlias(nullptr);
    if (transfer == FileTransfer::Cancel)
        return false;
    // Between rows every file goes to the same place, so several land in reverse order.
    bool added = false;
    // canDropMimeData is content with one script file among those dropped, so each is tested again
    // and the others are skipped. One that cannot be placed does not stop the rest.
    for (const QString &file : droppedLocalFiles(data)) {
        if (isScriptFile(file) &&
            insertScriptFile(file, parent, row, transfer == FileTransfer::Alias).isValid())
            added = true;
    }
    if (added)
        updatePlist();
    return added;
}
