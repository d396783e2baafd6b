// Replace all: every match in the selection ranges or the whole text of a document replaced as
// one change of the text per range, in one undo group, with a progress sheet and the stop key.
#include "find/Vx5TextFinder.h"

#include "document/Vx5Document.h"
#include "fileio/TextSearch.h"
#include "find/FindPanelText.h"
#include "find/ReplaceAllPass.h"
#include "find/StopKeyPoll.h"
#include "find/Vx5FindPanelControls.h"
#include "find/Vx5ProgressSheet.h"
#include "find/Vx5TextFinder_UnrecordedStrings.h"
#include "find/multifile/Vx5MultiFileRun.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/UndoManager.h"
#include "platform/text/TextStorage.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

using platform::Range;
using platform::Regex;

namespace {

// Replaces matches in a document's view, one range at a time. Commands check the view, zero the
// shared counters, call prepareReplaceAll once and end in finishReplaceAll; the programmatic entry
// sets its own strings and options and restores the selection itself. Both reach runReplaceAllLoop
// through the simple or the regular expression variant. m_replacedCount adds up over ranges and
// passes for the messages, while m_resultReplacedRanges holds results measured from the end of the
// text until finishReplaceAll converts them.
QString replacedMessage(int count)
{
    return findPanelText("%d Replaced.").replace(QStringLiteral("%d"), QString::number(count));
}

bool hasSelectionToReplaceIn(const platform::TextViewBase &view)
{
    return !nonEmptyRanges(view.selectedRanges()).isEmpty();
}

Vx5TextView *focusViewOf(Vx5Document *document)
{
    return document && document->splitView() ? document->splitView()->focusTextView() : nullptr;
}

// A view without a text storage counts as not editable, so the commands can use the storage freely
// after this test.
bool isEditableView(const platform::TextViewBase *view)
{
    return view && view->isEditable() && view->textStorage();
}

} // namespace

Vx5ProgressSheet *Vx5TextFinder::replaceProgressSheet() const
{
    return m_replaceProgressSheet;
}

// --- commands

void Vx5TextFinder::replaceAll(QAction *)
{
    if (m_panel && m_panel->isMultiFileOn()) {
        Vx5MultiFileRun::of(*this)->startMultiFileReplace();
        return;
    }
    Vx5Document *document = documentObjectToSearchIn();
    Vx5TextView *view = textObjectToSearchIn();
    if (!isEditableView(view)) {
        showStatusMessage(QString(), document);
        platform::Alert::beep();
        return;
    }
    // Read before the scope is decided, since the WholeText bit below must be the current one.
    getFindConditions();
    const bool wholeText =
        (m_findOptions & FindOption::WholeText) || !hasSelectionToReplaceIn(*view);
    // Asks only when the whole text is taken for want of a selection, not when the WholeText
    // option chose it. Without a document there is nothing to ask, and the replace goes on.
    if (!(m_findOptions & FindOption::WholeText) && wholeText && document &&
        !document->wholeDocumentConfirmFor(platform::localized("'Replace All'")))
        return;
    m_multiFileFoundCount = 0;
    m_resultReplacedRanges.clear();
    if (wholeText) {
        replaceAllinRange(Range{0, view->textStorage()->length()}, document);
        // Recorded after the replace, with the new length. The whole text lies 0 from the end as
        // well as from the start, so this fits the form measured from the end.
        m_resultReplacedRanges.append(Range{0, view->textStorage()->length()});
    } else {
        replaceAllinRanges(nonEmptyRanges(view->selectedRanges()), document);
    }
    finishReplaceAll(view, false);
}

void Vx5TextFinder::replaceAllinSelection(QAction *sender)
{
    loadUI();
    Vx5Document *document = documentObjectToSearchIn();
    Vx5TextView *view = textObjectToSearchIn();
    if (!isEditableView(view)) {
        showStatusMessage(QString(), document);
        platform::Alert::beep();
        return;
    }
    // An empty selection hands the work to the whole-document command once confirmed; that command
    // does its own reset and finish, hence the return.
    if (!hasSelectionToReplaceIn(*view)) {
        if (!document || document->wholeDocumentConfirmFor(platform::localized("'Replace All'")))
            replaceAllinDocument(sender);
        return;
    }
    m_multiFileFoundCount = 0;
    m_resultReplacedRanges.clear();
    replaceAllinRanges(nonEmptyRanges(view->selectedRanges()), document);
    finishReplaceAll(view, true);
}

