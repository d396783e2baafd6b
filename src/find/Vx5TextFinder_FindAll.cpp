// Find all: every match in the selection or the whole text of a document becomes a mark in the
// mark list, or a result record for a programmatic caller.
#include "find/Vx5TextFinder.h"

#include "document/Vx5Document.h"
#include "fileio/TextSearch.h"
#include "find/FindMatching.h"
#include "find/FindPanelText.h"
#include "find/StopKeyPoll.h"
#include "find/Vx5FindPanelControls.h"
#include "find/Vx5MarkListController.h"
#include "find/Vx5TextFinder_UnrecordedStrings.h"
#include "find/multifile/Vx5MultiFileRun.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "platform/text/TextStorage.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QVariantMap>

#include <utility>

using platform::Range;

namespace {

// Runs a find over ranges of one text and turns each match into a mark, a stored range, or both.
// Commands choose the ranges in runFindAllCommand and reread the panel in findAllinRange; the
// programmatic entries skip that step and search with options of their own. Both ways meet in
// findAllMatchesInRange, which hands each match to recordFoundMatch. m_multiFileFoundCount runs
// across the ranges of one request, so it is zeroed before the first range and not between ranges.
// A false result means the search was refused or failed, not that nothing was found.
QString countMessage(const char *format, int count)
{
    return findPanelText(format).replace(QStringLiteral("%d"), QString::number(count));
}

// WordStart is tested first, so it wins when both word bits are set.
int wordModeOf(unsigned word)
{
    if (word & FindOption::WordStart)
        return WordModeStart;
    return word & FindOption::WholeWord ? WordModeWhole : WordModeNone;
}

// A bare caret is an empty range and does not count as a selection.
bool hasSelectionToFindIn(const platform::TextViewBase &view)
{
    return !nonEmptyRanges(view.selectedRanges()).isEmpty();
}

// Positions in the records count from one: a match at location 0 with length 3 becomes loc 1, len
// 3. Without matches the list is empty.
QVariantList findAllRecords(const RangeArray &ranges)
{
    QVariantList records;
    records.reserve(ranges.size());
    for (const Range &range : ranges)
        records.append(QVariantMap{{QStringLiteral("loc"), range.location + 1},
                                   {QStringLiteral("len"), range.length}});
    return records;
}

} // namespace

// --- commands

void Vx5TextFinder::findeAll(QAction *)
{
    runFindAllCommand(FindAllScope::Options);
}

void Vx5TextFinder::findAllinSelection(QAction *)
{
    // The panel is loaded first because the multi-file test and the find string are both read from
    // it.
    loadUI();
    runFindAllCommand(FindAllScope::Selection);
}

void Vx5TextFinder::findAllinDocument(QAction *)
{
    loadUI();
    runFindAllCommand(FindAllScope::Document);
}

void Vx5TextFinder::runFindAllCommand(FindAllScope scope)
{
    // With the multi-file box on, the scope is ignored and the run over the files takes the place
    // of this search.
    if (m_panel && m_panel->isMultiFileOn()) {
        Vx5MultiFileRun::of(*this)->startMultiFileSearch();
        return;
    }
    Vx5Document *document = documentObjectToSearchIn();
    Vx5TextView *view = textObjectToSearchIn();
    // A find in the selection also asks for an editable view; the other two scopes accept a
    // read-only one.
    const bool refused = !view || (scope == FindAllScope::Selection && !view->isEditable());
    if (refused) {
        showStatusMessage(QString(), document);
        platform::Alert::beep();
        return;
    }
    // m_findOptions has to be fresh before its WholeText bit decides the scope below.
    getFindConditions();
    const bool selection = hasSelectionToFindIn(*view);
    // An empty selection falls back to the whole text in every scope, Selection included. Under
    // Options a real selection is searched only while the WholeText bit is off.
    const bool wholeText =
        scope == FindAllScope::Document || !selection ||
        (scope == FindAllScope::Options && (m_findOptions & FindOption::WholeText));
    const QString text = view->textStorage()->string();
    // Zeroed once for all ranges: recordFoundMatch takes a zero here as the first match of the
    // request and may clear the list then.
    m_multiFileFoundCount = 0;
    const bool searched =
        wholeText
            ? findAllinRange(Range{0, text.size()}, text, document, QString())
            : findAllinRanges(nonEmptyRanges(view->selectedRanges()), text, document, QString());
    // The search field may be selected after a fruitless search only for the two explicit scopes,
    // and only if the whole text was searched.
    reportFindAll(document, searched, wholeText && scope != FindAllScope::Options);
}

