// The Help menu's search field, above its fixed items.
#pragma once

class QMenu;

namespace Vx5MainMenu {
void installHelpItems(QMenu *helpMenu);
} // namespace Vx5MainMenu
