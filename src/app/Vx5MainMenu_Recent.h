// The File menu's items for opening again what was opened before: Open Recent, the templates
// submenu and Open Location.
#pragma once

class QMenu;

namespace Vx5MainMenu {
// Appends the items to the File menu; their submenus follow the controller's lists.
void installRecentItems(QMenu *fileMenu);
} // namespace Vx5MainMenu
