// The text-function table of the Key Bindings pane as a Qt model: one row per text function,
// its name, then three key columns; a key cell edits when the function has a keyset in each
// column before it.
#pragma once

#include <QAbstractTableModel>

class Vx5CommandKeyDataSource;

class Vx5CommandKeyTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    Vx5CommandKeyTableModel(Vx5CommandKeyDataSource &source, QObject *parent = nullptr);

    Vx5CommandKeyDataSource &source() const { return m_source; }
    // Shows the current set again (open editors stay).
    void setChanged();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    Vx5CommandKeyDataSource &m_source;
};