void Vx5TextFinder::reportFindAll(Vx5Document *document, bool searched,
                                  bool selectSearchFieldWhenNone)
{
    // A refused search has said why already; "Not found." would hide it.
    if (!searched)
        return;
    // This total replaces the counts shown per range: ranges with 2 and 3 matches show "2 Found.",
    // "3 Found." and at last "5 Found."
    if (m_multiFileFoundCount > 0) {
        showStatusMessage(countMessage("%d Found.", m_multiFileFoundCount), document);
        // A search for a script brings the list forward only if it asked to show results.
        if (!m_documentForScriptCommand || m_showResultsForScriptCommand)
            Vx5MarkListController::sharedInstance()->orderFrontMarkList();
        return;
    }
    platform::Alert::beep();
    showStatusMessage(findPanelText("Not found."), document);
    if (selectSearchFieldWhenNone && document &&
        m_defaults.boolForKey(settingskey::setCursorFindNothing))
        document->selectAllToolbarSearchField();
}

// --- one range

bool Vx5TextFinder::findAllinRanges(const RangeArray &ranges, const QString &text,
                                    Vx5Document *document, const QString &path)
{
    // The first range that is refused or fails ends the search; marks already made for earlier
    // ranges stay in the list.
    for (const Range &range : ranges) {
        if (!findAllinRange(range, text, document, path))
            return false;
    }
    return true;
}

bool Vx5TextFinder::findAllinRange(Range range, const QString &text, Vx5Document *document,
                                   const QString &path)
{
    // Options and find string are reread for each range, so a caller with its own options must go
    // straight to the simple or regular expression variant. Without a panel the stored find string
    // is kept.
    getFindConditions();
    if (m_panel)
        setFindString(m_panel->findFieldString());
    return m_findOptions & FindOption::RegularExpression
               ? regExpFindAllinRange(range, text, document, path)
               : simpleFindAllinRange(range, text, document, path);
}

bool Vx5TextFinder::simpleFindAllinRange(Range range, const QString &text, Vx5Document *document,
                                         const QString &path)
{
    return findAllMatchesInRange(range, text, document, path, false);
}

bool Vx5TextFinder::regExpFindAllinRange(Range range, const QString &text, Vx5Document *document,
                                         const QString &path)
{
    return findAllMatchesInRange(range, text, document, path, true);
}

// Returns true for a search that ran, even with no match or when stopped by key, and false for a
// null text, an empty find string, a bad expression or an engine that gave up.
bool Vx5TextFinder::findAllMatchesInRange(Range range, const QString &text, Vx5Document *document,
                                          const QString &path, bool regularExpression)
{
    m_lastSearchWasTooComplex = false;
    if (text.isNull() || m_findString.isEmpty()) {
        platform::Alert::beep();
        return false;
    }
    // Find all neither wraps nor goes backward.
    const unsigned word = m_findOptions & ~(FindOption::WrapAround | FindOption::Backward);
    const platform::Regex regex = regularExpression ? compiledFindString() : platform::Regex();
    if (regularExpression && !regex.isValid()) {
        platform::Alert::beep();
        showStatusMessage(findPanelText("Regular Expression Error!"), document);
        return false;
    }
    StopKeyPoll stop;
    int found = 0;
    // The local count covers this range alone, while recordFoundMatch keeps the total of the
    // request.
    const auto record = [&](Range match) {
        recordFoundMatch(match, text, document, path);
        ++found;
        return true;
    };
    const MatchingEnd end =
        regularExpression
            ? enumerateRegexMatchRanges(text, regex, range, stop, record)
            : enumeratePlainMatches(text, m_findString, range,
                                    word & FindOption::IgnoreCase ? unsigned(CaseInsensitiveSearch)
                                                                  : 0u,
                                    wordModeOf(word), stop, record);
    // Reloaded before the failure test, so that matches recorded before the engine gave up are
    // listed too. A plain search without matches added nothing and skips the reload.
    if (found > 0 || regularExpression)
        Vx5MarkListController::sharedInstance()->reloadOutLineViewWithDocument(document, path);
    if (end == MatchingEnd::Failed) {
        // The engine gave up: the places listed are not all there are.
        m_lastSearchWasTooComplex = true;
        platform::Alert::beep();
        showStatusMessage(regExpTooComplexMessage(), document);
        return false;
    }
    if (end == MatchingEnd::Stopped)
        platform::Alert::beep();
    // Nothing is drawn while the loop runs, so the count is shown once, at its end.
    if (found > 0)
        showStatusMessage(countMessage("%d Found.", found), document);
    return true;
}

