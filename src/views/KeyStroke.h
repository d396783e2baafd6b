// A key stroke as key bindings see it: a modifier unit and the key's character, both UTF-16
// units, so that a keyset of one or two strokes is a string of two or four units.
#pragma once

#include <QHash>
#include <QString>
#include <Qt>

namespace views {

// Keyset (two units per stroke) -> command name ending in ":" or a menu tag in decimal.
using KeyBindingDictionary = QHash<QString, QString>;

namespace modifierUnit {
constexpr char16_t shift = 0x0002;
constexpr char16_t control = 0x0004; // the Meta key here
constexpr char16_t option = 0x0008;  // the Alt key here
constexpr char16_t command = 0x0010; // the Ctrl key here
constexpr char16_t none = 0xFFFF;
} // namespace modifierUnit

// Key characters of keys that type nothing (the private-use characters key bindings store).
namespace keyCharacter {
constexpr char16_t upArrow = 0xF700;
constexpr char16_t downArrow = 0xF701;
constexpr char16_t leftArrow = 0xF702;
constexpr char16_t rightArrow = 0xF703;
constexpr char16_t f1 = 0xF704;
constexpr char16_t insert = 0xF727;
constexpr char16_t deleteForward = 0xF728;
constexpr char16_t home = 0xF729;
constexpr char16_t end = 0xF72B;
constexpr char16_t pageUp = 0xF72C;
constexpr char16_t pageDown = 0xF72D;
constexpr char16_t help = 0xF746;
constexpr char16_t enter = 0x0003;
constexpr char16_t tab = 0x0009;
constexpr char16_t carriageReturn = 0x000D;
constexpr char16_t backTab = 0x0019;
constexpr char16_t escape = 0x001B;
constexpr char16_t backspace = 0x007F;
} // namespace keyCharacter

struct KeyStroke
{
    char16_t modifier = modifierUnit::none;
    char16_t character = 0;

    QString keyset() const { return QString(QChar(modifier)) + QChar(character); }
    bool operator==(const KeyStroke &) const = default;

    // The stroke of a Qt key event: its modifiers and the key's character without the
    // effect of the modifiers other than Shift. Nothing (character 0) for a bare modifier key.
    static KeyStroke fromKeyEvent(int key, Qt::KeyboardModifiers modifiers, const QString &text);
};

char16_t modifierUnitFor(Qt::KeyboardModifiers modifiers);
// The character of a key that types nothing, or 0 for a key that types a character.
char16_t functionKeyCharacter(int key);
// Vertical text turns the arrow keys a quarter: down acts as right, left as down,
// right as up and up as left. Other characters stay.
char16_t rotatedForVerticalLayout(char16_t character);

} // namespace views
