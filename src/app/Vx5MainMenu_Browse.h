// The browsers in a window's Browse menu, before its separator and "Browse with All
// Browsers": one item per listed browser whose application exists, tagged by its row, with
// the row's shortcut. Rebuilt whenever the list changes.
#pragma once

class QMenuBar;
class Vx6WindowController;

namespace Vx5MainMenu {
void installBrowseItems(QMenuBar *menuBar, Vx6WindowController *controller);
} // namespace Vx5MainMenu
