// Utility windows (the find panels, the mark list, progress panels: the application's tool
// windows) float above the document windows, as panels do: they belong to the front document
// window (transient for it, so the window manager keeps them above it when it raises it) and
// are raised above it whenever it comes to the front, without taking the keyboard from it.
#pragma once

#include <QList>

class QWidget;

namespace Vx6UtilityWindows {

// Whether the top-level widget is a utility window: a tool window that is no pop-up.
bool isUtilityWindow(const QWidget *window);
// The utility windows now shown.
QList<QWidget *> shownUtilityWindows();
// Gives every utility window to the front document window and raises the shown ones; the
// active window stays active.
void raiseAboveDocumentWindows(QWidget *frontDocumentWindow);

} // namespace Vx6UtilityWindows
