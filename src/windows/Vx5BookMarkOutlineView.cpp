/*
 * Shows the bookmark tree through its own data source and turns buttons, menu entries, clicks and
 * drops into changes of the document and its tree. Commands that restructure the tree mostly
 * follow one pattern: finish a name being edited, note the selected rows, change the nodes,
 * reload, and select again. Since a reload resets the model, expansion is carried over as a set of
 * node pointers and selection as row numbers. A drop follows the same idea, with the data source
 * doing the insertion and this view then opening, selecting or editing the result.
 */
#include "windows/Vx5BookMarkOutlineView.h"

#include "document/Vx5BookMark.h"
#include "document/Vx5BookMarkShifts.h"
#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "platform/Localization.h"
#include "views/Vx5TextView.h"
#include "windows/Vx5BookMarkDataSource.h"

#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

using platform::localized;

Vx5BookMarkOutlineView::Vx5BookMarkOutlineView(QWidget *parent)
    : QTreeView(parent), m_dataSource(new Vx5BookMarkDataSource(this))
{
    setModel(m_dataSource);
    header()->hide();
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDropIndicatorShown(true);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    connect(this, &QTreeView::clicked, this, &Vx5BookMarkOutlineView::rowClicked);
}

// Adding the outline to the page's layout makes it a child of the page, so the page owns it from
// then on and deletes it with itself.
QWidget *Vx5BookMarkOutlineView::makePage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *buttons = new QHBoxLayout;
    struct Button
    {
        const char *name, *text, *tip;
        // The command is a member function pointer, so one loop can connect all the buttons.
        void (Vx5BookMarkOutlineView::*command)();
    };
    const Button rows[] = {
        {"addBookMark", "+", "Add Bookmark", &Vx5BookMarkOutlineView::addBookMarkClicked},
        {"deleteBookMark", "-", "Delete Bookmark", &Vx5BookMarkOutlineView::deleteBookMarkClicked},
        {"shiftLeft", "<", "Outdent", &Vx5BookMarkOutlineView::bmShiftLeft},
        {"shiftRight", ">", "Indent", &Vx5BookMarkOutlineView::bmShiftRight},
    };
    for (const Button &row : rows) {
        auto *button = new QToolButton(page);
        button->setObjectName(QString::fromLatin1(row.name));
        button->setText(QString::fromLatin1(row.text));
        // Only the tooltip is translated; the button text is a plain symbol.
        button->setToolTip(localized(row.tip));
        connect(button, &QToolButton::clicked, this, row.command);
        buttons->addWidget(button);
    }
    auto *more = new QToolButton(page);
    more->setObjectName(QStringLiteral("bookMarkActions"));
    more->setText(QStringLiteral("…"));
    more->setPopupMode(QToolButton::InstantPopup);
    more->setMenu(makeActionMenu(more));
    buttons->addWidget(more);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(this);
    layout->addLayout(buttons);
    return page;
}

QMenu *Vx5BookMarkOutlineView::makeActionMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->addAction(localized("Expand All"), this, [this] {
        endNameEditing();
        expandAll();
    });
    menu->addAction(localized("Collapse All"), this, [this] {
        endNameEditing();
        collapseAll();
    });
    menu->addSeparator();
    menu->addAction(localized("Sort by Name"), this, &Vx5BookMarkOutlineView::sortByName);
    menu->addAction(localized("Sort by Location"), this, &Vx5BookMarkOutlineView::sortByLocation);
    menu->addAction(localized("Reset Structure"), this, &Vx5BookMarkOutlineView::resetStructure);
    menu->addAction(localized("Clear All"), this, &Vx5BookMarkOutlineView::clearAll);
    menu->addSeparator();
    QAction *findResults = menu->addAction(localized("Import from Find Results"), this,
                                           &Vx5BookMarkOutlineView::importFromFindResults);
    findResults->setObjectName(QStringLiteral("importFromFindResults"));
    QAction *autoIndex = menu->addAction(localized("Import from Auto Index"), this,
                                         &Vx5BookMarkOutlineView::importFromSmartIndex);
    autoIndex->setObjectName(QStringLiteral("importFromSmartIndex"));
    // Worked out each time the menu opens, because the current document and what it can import may
    // have changed since the menu was built.
    connect(menu, &QMenu::aboutToShow, this, [this, findResults] {
        const Vx5Document *current = document();
        findResults->setEnabled(current && current->canImportFromFindResults());
    });
    return menu;
}

