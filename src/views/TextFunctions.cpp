/*
 * Keeps the fixed list of command names and answers whether a given name is among them. The list
 * gives the order and a set built from it gives the quick lookup, so a name added to the list is
 * known to both. Each is built on first use and then stays unchanged for the life of the program.
 */
#include "views/TextFunctions.h"

#include <QSet>

namespace views::TextFunctions {

const QStringList &names()
{
    // Being static, the list outlives every call, so callers may keep the returned reference. Each
    // name carries its trailing colon, which is part of the text that is compared.
    static const QStringList list = {
        "moveUp:",
        "moveDown:",
        "moveBackward:",
        "moveForward:",
        "moveLeft:",
        "moveRight:",
        "moveWordLeft:",
        "moveWordRight:",
        "moveToBeginningOfLine:",
        "moveToEndOfLine:",
        "moveToBeginningOfParagraph:",
        "moveToEndOfParagraph:",
        "moveToBeginningOfDocument:",
        "moveToEndOfDocument:",
        "moveUpAndModifySelection:",
        "moveDownAndModifySelection:",
        "moveLeftAndModifySelection:",
        "moveRightAndModifySelection:",
        "moveWordLeftAndModifySelection:",
        "moveWordRightAndModifySelection:",
        "moveToBeginningOfLineAndModifySelection:",
        "moveToEndOfLineAndModifySelection:",
        "moveParagraphBackwardAndModifySelection:",
        "moveParagraphForwardAndModifySelection:",
        "moveToBeginningOfDocumentAndModifySelection:",
        "moveToEndOfDocumentAndModifySelection:",
        "pageUp:",
        "pageDown:",
        "pageUpAndModifySelection:",
        "pageDownAndModifySelection:",
        "scrollLineUp:",
        "scrollLineDown:",
        "scrollPageUp:",
        "scrollPageDown:",
        "scrollToBeginningOfDocument:",
        "scrollToEndOfDocument:",
        "insertTab:",
        "insertNewline:",
        "insertNewlineIgnoringFieldEditor:",
        "insertPageBreak:",
        "insertControlCode:",
        "deleteBackward:",
        "deleteForward:",
        "deleteWordBackward:",
        "deleteWordForward:",
        "deleteToEndOfParagraph:",
        "deleteBackwardByDecomposingPreviousCharacter:",
        "centerSelectionInVisibleArea:",
        "transpose:",
        "yank:",
        "cancelOperation:",
        "complete:",
        "cycleToNextInputKeyboardLayout:",
        "cycleToNextInputScript:",
        "increaseLineSpace:",
        "decreaseLineSpace:",
        "selectToolbarFindField:",
        "undo:",
        "redo:",
        "cut:",
        "copy:",
        "paste:",
        "shiftLeft:",
        "shiftRight:",
        "ATOKUndoFixing:",
        "toggleRegExpression:",
        "moveUpAndScroll:",
        "moveDownAndScroll:",
    };
    return list;
}

bool isTextFunction(const QString &name)
{
    // Both iterators must come from the same list, which holds because names() returns a
    // reference; returned by value, the two calls would give iterators into different temporaries.
    static const QSet<QString> known(names().cbegin(), names().cend());
    // The comparison is exact and case-sensitive: "moveUp:" is found, "moveUp" and "moveup:" are
    // not.
    return known.contains(name);
}

} // namespace views::TextFunctions
