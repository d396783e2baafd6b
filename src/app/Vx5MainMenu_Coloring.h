// The language sets in a window's Coloring menu, after its fixed items, rebuilt whenever the
// sets change.
#pragma once

class QMenuBar;
class Vx6WindowController;

namespace Vx5MainMenu {
void installColoringItems(QMenuBar *menuBar, Vx6WindowController *controller);
} // namespace Vx5MainMenu
