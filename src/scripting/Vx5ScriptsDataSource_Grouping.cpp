/*
 * Puts selected rows into a new group and dissolves groups into their children. Both work on
 * persistent indexes in outline order, copy the entries out as plain lists, and build new rows
 * from the copies while the old ones are removed. The list is saved only after the rows of a step
 * are complete.
 */
#include "platform/Localization.h"
#include "scripting/Vx5ScriptsDataSource.h"

#include <algorithm>

namespace {
QList<QPersistentModelIndex> scriptTitleRowsInOrder(const QModelIndexList &rows)
{
    QList<QPersistentModelIndex> titles;
    for (const QModelIndex &row : rows) {
        // Several selected cells of one row count once, and a persistent index keeps pointing at
        // its row while others come and go.
        const QPersistentModelIndex title = row.siblingAtColumn(0);
        if (title.isValid() && !titles.contains(title))
            titles.append(title);
    }
    // Outline order: compare the chains of rows from the top.
    const auto chain = [](QModelIndex index) {
        QList<int> rowsFromTop;
        for (; index.isValid(); index = index.parent())
            rowsFromTop.prepend(index.row());
        return rowsFromTop;
    };
    std::sort(titles.begin(), titles.end(),
              [&](const QPersistentModelIndex &a, const QPersistentModelIndex &b) {
                  return chain(a) < chain(b);
              });
    return titles;
}
} // namespace

QModelIndex Vx5ScriptsDataSource::groupRows(const QModelIndexList &rows)
{
    const QList<QPersistentModelIndex> selected = scriptTitleRowsInOrder(rows);
    if (selected.isEmpty())
        return {};
    QVariantList children;
    int place = -1;
    for (const QPersistentModelIndex &row : selected) {
        if (row.parent().isValid())
            continue;
        if (place < 0)
            place = row.row();
        // The QVariant wrapper keeps the entry as one element; appending the bare list would add
        // its fields one by one.
        children.append(QVariant(entryOf(itemFromIndex(row))));
    }
    QStandardItem *parent = invisibleRootItem();
    if (place < 0) { // only nested rows: an empty group just before the first of them
        parent = selected.first().parent().isValid() ? itemFromIndex(selected.first().parent())
                                                     : invisibleRootItem();
        place = selected.first().row();
    }
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        if (it->isValid() && !it->parent().isValid())
            removeRow(it->row());
    }
    if (parent == invisibleRootItem())
        place = std::min(place, parent->rowCount());
    // The rows above the place were not selected, so it still holds after the removals: with rows
    // 1 and 3 selected, the group goes in at 1.
    const QModelIndex group = insertEntry(
        parent, place, {platform::localized("New Group"), QString(), 0, QVariant(children)});
    updatePlist();
    return group;
}

void Vx5ScriptsDataSource::unGroupRows(const QModelIndexList &rows)
{
    const QList<QPersistentModelIndex> selected = scriptTitleRowsInOrder(rows);
    // Backwards, an inner group is dissolved before the one around it. If G holds H and y, and H
    // holds x, selecting both first gives G with x and y, then x and y alone.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        if (!it->isValid() || !isGroup(*it))
            continue;
        const QPersistentModelIndex group = *it;
        QStandardItem *parent =
            group.parent().isValid() ? itemFromIndex(group.parent()) : invisibleRootItem();
        const QVariantList children = entriesUnder(itemFromIndex(group));
        // The children go in below the group, whose own row therefore stays put: for a group at
        // row 2 they land at 3 and 4, and move up to 2 and 3 when it is removed.
        int row = group.row() + 1;
        for (const QVariant &child : children)
            insertEntry(parent, row++, child.toList());
        removeRow(group.row(), group.parent());
        updatePlist();
    }
}
