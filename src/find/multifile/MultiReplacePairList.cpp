/*
 * Holds the rows of the table, blank ones included, so that row numbers match what the user sees.
 * The actual... methods filter out rows that cannot be used, while edits, moves and fills work on
 * the full list.
 */
#include "find/multifile/MultiReplacePairList.h"

#include <algorithm>

MultiReplacePairList::MultiReplacePairList() : m_rows(initialRowCount) {}

void MultiReplacePairList::setRow(qsizetype row, const Vx5MultiReplacePair &pair)
{
    if (row >= 0 && row < m_rows.size())
        m_rows[row] = pair;
}

QList<Vx5MultiReplacePair> MultiReplacePairList::actualReplacePairs() const
{
    QList<Vx5MultiReplacePair> pairs;
    for (const Vx5MultiReplacePair &pair : m_rows) {
        if (pair.isUsable())
            pairs.append(pair);
    }
    return pairs;
}

QStringList MultiReplacePairList::actualFindStrings() const
{
    QStringList strings;
    // Built from the same filtered list, so string i belongs to pair i of actualReplacePairs.
    for (const Vx5MultiReplacePair &pair : actualReplacePairs())
        strings.append(pair.findString);
    return strings;
}

void MultiReplacePairList::clearAll()
{
    // Blanks the rows but keeps their number.
    for (Vx5MultiReplacePair &pair : m_rows)
        pair.clear();
}

qsizetype MultiReplacePairList::insertNewRow(qsizetype afterRow)
{
    // With 5 rows, afterRow 1 inserts at 2, while -1 or 5 appends at 5.
    const qsizetype at = afterRow < 0 || afterRow >= m_rows.size() ? m_rows.size() : afterRow + 1;
    m_rows.insert(at, Vx5MultiReplacePair{});
    return at;
}

void MultiReplacePairList::deleteRows(QList<qsizetype> rows)
{
    // Going from the highest row down keeps the remaining numbers valid. Duplicates must go, or
    // the second removal would take the row that moved up: {1, 3, 3} removes 3, then 1.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (qsizetype row : rows) {
        if (row >= 0 && row < m_rows.size())
            m_rows.removeAt(row);
    }
}

qsizetype MultiReplacePairList::moveRows(QList<qsizetype> rows, qsizetype dropRow)
{
    std::sort(rows.begin(), rows.end());
    // Everything is checked before the first change, so a refused move returns -1 with the table
    // as it was.
    const bool valid = !rows.isEmpty() && rows.front() >= 0 && rows.back() < m_rows.size() &&
                       std::adjacent_find(rows.begin(), rows.end()) == rows.end();
    if (!valid)
        return -1;
    QList<Vx5MultiReplacePair> moved;
    for (qsizetype row : rows)
        moved.append(m_rows.at(row));
    // dropRow counts rows before the removal, so the moved rows above it are subtracted. In a b c
    // d e f, moving rows 1 and 3 to 4 gives before 2 and target 2: a c b d e f.
    const qsizetype before =
        std::count_if(rows.begin(), rows.end(), [dropRow](qsizetype row) { return row < dropRow; });
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        m_rows.removeAt(*it);
    const qsizetype target = std::clamp(dropRow - before, qsizetype(0), m_rows.size());
    for (qsizetype i = 0; i < moved.size(); ++i)
        m_rows.insert(target + i, moved.at(i));
    return target;
}

void MultiReplacePairList::fillWith(const QList<Vx5MultiReplacePair> &pairs)
{
    if (pairs.isEmpty())
        return;
    // Grows to a fifth more than needed, rounded down: 50 pairs give 60 rows, 4 give 4. A table
    // that is long enough keeps its size, and the rows after the pairs are left blank.
    if (m_rows.size() < pairs.size())
        m_rows = QList<Vx5MultiReplacePair>(pairs.size() * 12 / 10);
    clearAll();
    std::copy(pairs.begin(), pairs.end(), m_rows.begin());
}

bool MultiReplacePairList::loadArrays(const QStringList &findStrings,
                                      const QStringList &replaceStrings)
{
    // With too few replace strings the table is not touched; surplus ones are ignored.
    if (findStrings.isEmpty() || replaceStrings.size() < findStrings.size())
        return false;
    QList<Vx5MultiReplacePair> pairs;
    for (qsizetype i = 0; i < findStrings.size(); ++i)
        pairs.append({findStrings.at(i), replaceStrings.at(i)});
    fillWith(pairs);
    return true;
}
