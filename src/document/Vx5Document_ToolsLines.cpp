// The line and word tools of the Tools menu: case, blanks, tabs, duplicate and reversed lines,
// Unicode normalisation. The work is done by the workers of tools/LineTools.
#include "document/Vx5Document.h"

#include "document/Vx5TextStorage.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "tools/LineTools.h"

#include <QTextOption>

using platform::Range;

namespace {
using LineWorker = std::function<std::optional<Range>(const platform::AttributedString &, Range,
                                                      tools::ToolEditSink &)>;

// A worker of tools/LineTools as the document's range worker.
Vx5Document::ToolRangeWorker asRangeWorker(LineWorker worker)
{
    // The worker is copied into the lambda, so the result does not depend on the argument's
    // lifetime. Its returned range is passed through and ends up as the selection.
    return [worker](const platform::AttributedString &text, Range range,
                    tools::ToolEditSink &sink) { return worker(text, range, sink); };
}

// The flag comes as a plain number from the menu commands: 0 for upper, 1 for lower, 2 for
// capitalized. Any value other than 1 and 2 gives upper case.
tools::CaseConversion caseConversion(int flag)
{
    switch (flag) {
    case 1:
        return tools::CaseConversion::Lower;
    case 2:
        return tools::CaseConversion::Capitalized;
    default:
        return tools::CaseConversion::Upper;
    }
}

// A count of zero picks a sentence of its own, so the user gets an answer even when nothing was
// changed. The number is put in after localization, which lets a translation place it freely.
void reportNormalization(bool decompose, qsizetype count)
{
    platform::AlertSpec alert;
    if (decompose)
        alert.title = count ? platform::localized("%d precomposed characters were decomposed.")
                                  .replace(QStringLiteral("%d"), QString::number(count))
                            : platform::localized("No precomposed characters were found.");
    else
        alert.title =
            count ? platform::localized("%d combining character sequences were precomposed.")
                        .replace(QStringLiteral("%d"), QString::number(count))
                  : platform::localized("No combining character sequences were found.");
    alert.buttons = {platform::localized("OK")};
    platform::Alert::runModal(alert);
}
} // namespace

// Works on exactly the range it is given. Growing a caret or a partial selection to whole words is
// done earlier, by the Words widening of the menu commands.
void Vx5Document::doChangeCaseForRange(Range range, int conversionFlag)
{
    const tools::CaseConversion conversion = caseConversion(conversionFlag);
    doToolWorkerForRange(range, [conversion](const platform::AttributedString &text, Range in,
                                             tools::ToolEditSink &sink) {
        return tools::changeCase(text, in, conversion, sink);
    });
}

// The same flag serves all ranges, and doToolForRanges makes them one undo step and selects them
// afterwards.
void Vx5Document::doChangeCaseForRanges(const QVector<Range> &ranges, int conversionFlag)
{
    doToolForRanges(ranges, [&](Range range) { doChangeCaseForRange(range, conversionFlag); });
}

void Vx5Document::doFullwidthSpaceToSingleForRange(Range range)
{
    doToolWorkerForRange(range, asRangeWorker(tools::fullwidthSpaceToSingle));
}

void Vx5Document::doFullwidthSpaceToSingleForRanges(const QVector<Range> &ranges)
{
    doToolForRanges(ranges, [&](Range range) { doFullwidthSpaceToSingleForRange(range); });
}

// Does not widen the range itself. The menu command passes whole lines or the whole text; another
// caller has to see to that on its own.
void Vx5Document::doRemoveTailingSpacesForRange(Range range)
{
    doToolWorkerForRange(range, asRangeWorker(tools::removeTrailingBlanks));
}

void Vx5Document::doRemoveTailingSpacesForRanges(const QVector<Range> &ranges)
{
    doToolForRanges(ranges, [&](Range range) { doRemoveTailingSpacesForRange(range); });
}

// As with trailing blanks, the range is taken as given, so the widening to lines has to happen
// before this call.
void Vx5Document::doRemovePrecedingSpacesForRange(Range range)
{
    doToolWorkerForRange(range, asRangeWorker(tools::removeLeadingBlanks));
}

void Vx5Document::doRemovePrecedingSpacesForRanges(const QVector<Range> &ranges)
{
    doToolForRanges(ranges, [&](Range range) { doRemovePrecedingSpacesForRange(range); });
}

