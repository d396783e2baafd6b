/*
 * Holds a working copy of the browser rows in m_rows and presents it to views through Qt's model
 * interface. reload fills the copy from Vx5HTMLBrowserList, and the editing methods change it and
 * then write the full list back with store. Changes in the number or order of rows are wrapped in
 * the model's begin and end calls, while changed cells are announced with dataChanged. A drag
 * within the list carries a row number that dropMimeData passes to moveRowFrom; dropped files are
 * searched by firstApplication, and the one it finds goes to insertFile.
 */
#include "prefs/Vx5HTMLBrowsersDataSource.h"

#include "keybindings/Vx5KeyDisplayStrings.h"
#include "platform/Alert.h"
#include "platform/BrowserLaunch.h"
#include "platform/Localization.h"

#include <QDataStream>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace {
const QString kBrowserRowType = QStringLiteral("application/x-vellox-browser-row");
} // namespace

Vx5HTMLBrowsersDataSource::Vx5HTMLBrowsersDataSource(QObject *parent) : QAbstractTableModel(parent)
{
    reload();
}

void Vx5HTMLBrowsersDataSource::reload()
{
    // The reset invalidates all indexes and clears the selection in attached views.
    beginResetModel();
    m_rows = Vx5HTMLBrowserList::rows();
    endResetModel();
}

void Vx5HTMLBrowsersDataSource::store()
{
    Vx5HTMLBrowserList::setRows(m_rows);
}

int Vx5HTMLBrowsersDataSource::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent, which is a cell, answers 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int Vx5HTMLBrowsersDataSource::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant Vx5HTMLBrowsersDataSource::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Vx5HTMLBrowserRow &row = m_rows.at(index.row());
    switch (index.column()) {
    case IconColumn:
        if (role == Qt::DecorationRole)
            return platform::BrowserLaunch::icon(row.applicationPath);
        break;
    case NameColumn:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return row.name;
        break;
    case ShortcutColumn:
        // An empty key means the row has no shortcut and the cell stays blank; the test also keeps
        // at(0) within the string.
        if (role == Qt::DisplayRole && !row.key.isEmpty())
            return Vx5KeyDisplayStrings::shortcutString(row.key.at(0).unicode(), row.modifierMask);
        break;
    case PathColumn:
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return row.applicationPath;
        break;
    default:
        break;
    }
    return {};
}

QVariant Vx5HTMLBrowsersDataSource::headerData(int section, Qt::Orientation orientation,
                                               int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NameColumn:
        return platform::localized("Name");
    case ShortcutColumn:
        return platform::localized("Shortcut");
    case PathColumn:
        return platform::localized("Application");
    default:
        return QString();
    }
}

Qt::ItemFlags Vx5HTMLBrowsersDataSource::flags(const QModelIndex &index) const
{
    // Qt asks the invalid root index about drops between rows and below the last one; without this
    // flag only drops directly on a cell would be accepted.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags =
        Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (index.column() == NameColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool Vx5HTMLBrowsersDataSource::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // An invalid index has column -1, so the column test turns it away before its row is used.
    if (role != Qt::EditRole || index.column() != NameColumn || index.row() >= m_rows.size())
        return false;
    const QString name = value.toString();
    if (name.isEmpty()) {
        platform::Alert::beep();
        return false;
    }
    m_rows[index.row()].name = name;
    store();
    emit dataChanged(index, index);
    return true;
}

bool Vx5HTMLBrowsersDataSource::removeBrowserRow(int row)
{
    if (m_rows.size() < 2 || row < 0 || row >= m_rows.size()) {
        platform::Alert::beep();
        return false;
    }
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    store();
    return true;
}

int Vx5HTMLBrowsersDataSource::insertFile(const QString &applicationPath, int row)
{
    // With 3 rows, -1 becomes 0, 2 stays 2 and 9 becomes 3, which appends.
    const int at = std::clamp(row, 0, int(m_rows.size()));
    beginInsertRows({}, at, at);
    // The new row starts with an empty key and a zero modifier mask, that is, without a shortcut.
    m_rows.insert(
        at, {platform::BrowserLaunch::displayName(applicationPath), QString(), applicationPath, 0});
    endInsertRows();
    store();
    emit rowInserted(at);
    return at;
}

void Vx5HTMLBrowsersDataSource::moveRowFrom(int from, int to)
{
    // The target counts gaps between rows before the move. The gaps from and from + 1 both touch
    // the row itself, and beginMoveRows refuses them, so they must return before the move is
    // announced.
    if (from < 0 || from >= m_rows.size() || to < 0 || to > m_rows.size() || to == from ||
        to == from + 1)
        return;
    beginMoveRows({}, from, from, {}, to);
    const Vx5HTMLBrowserRow moved = m_rows.takeAt(from);
    // Taking the row out shifts the later ones up by one. In A B C D, moving 0 to 3 leaves B C D
    // and inserts at 2, giving B C A D; moving 3 to 1 needs no correction and gives A D B C.
    m_rows.insert(to > from ? to - 1 : to, moved);
    endMoveRows();
    store();
}

void Vx5HTMLBrowsersDataSource::setShortcut(int row, const QString &key, quint32 modifierMask)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row].key = key;
    m_rows[row].modifierMask = modifierMask;
    store();
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

QStringList Vx5HTMLBrowsersDataSource::mimeTypes() const
{
    return {kBrowserRowType, QStringLiteral("text/uri-list")};
}

QMimeData *Vx5HTMLBrowsersDataSource::mimeData(const QModelIndexList &indexes) const
{
    // A selected row arrives as one index per column; these fold into a single row number. An
    // empty list leaves -1, and the null result means no drag starts.
    int row = -1;
    for (const QModelIndex &index : indexes)
        row = std::max(row, index.row()); // only the last dragged row moves
    if (row < 0)
        return nullptr;
    auto *data = new QMimeData;
    QByteArray bytes;
    QDataStream(&bytes, QIODevice::WriteOnly) << qint32(row);
    data->setData(kBrowserRowType, bytes);
    return data;
}

Qt::DropActions Vx5HTMLBrowsersDataSource::supportedDropActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

QString Vx5HTMLBrowsersDataSource::firstApplication(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile() && platform::BrowserLaunch::isBrowserApplication(url.toLocalFile()))
            return url.toLocalFile();
    }
    return {};
}

bool Vx5HTMLBrowsersDataSource::canDropMimeData(const QMimeData *data, Qt::DropAction, int, int,
                                                const QModelIndex &) const
{
    return data && (data->hasFormat(kBrowserRowType) || !firstApplication(data).isEmpty());
}

// row >= 0: dropped above that row (or past the last); otherwise on the row of parent.
bool Vx5HTMLBrowsersDataSource::dropMimeData(const QMimeData *data, Qt::DropAction action, int row,
                                             int column, const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    // A file dropped on row 2 goes in behind it, at 3, whereas a dragged row dropped there goes in
    // front of it, at 2. With neither a row nor a valid parent, both go to the end.
    const int target = row >= 0 ? row : parent.isValid() ? parent.row() + 1 : int(m_rows.size());
    if (data->hasFormat(kBrowserRowType)) {
        qint32 from = -1;
        QDataStream(data->data(kBrowserRowType)) >> from;
        moveRowFrom(from, row >= 0 ? row : parent.isValid() ? parent.row() : int(m_rows.size()));
        return false; // the move is done: the view must not remove a source row
    }
    // The path cannot be empty here: canDropMimeData accepted the data, and without the row type
    // that takes an application among the files.
    insertFile(firstApplication(data), target);
    return true;
}
