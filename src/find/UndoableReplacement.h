// One undoable replacement of a range of a text view's storage by attributed text, as replace
// all puts its result in: one edit batch, one undo action that brings the old attributed text
// back (and selects it), asked of the view first.
#pragma once

#include "platform/Range.h"
#include "platform/text/AttributedString.h"

namespace platform {
class TextViewBase;
}

// False, changing nothing, when the view refuses the change.
bool replaceCharactersUndoably(platform::TextViewBase &view, platform::Range range,
                               const platform::AttributedString &replacement);
