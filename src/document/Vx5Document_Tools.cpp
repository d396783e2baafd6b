// What the text tools share on the document: asking before a command runs on the whole text,
// refusing a selection of several ranges, running a worker as one change over one range or
// several, the pattern replacement and the tab-stop test behind many tools.
#include "document/Vx5Document.h"

#include "document/Vx5TextStorage.h"
#include "document/Vx5ToolEditSink.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/UndoManager.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "tools/LineTools.h"
#include "tools/RangeArrays.h"
#include "tools/RunReplacement.h"
#include "tools/TabStopHit.h"
#include "views/AutoIndent.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QFontMetricsF>

// Gives true only when runModal returns 0, and the callers run on the whole text only then. That
// test goes by OK standing first in the buttons list, so the order of the two buttons must stay.
bool Vx5Document::wholeDocumentConfirmFor(const QString &commandName)
{
    platform::AlertSpec spec;
    // The name goes in after the sentence is localized, so a translation may put %@ wherever its
    // grammar needs it. The callers here pass a name that is already localized.
    spec.title = platform::localized("%@ will be carried out for the whole document. Are you sure?")
                     .replace(QStringLiteral("%@"), commandName);
    spec.message = platform::localized("If not, push Cancel button, select the area you want "
                                       "and retry.");
    spec.buttons = {platform::localized("OK"), platform::localized("Cancel")};
    return platform::Alert::runModal(spec) == 0;
}

// Counts the ranges of the first text view, so two or more selected ranges count as rectangular
// whatever their shape. True tells the caller to stop; message decides only whether an alert
// explains why. With no view the answer is false.
bool Vx5Document::checkRectanglarSelectionWithMessage(bool message) const
{
    Vx5TextView *view = m_splitView ? m_splitView->firstTextView() : nullptr;
    if (!view || view->selectedRanges().size() < 2)
        return false;
    if (message) {
        platform::AlertSpec alert;
        alert.title = platform::localized("Rectangular Selection is not allowed.");
        alert.message = platform::localized("This function cannot process rectangular selection.");
        alert.buttons = {platform::localized("OK")};
        alert.window = windowWidget();
        platform::Alert::runModal(alert);
    }
    return true;
}

// Turns each tab into spaces by the width it has in the current layout, not by a fixed count. A
// tab laid out 32 wide with a space 8 wide hands 32 and 8 to spacesForTab.
void Vx5Document::doTabToSpaceForRange(platform::Range range)
{
    Vx5TextView *view = firstPaneTextView();
    if (range.length <= 0 || !view || !view->layoutManager())
        return;
    // The spaces take the document's default attributes and fill the tab's laid-out width
    // measured in their font.
    const platform::Attributes spaceAttributes = defaultTextAttributes(isRichText());
    // Default attributes without a usable font fall back to the layout manager's font, so there is
    // still a space width to measure against.
    const QVariant font = spaceAttributes.value(platform::FontAttributeName);
    const qreal spaceWidth = QFontMetricsF(font.canConvert<QFont>() ? font.value<QFont>()
                                                                    : view->layoutManager()->font())
                                 .horizontalAdvance(u' ');
    platform::LayoutManager *layout = view->layoutManager();
    // The index counts characters of the storage. A tab for which the layout gives no rectangle is
    // treated as one space wide. Capturing by reference is fine because the worker finishes before
    // this method returns.
    const tools::TabSpaceCount spaces = [&](qsizetype index) {
        const QVector<QRectF> rects = layout->rectsForCharacterRange(platform::Range{index, 1});
        return views::AutoIndent::spacesForTab(rects.isEmpty() ? spaceWidth : rects.first().width(),
                                               spaceWidth);
    };
    doToolWorkerForRange(range, [&](const platform::AttributedString &text, platform::Range in,
                                    tools::ToolEditSink &sink) {
        return tools::tabsToSpaces(text, in, spaces, spaceAttributes, sink);
    });
}

// The path by which the range tools change text: it clips the range, lets the worker write through
// the sink, then selects the result. The return value is the change in length, which a caller
// needs if it goes on working on the same stretch.
qsizetype Vx5Document::doToolWorkerForRange(platform::Range range, const ToolRangeWorker &worker,
                                            ToolEditMode mode)
{
    // A range reaching past the end is cut to the text, so workers get only positions that exist.
    range = range.intersection(platform::Range{0, m_textStorage->length()});
    platform::TextViewBase *first = firstTextView();
    // The pointer stays null when the view is absent or does not allow undo. Both the opening and
    // the closing of the group test it, which keeps them paired.
    platform::UndoManager *undo = first && first->allowsUndo() ? first->undoManager() : nullptr;
    Vx5ToolEditSink sink(m_textStorage.get(), first, mode == ToolEditMode::Silent);
    // A worker may make several changes (one per attribute run); they undo as one.
    if (undo)
        undo->beginUndoGrouping();
    const std::optional<platform::Range> worked =
        worker(m_textStorage->attributedString(), range, sink);
    if (undo)
        undo->endUndoGrouping();
    // The worker reports its range in positions from before the edit, so the length change is
    // added here: {10, 5} with 3 characters gained selects {10, 8}. A worker that returns nothing
    // leaves the selection alone.
    if (worked)
        setSelectedRange(platform::Range{worked->location, worked->length + sink.lengthChange()},
                         false);
    return sink.lengthChange();
}

