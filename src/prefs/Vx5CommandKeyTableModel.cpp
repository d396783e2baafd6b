/*
 * Presents a command-key data source to Qt views as a flat, four-column table. The model holds no
 * rows of its own: row count, cell text and editability are asked of the source on each call, so
 * after the source changes, setChanged must be called for views to repaint.
 */
#include "prefs/Vx5CommandKeyTableModel.h"

#include "keybindings/Vx5CommandKeyDataSource.h"
#include "platform/Localization.h"

Vx5CommandKeyTableModel::Vx5CommandKeyTableModel(Vx5CommandKeyDataSource &source, QObject *parent)
    : QAbstractTableModel(parent), m_source(source)
{
}

void Vx5CommandKeyTableModel::setChanged()
{
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int Vx5CommandKeyTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent means a view is asking for children of a cell; a table has none, so the
    // answer must be 0.
    return parent.isValid() ? 0 : m_source.numberOfRows();
}

int Vx5CommandKeyTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1 + Vx5CommandKeyDataSource::keyColumnCount;
}

QVariant Vx5CommandKeyTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Other roles, Qt::EditRole included, end in an empty QVariant, so an editor gets no starting
    // text from here.
    if (role == Qt::DisplayRole)
        return m_source.displayText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && index.column() != Vx5CommandKeyDataSource::FunctionColumn)
        return int(Qt::AlignCenter);
    return {};
}

QVariant Vx5CommandKeyTableModel::headerData(int section, Qt::Orientation orientation,
                                             int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char *const titles[] = {"Function", "Keys", "Keys 2", "Keys 3"};
    // The bound matches the four titles, which must stay in step with columnCount.
    return section >= 0 && section < 4 ? platform::localized(titles[section]) : QVariant();
}

Qt::ItemFlags Vx5CommandKeyTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_source.shouldEdit(index.row(), index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}
