// The menu bar of every document window, built from the rows of Vx5MainMenuItems. Each item
// sends its command by name along the window's chain (Vx5CommandForwarding); its state is
// validated when its menu opens and again before its shortcut runs.
#pragma once

#include <QList>

class QAction;
class QMenu;
class QMenuBar;
class Vx6TabbedWindow;
class Vx6WindowController;

namespace Vx5MainMenu {
// Puts the menus' titles in the window's bar now and leaves their items to the window, which
// fills them after its first paint or when they are asked for.
void installInWindow(Vx6TabbedWindow *window, Vx6WindowController *controller);
// The items of a window's menus, tags and shortcuts, in a bar of no window (the key-binding
// editor lists them); choosing them does nothing.
void fillDetachedMenuBar(QMenuBar *menuBar);
// The action carrying a tag in a window's menus and their submenus, or nullptr.
QAction *actionWithTag(QMenuBar *menuBar, int tag);
// Every item of the bar, submenus included, depth first.
QList<QAction *> allItems(QMenuBar *menuBar);
// Sets enabled, check marks and titles of a menu's items and those of its submenus.
void validateMenu(QMenu *menu, Vx6WindowController *controller);
// Validates one item; true when enabled.
bool validateItem(QAction *item, Vx6WindowController *controller);
// What choosing the item does: validate it, then send its command.
void performItem(QAction *item, Vx6WindowController *controller);
} // namespace Vx5MainMenu