// Runs the command on each range from the last to the first, so an edit shifts only text whose
// range is already done. This relies on ranges in ascending order that do not overlap. The new
// ranges are selected and returned.
QVector<platform::Range> Vx5Document::doToolForRanges(const QVector<platform::Range> &ranges,
                                                      const ToolRangeCommand &rangeCommand,
                                                      bool oneEditingBatch, bool scroll)
{
    platform::TextViewBase *first = firstTextView();
    platform::UndoManager *undo = first && first->allowsUndo() ? first->undoManager() : nullptr;
    // The commands open groups of their own in doToolWorkerForRange. This outer group encloses
    // them, so one undo takes back the work on all ranges.
    if (undo)
        undo->beginUndoGrouping();
    if (oneEditingBatch)
        m_textStorage->beginEditing();
    RangeArray fromEnd;
    for (qsizetype i = ranges.size() - 1; i >= 0; --i) {
        const platform::Range range = ranges.at(i);
        const qsizetype before = m_textStorage->length();
        rangeCommand(range);
        const qsizetype after = m_textStorage->length();
        // Stored as distance from the end, which later edits further left cannot change. With 20
        // characters and ranges {2, 3} and {10, 4}, let the second gain one: {6, 5}. Then let the
        // first lose one: {16, 2}. Measured back from the final length of 20, they are {9, 5} and
        // {2, 2}.
        fromEnd.append(platform::Range{before - range.end(), range.length + after - before});
    }
    if (oneEditingBatch)
        m_textStorage->endEditing();
    if (undo)
        undo->endUndoGrouping();
    const RangeArray results = convertRangesFromStart(m_textStorage->length(), fromEnd);
    // This replaces the selections the single commands set on their way. With no ranges given, the
    // selection and the scroll position stay as they are.
    if (Vx5TextView *view = focusTextView(); view && !results.isEmpty()) {
        view->setSelectedRanges(results);
        if (scroll)
            view->scrollRangeToVisible(results.first());
    }
    return results;
}

namespace {
// Marks count so that a letter and its combining accent stay together, and the underscore keeps a
// name such as my_name whole. Hyphens and apostrophes end a word.
bool isCaseWordCharacter(QChar character)
{
    return character.isLetterOrNumber() || character.isMark() || character == u'_';
}

// The whole words the range touches, at word granularity: letters of every script (ß too),
// digits and combining marks.
platform::Range wordRangeAround(const QString &text, platform::Range range)
{
    // Clipping comes first because both loops index the text from the ends of this range.
    range = range.intersection(platform::Range{0, text.size()});
    // Each end moves outwards on its own. In "foo bar" the caret {5, 0} moves to start 4 and end
    // 7, giving {4, 3}. A caret with no word character on either side stays empty, which
    // runConfirmingToolCommand takes as no selection.
    qsizetype start = range.location;
    while (start > 0 && isCaseWordCharacter(text.at(start - 1)))
        --start;
    qsizetype end = range.end();
    while (end < text.size() && isCaseWordCharacter(text.at(end)))
        ++end;
    return platform::Range{start, end - start};
}

// Fits the selected ranges to the unit a tool works on, before any edit. Words gives one result
// for each given range, in the same order; None hands the ranges back as they are.
QVector<platform::Range> toolRangesWidened(const QString &text,
                                           const QVector<platform::Range> &ranges,
                                           Vx5Document::ToolWidening widening)
{
    switch (widening) {
    case Vx5Document::ToolWidening::Lines:
        return expandToParagraphRangeArray(text, ranges);
    case Vx5Document::ToolWidening::Words: {
        QVector<platform::Range> words;
        for (const platform::Range &range : ranges)
            words.append(wordRangeAround(text, range));
        return words;
    }
    case Vx5Document::ToolWidening::None:
        break;
    }
    return ranges;
}
} // namespace