Vx5Document *Vx5BookMarkOutlineView::document() const
{
    return m_dataSource->document();
}

void Vx5BookMarkOutlineView::setDocument(Vx5Document *document)
{
    m_dataSource->setDocument(document);
}

// --- rows and selection

QList<Vx5BookMark *> Vx5BookMarkOutlineView::visibleNodes() const
{
    QList<Vx5BookMark *> nodes;
    for (QModelIndex index = m_dataSource->index(0, 0); index.isValid(); index = indexBelow(index))
        nodes.append(m_dataSource->nodeForIndex(index));
    return nodes;
}

// Row numbers are used because they survive a model reset, which model indexes and the selection
// do not.
QList<int> Vx5BookMarkOutlineView::selectedRows() const
{
    const QList<Vx5BookMark *> rows = visibleNodes();
    QList<int> selected;
    for (int row = 0; row < rows.size(); ++row) {
        if (selectionModel()->isSelected(m_dataSource->indexForNode(rows[row])))
            selected.append(row);
    }
    return selected;
}

// In this order a parent comes before its children, which deleting relies on when it runs through
// the list backwards.
QList<Vx5BookMark *> Vx5BookMarkOutlineView::selectedNodesInRowOrder() const
{
    const QList<Vx5BookMark *> rows = visibleNodes();
    QList<Vx5BookMark *> nodes;
    for (int row : selectedRows())
        nodes.append(rows[row]);
    return nodes;
}

