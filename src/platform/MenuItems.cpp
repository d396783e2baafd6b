/*
 * Walks a menu bar's tree of actions into a flat list and searches that list for a tag.
 */
#include "platform/MenuItems.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {
void collectMenuBarItems(QMenu *menu, QList<QAction *> &items)
{
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        // A submenu's own action comes just before the items inside it.
        items.append(action);
        if (action->menu())
            collectMenuBarItems(action->menu(), items);
    }
}
} // namespace

namespace platform::menuitems {

QList<QAction *> allItems(QMenuBar *menuBar)
{
    QList<QAction *> items;
    for (QAction *menuAction : menuBar->actions()) {
        if (QMenu *menu = menuAction->menu())
            collectMenuBarItems(menu, items);
    }
    return items;
}

QAction *itemWithTag(QMenuBar *menuBar, int tag)
{
    for (QAction *action : allItems(menuBar)) {
        // The isValid() test matters for tag 0: an action without data would also convert to 0 and
        // match.
        if (!action->menu() && action->data().isValid() && action->data().toInt() == tag)
            return action;
    }
    return nullptr;
}

} // namespace platform::menuitems
