// How keys are shown: a stroke in the key table and the duplicate alert, a menu shortcut in
// the menu outline, and a whole keyset in a key-table cell.
#pragma once

#include <QString>

namespace Vx5KeyDisplayStrings {

// Modifier glyphs (Meta, Shift, Alt, Ctrl) then the key upper-cased or its name ("[tab]").
QString displayStringFromEvent(char16_t key, quint32 modifierFlags);
// Shift (also for a capital letter), Meta, Alt, Ctrl glyphs, then the key's glyph or itself
// upper-cased.
QString shortcutString(char16_t key, quint32 modifierFlags);
// Each stroke of a keyset shown as displayStringFromEvent and a space; text that is no keyset
// (shorter than a stroke, or ending in a space) is shown as it is.
QString displayStringOfKeyset(const QString &keyset);

} // namespace Vx5KeyDisplayStrings