// Runs at most one of the two commands: rangeCommand on the whole text after a confirmed question,
// or rangesCommand on the widened selection. Neither runs when the document is read-only or the
// user cancels.
void Vx5Document::runConfirmingToolCommand(const char *confirmKey, ToolWidening widening,
                                           const ToolRangeCommand &rangeCommand,
                                           const ToolRangesCommand &rangesCommand)
{
    if (!isEditable()) {
        platform::Alert::beep();
        return;
    }
    const QString &text = m_textStorage->string();
    platform::Range selection = selectedRange();
    // Widening before the test for an empty selection lets a caret inside a word act on that word
    // without a question. Lines are not widened here, so for those tools a bare caret still asks
    // about the whole document.
    if (widening == ToolWidening::Words)
        selection = wordRangeAround(text, selection);
    if (selection.length == 0) {
        if (wholeDocumentConfirmFor(platform::localized(confirmKey)))
            rangeCommand(platform::Range{0, m_textStorage->length()});
        return;
    }
    // If no list of ranges is available, the single selection stands in. It may have been widened
    // to words already, but widening it again gives the same range.
    const QVector<platform::Range> ranges = selectedRanges().value_or(QVector{selection});
    rangesCommand(toolRangesWidened(text, ranges, widening));
}

// Unlike runConfirmingToolCommand this asks nothing: an empty selection is passed on to be
// expanded to its paragraph like any other.
void Vx5Document::runLineToolCommand(const ToolRangesCommand &rangesCommand)
{
    if (!isEditable()) {
        platform::Alert::beep();
        return;
    }
    const QVector<platform::Range> ranges = selectedRanges().value_or(QVector{selectedRange()});
    rangesCommand(expandToParagraphRangeArray(m_textStorage->string(), ranges));
}

// For tools that need one connected range. The selection is passed on exactly as it stands,
// without widening to words or lines.
void Vx5Document::runSingleRangeToolCommand(const char *confirmKey,
                                            const ToolRangeCommand &rangeCommand)
{
    if (!isEditable()) {
        platform::Alert::beep();
        return;
    }
    // Several ranges are refused before selectedRange is read, so the tool does not run on just
    // one of them.
    if (checkRectanglarSelectionWithMessage(true))
        return;
    const platform::Range selection = selectedRange();
    if (selection.length > 0)
        rangeCommand(selection);
    else if (wholeDocumentConfirmFor(platform::localized(confirmKey)))
        rangeCommand(platform::Range{0, m_textStorage->length()});
}

// Returns the number reported by replaceMatches. The lambda writes it into count while
// doToolWorkerForRange is still running, and returns no range, so the replaced stretch does not
// become the selection.
int Vx5Document::doReplaceFrom(const QString &pattern, const QString &replacementTemplate,
                               platform::Range range, quint32 regexOptions)
{
    int count = 0;
    doToolWorkerForRange(range,
                         [&](const platform::AttributedString &text, platform::Range in,
                             tools::ToolEditSink &sink) -> std::optional<platform::Range> {
                             count = tools::replaceMatches(text, in, pattern, replacementTemplate,
                                                           regexOptions, sink);
                             return std::nullopt;
                         });
    return count;
}

// Gathers the geometry around one character and leaves the decision to
// tools::isCharacterInTabStop. The positions come from the layout, so they hold only for the text
// as it is laid out at the moment of the call.
bool Vx5Document::isCharacterInTabStop(qsizetype index, const QRectF &lineRect,
                                       platform::Range lineRange,
                                       const QList<platform::TabStop> &tabStops,
                                       double defaultTabInterval)
{
    const double pad = platform::TextContainer::DefaultLineFragmentPadding;
    tools::CharacterSpan character;
    // The container's padding is taken off all horizontal positions alike, so that they count from
    // where the line's text begins.
    character.left = locationForCharacterAtIndex(index).x() - pad;
    character.lineRight = lineRect.right() - pad;
    // The last character of the line has no successor there, so the line's right edge serves
    // instead. For the line range {10, 5}, index 13 looks at character 14, while index 14 uses the
    // edge.
    character.next = index + 1 < lineRange.end() ? locationForCharacterAtIndex(index + 1).x() - pad
                                                 : character.lineRight;
    character.afterTab = index > 0 && m_textStorage->characterAt(index - 1) == u'\t';
    return tools::isCharacterInTabStop(character, tabStops, defaultTabInterval);
}

// The attributes go to each layout manager of the storage and not into the text itself, so the
// stored attributes stay unchanged.
void Vx5Document::addTemporaryAttributes(const platform::Attributes &attributes,
                                         platform::Range range)
{
    for (platform::LayoutManager *layout : m_textStorage->layoutManagers()) {
        for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
            layout->addTemporaryAttribute(it.key(), it.value(), range);
    }
}
