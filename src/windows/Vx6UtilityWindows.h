// Utility windows (the find panels, the mark list, progress panels: the application's tool
// windows) float above the document windows, as panels do: whenever a document window comes to
// the front they are raised above it again, without taking the keyboard from its text.
#pragma once

#include <QList>

class QWidget;

namespace Vx6UtilityWindows {

// Whether the top-level widget is a utility window: a tool window that is no pop-up.
bool isUtilityWindow(const QWidget *window);
// The utility windows now shown.
QList<QWidget *> shownUtilityWindows();
// Raises every shown utility window; the active window stays active.
void raiseAboveDocumentWindows();

} // namespace Vx6UtilityWindows
