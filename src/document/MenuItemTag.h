// The tag of the menu item that sent a command (kept in the action's data); 0 without an item.
#pragma once

#include <QAction>

inline int menuItemTag(const QAction *sender)
{
    return sender ? sender->data().toInt() : 0;
}
