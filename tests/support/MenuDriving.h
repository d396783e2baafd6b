// Menu items reached as the user reaches them: the item's menu opened (which validates its
// items), then the item chosen.
#pragma once

class QAction;
class QMenuBar;

namespace menudriving {

// Sends aboutToShow of every menu holding the action.
void openMenusOf(QAction *action);
// The item of the bar with the tag, after its menu was opened; nullptr when there is none.
QAction *shownItem(QMenuBar *bar, int tag);

} // namespace menudriving
