/*
 * Shows the model's file and mark rows and turns keys, double-clicks and drops into deletions,
 * jump requests and handler calls. Selection changes and expansions both lead to
 * applySelectionRule(), which extends a selected, open file row to its marks. That method's own
 * select() would call it again, so m_applyingSelectionRule blocks re-entry, and the same flag lets
 * bulk expansions postpone the rule to one final pass. A model reset loses the open state, so the
 * open nodes are noted before it and expanded again after it.
 */
#include "find/marklist/Vx5MarkListOutlineView.h"

#include "find/marklist/MarkListItemDelegate.h"
#include "find/marklist/Vx5MarkListModel.h"
#include "platform/Alert.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QSet>

#include <cmath>
#include <map>

Vx5MarkListOutlineView::Vx5MarkListOutlineView(Vx5MarkListModel *model, QWidget *parent)
    : QTreeView(parent), m_model(model), m_delegate(new MarkListItemDelegate(this))
{
    setObjectName(QStringLiteral("markListOutlineView"));
    // The model goes in before the column widths, because the header has no sections to size
    // without one. It also precedes the reset connections below, so the view's own reset handling
    // runs before restoreExpandedNodes() and does not undo it.
    setModel(model);
    // The view does not take ownership of a delegate; this one is freed as a child of the view.
    setItemDelegate(m_delegate);
    setUniformRowHeights(true); // a million rows stay cheap
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTreePosition(Vx5MarkListModel::ContentsColumn);
    setExpandsOnDoubleClick(false); // a double-click jumps
    setColumnWidth(Vx5MarkListModel::IconColumn, 20);
    setColumnWidth(Vx5MarkListModel::ParaNumColumn, 52);
    header()->setStretchLastSection(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DropOnly);
    connect(this, &QTreeView::doubleClicked, this, &Vx5MarkListOutlineView::jumpRequested);
    // Marks of a closed file row are not selected with it, so the rule has to run again when the
    // row opens.
    connect(this, &QTreeView::expanded, this, [this] { applySelectionRule(); });
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this,
            &Vx5MarkListOutlineView::rememberExpandedNodes);
    connect(model, &QAbstractItemModel::modelReset, this,
            &Vx5MarkListOutlineView::restoreExpandedNodes);
}

// For an ascent of 12 and a descent of 4 the caller passes 12 and -4, giving (12 + 4) x 1.3 =
// 20.8, which setDisplayFont() rounds up to 21 pixels.
float Vx5MarkListOutlineView::rowHeightForFont(float ascender, float descender)
{
    return (ascender - descender) * 1.3f;
}

void Vx5MarkListOutlineView::setDisplayFont(const QFont &font)
{
    m_font = font;
    const QFontMetricsF metrics(font);
    const float height = rowHeightForFont(float(metrics.ascent()), -float(metrics.descent()));
    m_delegate->setRowHeight(int(std::ceil(height)));
    m_model->setDisplayFont(font);
    // The layout comes last because it must measure the rows with the delegate's new height and
    // the model's new font.
    doItemsLayout();
}

int Vx5MarkListOutlineView::rowHeight() const
{
    return m_delegate->rowHeight();
}

void Vx5MarkListOutlineView::expandFileNodes(const std::vector<const Vx5FileMark *> &nodes)
{
    if (nodes.empty())
        return;
    // A single node needs no flag: its expanded signal runs the selection rule once by itself.
    if (nodes.size() == 1) {
        expand(m_model->indexOfFile(nodes.front(), 0));
        return;
    }
    // Without the flag each expansion would run the rule over all file rows, so opening 500 nodes
    // would mean 500 passes instead of one.
    m_applyingSelectionRule = true;
    for (const Vx5FileMark *node : nodes)
        expand(m_model->indexOfFile(node, 0));
    m_applyingSelectionRule = false;
    applySelectionRule();
}

// --- deleting

void Vx5MarkListOutlineView::deleteSelectedItems()
{
    // Everything is gathered before the model is touched, since removing rows makes the remaining
    // indexes stale. A file selected together with its marks is listed both as a whole file and
    // under its marks.
    Vx5MarkListModel::Removal removal;
    const QModelIndexList rows = selectionModel()->selectedRows(Vx5MarkListModel::ContentsColumn);
    std::map<Vx5FileMark *, std::vector<qsizetype>> marks;
    for (const QModelIndex &row : rows) {
        Vx5FileMark *file = m_model->fileMarkOf(row);
        if (Vx5MarkListModel::isMarkRow(row))
            marks[file].push_back(row.row());
        else
            removal.wholeFiles.push_back(file);
    }
    for (auto &[file, indexes] : marks) {
        // Selected rows come in the order of the selection's ranges, while removeItems() expects
        // ascending indexes: marks picked as 4, then 1, are passed as 1, 4.
        std::sort(indexes.begin(), indexes.end());
        removal.marks.emplace_back(file, std::move(indexes));
    }
    m_model->removeItems(removal);
    clearSelection();
}

// A row counts as selected only when the selection covers it across its columns; an invalid index
// gives false.
bool Vx5MarkListOutlineView::isItemSelected(const QModelIndex &index) const
{
    return index.isValid() && selectionModel()->isRowSelected(index.row(), index.parent());
}

