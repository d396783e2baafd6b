// Menu items reached as the user reaches them: the item's menu opened (which validates its
// items), then the item chosen.
#pragma once

class QAction;
class QMenuBar;
class Vx5Document;

namespace menudriving {

// Sends aboutToShow of every menu holding the action.
void openMenusOf(QAction *action);
// The item of the bar with the tag, after its menu was opened; nullptr when there is none.
QAction *shownItem(QMenuBar *bar, int tag);
// Whether the tagged item of the document's window is there and enabled for the document.
bool isEnabled(Vx5Document *document, int tag);
// Chooses the tagged item of the document's window, as a click on it does; false when the
// item is missing or disabled.
bool choose(Vx5Document *document, int tag);

} // namespace menudriving