void Vx5TextFinder::replaceAllinDocument(QAction *)
{
    loadUI();
    Vx5Document *document = documentObjectToSearchIn();
    Vx5TextView *view = textObjectToSearchIn();
    if (!isEditableView(view)) {
        showStatusMessage(QString(), document);
        platform::Alert::beep();
        return;
    }
    m_multiFileFoundCount = 0;
    m_resultReplacedRanges.clear();
    replaceAllinRange(Range{0, view->textStorage()->length()}, document);
    m_resultReplacedRanges = {Range{0, view->textStorage()->length()}};
    finishReplaceAll(view, true);
}

// Selects what the replace all made, shows the first of those ranges (the last in the text, as
// they were recorded from the last to the first), ends the sheet and brings the view forward.
void Vx5TextFinder::finishReplaceAll(platform::TextViewBase *view, bool alwaysBringFront)
{
    // The conversion needs the final length of the text, so it must follow the last change. In a
    // text of 104, an entry of 70 from the end with length 14 starts at 104 - 70 - 14 = 20.
    const RangeArray ranges = convertRangesFromStart(*view->textStorage(), m_resultReplacedRanges);
    if (!ranges.isEmpty()) {
        // Reversed because the entries run from the end of the text to its start, while the
        // selection is given in text order.
        view->setSelectedRanges(QVector<Range>(ranges.rbegin(), ranges.rend()));
        view->scrollRangeToVisible(ranges.first());
    }
    endProgressSheet();
    // Here m_multiFileFoundCount holds the number of replacements of this command, so with
    // alwaysBringFront off, a replace that changed nothing leaves the window order alone.
    const bool front = alwaysBringFront || (m_multiFileFoundCount != 0 &&
                                            (findConditions() & FindCondition::BringWindowFront));
    if (front && view->window()) {
        view->window()->raise();
        view->window()->activateWindow();
    }
    view->setFocus(Qt::OtherFocusReason);
}

void Vx5TextFinder::endProgressSheet()
{
    // Can be called with no sheet open, which lets each new run end a leftover one first.
    if (m_replaceProgressSheet)
        m_replaceProgressSheet->done();
    m_replaceProgressSheet = nullptr;
}

// --- preparing

void Vx5TextFinder::prepareReplaceAll(Vx5Document *document)
{
    // Options and both strings are taken from the panel once per command, so all its ranges work
    // with the same pattern.
    getFindConditions();
    if (m_panel)
        setFind(m_panel->findFieldString(), m_panel->replaceFieldString());
    Vx5TextView *view = focusViewOf(document);
    endProgressSheet();
    m_replaceProgressSheet =
        new Vx5ProgressSheet(view ? view->window() : nullptr, findPanelText("Replace All"), view);
    // A plain replace all is a single pass, index 0 of 1, which lets the loop show its layout
    // notice and "Not found."
    m_replaceProgressSheet->setMultiReplaceTotal(1);
    m_replaceProgressSheet->setMultiReplaceIndex(0);
    // Zeroed here and not per range, so the message counts all ranges together.
    m_replacedCount = 0;
}

void Vx5TextFinder::replaceAllinRange(Range range, Vx5Document *document)
{
    prepareReplaceAll(document);
    if (m_findOptions & FindOption::RegularExpression)
        regExpReplaceAllinRange(range, document, true);
    else
        simpleReplaceAllinRange(range, document, true);
}

void Vx5TextFinder::replaceAllinRanges(const RangeArray &ranges, Vx5Document *document)
{
    // Prepared once before the pieces: doing it for each range would restart the count and the
    // sheet.
    prepareReplaceAll(document);
    replaceAllInPieces(ranges, document);
}

