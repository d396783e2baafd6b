// Repairing text that was decoded with the wrong encoding: its bytes in that encoding are
// decoded again with the right one. Attachments stay; the text around each is repaired as a
// stretch of its own.
#include "document/Vx5Document.h"

#include "document/Vx5FixGrabledSheet.h"
#include "document/Vx5SheetController.h"
#include "document/Vx5TextStorage.h"
#include "platform/UndoManager.h"
#include "platform/text/AttributedString.h"
#include "platform/text/RichTextAttributes.h"
#include "platform/text/TextViewBase.h"
#include "tools/Vx5GarbledRepair.h"
#include "views/Vx5TextView.h"

using platform::Range;

namespace {

// The stretch re-decoded, with the attributes of its last run.
void appendRedecoded(platform::AttributedString &result, const platform::AttributedString &text,
                     Range stretch, platform::StringEncoding wrong, platform::StringEncoding right)
{
    // A stretch is empty when an attachment opens the range, closes it or follows another
    // attachment directly. Returning here also keeps stretch.end() - 1 from pointing at a
    // character outside the stretch.
    if (stretch.isEmpty())
        return;
    const QString repaired = garbledrepair::redecoded(text.view(stretch), wrong, right);
    result.replaceCharacters(
        Range{result.length(), 0},
        platform::AttributedString(repaired, text.attributesAt(stretch.end() - 1)));
}

} // namespace

void Vx5Document::showFixGrabledSheet(QAction *)
{
    // The sheet gets its document before it is asked for the text, and is shown last, so it
    // already has both when it appears.
    if (Vx5SheetController *controller = loadSheetController()) {
        Vx5FixGrabledSheet *sheet = controller->fixGrabledSheet();
        sheet->setDocument(this);
        sheet->getGrabledText();
        controller->beginSheet(sheet);
    }
}

// Mends the selected ranges from the last to the first, so a replacement that changes the length
// leaves the offsets of the ranges still to do valid. All replacements form one undo group when
// the view allows undo.
void Vx5Document::fixGarbledSelection(platform::StringEncoding wrongEncoding,
                                      platform::StringEncoding rightEncoding)
{
    platform::TextViewBase *view = firstTextView();
    const std::optional<QVector<Range>> ranges = selectedRanges();
    if (!view || !ranges || ranges->isEmpty() || ranges->last().isEmpty())
        return;
    // The distance from the end survives later work, because that work lies nearer the start. With
    // 100 characters and ranges {10,4} and {50,6}, mending the second to 3 characters stores
    // {44,3}, then the first to 2 stores {83,2}. At the final length of 95 they become {10,2} and
    // {48,3}.
    QVector<std::pair<qsizetype, qsizetype>> worked; // distance from the end, new length
    platform::UndoManager *undo = view->allowsUndo() ? view->undoManager() : nullptr;
    if (undo)
        undo->beginUndoGrouping();
    for (auto it = ranges->crbegin(); it != ranges->crend(); ++it) {
        const qsizetype tail = textStorage()->length() - it->end();
        doFixEncodingForRange(*it, wrongEncoding, rightEncoding);
        // Prepending undoes the backward walk, so the results come out in text order.
        worked.prepend({tail, textStorage()->length() - tail - it->location});
    }
    if (undo)
        undo->endUndoGrouping();
    QVector<Range> results;
    for (const auto &[tail, length] : worked)
        results.append(Range{textStorage()->length() - tail - length, length});
    // This replaces the selection that each doFixEncodingForRange call left behind. The results
    // cannot be empty here, since an empty list of ranges returned at the start.
    if (Vx5TextView *focus = focusTextView()) {
        focus->setSelectedRanges(results);
        focus->scrollRangeToVisible(results.first());
    }
}

void Vx5Document::doFixEncodingForRange(Range range, platform::StringEncoding wrongEncoding,
                                        platform::StringEncoding rightEncoding)
{
    platform::TextViewBase *view = firstTextView();
    if (range.isEmpty() || !view)
        return;
    // The storage stays untouched until the whole result is built, so the offsets below all refer
    // to the old text.
    const platform::AttributedString &text = textStorage()->attributedString();
    platform::AttributedString result;
    qsizetype stretchStart = range.location;
    for (qsizetype index = range.location; index < range.end();) {
        Range run;
        const QVariant attachment =
            text.attributeAt(platform::AttachmentAttributeName, index, &run);
        // The run reported may reach beyond the range, so it is clipped. If nothing is left, one
        // character is taken, which keeps the loop moving forward.
        run = run.intersection(range);
        if (run.isEmpty())
            run = Range{index, 1};
        // Only the attachment characters of the run are pictures; the rest is text to mend.
        for (qsizetype at = run.location; attachment.isValid() && at < run.end(); ++at) {
            if (text.characterAt(at) != QChar(platform::AttachmentCharacter))
                continue;
            appendRedecoded(result, text, Range{stretchStart, at - stretchStart}, wrongEncoding,
                            rightEncoding);
            result.replaceCharacters(Range{result.length(), 0}, text.substring(Range{at, 1}));
            stretchStart = at + 1;
        }
        index = run.end();
    }
    // The text after the last attachment, or the whole range when it has none. For two letters, an
    // attachment and two letters from 0, the loop mends {0,2} and this call mends {3,2}.
    appendRedecoded(result, text, Range{stretchStart, range.end() - stretchStart}, wrongEncoding,
                    rightEncoding);
    view->replaceCharacters(range, result);
    setSelectedRange(Range{range.location, result.length()}, false);
}
