// The tag of the menu item that sent a command: the action's "tag" property, else its data.
#pragma once

#include <QAction>

inline int menuItemTag(const QAction *sender)
{
    if (!sender)
        return 0;
    const QVariant tag = sender->property("tag");
    return tag.isValid() ? tag.toInt() : sender->data().toInt();
}