void Vx5TextFinder::recordFoundMatch(Range match, const QString &text, Vx5Document *document,
                                     const QString &path)
{
    Vx5MarkListController *markList = Vx5MarkListController::sharedInstance();
    markList->MarkListPanel();
    // Clearing waits for the first match, so a search that finds nothing leaves the old marks in
    // place. It must come before the new mark is added.
    if (m_multiFileFoundCount == 0 && (findConditions() & FindCondition::ClearMarkListOnFindAll))
        markList->clearButtonClicked(nullptr);
    // For a script the range is always collected, and a mark is added only on request; otherwise
    // the match becomes a mark alone.
    if (m_documentForScriptCommand) {
        m_findAllResults.append(match);
        if (m_showResultsForScriptCommand)
            markList->addMarkWithDocument(document, match, path, text);
    } else {
        markList->addMarkWithDocument(document, match, path, text);
    }
    // Raised last, since the clearing test above needs zero during the first match.
    ++m_multiFileFoundCount;
}

// --- programmatic entries

QVariantList Vx5TextFinder::findAll(const QString &findString, unsigned option, bool showResults,
                                    bool record, Vx5Document *document)
{
    return findAllRecords(findAllRanges(findString, option, showResults, record, document));
}

QVariantList Vx5TextFinder::findAll(const QString &findString, Range range, unsigned findOption,
                                    platform::Regex::Options regExpOption, qint64 regExpSyntax,
                                    quint32 regEscapeChar, bool showResults, Vx5Document *document)
{
    return findAllRecords(findAllRanges(findString, range, findOption, regExpOption, regExpSyntax,
                                        regEscapeChar, showResults, document));
}

RangeArray Vx5TextFinder::findAllRanges(const QString &findString, unsigned option,
                                        bool showResults, bool record, Vx5Document *document)
{
    const UnrecordedStrings strings(*this, record);
    // The longer overload reads this flag to choose how it sets the find string. It goes back to
    // true afterwards, so later calls record again.
    m_recordHistory = record;
    Vx5TextView *view =
        document && document->splitView() ? document->splitView()->focusTextView() : nullptr;
    const Range selected = view ? view->selectedRange() : Range{};
    // The caller gives only the option word, so its IgnoreCase bit is carried over into the
    // regular expression options, which would not follow it by themselves.
    RangeArray ranges = findAllRanges(
        findString, selected, option,
        platform::Regex::NegateSingleLine |
            (option & FindOption::IgnoreCase ? platform::Regex::Options(platform::Regex::IgnoreCase)
                                             : 0u),
        0, '\\', showResults, document);
    m_recordHistory = true;
    return ranges;
}

RangeArray Vx5TextFinder::findAllRanges(const QString &findString, Range range, unsigned findOption,
                                        platform::Regex::Options regExpOption, qint64 regExpSyntax,
                                        quint32 regEscapeChar, bool showResults,
                                        Vx5Document *document)
{
    // Cleared before the view is checked, so a call that returns early leaves no ranges of an
    // earlier one behind.
    m_findAllResults.clear();
    platform::TextViewBase *view = document ? document->firstTextView() : nullptr;
    if (!view || !view->textStorage())
        return {};
    // Has to outlive the loop, which reads the options from the members and not from the
    // arguments.
    const ScriptScope scope(*this, document, findOption, regExpOption, regExpSyntax, regEscapeChar,
                            std::nullopt);
    m_showResultsForScriptCommand = showResults;
    if (m_recordHistory)
        setFindString(findString);
    else
        setFindString(findString, false);
    m_multiFileFoundCount = 0;
    const QString text = view->textStorage()->string();
    // The loop itself: reading the option word again would put the user's in place of ours.
    const bool searched = findOption & FindOption::RegularExpression
                              ? regExpFindAllinRange(range, text, document, QString())
                              : simpleFindAllinRange(range, text, document, QString());
    // The count is tested before the outcome, so matches found before a failure are still reported
    // and returned. With none, "Not found." is shown only if the search ran, leaving an error
    // message visible.
    if (m_multiFileFoundCount > 0) {
        showStatusMessage(countMessage("%d Found.", m_multiFileFoundCount), document);
        if (showResults)
            Vx5MarkListController::sharedInstance()->orderFrontMarkList();
    } else if (searched) {
        showStatusMessage(findPanelText("Not found."), document);
    }
    m_showResultsForScriptCommand = false;
    // Hands the ranges over and leaves the member empty for the next request.
    return std::exchange(m_findAllResults, {});
}
