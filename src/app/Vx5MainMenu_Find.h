// The Find submenu of the Edit menu: the find panel and the find and replace commands of the
// find model, with the tags the toolbar's field menus borrow their titles from.
#pragma once

class QMenu;
class QMenuBar;

namespace Vx5MainMenu {
// Adds the submenu to the bar's Edit menu (made when the bar has none yet); answers it.
QMenu *installFindMenu(QMenuBar *bar);
} // namespace Vx5MainMenu
