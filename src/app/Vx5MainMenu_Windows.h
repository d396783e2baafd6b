// The window items at the end of a window's Window menu (see Vx5WindowsMenu).
#pragma once

class QMenu;
class Vx6TabbedWindow;

namespace Vx5MainMenu {
// Adds the window items after the menu's fixed items and keeps them up to date; the window
// itself is listed from the moment it shows.
void installWindowsItems(QMenu *windowMenu, Vx6TabbedWindow *window);
} // namespace Vx5MainMenu
