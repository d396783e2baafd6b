// The single find and replace on the target text view, and the commands that run them.
#include "find/Vx5TextFinder.h"

#include "document/Vx5Document.h"
#include "fileio/TextSearch.h"
#include "find/FindPanelText.h"
#include "find/SingleFind.h"
#include "find/Vx5FindPanelControls.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "platform/Sound.h"
#include "platform/UserDefaults.h"
#include "platform/text/TextStorage.h"
#include "platform/text/TextViewBase.h"
#include "views/Vx5TextView.h"

#include <QPointer>
#include <QTimer>

using platform::Range;
using platform::Regex;

namespace {

// Without a view or a storage the result is a null string, so callers can treat a missing target
// like empty text.
QString textOf(platform::TextViewBase *view)
{
    platform::TextStorage *storage = view ? view->textStorage() : nullptr;
    return storage ? storage->string() : QString();
}

// Pause between two checks in waiteFindeNext.
constexpr int kSpacingWaitMilliseconds = 10;

} // namespace

// --- commands

void Vx5TextFinder::findNext(QAction *)
{
    // Without a panel the stored find string is used as it is. The direction is forward here even
    // if the Backward bit is set; only findNextButtonClicked lets that bit decide.
    getFindConditions();
    if (m_panel)
        setFindString(m_panel->findFieldString());
    find(true);
}

void Vx5TextFinder::findPrevious(QAction *)
{
    getFindConditions();
    if (m_panel)
        setFindString(m_panel->findFieldString());
    find(false);
}

void Vx5TextFinder::findNextButtonClicked(QAction *)
{
    getFindConditions();
    if (m_panel)
        setFindString(m_panel->findFieldString());
    // The button follows the backward box: with the Backward bit set this calls find(false).
    find(!(m_findOptions & FindOption::Backward));
}

void Vx5TextFinder::replace(QAction *)
{
    loadUI();
    getFindConditions();
    if (m_panel)
        setFind(m_panel->findFieldString(), m_panel->replaceFieldString());
    // Null and empty differ here: an empty replacement passes and deletes the match, while a
    // string that was never set stops the command.
    if (m_findString.isNull() || m_replaceString.isNull())
        return;
    if (m_findOptions & FindOption::RegularExpression)
        regExpReplace();
    else
        simpleReplace();
}

// The find follows whether or not the replace succeeded, so a selection that doesn't match is left
// behind for the next match.
void Vx5TextFinder::replaceAndFind(QAction *sender)
{
    replace(sender);
    waiteFindeNext();
}

// Puts the find off while the document's flag is on and the view still reports its spacing
// request, checking again every 10 ms. Each round looks up document and view afresh, so no pointer
// is held across the wait.
void Vx5TextFinder::waiteFindeNext()
{
    Vx5Document *document = documentObjectToSearchIn();
    Vx5TextView *view = textObjectToSearchIn();
    if (document && view && document->settings().smartSeparateJpAndEngFlag &&
        view->separateJapaneseAndEnglishRequest()) {
        QTimer::singleShot(kSpacingWaitMilliseconds, this, [this] { waiteFindeNext(); });
        return;
    }
    // Goes through findNext, so the find field is read again after the wait and the search runs
    // forward.
    findNext(nullptr);
}

// Without a target view the result is a null string.
QString Vx5TextFinder::selectedTextOfTarget() const
{
    platform::TextViewBase *view = textObjectToSearchIn();
    const Range selected = view ? view->selectedRange() : Range{};
    return textOf(view).mid(selected.location, selected.length);
}

void Vx5TextFinder::takeFindStringFromSelection(QAction *)
{
    // Without a target the stored strings keep their values. With a target and nothing selected,
    // the find string becomes empty.
    if (!textObjectToSearchIn())
        return;
    const QString selected = selectedTextOfTarget();
    setFindString(selected);
    if (findConditions() & FindCondition::SelectionAlsoReplaceString)
        setReplaceString(selected);
}

void Vx5TextFinder::takeReplaceStringFromSelection(QAction *)
{
    if (!textObjectToSearchIn())
        return;
    setReplaceString(selectedTextOfTarget());
}

// --- find

