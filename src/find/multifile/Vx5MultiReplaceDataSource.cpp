/*
 * Feeds the replace pairs to Qt's table views and writes them back to the user defaults. The
 * stored rows are read once, at construction; after that the list in memory is what the views and
 * callers see, and it overwrites the stored data after a change. An edit of one cell goes through
 * setData and announces that cell alone, while changes to whole rows go through changeRows, which
 * resets the model around them. Requests that can be refused are checked before that reset, so a
 * refusal costs the views nothing.
 */
#include "find/multifile/Vx5MultiReplaceDataSource.h"

#include "find/multifile/MultiReplacePairArchive.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QMimeData>

#include <algorithm>

namespace {
// Falls back to a default-constructed list both for a missing value and for an unreadable one. The
// fallback is not written back here, so unreadable data stays in the defaults until the first
// change stores over it.
MultiReplacePairList storedRows(const platform::UserDefaults &defaults)
{
    // A key that was never set is no error: it yields the empty rows without the warning below.
    if (!defaults.hasUserValue(Vx5MultiReplaceDataSource::pairsKey))
        return {};
    std::optional<QList<Vx5MultiReplacePair>> rows = MultiReplacePairArchive::unarchivePairs(
        defaults.dataForKey(Vx5MultiReplaceDataSource::pairsKey));
    if (!rows) {
        qWarning() << "Unreadable" << Vx5MultiReplaceDataSource::pairsKey << "taken as empty rows";
        return {};
    }
    return MultiReplacePairList(std::move(*rows));
}
} // namespace

// The defaults are held by reference and written on later changes, so they must outlive this
// model.
Vx5MultiReplaceDataSource::Vx5MultiReplaceDataSource(platform::UserDefaults &defaults,
                                                     QObject *parent)
    : QAbstractTableModel(parent), m_defaults(defaults), m_rows(storedRows(defaults))
{
}

int Vx5MultiReplaceDataSource::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children, so the answer there
    // must be 0.
    return parent.isValid() ? 0 : int(m_rows.rowCount());
}

int Vx5MultiReplaceDataSource::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant Vx5MultiReplaceDataSource::data(const QModelIndex &index, int role) const
{
    // The row is compared with the current list before at() is called below, which needs a row
    // inside the list.
    if (!index.isValid() || index.row() >= m_rows.rowCount())
        return {};
    if (role == Qt::TextAlignmentRole && index.column() == NumberColumn)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    // Display and edit roles get the same string, so an editor opens with exactly what the cell
    // shows.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const Vx5MultiReplacePair &pair = m_rows.replacePairsArray().at(index.row());
    switch (index.column()) {
    case NumberColumn:
        // Rows count from 0 and the table from 1: row 0 shows "1". The number comes from the
        // position, so moved rows are renumbered by themselves.
        return QString::asprintf("%d", index.row() + 1);
    case FindStringColumn:
        return pair.findString;
    case ReplaceStringColumn:
        return pair.replaceString;
    default:
        return {};
    }
}

QVariant Vx5MultiReplaceDataSource::headerData(int section, Qt::Orientation orientation,
                                               int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NumberColumn:
        return QStringLiteral("#");
    case FindStringColumn:
        return platform::localizedString(QStringLiteral("FindPanel"), QStringLiteral("Find"));
    case ReplaceStringColumn:
        return platform::localizedString(QStringLiteral("FindPanel"), QStringLiteral("Replace"));
    default:
        return {};
    }
}

Qt::ItemFlags Vx5MultiReplaceDataSource::flags(const QModelIndex &index) const
{
    // Dropping is allowed for the invalid index as well, because Qt asks the root's flags for a
    // drop between rows or below the last one.
    Qt::ItemFlags flags = QAbstractTableModel::flags(index) | Qt::ItemIsDropEnabled;
    if (!index.isValid())
        return flags;
    flags |= Qt::ItemIsDragEnabled;
    if (index.column() != NumberColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool Vx5MultiReplaceDataSource::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() == NumberColumn ||
        index.row() >= m_rows.rowCount())
        return false;
    // The pair is copied, one of its strings replaced and the whole pair put back, so the other
    // string survives the edit.
    Vx5MultiReplacePair pair = m_rows.replacePairsArray().at(index.row());
    QString string = value.toString();
    // Null marks a find string never filled in. A find cell edited and left blank becomes ""
    // instead: hasFindString() then answers true while isUsable() still answers false.
    if (string.isNull())
        string = QLatin1String(""); // an edited cell holds a string, if an empty one
    (index.column() == FindStringColumn ? pair.findString : pair.replaceString) = string;
    m_rows.setRow(index.row(), pair);
    // Sent after the row has changed, since views answer this signal by reading data() again.
    emit dataChanged(index, index);
    store();
    return true;
}

