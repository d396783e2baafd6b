/*
 * Presents a borrowed string list as an editable one-column model. Views change it through
 * setData, insertNewRow and deleteRows, which write straight into the caller's list and announce
 * the change to the views; the list must therefore outlive its use here. Without a list the model
 * is empty and refuses edits.
 */
#include "find/Vx5ExtensionsDataSource.h"

#include "find/StringListArchive.h"
#include "platform/UserDefaults.h"

#include <QCollator>

#include <algorithm>

namespace {
const QString kPlaceholder = QStringLiteral("????");
}

Vx5ExtensionsDataSource::Vx5ExtensionsDataSource(QObject *parent) : QAbstractListModel(parent) {}

// The sort is stable, so entries that compare equal keep their order.
void Vx5ExtensionsDataSource::sortExtensions(QStringList &extensions)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(extensions.begin(), extensions.end(),
                     [&](const QString &a, const QString &b) { return collator(a, b); });
}

void Vx5ExtensionsDataSource::setExtensionsArray(QStringList *extensions)
{
    // The reset spans both the change of list and the sort, because either one makes the rows
    // known to the views invalid.
    beginResetModel();
    m_extensions = extensions;
    if (m_extensions)
        sortExtensions(*m_extensions);
    endResetModel();
}

int Vx5ExtensionsDataSource::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows of a flat list have no children.
    return parent.isValid() || !m_extensions ? 0 : int(m_extensions->size());
}

QVariant Vx5ExtensionsDataSource::data(const QModelIndex &index, int role) const
{
    if (!m_extensions || !index.isValid() || index.row() >= m_extensions->size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_extensions->at(index.row());
    return {};
}

Qt::ItemFlags Vx5ExtensionsDataSource::flags(const QModelIndex &index) const
{
    return QAbstractListModel::flags(index) | Qt::ItemIsEditable;
}

bool Vx5ExtensionsDataSource::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !m_extensions || !index.isValid() ||
        index.row() >= m_extensions->size())
        return false;
    const QString text = value.toString();
    // An empty entry or one starting with a space would match nothing the user meant.
    if (text.isEmpty() || text.startsWith(QLatin1Char(' ')))
        return false;
    // Left where it is: a row that jumped away while being typed would be lost to the user.
    (*m_extensions)[index.row()] = text;
    emit dataChanged(index, index);
    store();
    return true;
}

QModelIndex Vx5ExtensionsDataSource::insertNewRow(int afterRow)
{
    if (!m_extensions)
        return {};
    // With 5 rows, 1 gives the new row 2, while 4, -1 or 9 give row 5, the end.
    const int row =
        afterRow < 0 || afterRow >= m_extensions->size() ? int(m_extensions->size()) : afterRow + 1;
    beginInsertRows({}, row, row);
    m_extensions->insert(row, kPlaceholder);
    endInsertRows();
    // Stored with the next edit or deletion: an untouched placeholder is not kept.
    return index(row);
}

void Vx5ExtensionsDataSource::deleteRows(QList<int> rows)
{
    if (!m_extensions || rows.isEmpty())
        return;
    // From the highest row down, so that a removal does not shift the rows still to go; sorting
    // also puts duplicates side by side for unique. For 1, 3, 3 the rows removed are 3 and then 1.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows) {
        if (row < 0 || row >= m_extensions->size())
            continue;
        beginRemoveRows({}, row, row);
        m_extensions->removeAt(row);
        endRemoveRows();
    }
    // Once for the whole batch, not per row.
    store();
}

void Vx5ExtensionsDataSource::store()
{
    // Without a key the edits stay in the caller's list only.
    if (m_defaultsKey.isEmpty() || !m_extensions)
        return;
    storeStringList(platform::UserDefaults::standard(), m_defaultsKey, *m_extensions,
                    archiveClassName);
}
