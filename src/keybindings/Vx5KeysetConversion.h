// Keysets (a modifier unit and a key character per stroke) to and from what else carries
// keys: modifier flags, menu shortcuts and the hex text that stored sets keep.
#pragma once

#include "views/KeyStroke.h"

#include <QKeySequence>
#include <QString>

#include <optional>

namespace Vx5KeysetConversion {

// Modifier flags as key-binding sets count them (the unit shifted left by 16 bits).
namespace flag {
constexpr quint32 shift = 0x20000;
constexpr quint32 control = 0x40000;  // Meta
constexpr quint32 option = 0x80000;   // Alt
constexpr quint32 command = 0x100000; // Ctrl
constexpr quint32 numericPad = 0x200000;
constexpr quint32 mask = 0x1E0000;
} // namespace flag

char16_t modifierFlagToChar(quint32 flags);
quint32 charToModifierFlag(char16_t unit);

// The keyset of a menu shortcut's first stroke: Ctrl+Shift+S is the command unit and "S",
// a shifted key that is no letter keeps the shift in the unit. Empty for no shortcut.
QString keysetOfShortcut(const QKeySequence &shortcut);
// The menu shortcut of a keyset's first stroke (the inverse of keysetOfShortcut).
QKeySequence shortcutOfKeyset(const QString &keyset);

// Keysets hold control and private-use units that XML cannot carry: stored sets keep each
// keyset as the hex digits of its UTF-16 units ("0010" "0073" for Ctrl+S).
QString toHex(const QString &keyset);
// The keyset of hex text, or nothing when the text is not 2 or 4 units in hex.
std::optional<QString> fromHex(const QString &hex);

} // namespace Vx5KeysetConversion