// From the last range to the first, so that each range's distance to the end of the text stays
// valid while the ranges before it change; one undo group makes them one step.
void Vx5TextFinder::replaceAllInPieces(const RangeArray &ranges, Vx5Document *document)
{
    // The ranges are expected in ascending order without overlap, as the walk from the last to the
    // first relies on it.
    Vx5TextView *view = focusViewOf(document);
    if (!view || !view->textStorage())
        return;
    platform::UndoManager *undo = view->allowsUndo() ? view->undoManager() : nullptr;
    if (undo)
        undo->beginUndoGrouping();
    for (qsizetype i = ranges.size() - 1; i >= 0; --i) {
        const Range range = ranges.at(i);
        // Taken before the change. In a text of 100 the range at 20 with length 10 has 70
        // characters after it, and replacing inside the range does not alter that.
        const qsizetype after = view->textStorage()->length() - range.end();
        // Only the range handled at the very end, index 0, is passed as last, so the layout notice
        // does not appear for each range.
        if (m_findOptions & FindOption::RegularExpression)
            regExpReplaceAllinRange(range, document, i == 0);
        else
            simpleReplaceAllinRange(range, document, i == 0);
        // If that text grows to 104, the piece is now 104 - 20 - 70 = 14 long and is stored as 70,
        // 14. Pieces changed later lie before it, so the entry stays true.
        m_resultReplacedRanges.append(
            Range{after, view->textStorage()->length() - range.location - after});
    }
    // Each group opened above must be closed, or later edits would join this undo step.
    if (undo)
        undo->endUndoGrouping();
}

// --- the loop in one range

void Vx5TextFinder::simpleReplaceAllinRange(Range range, Vx5Document *document, bool last)
{
    ReplaceAllPattern pattern;
    pattern.findString = m_findString;
    pattern.replaceString = m_replaceString;
    pattern.compareOptions =
        m_findOptions & FindOption::IgnoreCase ? unsigned(CaseInsensitiveSearch) : 0u;
    // WordStart takes precedence over WholeWord, as in the find.
    if (m_findOptions & FindOption::WordStart)
        pattern.wordMode = WordModeStart;
    else if (m_findOptions & FindOption::WholeWord)
        pattern.wordMode = WordModeWhole;
    // An empty find string ends quietly here, without beep or message.
    if (pattern.findString.isEmpty())
        return;
    runReplaceAllLoop(range, document, last, pattern);
}

void Vx5TextFinder::regExpReplaceAllinRange(Range range, Vx5Document *document, bool last)
{
    ReplaceAllPattern pattern;
    pattern.regularExpression = true;
    pattern.findString = m_findString;
    pattern.replaceString = m_replaceString;
    // The replace string may refer to groups, so the expression is compiled with captures, which
    // the find all does without.
    pattern.regex = compiledFindString(Regex::CaptureGroup);
    const bool escapeAlone = m_replaceString == m_escapeCharacter;
    // A trial expansion against an empty match in an empty text, made only to learn whether the
    // template is well formed; its result is dropped.
    const bool badTemplate =
        !pattern.regex.expandTemplate(m_replaceString, platform::RegexMatch{{Range{0, 0}}}, u"");
    // All three tests come before the loop, so a bad expression or template leaves the text as it
    // was.
    if (!pattern.regex.isValid() || escapeAlone || badTemplate) {
        platform::Alert::beep();
        showStatusMessage(findPanelText("Regular Expression Error!"), document);
        return;
    }
    runReplaceAllLoop(range, document, last, pattern);
}

