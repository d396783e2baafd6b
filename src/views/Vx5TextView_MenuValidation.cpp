// The menu commands this view answers itself, and the items it validates by tag; any other
// item it answers is enabled.
#include "views/Vx5TextView.h"

#include "names/Vx5MenuTags.h"
#include "platform/UndoManager.h"
#include "views/EditingViewDocument.h"

#include <algorithm>

namespace {
// A multiple selection can mix carets and real ranges, so one range with a length is enough.
bool hasSelectedText(const QVector<platform::Range> &ranges)
{
    for (const platform::Range &range : ranges) {
        if (range.length > 0)
            return true;
    }
    return false;
}

// A tenth of the spacing, cut to a whole number but at least 1, so a command still moves small
// values: 25 gives 2, and 9 gives 0, raised to 1.
int lineSpaceStep(int spacing)
{
    return std::max(1, int(spacing * 0.1));
}
} // namespace

// The step comes from the current spacing, so this need not undo an increase: 19 goes up by 1 to
// 20, then down by 2 to 18. A spacing of 0 is left alone.
void Vx5TextView::decreaseLineSpace(QAction *)
{
    EditingViewDocument *doc = document();
    const int spacing = doc ? int(doc->linespaceForRange(selectedRange())) : 0;
    if (spacing > 0)
        doc->setlineSpace(float(std::max(0, spacing - lineSpaceStep(spacing))));
}

void Vx5TextView::increaseLineSpace(QAction *)
{
    if (EditingViewDocument *doc = document()) {
        const int spacing = int(doc->linespaceForRange(selectedRange()));
        doc->setlineSpace(float(spacing + lineSpaceStep(spacing)));
    }
}

bool Vx5TextView::validateMenuItem(QAction *item) const
{
    if (!item)
        return true;
    const int tag = item->data().toInt();
    using namespace menutag;
    switch (tag) {
    case edit::undo:
        return isEditable() && undoManager() && undoManager()->canUndo();
    case edit::redo:
        return isEditable() && undoManager() && undoManager()->canRedo();
    case edit::cut:
    case edit::copy:
    case edit::deleteBackward:
    case edit::jumpToSelection:
        return hasSelectedText(selectedRanges());
    default:
        break;
    }
    // This is a numeric span, so a tag added between these two values becomes a rich-text-only
    // command as well.
    if (tag >= format::underline && tag <= format::lowerBaseline)
        return isRichText();
    return platform::TextViewBase::validateMenuItem(item); // the text-checking items
}