bool Vx5TextFinder::find(bool forward)
{
    // Picks the search by the RegularExpression bit. The document is looked up before the search,
    // as a successful one may bring another window to the front.
    Vx5Document *document = documentObjectToSearchIn();
    const bool found =
        m_findOptions & FindOption::RegularExpression ? regExpFind(forward) : simpleFind(forward);
    // The search has already selected the match, so the document's selection is the range to point
    // out.
    if (found && document)
        document->showFindIndicatorForRange(document->selectedRange());
    // With this setting on, a failed find selects the text of both search fields, so the next
    // typing replaces it.
    if (!found && m_defaults.boolForKey(settingskey::setCursorFindNothing)) {
        if (m_panel)
            m_panel->selectAllOfFindField();
        if (document)
            document->selectAllToolbarSearchField();
    }
    return found;
}

bool Vx5TextFinder::simpleFind(bool forward)
{
    return simpleFindIn(documentObjectToSearchIn(), textObjectToSearchIn(), forward);
}

bool Vx5TextFinder::regExpFind(bool forward)
{
    return regExpFindIn(documentObjectToSearchIn(), textObjectToSearchIn(), forward);
}

void Vx5TextFinder::failFind(Vx5Document *document)
{
    platform::Alert::beep();
    showStatusMessage(findPanelText("Not found."), document);
}

// Common end of both searches. The old message is cleared first, so "Wrapped." must be set after
// that and remains only for a find that did wrap.
void Vx5TextFinder::showFindResult(Vx5Document *document, platform::TextViewBase *view,
                                   bool wrapped)
{
    showStatusMessage(QString(), document);
    bringTargetFront(document, view);
    if (wrapped && (m_findOptions & FindOption::WrapAround)) {
        wrapAroundSound();
        showStatusMessage(findPanelText("Wrapped."), document);
    }
    // Set only here; both searches clear it on entry, so each of their early returns leaves it
    // false.
    m_lastFindWasSuccessful = true;
}

void Vx5TextFinder::bringTargetFront(Vx5Document *document, platform::TextViewBase *view)
{
    // Without the BringWindowFront condition neither window nor focus changes, so the user can go
    // on working in the panel.
    if (!(findConditions() & FindCondition::BringWindowFront) || !view)
        return;
    if (QWidget *window = view->window()) {
        window->show();
        window->raise();
        window->activateWindow();
    }
    view->setFocus(Qt::OtherFocusReason);
    Q_UNUSED(document);
}

bool Vx5TextFinder::simpleFindIn(Vx5Document *document, platform::TextViewBase *view, bool forward)
{
    m_lastFindWasSuccessful = false;
    const QString text = textOf(view);
    // A missing view is searched as empty text with an empty range. The view is used unchecked
    // after a Found result, so findPlainMatch must not report one for that input.
    const SingleFindResult result = findPlainMatch(text, view ? view->selectedRange() : Range{},
                                                   m_findString, m_findOptions, forward);
    if (result.status != SingleFindResult::Found) {
        failFind(document);
        return false;
    }
    // The match becomes the selection, which is what a following replace tests and changes, and
    // where the next find starts from.
    view->setSelectedRange(result.range);
    view->scrollRangeToVisible(result.range);
    showFindResult(document, view, result.wrapped);
    return true;
}

bool Vx5TextFinder::regExpFindIn(Vx5Document *document, platform::TextViewBase *view, bool forward)
{
    m_lastFindWasSuccessful = false;
    const QString text = textOf(view);
    // Covers a missing view as well, since its text is null. The code below can therefore use the
    // view without a check.
    if (text.isEmpty()) {
        platform::Alert::beep();
        return false;
    }
    // The pattern is compiled before the test for an empty find string, so an invalid expression
    // gets its own message and not "Not found."
    const Regex regex = compiledFindString();
    if (!regex.isValid()) {
        platform::Alert::beep();
        showStatusMessage(findPanelText("Regular Expression Error!"), document);
        return false;
    }
    if (m_findString.isEmpty()) {
        failFind(document);
        return false;
    }
    const SingleFindResult result = findRegExpMatch(regex, text, view->selectedRange(), forward,
                                                    m_findOptions & FindOption::WrapAround);
    // The engine giving up is not the same as finding no match, so it has its own message: a match
    // may still exist.
    if (result.status == SingleFindResult::EngineFailed) {
        platform::Alert::beep();
        showStatusMessage(regExpTooComplexMessage(), document);
        return false;
    }
    if (result.status == SingleFindResult::NotFound) {
        failFind(document);
        return false;
    }
    view->setSelectedRange(result.range);
    view->scrollRangeToVisible(result.range);
    view->viewport()->update();
    showFindResult(document, view, result.wrapped);
    return true;
}

