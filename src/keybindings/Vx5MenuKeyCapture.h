// Capturing a key as a menu item's shortcut in the current user set, without the outline
// that shows the menus: the item gets a Ctrl key that no other binding holds; Backspace takes
// its shortcut away. The keyset is made as the menus make theirs, so Ctrl+Shift+S is the
// command unit and "S", and Ctrl+Shift+F5 keeps the shift in the unit.
#pragma once

#include <QString>
#include <Qt>

class QAction;
class QMenuBar;
class Vx5KeyBindingSets;

namespace Vx5MenuKeyCapture {

enum class Outcome {
    Bound,        // the key is the item's shortcut now
    Removed,      // Backspace took the item's shortcut away
    Refused,      // beep: no item, no Ctrl key, or a key with no keyset
    Duplicate,    // beep: bound already; alertTitle says to what
    PassOn,       // beep, and the key goes on (an item with a submenu)
    SetIsBuiltIn, // "System Defaults" is not edited: offer to copy it
};

struct Result
{
    Outcome outcome = Outcome::Refused;
    QString alertTitle; // for Duplicate
};

Result capture(QAction *item, QMenuBar *menuBar, Vx5KeyBindingSets &sets, int key,
               Qt::KeyboardModifiers modifiers);

// "%@ is currentry bound to Menu '%@'" or "… Function '%@'" for a bound keyset.
QString duplicateAlertTitle(const QString &keyset, const QString &value, QMenuBar *menuBar);

} // namespace Vx5MenuKeyCapture
