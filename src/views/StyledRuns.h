// The attribute runs over a range of a text storage, and changing them as one undo step that
// puts back what was there. What the style commands and Paste Style Only share; needs no widget.
#pragma once

#include "platform/Range.h"
#include "platform/text/AttributeRuns.h"

#include <QPointer>
#include <QVector>

#include <utility>

namespace platform {
class TextStorage;
class UndoManager;
} // namespace platform

namespace views::styledruns {

using AttributeRuns = QVector<std::pair<platform::Range, platform::Attributes>>;

// One entry per run of the storage inside range (an empty range gives none).
AttributeRuns runsOver(const platform::TextStorage &storage, platform::Range range);
// Sets each run's attributes in one edit batch; the undo manager (may be null) gets the step
// back, whose redo is the same road.
void setRunsUndoably(QPointer<platform::TextStorage> storage, QPointer<platform::UndoManager> undo,
                     const AttributeRuns &runs);

} // namespace views::styledruns