// --- replace

bool Vx5TextFinder::simpleReplace()
{
    return simpleReplaceIn(documentObjectToSearchIn(), textObjectToSearchIn());
}

bool Vx5TextFinder::regExpReplace()
{
    return regExpReplaceIn(documentObjectToSearchIn(), textObjectToSearchIn());
}

bool Vx5TextFinder::simpleReplaceIn(Vx5Document *document, platform::TextViewBase *view)
{
    // Clears the status line, so a message from an earlier command is not taken for the reason of
    // this beep.
    if (!view || !view->isEditable()) {
        showStatusMessage(QString(), document);
        platform::Alert::beep();
        return false;
    }
    const Range selected = view->selectedRange();
    // Only the case option is passed on to the comparison. Word mode, direction and wrapping
    // decide where to search, not whether the selection may be replaced.
    const unsigned options =
        m_findOptions & FindOption::IgnoreCase ? unsigned(CaseInsensitiveSearch) : 0u;
    if (!isMachString(textOf(view), m_findString, selected, options)) {
        showStatusMessage(findPanelText("Selection doesn't match."), document);
        platform::Alert::beep();
        return false;
    }
    // The view can refuse the change. Its window then stays where it is, and the result tells the
    // caller.
    const bool replaced = view->replaceCharacters(selected, m_replaceString);
    if (replaced)
        bringTargetFront(document, view);
    showStatusMessage(QString(), document);
    return replaced;
}

// Works in two steps: a plan is computed from the text and the selection, and the view is changed
// only if the plan has no error status.
bool Vx5TextFinder::regExpReplaceIn(Vx5Document *document, platform::TextViewBase *view)
{
    if (!view || !view->isEditable())
        return false;
    const Regex::Options searchOnly = Regex::NotBeginOfLine | Regex::NotEndOfLine;
    // The two line-edge flags are masked out before compiling and CaptureGroup is added. An empty
    // escape setting means the backslash; of a longer one only the first character counts.
    const Regex regex(m_findString, (m_regExpOptions & ~searchOnly) | Regex::CaptureGroup,
                      Regex::Syntax(m_syntax),
                      m_escapeCharacter.isEmpty() ? QChar(u'\\') : m_escapeCharacter.at(0));
    if (!regex.isValid()) {
        platform::Alert::beep();
        showStatusMessage(findPanelText("Regular Expression Error!"), document);
        return false;
    }
    // The plan brings its own range and finished replacement text, and these are used below in
    // place of the selection and the raw replace string.
    const RegExpReplacePlan plan =
        planRegExpReplace(regex, textOf(view), view->selectedRange(), m_replaceString);
    if (plan.status == RegExpReplacePlan::SelectionDoesntMatch) {
        showStatusMessage(findPanelText("Selection doesn't match."), document);
        platform::Alert::beep();
        return false;
    }
    // Both failures beep and leave the text alone; only the message tells a faulty expression from
    // one too complex to run.
    if (plan.status == RegExpReplacePlan::RegexError ||
        plan.status == RegExpReplacePlan::TooComplex) {
        platform::Alert::beep();
        showStatusMessage(plan.status == RegExpReplacePlan::TooComplex
                              ? regExpTooComplexMessage()
                              : findPanelText("Regular Expression Error!"),
                          document);
        return false;
    }
    // A view that refuses the change keeps its text, as with the plain replace.
    const bool replaced = view->replaceCharacters(plan.range, plan.replacement);
    if (replaced)
        bringTargetFront(document, view);
    showStatusMessage(QString(), document);
    return replaced;
}

void Vx5TextFinder::wrapAroundSound()
{
    // The setting silences only the sound; the "Wrapped." message is shown either way.
    if (m_defaults.boolForKey(settingskey::wrapAroundSound))
        platform::Sound::play(QStringLiteral("wrapRound"));
}