// Spaces can become a tab only where the layout has a tab stop, so the worker gets a probe that
// answers this for a character and its paragraph.
void Vx5Document::doSpaceToTabForRange(Range range)
{
    const tools::TabStopProbe probe = [this](qsizetype index, Range paragraph) {
        platform::ParagraphStyle style = defaultParagraphStyle();
        // The style is read at the paragraph's first character and used for the whole paragraph.
        // Where no style is stored, the document's default one stays in force.
        const QVariant own =
            m_textStorage->attributeAt(platform::ParagraphStyleAttributeName, paragraph.location);
        if (own.canConvert<platform::ParagraphStyle>())
            style = own.value<platform::ParagraphStyle>();
        // Without an interval of its own a paragraph's tabs stop where the layout puts them.
        const double interval = style.usableTabInterval().value_or(QTextOption().tabStopDistance());
        // The paragraph stands in for the line: its range limits the look at the next character,
        // and the right edge is that of the fragment holding its first character.
        return isCharacterInTabStop(index,
                                    lineFragmentUsedRectForCharacterAtIndex(paragraph.location),
                                    paragraph, style.tabStops, interval);
    };
    // The worker refers to probe and, through it, to this document. That holds because
    // doToolWorkerForRange runs it before returning.
    doToolWorkerForRange(
        range, [&](const platform::AttributedString &text, Range in, tools::ToolEditSink &sink) {
            return tools::spacesToTabs(text, in, probe, sink);
        });
}

void Vx5Document::doSpaceToTabForRanges(const QVector<Range> &ranges)
{
    doToolForRanges(ranges, [&](Range range) { doSpaceToTabForRange(range); });
}

void Vx5Document::doTabToSpaceForRanges(const QVector<Range> &ranges)
{
    doToolForRanges(ranges, [&](Range range) { doTabToSpaceForRange(range); });
}

// Serves both the counting and the removing command; withCount is the only difference between them
// and is handed straight to the worker.
void Vx5Document::doRemoveDuplicateLinesForRange(Range range, bool withCount)
{
    doToolWorkerForRange(range, [withCount](const platform::AttributedString &text, Range in,
                                            tools::ToolEditSink &sink) {
        return tools::removeDuplicateLines(text, in, withCount, sink);
    });
}

void Vx5Document::doRevertLinesForRange(Range range)
{
    doToolWorkerForRange(range, asRangeWorker(tools::reverseLines));
}

// Returns the count the worker reports, not the change in length. No range is handed back, so a
// run on the whole document does not select all of the text.
qsizetype Vx5Document::normalizeUnicodeWithDecompose(bool decompose, Range range)
{
    qsizetype count = 0;
    doToolWorkerForRange(range,
                         [&](const platform::AttributedString &text, Range in,
                             tools::ToolEditSink &sink) -> std::optional<Range> {
                             count = tools::normalizeUnicode(text, in, decompose, sink);
                             return std::nullopt;
                         });
    return count;
}

// Adds up the counts: ranges giving 2 and 3 return 5. The call inside the lambda passes a single
// Range and so picks the other overload. Here the ranges do end up selected, since doToolForRanges
// sets them.
qsizetype Vx5Document::normalizeUnicodeWithDecompose(bool decompose, const QVector<Range> &ranges)
{
    qsizetype count = 0;
    doToolForRanges(ranges,
                    [&](Range range) { count += normalizeUnicodeWithDecompose(decompose, range); });
    return count;
}

// ---- the commands ----------------------------------------------------------------------------

void Vx5Document::toUpper(QAction *)
{
    // The flag 0 reaches the default branch of caseConversion, which is upper case. With the Words
    // widening, a caret in "foo" converts the whole word without asking.
    runConfirmingToolCommand(
        "'To Upper'", ToolWidening::Words, [this](Range range) { doChangeCaseForRange(range, 0); },
        [this](const QVector<Range> &ranges) { doChangeCaseForRanges(ranges, 0); });
}

// Passes flag 1 on both paths, so the whole text and the selected words get the same conversion.
void Vx5Document::toLower(QAction *)
{
    runConfirmingToolCommand(
        "'To Lower'", ToolWidening::Words, [this](Range range) { doChangeCaseForRange(range, 1); },
        [this](const QVector<Range> &ranges) { doChangeCaseForRanges(ranges, 1); });
}

