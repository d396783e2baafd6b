#include "views/KeyBindingSource.h"

namespace views {

namespace {
KeyBindingSource::Provider &installedProvider()
{
    static KeyBindingSource::Provider provider;
    return provider;
}

QString keyset(char16_t modifier, char16_t character)
{
    return KeyStroke{modifier, character}.keyset();
}

KeyBindingDictionary makeBuiltInTextBindings()
{
    using namespace keyCharacter;
    namespace mod = modifierUnit;
    const char16_t shiftCommand = mod::shift | mod::command;
    struct Row { char16_t modifier; char16_t character; const char *command; };
    static const Row rows[] = {
        {mod::none, upArrow, "moveUp:"},
        {mod::none, downArrow, "moveDown:"},
        {mod::none, leftArrow, "moveLeft:"},
        {mod::none, rightArrow, "moveRight:"},
        {mod::shift, upArrow, "moveUpAndModifySelection:"},
        {mod::shift, downArrow, "moveDownAndModifySelection:"},
        {mod::shift, leftArrow, "moveLeftAndModifySelection:"},
        {mod::shift, rightArrow, "moveRightAndModifySelection:"},
        {mod::command, leftArrow, "moveWordLeft:"},
        {mod::command, rightArrow, "moveWordRight:"},
        {shiftCommand, leftArrow, "moveWordLeftAndModifySelection:"},
        {shiftCommand, rightArrow, "moveWordRightAndModifySelection:"},
        {mod::none, home, "moveToBeginningOfLine:"},
        {mod::none, end, "moveToEndOfLine:"},
        {mod::shift, home, "moveToBeginningOfLineAndModifySelection:"},
        {mod::shift, end, "moveToEndOfLineAndModifySelection:"},
        {mod::command, home, "moveToBeginningOfDocument:"},
        {mod::command, end, "moveToEndOfDocument:"},
        {shiftCommand, home, "moveToBeginningOfDocumentAndModifySelection:"},
        {shiftCommand, end, "moveToEndOfDocumentAndModifySelection:"},
        {mod::none, pageUp, "pageUp:"},
        {mod::none, pageDown, "pageDown:"},
        {mod::shift, pageUp, "pageUpAndModifySelection:"},
        {mod::shift, pageDown, "pageDownAndModifySelection:"},
        {mod::none, backspace, "deleteBackward:"},
        {mod::shift, backspace, "deleteBackward:"},
        {mod::none, deleteForward, "deleteForward:"},
        {mod::command, backspace, "deleteWordBackward:"},
        {mod::command, deleteForward, "deleteWordForward:"},
        {mod::none, carriageReturn, "insertNewline:"},
        {mod::shift, carriageReturn, "insertNewline:"},
        {mod::none, enter, "insertNewline:"},
        {mod::none, tab, "insertTab:"},
        {mod::none, escape, "cancelOperation:"},
        {mod::control, u'a', "moveToBeginningOfParagraph:"},
        {mod::control, u'e', "moveToEndOfParagraph:"},
        {mod::control, u'f', "moveForward:"},
        {mod::control, u'b', "moveBackward:"},
        {mod::control, u'n', "moveDown:"},
        {mod::control, u'p', "moveUp:"},
        {mod::control, u'd', "deleteForward:"},
        {mod::control, u'h', "deleteBackward:"},
        {mod::control, u'k', "deleteToEndOfParagraph:"},
        {mod::control, u'y', "yank:"},
        {mod::control, u't', "transpose:"},
        {mod::control, u'l', "centerSelectionInVisibleArea:"},
        {mod::control, u'o', "insertNewlineIgnoringFieldEditor:"},
        {mod::control, u'v', "pageDown:"},
        {mod::control, u'q', "insertControlCode:"},
    };
    KeyBindingDictionary bindings;
    for (const Row &row : rows)
        bindings.insert(keyset(row.modifier, row.character), QString::fromLatin1(row.command));
    return bindings;
}
} // namespace

KeyBindingDictionary KeyBindingSource::current()
{
    const Provider &provider = installedProvider();
    return provider ? provider() : builtInTextBindings();
}

void KeyBindingSource::setProvider(Provider provider)
{
    installedProvider() = std::move(provider);
}

const KeyBindingDictionary &KeyBindingSource::builtInTextBindings()
{
    static const KeyBindingDictionary bindings = makeBuiltInTextBindings();
    return bindings;
}

} // namespace views
