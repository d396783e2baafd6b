// The items this view validates itself, by tag; any other item it answers is enabled.
#include "views/Vx5TextView.h"

#include "platform/UndoManager.h"

namespace {
bool hasSelectedText(const QVector<platform::Range> &ranges)
{
    for (const platform::Range &range : ranges) {
        if (range.length > 0)
            return true;
    }
    return false;
}
} // namespace

bool Vx5TextView::validateMenuItem(QAction *item) const
{
    if (!item)
        return true;
    const int tag = item->data().toInt();
    switch (tag) {
    case 120100:
        return isEditable() && undoManager() && undoManager()->canUndo();
    case 120200:
        return isEditable() && undoManager() && undoManager()->canRedo();
    case 120300: case 120400: case 120600: case 182400:
        return hasSelectedText(selectedRanges());
    default:
        break;
    }
    if (tag >= 140201 && tag <= 140206)
        return isRichText();
    return true;
}
