// The text tools' replacements made one change of the document: the span from the first to
// the last is rebuilt with its attributes and put back through the first text view, so the
// command is one undo step, one layout invalidation and one change notice.
#include "document/Vx5Document.h"

#include "platform/text/AttributedString.h"
#include "platform/text/TextViewBase.h"
#include "tools/ToolReplacement.h"
#include "views/Vx5TextStorage.h"

using platform::Range;

std::optional<qsizetype> Vx5Document::applyToolReplacements(const QList<ToolReplacement> &edits,
                                                            bool recordUndo)
{
    platform::TextViewBase *view = firstTextView();
    if (!view)
        return std::nullopt;
    if (edits.isEmpty())
        return 0;
    const Range span{edits.first().range.location,
                     edits.last().range.end() - edits.first().range.location};
    const platform::AttributedString before = textStorage()->attributedString().substring(span);
    platform::AttributedString contents = before;
    for (auto it = edits.crbegin(); it != edits.crend(); ++it)
        contents.replaceCharacters(Range{it->range.location - span.location, it->range.length},
                                   it->text);
    if (contents.string() == before.string())
        return 0;
    const bool allowsUndo = view->allowsUndo();
    view->setAllowsUndo(allowsUndo && recordUndo);
    const bool changed = view->replaceCharacters(span, contents);
    view->setAllowsUndo(allowsUndo);
    if (!changed)
        return std::nullopt;
    return contents.length() - span.length;
}
