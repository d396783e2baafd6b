// How keys are shown: a stroke in the key table and the duplicate alert, a menu shortcut in
// the menu outline, and a whole keyset in a key-table cell. Keys are named as the desktop names
// them ("Ctrl+Shift+S", "Alt+Left"), the same text the menus show.
#pragma once

#include <QString>

namespace Vx5KeyDisplayStrings {

// The stroke's modifiers and key; a capital letter is the shifted key. Control characters the
// desktop has no name for keep the key table's names ("[nul]").
QString displayStringFromEvent(char16_t key, quint32 modifierFlags);
// A menu shortcut's stroke, written as displayStringFromEvent writes it.
QString shortcutString(char16_t key, quint32 modifierFlags);
// Each stroke of a keyset shown as displayStringFromEvent and a space; text that is no keyset
// (shorter than a stroke, or ending in a space) is shown as it is.
QString displayStringOfKeyset(const QString &keyset);

} // namespace Vx5KeyDisplayStrings
