/*
 * Translates keysets to and from Qt shortcuts and hex text, and modifier units to and from flags,
 * without keeping any state. A stroke is two UTF-16 units, the modifiers and then the character.
 * The shortcut functions handle the first stroke only.
 */
#include "keybindings/Vx5KeysetConversion.h"

#include <cctype>

namespace Vx5KeysetConversion {

using views::KeyStroke;
namespace mod = views::modifierUnit;

// Masked flags of 0x100000 become the unit 0x0010. No flags become mod::none, which
// charToModifierFlag turns back into 0.
char16_t modifierFlagToChar(quint32 flags)
{
    const char16_t unit = char16_t((flags & flag::mask) >> 16);
    return unit == 0 ? mod::none : unit;
}

quint32 charToModifierFlag(char16_t unit)
{
    return unit == mod::none ? 0 : quint32(unit) << 16;
}

namespace {
// Characters without case, such as digits or kana, do not count, as they cannot show Shift by a
// capital.
bool isLetter(char16_t character)
{
    return QChar(character).isLetter() && QChar(character).toUpper() != QChar(character).toLower();
}

struct NamedKey
{
    int key;
    char16_t character;
};

int qtKeyOfFunctionCharacter(char16_t character)
{
    using namespace views::keyCharacter;
    // Both ranges run in step, so f1 + 4 gives Qt::Key_F5.
    if (character >= f1 && character < f1 + 35)
        return Qt::Key_F1 + (character - f1);
    static const NamedKey keys[] = {
        {Qt::Key_Up, upArrow},     {Qt::Key_Down, downArrow},
        {Qt::Key_Left, leftArrow}, {Qt::Key_Right, rightArrow},
        {Qt::Key_Insert, insert},  {Qt::Key_Delete, deleteForward},
        {Qt::Key_Home, home},      {Qt::Key_End, end},
        {Qt::Key_PageUp, pageUp},  {Qt::Key_PageDown, pageDown},
        {Qt::Key_Help, help},      {Qt::Key_Enter, enter},
        {Qt::Key_Tab, tab},        {Qt::Key_Return, carriageReturn},
        {Qt::Key_Escape, escape},  {Qt::Key_Backspace, backspace},
    };
    for (const NamedKey &named : keys) {
        if (named.character == character)
            return named.key;
    }
    return 0;
}
} // namespace

QString keysetOfShortcut(const QKeySequence &shortcut)
{
    if (shortcut.isEmpty())
        return {};
    const QKeyCombination combination = shortcut[0];
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    const int key = int(combination.key());
    if (key == 0 || key == Qt::Key_unknown)
        return {};
    char16_t character = views::functionKeyCharacter(key);
    // Qt reports Shift+Tab as a key of its own; it is kept as a tab with the shift unit.
    if (key == Qt::Key_Backtab)
        character = views::keyCharacter::tab;
    if (character == 0 && key <= 0xFFFF)
        character = QChar(char16_t(key)).toLower().unicode();
    if (character == 0)
        return {};
    const bool shifted = modifiers & Qt::ShiftModifier || key == Qt::Key_Backtab;
    char16_t unit = views::modifierUnitFor(modifiers & ~Qt::ShiftModifier);
    if (shifted && isLetter(character)) {
        character = QChar(character).toUpper().unicode(); // the capital carries the shift
    } else if (shifted) {
        // mod::none is a marker and not a set of bits, so shift replaces it instead of being
        // added.
        unit = unit == mod::none ? mod::shift : char16_t(unit | mod::shift);
    }
    return KeyStroke{unit, character}.keyset();
}

QKeySequence shortcutOfKeyset(const QString &keyset)
{
    if (keyset.size() < 2)
        return {};
    const char16_t unit = keyset.at(0).unicode();
    const char16_t character = keyset.at(1).unicode();
    Qt::KeyboardModifiers modifiers;
    if (unit != mod::none) {
        if (unit & mod::shift)
            modifiers |= Qt::ShiftModifier;
        // Control maps to Qt's Meta and command to Qt's Control, the way Qt names these keys on
        // macOS.
        if (unit & mod::control)
            modifiers |= Qt::MetaModifier;
        if (unit & mod::option)
            modifiers |= Qt::AltModifier;
        if (unit & mod::command)
            modifiers |= Qt::ControlModifier;
    }
    int key = qtKeyOfFunctionCharacter(character);
    if (key == 0) {
        // "s" and "S" both give the S key, and the capital adds Shift, which undoes what
        // keysetOfShortcut did.
        const QChar upper = QChar(character).toUpper();
        if (isLetter(character) && upper == QChar(character))
            modifiers |= Qt::ShiftModifier;
        key = upper.unicode();
    }
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(key)));
}

QString toHex(const QString &keyset)
{
    QString hex;
    for (QChar unit : keyset)
        hex += QStringLiteral("%1").arg(unit.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return hex;
}

std::optional<QString> fromHex(const QString &hex)
{
    // One stroke takes 8 digits and two take 16; other lengths are refused.
    if (hex.size() != 8 && hex.size() != 16)
        return std::nullopt;
    QString keyset;
    for (qsizetype i = 0; i < hex.size(); i += 4) {
        const QString digits = hex.mid(i, 4);
        for (QChar digit : digits) {
            // Checked digit by digit because toUInt alone would also take text such as "0x1F".
            if (!isxdigit(digit.unicode()))
                return std::nullopt;
        }
        const uint unit = digits.toUInt(nullptr, 16);
        keyset += QChar(char16_t(unit));
    }
    return keyset;
}

} // namespace Vx5KeysetConversion
