/*
 * Turns a Qt key event into the modifier unit and character that keysets are made of. fromKeyEvent
 * tries three sources for the character in turn: the table of function keys, the typed text, then
 * the key code with its case set by Shift. A separate mapping turns the arrow characters for
 * vertical text.
 */
#include "views/KeyStroke.h"

namespace views {

char16_t modifierUnitFor(Qt::KeyboardModifiers modifiers)
{
    char16_t unit = 0;
    if (modifiers & Qt::ShiftModifier)
        unit |= modifierUnit::shift;
    if (modifiers & Qt::MetaModifier)
        unit |= modifierUnit::control;
    if (modifiers & Qt::AltModifier)
        unit |= modifierUnit::option;
    if (modifiers & Qt::ControlModifier)
        unit |= modifierUnit::command;
    // Units combine as bits, so Shift with Alt gives 0x0002 | 0x0008 = 0x000A. Modifiers without a
    // unit, such as the keypad one, leave no trace.
    return unit == 0 ? modifierUnit::none : unit;
}

char16_t functionKeyCharacter(int key)
{
    using namespace keyCharacter;
    // Qt numbers F1 to F35 consecutively, as the stored characters are: F5 becomes 0xF704 + 4 =
    // 0xF708.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return char16_t(f1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Up:
        return upArrow;
    case Qt::Key_Down:
        return downArrow;
    case Qt::Key_Left:
        return leftArrow;
    case Qt::Key_Right:
        return rightArrow;
    case Qt::Key_Insert:
        return insert;
    case Qt::Key_Delete:
        return deleteForward;
    case Qt::Key_Home:
        return home;
    case Qt::Key_End:
        return end;
    case Qt::Key_PageUp:
        return pageUp;
    case Qt::Key_PageDown:
        return pageDown;
    case Qt::Key_Help:
        return help;
    case Qt::Key_Enter:
        return enter;
    case Qt::Key_Tab:
        return tab;
    case Qt::Key_Backtab:
        return backTab;
    case Qt::Key_Return:
        return carriageReturn;
    case Qt::Key_Escape:
        return escape;
    case Qt::Key_Backspace:
        return backspace;
    default:
        return 0;
    }
}

namespace {
bool isBareModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta ||
           key == Qt::Key_Alt || key == Qt::Key_AltGr || key == Qt::Key_CapsLock ||
           key == Qt::Key_Super_L || key == Qt::Key_Super_R;
}

char16_t characterOfKeyCode(int key, bool shifted)
{
    // Qt's codes for keys without a character lie above 0xFFFF and would be cut to a wrong unit by
    // the cast.
    if (key <= 0 || key > 0xFFFF)
        return 0;
    const QChar character{char16_t(key)};
    // Qt reports a letter key by its capital whether or not Shift is down, so Ctrl+A arrives as
    // 0x41 and has to become "a" here.
    return (shifted ? character.toUpper() : character.toLower()).unicode();
}
} // namespace

KeyStroke KeyStroke::fromKeyEvent(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    KeyStroke stroke;
    stroke.modifier = modifierUnitFor(modifiers);
    if (isBareModifierKey(key))
        return stroke;
    // Asked before the text, because these keys can carry control characters as text: the keypad's
    // Enter must become 0x0003, not a carriage return.
    if (const char16_t function = functionKeyCharacter(key)) {
        // Shift-Tab arrives as Backtab; bindings know it as Tab with the shift unit.
        stroke.character = function == keyCharacter::backTab ? keyCharacter::tab : function;
        return stroke;
    }
    // Ctrl and Meta turn letters into control characters: take the key's own character.
    const bool typedPlainly = !(modifiers & (Qt::ControlModifier | Qt::MetaModifier));
    if (typedPlainly && !text.isEmpty() && text.at(0).unicode() >= 0x20 &&
        text.at(0).unicode() != 0x7F) {
        stroke.character = text.at(0).unicode();
        return stroke;
    }
    stroke.character = characterOfKeyCode(key, modifiers & Qt::ShiftModifier);
    // Last resort for a key whose code is no UTF-16 unit: even a control character is taken from
    // the text now.
    if (stroke.character == 0 && !text.isEmpty())
        stroke.character = text.at(0).unicode();
    return stroke;
}

char16_t rotatedForVerticalLayout(char16_t character)
{
    using namespace keyCharacter;
    switch (character) {
    case downArrow:
        return rightArrow;
    case leftArrow:
        return downArrow;
    case rightArrow:
        return upArrow;
    case upArrow:
        return leftArrow;
    default:
        return character;
    }
}

} // namespace views
