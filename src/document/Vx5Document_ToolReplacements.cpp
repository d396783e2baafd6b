// The text tools' replacements made one change of the document: the span from the first to
// the last is rebuilt with its attributes and handed to the tools' edit sink, so the command is
// one undo step, one layout invalidation and one change notice (none of them when silent).
#include "document/Vx5Document.h"

#include "platform/text/AttributedString.h"
#include "tools/ToolEditSink.h"
#include "tools/ToolReplacement.h"

using platform::Range;

qsizetype Vx5Document::applyToolReplacements(const QList<ToolReplacement> &edits, bool recordUndo)
{
    if (edits.isEmpty())
        return 0;
    const Range span{edits.first().range.location,
                     edits.last().range.end() - edits.first().range.location};
    return doToolWorkerForRange(
        span,
        [&edits](const platform::AttributedString &text, Range within,
                 tools::ToolEditSink &sink) -> std::optional<Range> {
            const platform::AttributedString before = text.substring(within);
            platform::AttributedString contents = before;
            for (auto it = edits.crbegin(); it != edits.crend(); ++it)
                contents.replaceCharacters(
                    Range{it->range.location - within.location, it->range.length}, it->text);
            if (contents.string() != before.string())
                sink.replaceSpan(within, contents);
            return std::nullopt;
        },
        recordUndo ? ToolEditMode::Announced : ToolEditMode::Silent);
}
