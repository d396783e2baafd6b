// Replacements that pastes and drops make as one undo step: of several pieces, or of styled text.
#include "platform/text/TextViewBase.h"

#include "platform/text/AttributedString.h"
#include "platform/text/TextStorage.h"

#include <QApplication>

namespace platform {

namespace {

// Puts text in place of range and records the inverse, with the attributes of what was there,
// so undo and redo go through the same road. Selects what was put in.
void replaceAttributedUndoably(QPointer<TextStorage> storage, QPointer<UndoManager> undoManager,
                               QPointer<TextViewBase> view, Range range,
                               const AttributedString &text)
{
    if (!storage)
        return;
    range = range.intersection(Range{0, storage->length()});
    const AttributedString replaced = storage->attributedString().substring(range);
    storage->beginEditing();
    storage->replaceCharacters(range, text);
    storage->endEditing();
    const Range inserted{range.location, text.length()};
    if (undoManager) {
        undoManager->registerUndo(
            [=] { replaceAttributedUndoably(storage, undoManager, view, inserted, replaced); });
    }
    if (view) {
        view->setSelectedRanges({inserted});
        view->didChangeText();
    }
}

} // namespace

bool TextViewBase::replaceCharactersInRanges(const QVector<Range> &ranges,
                                             const QVector<QString> &texts)
{
    if (!textStorage() || ranges.isEmpty() || ranges.size() != texts.size())
        return false;
    for (const Range &range : ranges) {
        if (!shouldChangeTextInRange(range, QString()))
            return false;
    }
    m_typing.reset();
    applyReplacements(ranges, texts, false);
    return true;
}

void TextViewBase::pasteText(const QString &text)
{
    insertPastedText(text);
}

bool TextViewBase::replaceCharacters(Range range, const AttributedString &text)
{
    if (!textStorage() || !shouldChangeTextInRange(range, text.string()))
        return false;
    m_typing.reset();
    replaceAttributedUndoably(textStorage(), m_allowsUndo ? m_undoManager : nullptr, this, range,
                              text);
    return true;
}

void TextViewBase::pasteAttributedText(const AttributedString &text)
{
    if (text.length() == 0 || !textStorage())
        return;
    beginUserEvent();
    if (!replaceCharacters(selectedRange(), text)) {
        QApplication::beep();
        return;
    }
    setSelectedRange(Range{selectedRange().end(), 0});
    scrollRangeToVisible(selectedRange());
}

} // namespace platform