void Vx5BookMarkOutlineView::selectRows(const QList<int> &rows)
{
    const QList<Vx5BookMark *> nodes = visibleNodes();
    QItemSelection selection;
    for (int row : rows) {
        // The tree may have fewer visible rows than when the numbers were taken; those past the
        // end are skipped.
        if (row < nodes.size()) {
            const QModelIndex index = m_dataSource->indexForNode(nodes[row]);
            selection.select(index, index);
        }
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

// With several rows selected, the lowest one counts.
Vx5BookMark *Vx5BookMarkOutlineView::selectedBookMark() const
{
    const QList<Vx5BookMark *> nodes = selectedNodesInRowOrder();
    return nodes.isEmpty() ? nullptr : nodes.last();
}

void Vx5BookMarkOutlineView::editBookMark(Vx5BookMark *node)
{
    const QModelIndex index = m_dataSource->indexForNode(node);
    // Null, the root and a detached node have no row to edit.
    if (!index.isValid())
        return;
    scrollTo(index);
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    setCurrentIndex(index);
    edit(index);
}

void Vx5BookMarkOutlineView::rowClicked(const QModelIndex &index)
{
    // A click with a modifier held is left to the view's own selection handling, so it does not
    // move the selection in the text.
    const Qt::KeyboardModifiers held = QGuiApplication::keyboardModifiers();
    Vx5BookMark *node = m_dataSource->nodeForIndex(index);
    Vx5Document *current = document();
    if (!node || !current || (held & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier)))
        return;
    // The text view gets the keyboard focus, so typing after the click goes to the text.
    if (Vx5TextView *view = current->prevTextView())
        view->setFocus();
    current->selectAnchorOfIdentifier(node->identifier());
}

// Walks the tree itself, not the view's rows: the tree may have changed since the last reload.
QSet<const Vx5BookMark *> Vx5BookMarkOutlineView::expandedNodes() const
{
    QSet<const Vx5BookMark *> expanded;
    std::function<void(const Vx5BookMark *)> collect = [&](const Vx5BookMark *parent) {
        for (int i = 0; i < parent->childCount(); ++i) {
            const Vx5BookMark *child = parent->childAt(i);
            // Children of a collapsed node are not visited, so what was open beneath it is not
            // remembered. Pointers are stored because indexes do not outlive the reset.
            if (isExpanded(m_dataSource->indexForNode(child))) {
                expanded.insert(child);
                collect(child);
            }
        }
    };
    if (document())
        collect(document()->rootBookMark());
    return expanded;
}

void Vx5BookMarkOutlineView::restoreExpansion(const QSet<const Vx5BookMark *> &expanded,
                                              const QModelIndex &parent)
{
    for (int row = 0; row < m_dataSource->rowCount(parent); ++row) {
        const QModelIndex index = m_dataSource->index(row, 0, parent);
        // The set is searched by address and its pointers are not followed, so entries for nodes
        // deleted in the meantime do no harm. Parents are opened before their children are looked
        // at.
        if (expanded.contains(m_dataSource->nodeForIndex(index))) {
            expand(index);
            restoreExpansion(expanded, index);
        }
    }
}

void Vx5BookMarkOutlineView::reloadKeepingExpansion()
{
    // Has to be collected before the reload, since the reset closes every row.
    const QSet<const Vx5BookMark *> expanded = expandedNodes();
    m_dataSource->reload();
    restoreExpansion(expanded);
}

// An edit in progress ends before a command changes the rows.
void Vx5BookMarkOutlineView::endNameEditing()
{
    if (state() == QAbstractItemView::EditingState) {
        // The rows are noted first, as the reload below clears the selection.
        const QList<int> rows = selectedRows();
        // Committing passes the typed name through the model's setData(), so a command does not
        // lose it. The reload then closes the editor.
        if (QWidget *editor = indexWidget(currentIndex()))
            commitData(editor);
        reloadKeepingExpansion();
        selectRows(rows);
    }
}

// --- commands

void Vx5BookMarkOutlineView::addBookMarkClicked()
{
    if (Vx5Document *current = document())
        current->bookMarkSelection();
}

// Removes a node, its whole subtree and the anchors of all of them. The document must be set, and
// the node is gone afterwards.
void Vx5BookMarkOutlineView::deleteBooMark(Vx5BookMark *node)
{
    // Runs backwards because each call takes a child out of the list; going forwards would skip
    // every second one.
    for (int i = node->childCount() - 1; i >= 0; --i)
        deleteBooMark(node->childAt(i));
    document()->removeAnchorOfIdentifier(node->identifier());
    node->removeMe();
}

void Vx5BookMarkOutlineView::deleteBookMarkClicked()
{
    endNameEditing();
    if (!document())
        return;
    // The nodes are collected before the selection is cleared, and it is cleared while its indexes
    // still lead to living nodes.
    const QList<Vx5BookMark *> nodes = selectedNodesInRowOrder();
    selectionModel()->clearSelection();
    // From the last row up: a selected node goes before its selected ancestor does.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        deleteBooMark(*it);
    reloadKeepingExpansion();
}

void Vx5BookMarkOutlineView::bmShiftRight()
{
    endNameEditing();
    // Taken before the shift, since the reload drops the selection.
    const QList<int> rows = selectedRows();
    const QList<Vx5BookMark *> newParents =
        Vx5BookMarkShifts::shiftRight(selectedNodesInRowOrder());
    reloadKeepingExpansion();
    // The new parents are opened before the rows are selected again. A closed one would hide the
    // nodes just moved under it, and the saved numbers would then fall on other rows.
    for (Vx5BookMark *parent : newParents)
        expand(m_dataSource->indexForNode(parent));
    selectRows(rows);
}

void Vx5BookMarkOutlineView::bmShiftLeft()
{
    endNameEditing();
    const QList<int> rows = selectedRows();
    Vx5BookMarkShifts::shiftLeft(selectedNodesInRowOrder());
    reloadKeepingExpansion();
    selectRows(rows);
}

void Vx5BookMarkOutlineView::clearAll()
{
    endNameEditing();
    if (Vx5Document *current = document()) {
        // Clears both sides, the anchors in the document and the nodes in the tree; the root
        // itself stays.
        current->removeAllAnchors();
        current->rootBookMark()->removeAllChildren();
    }
    reloadKeepingExpansion();
}

void Vx5BookMarkOutlineView::resetStructure()
{
    endNameEditing();
    if (Vx5Document *current = document())
        current->rebuildBookMarks();
    // Also runs without a document, where the model simply has no rows.
    reloadKeepingExpansion();
}

void Vx5BookMarkOutlineView::importFromFindResults()
{
    if (Vx5Document *current = document())
        current->importFromFindResults(nullptr);
}

void Vx5BookMarkOutlineView::importFromSmartIndex()
{
    if (Vx5Document *current = document())
        current->importFromSmartIndex();
}

void Vx5BookMarkOutlineView::sortByName()
{
    if (Vx5Document *current = document())
        current->rootBookMark()->sortByName();
    reloadKeepingExpansion();
}

void Vx5BookMarkOutlineView::sortByLocation()
{
    if (Vx5Document *current = document()) {
        // Locations are refreshed from the current text first; sorting by those stored before an
        // edit could give a wrong order.
        current->rootBookMark()->updateLocationFor(current->textStorage()->attributedString());
        current->rootBookMark()->sortByLocation();
    }
    reloadKeepingExpansion();
}

// --- drag and drop

void Vx5BookMarkOutlineView::startDrag(Qt::DropActions supportedActions)
{
    const QModelIndexList indexes = selectedIndexes();
    QMimeData *data = m_dataSource->mimeData(indexes);
    // No data means no node was selected, so no drag begins.
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    // A move within the outline is done by the drop itself; nothing is removed here.
    drag->exec(supportedActions, Qt::MoveAction);
    // exec() returns when the drag is over. This also covers a cancelled drag or a drop elsewhere;
    // after a bookmark drop in this outline the lists are already empty.
    m_dataSource->endDrag();
}

void Vx5BookMarkOutlineView::dropEvent(QDropEvent *event)
{
    const bool markRecord =
        event->mimeData()->hasFormat(QStringLiteral("application/x-vellox.MarkObjectPBoardType"));
    // Saved before the base class handles the drop, because an accepted one resets the model.
    const QSet<const Vx5BookMark *> expanded = expandedNodes();
    // The base class calls the model's dropMimeData(), which fills in the nodes that the code
    // below reads.
    QTreeView::dropEvent(event);
    // The source keeps its text: a drop here only names it.
    event->setDropAction(Qt::CopyAction);
    // Moved bookmarks are new nodes whose addresses are not in the set, so they appear collapsed.
    restoreExpansion(expanded);
    if (markRecord) {
        // Null when the drop was refused, and then there is no name to edit.
        if (Vx5BookMark *node = m_dataSource->lastInsertedMark()) {
            // The parent is opened so that the new row is visible for editing. For a top-level
            // node the index is invalid and nothing needs opening.
            expand(m_dataSource->indexForNode(node->parentBookMark()));
            editBookMark(node);
        }
        return;
    }
    const QList<Vx5BookMark *> dropped = m_dataSource->lastDroppedNodes();
    if (dropped.isEmpty())
        return;
    // One drop puts all its nodes under the same target, so the parent of the first serves for
    // all.
    expand(m_dataSource->indexForNode(dropped.first()->parentBookMark()));
    QItemSelection selection;
    for (Vx5BookMark *node : dropped) {
        const QModelIndex index = m_dataSource->indexForNode(node);
        selection.select(index, index);
    }
    // Applied as one selection that replaces the old, so exactly the dropped nodes end up
    // selected.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}