// A paragraph recount changes the rows of every mark after an edit. The rows are uniform, so
// more rows than fit the view need a repaint only, not the tree view's walk over each of them
// (a million marks took a tenth of a second).
void Vx5MarkListOutlineView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                         const QList<int> &roles)
{
    // The lower bound of 1 prevents a division by zero. A viewport 600 pixels high with rows of 21
    // gives 28 + 1 = 29, so a change from row 0 to row 30 only repaints, while one from row 0 to
    // row 29 goes to the base class.
    const int rowsInSight = viewport()->height() / std::max(1, rowHeight()) + 1;
    if (topLeft.parent() == bottomRight.parent() &&
        bottomRight.row() - topLeft.row() > rowsInSight) {
        viewport()->update();
        return;
    }
    QTreeView::dataChanged(topLeft, bottomRight, roles);
}

void Vx5MarkListOutlineView::keyPressEvent(QKeyEvent *event)
{
    // Both keys are consumed even when nothing is selected, so the base class never sees them.
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        if (selectionModel()->hasSelection())
            deleteSelectedItems();
        else
            platform::Alert::beep();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (currentIndex().isValid())
            emit jumpRequested(currentIndex());
        return;
    }
    QTreeView::keyPressEvent(event);
}

// --- the selection rule: a selected file row takes its visible marks along

void Vx5MarkListOutlineView::selectionChanged(const QItemSelection &selected,
                                              const QItemSelection &deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    applySelectionRule();
}

// Adds to the selection and never takes away from it. It walks the file rows only, so its cost
// follows the number of files rather than marks. The selection model is checked because a view can
// be without one.
void Vx5MarkListOutlineView::applySelectionRule()
{
    if (m_applyingSelectionRule || !selectionModel())
        return;
    QItemSelection added;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex file = m_model->index(row, 0);
        const int count = m_model->rowCount(file);
        if (count == 0 || !isExpanded(file) || !selectionModel()->isRowSelected(row, {}))
            continue;
        const QModelIndex first = m_model->index(0, 0, file);
        const QModelIndex last = m_model->index(count - 1, Vx5MarkListModel::ColumnCount - 1, file);
        // Three probes stand for the whole block, so a node with a million marks costs no more
        // than a small one: with 5 marks, rows 0, 4 and 2 are tested.
        if (!selectionModel()->isSelected(first) || !selectionModel()->isSelected(last) ||
            !selectionModel()->isRowSelected(count / 2, file))
            added.select(first, last);
    }
    if (added.isEmpty())
        return;
    // One select() call covers the blocks of all files. It triggers selectionChanged(), which
    // would enter this method again without the flag.
    m_applyingSelectionRule = true;
    selectionModel()->select(added, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    m_applyingSelectionRule = false;
}

// --- reloads keep the nodes open that were open

void Vx5MarkListOutlineView::rememberExpandedNodes()
{
    m_expanded.clear();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex file = m_model->index(row, 0);
        // Nodes are kept as pointers because row numbers may differ after the reset.
        if (isExpanded(file))
            m_expanded.push_back(m_model->fileMarkOf(file));
    }
}

// One pass over the nodes, the selection rule applied once at the end: a reload after each file
// of a multi-file find stays linear in the number of nodes.
void Vx5MarkListOutlineView::restoreExpandedNodes()
{
    // The remembered pointers are only compared with the nodes now in the model, never followed,
    // since a node may have been deleted during the reset.
    const QSet<const Vx5FileMark *> expanded(m_expanded.begin(), m_expanded.end());
    m_expanded.clear();
    if (expanded.isEmpty())
        return;
    m_applyingSelectionRule = true;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex file = m_model->index(row, 0);
        if (expanded.contains(m_model->fileMarkOf(file)))
            expand(file);
    }
    m_applyingSelectionRule = false;
    applySelectionRule();
}

// --- drops

void Vx5MarkListOutlineView::setDropHandler(const QString &mimeType, DropHandler handler)
{
    m_dropType = mimeType;
    m_dropHandler = std::move(handler);
}

// Qt sends the later move and drop events only if the drag is accepted here.
void Vx5MarkListOutlineView::dragEnterEvent(QDragEnterEvent *event)
{
    if (m_dropHandler && event->mimeData()->hasFormat(m_dropType))
        event->acceptProposedAction();
    else
        event->ignore();
}

void Vx5MarkListOutlineView::dragMoveEvent(QDragMoveEvent *event)
{
    // Every drop goes onto the whole list.
    if (m_dropHandler && event->mimeData()->hasFormat(m_dropType))
        event->acceptProposedAction();
    else
        event->ignore();
}

void Vx5MarkListOutlineView::dropEvent(QDropEvent *event)
{
    if (m_dropHandler && event->mimeData()->hasFormat(m_dropType)) {
        // The base class is not called, so the model's own drop handling takes no part and the
        // handler alone receives the raw bytes.
        m_dropHandler(event->mimeData()->data(m_dropType));
        event->acceptProposedAction();
        return;
    }
    event->ignore();
}