void Vx5TextFinder::runReplaceAllLoop(Range range, Vx5Document *document, bool last,
                                      const ReplaceAllPattern &pattern)
{
    Vx5TextView *view = focusViewOf(document);
    // The view in front is used only if no document was given; a document without a focus view is
    // not replaced by another one.
    if (!view && document == nullptr)
        view = textObjectToSearchIn();
    if (!view || !view->textStorage())
        return;
    // A guarded pointer, since the sheet can be deleted while the pass runs; both callbacks test
    // it before use.
    QPointer<Vx5ProgressSheet> sheet = m_replaceProgressSheet;
    const int countBefore = m_replacedCount;
    // Shows the running total, not the count of this range: 7 from earlier ranges and 3 built so
    // far read "10 Replaced."
    const auto progress = [&](double fraction, int built) {
        if (!sheet)
            return;
        sheet->setProgress(fraction, replacedMessage(countBefore + built));
        sheet->display();
    };
    const auto beforeChange = [&] {
        // Putting the text in lays it out again, which takes a while on a long text.
        if (sheet && last && sheet->multiReplaceIndex() + 1 == sheet->multiReplaceTotal()) {
            sheet->setProgress(1.0, findPanelText("Calculating layout, wait a while..."));
            sheet->display();
        }
    };
    StopKeyPoll stop;
    const ReplaceAllPassResult result =
        ReplaceAllPass::run(*view, range, pattern, stop, progress, beforeChange);
    // A stop only adds a beep; what was replaced is still counted and reported below.
    if (result.end == MatchingEnd::Stopped)
        platform::Alert::beep();
    if (result.end == MatchingEnd::Failed) {
        // The engine gave up: replacing from an incomplete list would look complete.
        platform::Alert::beep();
        showStatusMessage(regExpTooComplexMessage(), document);
        return;
    }
    if (!result.matched) {
        const bool multiFile = m_panel && m_panel->isMultiFileOn();
        // "Not found." needs a sheet, a single pass, the last range and no multi-file run, so one
        // pair of a multi-replace without matches stays silent.
        if (sheet && sheet->multiReplaceTotal() == 1 && !multiFile && last) {
            platform::Alert::beep();
            showStatusMessage(findPanelText("Not found."), document);
        }
        return;
    }
    // A change the view refused counts nothing.
    m_replacedCount += result.replaced;
    // Feeds the test in finishReplaceAll that decides whether the window comes forward.
    m_multiFileFoundCount += result.replaced;
    if (!(m_panel && m_panel->isMultiFileOn()))
        showStatusMessage(replacedMessage(m_replacedCount), document);
}

// --- programmatic entry

int Vx5TextFinder::replaceAll(const QString &findString, const QString &replaceString,
                              unsigned option, bool record, Vx5Document *document, bool gui)
{
    Vx5TextView *view = focusViewOf(document);
    if (!view || !view->textStorage())
        return 0;
    Range range;
    qsizetype lengthBefore = 0;
    {
        // Must be in place before the strings are set through it, as it keeps what was there
        // before.
        UnrecordedStrings strings(*this, record);
        const ScriptScope scope(*this, document, option, record);
        strings.setFind(findString, replaceString);
        // Taken from the caller's option word, not the panel. Without WholeText only the one
        // selectedRange is used, and an empty one is not widened to the whole text.
        range = option & FindOption::WholeText ? Range{0, view->textStorage()->length()}
                                               : view->selectedRange();
        lengthBefore = view->textStorage()->length();
        endProgressSheet();
        // Without gui there is no sheet, so the loop shows neither progress nor "Not found."
        if (gui) {
            m_replaceProgressSheet = new Vx5ProgressSheet(
                document->windowWidget(), findPanelText("Replace All"), document->firstTextView());
            m_replaceProgressSheet->setMultiReplaceTotal(1);
            m_replaceProgressSheet->setMultiReplaceIndex(0);
        }
        m_replacedCount = 0;
        if (option & FindOption::RegularExpression)
            regExpReplaceAllinRange(range, document, true);
        else
            simpleReplaceAllinRange(range, document, true);
        endProgressSheet();
    }
    // The selection follows the change in length: 10 characters at location 5 become 13 after a
    // growth of 3. The lower bound of 0 keeps the length from going negative.
    const qsizetype grown = view->textStorage()->length() - lengthBefore;
    view->setSelectedRangeClamped(
        Range{range.location, std::max<qsizetype>(0, range.length + grown)});
    if (gui)
        view->scrollRangeToVisible(view->selectedRange());
    return m_replacedCount;
}
