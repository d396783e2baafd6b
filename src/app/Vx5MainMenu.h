// The menu bar of every document window: the application's commands, each item tagged so that
// validation can recognise it.
#pragma once

class QAction;
class QMenuBar;
class Vx6TabbedWindow;
class Vx6WindowController;

namespace Vx5MainMenu {
void installInWindow(Vx6TabbedWindow *window, Vx6WindowController *controller);
// The action carrying a tag in a window's menus, or nullptr.
QAction *actionWithTag(QMenuBar *menuBar, int tag);
} // namespace Vx5MainMenu