void Vx5Document::captalize(QAction *)
{
    runConfirmingToolCommand(
        "'Capitalize'", ToolWidening::Words,
        [this](Range range) { doChangeCaseForRange(range, 2); },
        [this](const QVector<Range> &ranges) { doChangeCaseForRanges(ranges, 2); });
}

// With no widening, just the selected characters are looked at; a bare caret leads to the question
// about the whole document.
void Vx5Document::fullwidthSpaceToSingle(QAction *)
{
    runConfirmingToolCommand(
        "'Full-width Space To Single Spaces'", ToolWidening::None,
        [this](Range range) { doFullwidthSpaceToSingleForRange(range); },
        [this](const QVector<Range> &ranges) { doFullwidthSpaceToSingleForRanges(ranges); });
}

// A selection may stop in mid-line, before the blanks at the end. Widening to lines brings them
// into the range.
void Vx5Document::removeTailingSpace(QAction *)
{
    runConfirmingToolCommand(
        "'Remove Tailing Spaces'", ToolWidening::Lines,
        [this](Range range) { doRemoveTailingSpacesForRange(range); },
        [this](const QVector<Range> &ranges) { doRemoveTailingSpacesForRanges(ranges); });
}

// Lines are needed here for the other end: a selection starting in mid-line would otherwise miss
// the blanks before it.
void Vx5Document::removePrecedingSpace(QAction *)
{
    runConfirmingToolCommand(
        "'Remove Preceding Spaces'", ToolWidening::Lines,
        [this](Range range) { doRemovePrecedingSpacesForRange(range); },
        [this](const QVector<Range> &ranges) { doRemovePrecedingSpacesForRanges(ranges); });
}

void Vx5Document::spaceToTab(QAction *)
{
    runConfirmingToolCommand(
        "'Space To Tab'", ToolWidening::None, [this](Range range) { doSpaceToTabForRange(range); },
        [this](const QVector<Range> &ranges) { doSpaceToTabForRanges(ranges); });
}

// Takes the selection as it is, so tabs outside it on the same line stay tabs.
void Vx5Document::tabToSpace(QAction *)
{
    runConfirmingToolCommand(
        "'Tab To Space'", ToolWidening::None, [this](Range range) { doTabToSpaceForRange(range); },
        [this](const QVector<Range> &ranges) { doTabToSpaceForRanges(ranges); });
}

// Duplicates are judged within one connected range, hence the single-range route, which refuses a
// selection of several ranges.
void Vx5Document::countDuplicateLines(QAction *)
{
    runSingleRangeToolCommand("'Count Duplicates'",
                              [this](Range range) { doRemoveDuplicateLinesForRange(range, true); });
}

void Vx5Document::removeDuplicates(QAction *)
{
    runSingleRangeToolCommand("'Remove Duplicates'", [this](Range range) {
        doRemoveDuplicateLinesForRange(range, false);
    });
}

// Reordering needs one range as well. Without a selection it reverses the whole text, once the
// user has agreed.
void Vx5Document::reverseLines(QAction *)
{
    runSingleRangeToolCommand("Reversing", [this](Range range) { doRevertLinesForRange(range); });
}

namespace {
// Asks as every confirming command does, then tells how the length changed.
void runNormalizationCommand(Vx5Document *document, bool decompose, const char *confirmKey)
{
    qsizetype count = 0;
    // Tells a run that found nothing from no run at all. Both leave count at 0, but only the first
    // should be reported; after Cancel or on a read-only document no result alert follows.
    bool ran = false;
    // Both lambdas write to the locals above by reference, which works because the command is
    // finished when this call returns.
    document->runConfirmingToolCommand(
        confirmKey, Vx5Document::ToolWidening::None,
        [&](Range range) {
            count = document->normalizeUnicodeWithDecompose(decompose, range);
            ran = true;
        },
        [&](const QVector<Range> &ranges) {
            count = document->normalizeUnicodeWithDecompose(decompose, ranges);
            ran = true;
        });
    if (ran)
        reportNormalization(decompose, count);
}
} // namespace

void Vx5Document::DecomposeUnicode(QAction *)
{
    runNormalizationCommand(this, true, "Unicode\u3000Normalize (Decompose)");
}

void Vx5Document::PrecomposeUnicode(QAction *)
{
    runNormalizationCommand(this, false, "Unicode\u3000Normalize (Precompose)");
}
