/*
 * Presents the live menus of a menu bar as a two-column tree. No copy of the menus is kept: an
 * index carries a pointer to its QAction, and rows are worked out anew from the menus at each
 * call. Going down, childrenOf() filters each submenu through isListed(); going up, parentOf()
 * finds the menu that holds an action. Both directions must use the same filtered list, or row
 * numbers would disagree. An index must not be used after its action is gone.
 */
#include "prefs/Vx5ShortcutKeyDataSource.h"

#include "keybindings/Vx5KeyDisplayStrings.h"
#include "keybindings/Vx5KeysetConversion.h"
#include "names/Vx5MenuTags.h"
#include "platform/Localization.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace {

QString shownTitle(const QAction *item)
{
    QString title = item->text();
    title.remove(QLatin1Char('&'));
    return title.isEmpty() ? QStringLiteral("Vellox X") : title;
}

QString shownShortcut(const QAction *item)
{
    // The keyset holds the modifier character first and the key second, so anything shorter than
    // two characters is shown as no shortcut.
    const QString keyset = Vx5KeysetConversion::keysetOfShortcut(item->shortcut());
    if (keyset.size() < 2)
        return {};
    const quint32 flags = Vx5KeysetConversion::charToModifierFlag(keyset.at(0).unicode());
    return Vx5KeyDisplayStrings::shortcutString(keyset.at(1).unicode(), flags);
}
} // namespace

Vx5ShortcutKeyDataSource::Vx5ShortcutKeyDataSource(QMenuBar *menuBar, QObject *parent)
    : QAbstractItemModel(parent), m_menuBar(menuBar)
{
}

bool Vx5ShortcutKeyDataSource::isShortcutItem(const QAction *item)
{
    if (item->isSeparator())
        return false;
    // Missing or non-numeric data converts to 0, so an untagged item is not a shortcut item. Both
    // ends of the browser range are excluded too.
    const int tag = item->data().toInt();
    return tag != 0 && tag != menutag::macro::scriptItem &&
           (tag < menutag::view::firstBrowser || tag > menutag::view::lastBrowser);
}

// A submenu without a tag of its own is listed for the tagged items inside it.
bool Vx5ShortcutKeyDataSource::isListed(const QAction *item)
{
    if (isShortcutItem(item))
        return true;
    if (!item->menu() || item->isSeparator())
        return false;
    // The test calls itself for nested submenus, so one tagged item at any depth lists all the
    // menus above it. An empty submenu is not listed.
    const QList<QAction *> children = item->menu()->actions();
    return std::any_of(children.cbegin(), children.cend(), &isListed);
}

// Menus of the bar itself are not filtered, so one without shortcut items still has a row. Once
// the menu bar is destroyed, the guarded pointer is null and the tree is empty.
QList<QAction *> Vx5ShortcutKeyDataSource::childrenOf(const QAction *item) const
{
    if (!item) // the top level: every menu of the bar
        return m_menuBar ? m_menuBar->actions() : QList<QAction *>();
    QList<QAction *> children;
    if (QMenu *menu = item->menu()) {
        for (QAction *child : menu->actions()) {
            if (isListed(child))
                children.append(child);
        }
    }
    return children;
}

// An action can be associated with other objects than menus, such as the menu bar, and these are
// passed over. For an item directly in the bar the result is therefore normally null.
QAction *Vx5ShortcutKeyDataSource::parentOf(const QAction *item) const
{
    for (QObject *widget : item->associatedObjects()) {
        if (auto *menu = qobject_cast<QMenu *>(widget); menu && menu->actions().contains(item))
            return menu->menuAction();
    }
    return nullptr;
}

QAction *Vx5ShortcutKeyDataSource::itemAt(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<QAction *>(index.internalPointer()) : nullptr;
}

QModelIndex Vx5ShortcutKeyDataSource::indexOfItem(QAction *item) const
{
    if (!item)
        return {};
    QAction *parentItem = parentOf(item);
    // Being in the bar wins over being in another menu as well, which agrees with parent().
    if (parentItem && m_menuBar && m_menuBar->actions().contains(item))
        parentItem = nullptr;
    const qsizetype row = childrenOf(parentItem).indexOf(item);
    return row < 0 ? QModelIndex() : createIndex(int(row), 0, item);
}

// Makes views read the rows again. Persistent indexes are not adjusted between the signals, so
// this suits changed shortcuts but not added, removed or moved items.
void Vx5ShortcutKeyDataSource::shortcutsChanged()
{
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}

QModelIndex Vx5ShortcutKeyDataSource::index(int row, int column, const QModelIndex &parent) const
{
    const QList<QAction *> children = childrenOf(itemAt(parent));
    if (row < 0 || row >= children.size() || column < 0 || column > ShortCutKeys)
        return {};
    // Both columns of a row carry the same action, so itemAt() works for either.
    return createIndex(row, column, children.at(row));
}

QModelIndex Vx5ShortcutKeyDataSource::parent(const QModelIndex &child) const
{
    QAction *item = itemAt(child);
    if (!item || !m_menuBar || m_menuBar->actions().contains(item))
        return {};
    return indexOfItem(parentOf(item));
}

int Vx5ShortcutKeyDataSource::rowCount(const QModelIndex &parent) const
{
    // Children hang from the first column alone, matching indexOfItem(), which makes parent
    // indexes in column 0.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return int(childrenOf(itemAt(parent)).size());
}

int Vx5ShortcutKeyDataSource::columnCount(const QModelIndex &) const
{
    return 2;
}

QVariant Vx5ShortcutKeyDataSource::data(const QModelIndex &index, int role) const
{
    const QAction *item = itemAt(index);
    if (!item || role != Qt::DisplayRole)
        return {};
    if (index.column() == MenuItemTitle)
        return shownTitle(item);
    return item->menu() ? QString() : shownShortcut(item);
}

QVariant Vx5ShortcutKeyDataSource::headerData(int section, Qt::Orientation orientation,
                                              int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == MenuItemTitle ? platform::localized("Menu Item")
                                    : platform::localized("Shortcut");
}

Qt::ItemFlags Vx5ShortcutKeyDataSource::flags(const QModelIndex &index) const
{
    const QAction *item = itemAt(index);
    if (!item)
        return Qt::NoItemFlags;
    // Only items without a submenu are chosen for a key; the outline never edits in place.
    return item->menu() ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
