// The items of a menu bar, its submenus included, and the item carrying a tag.
#pragma once

#include <QList>

class QAction;
class QMenuBar;

namespace platform::menuitems {

// Every item of the bar, submenus included, depth first; separators left out.
QList<QAction *> allItems(QMenuBar *menuBar);
// The item (not a submenu) whose data is the tag, or nullptr.
QAction *itemWithTag(QMenuBar *menuBar, int tag);

} // namespace platform::menuitems
