/*
 * Replaces a range of a storage and registers the opposite replacement as the undo action. That
 * action calls the same function, which registers its own opposite in turn.
 */
#include "find/UndoableReplacement.h"

#include "platform/UndoManager.h"
#include "platform/text/TextStorage.h"
#include "platform/text/TextViewBase.h"

#include <QPointer>

using platform::AttributedString;
using platform::Range;

namespace {

// Undo and redo go through the same road; each selects what it put in.
void replaceRecordingInverse(QPointer<platform::TextStorage> storage,
                             QPointer<platform::UndoManager> undoManager,
                             QPointer<platform::TextViewBase> view, Range range,
                             const AttributedString &replacement, bool select)
{
    // The undo action may run after the storage is gone; the QPointer is null then.
    if (!storage)
        return;
    range = range.intersection(Range{0, storage->length()});
    // Must be copied before the edit, since it is the text that undo puts back.
    const AttributedString replaced = storage->attributedString().substring(range);
    storage->beginEditing();
    storage->replaceCharacters(range, replacement);
    storage->endEditing();
    // Replacing {10, 3} by 5 characters registers an undo that replaces {10, 5} by the old 3.
    const Range inserted{range.location, replacement.length()};
    if (undoManager) {
        undoManager->registerUndo(
            [=] { replaceRecordingInverse(storage, undoManager, view, inserted, replaced, true); });
    }
    if (!view)
        return;
    if (select)
        view->setSelectedRange(inserted);
    view->didChangeText();
}

} // namespace

bool replaceCharactersUndoably(platform::TextViewBase &view, Range range,
                               const AttributedString &replacement)
{
    if (!view.textStorage() || !view.shouldChangeTextInRange(range, replacement.string()))
        return false;
    view.breakUndoCoalescing();
    // Without undo a null manager is passed and no inverse is registered; the final false leaves
    // the selection alone.
    replaceRecordingInverse(view.textStorage(), view.allowsUndo() ? view.undoManager() : nullptr,
                            &view, range, replacement, false);
    return true;
}
