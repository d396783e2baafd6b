// The rows of the multi-replace table, without a table: filling, emptying, inserting, deleting
// and moving rows, and picking the pairs a replacement uses.
#pragma once

#include "find/multifile/Vx5MultiReplacePair.h"

#include <QList>
#include <QStringList>

class MultiReplacePairList
{
public:
    static constexpr int initialRowCount = 200;

    MultiReplacePairList();
    explicit MultiReplacePairList(QList<Vx5MultiReplacePair> rows) : m_rows(std::move(rows)) {}

    const QList<Vx5MultiReplacePair> &replacePairsArray() const { return m_rows; }
    qsizetype rowCount() const { return m_rows.size(); }
    void setRow(qsizetype row, const Vx5MultiReplacePair &pair);

    // The rows with a non-empty find string, in order; empty when there is none.
    QList<Vx5MultiReplacePair> actualReplacePairs() const;
    QStringList actualFindStrings() const;

    void clearAll();
    // An empty row after `afterRow`, or at the end when afterRow is -1; answers its index.
    qsizetype insertNewRow(qsizetype afterRow = -1);
    void deleteRows(QList<qsizetype> rows);
    // Moves the rows (distinct, existing) so they land before `dropRow` of the current list;
    // answers the index of the first moved row, or -1 (nothing moved) for rows that don't exist.
    qsizetype moveRows(QList<qsizetype> rows, qsizetype dropRow);

    // Empties every row and puts the pairs at the top, growing the table by a fifth more than
    // needed when it is too short. Nothing happens to an empty list.
    void fillWith(const QList<Vx5MultiReplacePair> &pairs);
    // False, changing nothing, for an empty find list or a replace list shorter than it.
    bool loadArrays(const QStringList &findStrings, const QStringList &replaceStrings);

private:
    QList<Vx5MultiReplacePair> m_rows;
};
