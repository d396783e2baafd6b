#include "keybindings/Vx5KeyDisplayStrings.h"

#include "keybindings/Vx5KeysetConversion.h"

namespace Vx5KeyDisplayStrings {

namespace flag = Vx5KeysetConversion::flag;

namespace {
const char *const kControlNames[] = {
    "[nul]", "[SOH]", "[STX]", "[enter]", "[EOT]", "[ENQ]", "[ACK]", "[BEL]",
    nullptr, "[tab]", "[LF]", "[VT]", "[FF]", "[return]", "[SO]", "[SI]",
    "[DLE]", "[DC1]", "[DC2]", "[DC3]", "[DC4]", "[NAK]", "[SYN]", "[ETB]",
    "[CAN]", "[EM]", "[SUB]", "[esc]", "[FS]", "[GS]", "[RS]", "[US]",
};

constexpr char16_t kF1 = 0xF704;
constexpr char16_t kF35 = 0xF726;

QString eventKeyName(char16_t key)
{
    if (key == 0x08)
        return QString(QChar(0x232B));
    if (key < 0x20)
        return QString::fromLatin1(kControlNames[key]);
    if (key >= kF1 && key <= kF35)
        return QStringLiteral("[F%1]").arg(key - kF1 + 1);
    switch (key) {
    case 0x20: return QStringLiteral("[space]");
    case 0x7F: return QStringLiteral("[delete]");
    case 0xF700: return QString(QChar(0x2191));
    case 0xF701: return QString(QChar(0x2193));
    case 0xF702: return QString(QChar(0x2190));
    case 0xF703: return QString(QChar(0x2192));
    case 0xF727: return QStringLiteral("[ins]");
    case 0xF728: return QString(QChar(0x2326));
    case 0xF729: return QStringLiteral("[home]");
    case 0xF72A: return QStringLiteral("[begin]");
    case 0xF72B: return QStringLiteral("[end]");
    case 0xF72C: return QStringLiteral("[pg up]");
    case 0xF72D: return QStringLiteral("[pg dn]");
    case 0xF739: return QStringLiteral("[clear]");
    case 0xF746: return QStringLiteral("[help]");
    default: return QString(QChar(key));
    }
}

QString shortcutKeyName(char16_t key)
{
    if (key >= kF1 && key <= kF35)
        return QStringLiteral("F%1").arg(key - kF1 + 1);
    switch (key) {
    case 0x03: return QString(QChar(0x2324));
    case 0x09: return QString(QChar(0x21E5));
    case 0x0D: return QString(QChar(0x21A9));
    case 0xF700: return QString(QChar(0x2191));
    case 0xF701: return QString(QChar(0x2193));
    case 0xF702: return QString(QChar(0x2190));
    case 0xF703: return QString(QChar(0x2192));
    case 0xF729: return QString(QChar(0x2196));
    case 0xF72B: return QString(QChar(0x2198));
    case 0xF72C: return QString(QChar(0x21DE));
    case 0xF72D: return QString(QChar(0x21DF));
    case 0xF746: return QStringLiteral("HELP");
    default: return QString(QChar(key)).toUpper();
    }
}

void appendGlyph(QString &text, quint32 flags, quint32 bit, char16_t glyph)
{
    if (flags & bit)
        text += QChar(glyph);
}
} // namespace

QString displayStringFromEvent(char16_t key, quint32 modifierFlags)
{
    QString text;
    appendGlyph(text, modifierFlags, flag::control, 0x2303);
    appendGlyph(text, modifierFlags, flag::shift, 0x21E7);
    appendGlyph(text, modifierFlags, flag::option, 0x2325);
    appendGlyph(text, modifierFlags, flag::command, 0x2318);
    return text + eventKeyName(QChar(key).toUpper().unicode());
}

QString shortcutString(char16_t key, quint32 modifierFlags)
{
    QString text;
    if (modifierFlags & flag::shift || QChar(key).isUpper())
        text += QChar(0x21E7);
    appendGlyph(text, modifierFlags, flag::control, 0x2303);
    appendGlyph(text, modifierFlags, flag::option, 0x2325);
    appendGlyph(text, modifierFlags, flag::command, 0x2318);
    return text + shortcutKeyName(key);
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
