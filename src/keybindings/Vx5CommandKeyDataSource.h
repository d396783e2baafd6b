// The text-function key table without its widget: one row per text function, a column of
// names and three key columns, each showing one keyset bound to the row's function in the
// current set. Keysets of a function are listed sorted, as a hash has no order of its own.
#pragma once

#include <QString>
#include <QStringList>

class Vx5KeyBindingSets;

class Vx5CommandKeyDataSource
{
public:
    enum Column { FunctionColumn = 0, FirstKeys = 1, SecondKeys = 2, ThirdKeys = 3 };
    static constexpr int keyColumnCount = 3;

    explicit Vx5CommandKeyDataSource(Vx5KeyBindingSets &sets);

    int numberOfRows() const;
    QString methodNameAtIndex(int row) const;
    QStringList keysetsOfFunction(const QString &name) const;
    // The keyset the cell shows; empty for the name column and for cells past the keysets.
    QString keysetOfRow(int row, int column) const;
    // The name column never; a key column when the function has a keyset in each before it.
    bool shouldEdit(int row, int column) const;
    QString displayText(int row, int column) const;

    Vx5KeyBindingSets &sets() const { return m_sets; }

private:
    Vx5KeyBindingSets &m_sets;
};
