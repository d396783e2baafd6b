// The menu bar of every document window: the application's commands, each item tagged so that
// validation can recognise it.
#pragma once

class QAction;
class QMenu;
class QMenuBar;
class Vx6TabbedWindow;
class Vx6WindowController;
class Vx5Document;

namespace Vx5MainMenu {
void installInWindow(Vx6TabbedWindow *window, Vx6WindowController *controller);
// The action carrying a tag in a window's menus, or nullptr.
QAction *actionWithTag(QMenuBar *menuBar, int tag);
} // namespace Vx5MainMenu

namespace Vx5DocumentMenuValidation {
// "Revert..." (or "Revert" when Vx5OpenSimpleRever is on), enabled for a document with a file.
void validateRevertItem(QAction *item, const Vx5Document *document);
// Titles of the toggles in the View menu, from the document's state; all disabled without one.
void validateViewItems(QMenu *menu, const Vx5Document *document);
} // namespace Vx5DocumentMenuValidation
