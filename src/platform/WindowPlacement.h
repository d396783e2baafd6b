// Where a window of its own (a tool window that belongs to no document) opens: inside the
// available area of the screen, frame and title bar included, never larger than that area.
#pragma once

class QWidget;

namespace platform::windowplacement {

// Sizes the window to fit the available area of the active window's screen (the primary one
// without) and centres it there; for a window not shown yet or hidden.
void centreInAvailableArea(QWidget *window);

} // namespace platform::windowplacement
