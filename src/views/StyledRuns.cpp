/*
 * Splits a range of a text storage into attribute runs and writes such runs back as one undoable
 * edit. The setter first collects the present runs with the reader, and its undo step feeds them
 * to the setter again.
 */
#include "views/StyledRuns.h"

#include "platform/UndoManager.h"
#include "platform/text/TextStorage.h"

#include <algorithm>

using platform::Range;

namespace views::styledruns {

AttributeRuns runsOver(const platform::TextStorage &storage, Range range)
{
    AttributeRuns runs;
    for (qsizetype index = range.location; index < range.end();) {
        Range effective;
        const platform::Attributes attributes = storage.attributesAt(index, &effective);
        const Range run = effective.intersection(range);
        // An empty overlap becomes a one-character run, and the next line advances by at least
        // one, so the loop ends whatever effective range comes back.
        runs.append({run.isEmpty() ? Range{index, 1} : run, attributes});
        index = std::max(index + 1, run.end());
    }
    return runs;
}

void setRunsUndoably(QPointer<platform::TextStorage> storage, QPointer<platform::UndoManager> undo,
                     const AttributeRuns &runs)
{
    if (!storage || runs.isEmpty())
        return;
    // The old attributes must be read before the first write replaces them.
    AttributeRuns before;
    for (const auto &run : runs)
        before += runsOver(*storage, run.first);
    storage->beginEditing();
    for (const auto &run : runs)
        storage->setAttributes(run.first, run.second);
    storage->endEditing();
    if (undo)
        undo->registerUndo([storage, undo, before] { setRunsUndoably(storage, undo, before); });
}

} // namespace views::styledruns