QStringList Vx5MultiReplaceDataSource::mimeTypes() const
{
    return {pboardType};
}

QMimeData *Vx5MultiReplaceDataSource::mimeData(const QModelIndexList &indexes) const
{
    // A selection brings one index per cell, so a fully selected row arrives three times. Cells
    // (5,0), (5,1) and (2,1) give the rows 5 and 2, sorted to 2, 5.
    QList<qsizetype> rows;
    for (const QModelIndex &index : indexes) {
        if (index.isValid() && !rows.contains(index.row()))
            rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    auto *data = new QMimeData;
    data->setData(pboardType, MultiReplacePairArchive::archiveRowNumbers(rows));
    return data;
}

// Decodes the row numbers, tries the move on a copy and adopts the copy if the move succeeded.
// Data of another format, undecodable data and a refused move all return the default MovedRows,
// with no reset and no write.
Vx5MultiReplaceDataSource::MovedRows Vx5MultiReplaceDataSource::acceptDrop(const QMimeData *data,
                                                                           qsizetype row)
{
    if (!data || !data->hasFormat(pboardType))
        return {};
    const std::optional<QList<qsizetype>> rows =
        MultiReplacePairArchive::unarchiveRowNumbers(data->data(pboardType));
    if (!rows)
        return {};
    MultiReplacePairList moved = m_rows;
    // A negative row means the end: with 200 rows, -1 becomes 200, the position after the last
    // row.
    const qsizetype first = moved.moveRows(*rows, row < 0 ? m_rows.rowCount() : row);
    if (first < 0)
        return {};
    changeRows([&] { m_rows = std::move(moved); });
    return {first, rows->size()};
}

void Vx5MultiReplaceDataSource::clearAll()
{
    changeRows([this] { m_rows.clearAll(); });
}

void Vx5MultiReplaceDataSource::clearRows(const QList<qsizetype> &rows)
{
    // With nothing to clear, leaving here spares the views a reset, which would drop their
    // selection, and spares the defaults a write.
    if (rows.isEmpty())
        return;
    changeRows([&] {
        for (qsizetype row : rows)
            m_rows.setRow(row, Vx5MultiReplacePair{});
    });
}

qsizetype Vx5MultiReplaceDataSource::insertNewRow(qsizetype afterRow)
{
    // The reset loses the views' current index, so the new row's index is handed back for the
    // caller to find it again.
    qsizetype inserted = -1;
    changeRows([&] { inserted = m_rows.insertNewRow(afterRow); });
    return inserted;
}

void Vx5MultiReplaceDataSource::deleteRows(const QList<qsizetype> &rows)
{
    if (rows.isEmpty())
        return;
    changeRows([&] { m_rows.deleteRows(rows); });
}

void Vx5MultiReplaceDataSource::fillWith(const QList<Vx5MultiReplacePair> &pairs)
{
    if (pairs.isEmpty())
        return;
    changeRows([&] { m_rows.fillWith(pairs); });
}

bool Vx5MultiReplaceDataSource::loadArrays(const QStringList &findStrings,
                                           const QStringList &replaceStrings)
{
    bool loaded = false;
    // Checked ahead of changeRows so a refusal causes no reset. Three find strings with two
    // replace strings are refused; three with five pass.
    if (findStrings.isEmpty() || replaceStrings.size() < findStrings.size())
        return false;
    changeRows([&] { loaded = m_rows.loadArrays(findStrings, replaceStrings); });
    return loaded;
}

// Row changes are few and the table holds some hundreds of rows: the views reload it whole.
void Vx5MultiReplaceDataSource::changeRows(const std::function<void()> &change)
{
    // The change must run between these two calls, so that views drop their old indexes before the
    // rows move and read the new rows afterwards. It runs before this method returns, which is why
    // callers may capture locals by reference.
    beginResetModel();
    change();
    endResetModel();
    store();
}

void Vx5MultiReplaceDataSource::store()
{
    // Hands over the full list, empty rows included, so row positions are part of what is stored.
    m_defaults.setData(pairsKey, MultiReplacePairArchive::archivePairs(m_rows.replacePairsArray()));
}
