#include "keybindings/Vx5KeyDisplayStrings.h"

#include "keybindings/Vx5KeysetConversion.h"

namespace Vx5KeyDisplayStrings {

namespace {
const char *const kControlNames[] = {
    "[nul]", "[SOH]", "[STX]", "[enter]", "[EOT]", "[ENQ]",    "[ACK]", "[BEL]",
    nullptr, "[tab]", "[LF]",  "[VT]",    "[FF]",  "[return]", "[SO]",  "[SI]",
    "[DLE]", "[DC1]", "[DC2]", "[DC3]",   "[DC4]", "[NAK]",    "[SYN]", "[ETB]",
    "[CAN]", "[EM]",  "[SUB]", "[esc]",   "[FS]",  "[GS]",     "[RS]",  "[US]",
};

QString nativeText(const QKeySequence &sequence)
{
    return sequence.toString(QKeySequence::NativeText);
}

QKeySequence sequenceOf(char16_t unit, char16_t key)
{
    return Vx5KeysetConversion::shortcutOfKeyset(QString(QChar(unit)) + QChar(key));
}

// "Ctrl+Alt+": the desktop's text of the same modifiers on another key, cut before the key.
QString modifierText(char16_t unit)
{
    return nativeText(sequenceOf(unit, u'a')).chopped(1);
}

// Keys a key sequence has no character or name for keep the key table's own names.
QString keyTableName(char16_t key)
{
    if (key < 0x20 && kControlNames[key])
        return QString::fromLatin1(kControlNames[key]);
    if (key == 0xF72A)
        return QStringLiteral("[begin]");
    return QStringLiteral("[%1]").arg(uint(key), 4, 16, QLatin1Char('0'));
}

// Characters of the key table that name a key the key sequences know by another code.
int qtKeyOfOtherCharacter(char16_t key)
{
    switch (key) {
    case 0x08:
        return Qt::Key_Backspace;
    case 0x19:
        return Qt::Key_Backtab;
    case 0xF739:
        return Qt::Key_Clear;
    default:
        return 0;
    }
}

bool isPrivateUse(char16_t key)
{
    return key >= 0xE000 && key <= 0xF8FF;
}
} // namespace

// As the desktop writes keys (QKeySequence's native text: "Ctrl+Shift+S"), so the key table,
// its alerts and the menus name a key alike.
QString displayStringFromEvent(char16_t key, quint32 modifierFlags)
{
    const char16_t unit = Vx5KeysetConversion::modifierFlagToChar(modifierFlags);
    if (const int other = qtKeyOfOtherCharacter(key))
        return modifierText(unit) + nativeText(QKeySequence(other));
    const QKeySequence sequence = sequenceOf(unit, key);
    const bool named = !sequence.isEmpty() && sequence[0].key() >= Qt::Key_Escape;
    if (named || (key >= 0x20 && !isPrivateUse(key)))
        return nativeText(sequence);
    return modifierText(unit) + keyTableName(key);
}

QString shortcutString(char16_t key, quint32 modifierFlags)
{
    return displayStringFromEvent(key, modifierFlags);
}

QString displayStringOfKeyset(const QString &keyset)
{
    if (keyset.size() < 2 || keyset.endsWith(QLatin1Char(' ')))
        return keyset;
    QString text;
    for (qsizetype i = 0; i + 1 < keyset.size(); i += 2) {
        const quint32 flags = Vx5KeysetConversion::charToModifierFlag(keyset.at(i).unicode());
        text += displayStringFromEvent(keyset.at(i + 1).unicode(), flags) + QLatin1Char(' ');
    }
    return text;
}

} // namespace Vx5KeyDisplayStrings
