/*
 * Runs one pane's text view around an idle tick that does the work which must wait for the layout.
 * Request setters only record what is wanted; spendTime() carries it out once the layout is
 * settled and also looks after line tables, backups and held key strokes. Layout manager signals
 * keep m_validLayout and the line tables in step, and the tables call back through hooks.
 * Selection, focus and colour changes reach the document through the split view and are skipped
 * when there is none. setupWithTextStorage() has to come before all this, and myFinalize() ends
 * it.
 */
#include "views/Vx5TextView.h"

#include "names/Vx5SettingsKeys.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/TickClock.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextStorage.h"
#include "views/AutoIndent.h"
#include "views/EditingViewDocument.h"
#include "views/KeyBindingSource.h"
#include "views/VelloxCursor.h"
#include "views/Vx5ColorPanel.h"
#include "views/Vx5FindIndicator.h"
#include "views/Vx5NumberView.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextScrollView.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QScrollBar>

using platform::Range;

namespace {
// Only a missing key gives the fallback; a stored false stays false.
bool defaultsBool(const QString &key, bool fallback)
{
    const QVariant value = platform::UserDefaults::standard().object(key);
    return value.isValid() ? value.toBool() : fallback;
}

qint64 defaultsInteger(const QString &key, qint64 fallback)
{
    const QVariant value = platform::UserDefaults::standard().object(key);
    return value.isValid() ? value.toLongLong() : fallback;
}

constexpr int rulerCaretDelay = 10;     // ms
constexpr int rulerCaretRetry = 100;    // ms, while the caret's line is not laid out yet
constexpr int safeSelectionRetry = 200; // ms
} // namespace

// Prepares the timers but starts none: the idle tick waits for setupWithTextStorage() to ask for
// it, the two single-shot timers for a caret or selection request.
Vx5TextView::Vx5TextView(QWidget *parent) : platform::TextViewBase(parent)
{
    viewport()->setCursor(views::velloxIBeamCursor());
    m_spendTimeTimer.setInterval(spendTimeInterval);
    connect(&m_spendTimeTimer, &QTimer::timeout, this, &Vx5TextView::spendTime);
    m_rulerCaretTimer.setSingleShot(true);
    connect(&m_rulerCaretTimer, &QTimer::timeout, this, &Vx5TextView::setRulerCaret);
    m_safeSelectionTimer.setSingleShot(true);
    m_safeSelectionTimer.setInterval(safeSelectionRetry);
    connect(&m_safeSelectionTimer, &QTimer::timeout, this, &Vx5TextView::trySafeSelection);
    registerOwnCommands();
    setAcceptDrops(true);
    viewport()->setMouseTracking(true);
}

Vx5TextView::~Vx5TextView()
{
    myFinalize();
}

// The casts turn pointers to this class's methods into pointers to base class methods, as the
// command table wants them. That holds because the commands are registered on this very object,
// which is a Vx5TextView.
void Vx5TextView::registerOwnCommands()
{
    using Command = void (platform::TextViewBase::*)();
    addCommand(QStringLiteral("insertNewline"), static_cast<Command>(&Vx5TextView::insertNewline));
    addCommand(QStringLiteral("insertTab"), static_cast<Command>(&Vx5TextView::insertTab));
    addCommand(QStringLiteral("insertPageBreak"),
               static_cast<Command>(&Vx5TextView::insertPageBreak));
    addCommand(QStringLiteral("insertControlCode"),
               static_cast<Command>(&Vx5TextView::insertControlCode));
    addCommand(QStringLiteral("insertNewlineIgnoringFieldEditor"),
               static_cast<Command>(&Vx5TextView::insertNewlineIgnoringFieldEditor));
    addCommand(QStringLiteral("cancelOperation"),
               static_cast<Command>(&Vx5TextView::cancelOperation));
    // Undo and redo are bound to the guarded versions, so these commands leave a locked document
    // alone.
    addCommand(QStringLiteral("undo"), static_cast<Command>(&Vx5TextView::undoIfEditable));
    addCommand(QStringLiteral("redo"), static_cast<Command>(&Vx5TextView::redoIfEditable));
    addCommand(QStringLiteral("copy"), static_cast<Command>(&Vx5TextView::copySelection));
    addCommand(QStringLiteral("cut"), static_cast<Command>(&Vx5TextView::cutSelection));
    addCommand(QStringLiteral("paste"), static_cast<Command>(&Vx5TextView::pasteFromClipboard));
}

// A locked document keeps its text: undo and redo wait until editing is allowed again.
void Vx5TextView::undoIfEditable()
{
    if (isEditable())
        undo();
}

void Vx5TextView::redoIfEditable()
{
    if (isEditable())
        redo();
}

Vx5SplitView *Vx5TextView::splitView() const
{
    return m_splitView.data();
}

Vx5TextScrollView *Vx5TextView::textScrollView() const
{
    return m_textScrollView.data();
}

EditingViewDocument *Vx5TextView::document() const
{
    return m_splitView ? m_splitView->document() : nullptr;
}

void Vx5TextView::setupWithTextStorage(platform::TextStorage *storage,
                                       platform::LayoutManager *layoutManager,
                                       Vx5TextScrollView *textScrollView, Vx5SplitView *splitView)
{
    m_textScrollView = textScrollView;
    // Has to be set before document() is called below, which finds the document through the split
    // view.
    m_splitView = splitView;
    setLayoutManager(layoutManager);
    EditingViewDocument *doc = document();
    setUndoManager(doc ? doc->undoManager() : nullptr);
    setAllowsUndo(defaultsBool(settingskey::undoEnabled, true));
    setTextContainerInset(QSizeF(0, 3));
    if (doc) {
        m_richText = doc->isRichText();
        setBackgroundColor(doc->backColor());
        setInsertionPointColor(doc->insertPointColor());
        setSelectionColor(doc->selectionColor());
        setEditable(doc->isEditable());
        m_numberVisible = true;
        // Vertical text goes without line numbers, and the document is told too, so that its own
        // setting agrees with the pane.
        if (doc->verticalLayoutFlag()) {
            m_numberVisible = false;
            doc->setNumberVisible(false);
        }
        // Only the first pane starts with the document's ruler; later panes start without.
        const bool firstPane = !m_splitView || !m_splitView->firstTextView();
        // The test holds only while the split view reports no first text view, so setup has to run
        // before this pane counts as one there.
        m_rulerVisible = firstPane && doc->rulerVisible();
        m_rulerUnit = doc->rulerUnit();
    }
    // The layout may have been finished before this view was attached; no completion signal would
    // then come to say so.
    m_validLayout = layoutManager && layoutManager->isLayoutComplete();
    if (layoutManager) {
        m_lineTables = std::make_unique<Vx5LineTables>(layoutManager);
        m_lineTables->setValidLayout(m_validLayout);
        m_lineTables->setHooks(lineTableHooks());
        // myFinalize() drops the tables but cuts only the layout manager's connections, so an edit
        // can still arrive here afterwards; hence the test inside.
        if (storage)
            connect(storage, &platform::TextStorage::didProcessEditing, this,
                    [this](const platform::TextEdit &edit) {
                        if (m_lineTables)
                            m_lineTables->didTextEdited(edit);
                    });
        connect(layoutManager, &platform::LayoutManager::layoutCompleted, this,
                &Vx5TextView::noteLayoutCompleted);
        connect(layoutManager, &platform::LayoutManager::layoutInvalidated, this,
                &Vx5TextView::noteLayoutInvalidated);
    }
    connect(this, &platform::TextViewBase::selectionChanged, this,
            [this] { updateCaretMarkerForRanges(selectedRanges()); });
    // Scrolling sideways moves the caret on screen without changing the selection, so the ruler
    // marker must be placed anew. A hidden marker, stored as -1, stays hidden.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (m_oldCaretMarkerLocation >= 0)
            m_rulerCaretTimer.start(rulerCaretDelay);
    });
    setUsesRuler(m_richText);
    // Applied directly rather than through setRulerVisible(), which would also change the ruler
    // button's image.
    if (m_rulerVisible)
        applyRulerVisible(true);
    readMarginForDocumentEnd();
    setUpTextChecking();
    m_spendTimeTimer.setInterval(spendTimeInterval);
    m_spendTimeWanted = true;
    // Wanting the tick is not enough: it starts here only if the view is already visible in an
    // active window, otherwise on a later show or activation event.
    updateTickActivity();
}

// Stops timers, drops pending requests and lets go of shared objects. The destructor calls it
// again, so a second call returns at once. The flag is set first so that handlers reached during
// the teardown already see a finalized view. The timer is stopped directly, not through
// stopTick(), so no backup is written here.
void Vx5TextView::myFinalize()
{
    if (m_finalized)
        return;
    m_finalized = true;
    m_spendTimeWanted = false;
    m_spendTimeTimer.stop();
    m_rulerCaretTimer.stop();
    m_safeSelectionTimer.stop();
    m_newSelectedRanges.clear();
    m_selectionChangeRequest = false;
    m_eventSuspended.reset();
    m_keys.reset();
    if (layoutManager())
        disconnect(layoutManager(), nullptr, this, nullptr);
    m_lineTables.reset();
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // A collapsed pane is deleted later, possibly after its document: let go of its undo.
    setUndoManager(nullptr);
}

// ---- idle tick -------------------------------------------------------------------------------

void Vx5TextView::updateTickActivity()
{
    // The tick runs only while it is wanted and the view is visible in the active window. Show,
    // hide and activation events and validateSpentTimeTimer() all come through here, so the rule
    // stands in one place.
    const bool shouldRun =
        m_spendTimeWanted && !m_finalized && isVisible() && window() && window()->isActiveWindow();
    if (shouldRun && !m_spendTimeTimer.isActive())
        m_spendTimeTimer.start();
    else if (!shouldRun)
        stopTick();
}

void Vx5TextView::stopTick()
{
    // Going on only when the tick was running means that repeated calls, such as a deactivation
    // followed by a hide, write at most one backup for one stop.
    if (!m_spendTimeTimer.isActive())
        return;
    m_spendTimeTimer.stop();
    // No tick runs until the view is shown in an active window again, which may be long after
    // a crash: a copy the tick would have written after the pause in typing is written now.
    if (!m_finalized && !m_inProcessEditing && isBackupDue())
        document()->saveBackup();
}

void Vx5TextView::validateSpentTimeTimer(bool on)
{
    if (!on) {
        m_spendTimeWanted = false;
        stopTick();
        return;
    }
    // A tick already running keeps its interval; only a restart changes to restartedInterval.
    if (m_spendTimeWanted && m_spendTimeTimer.isActive())
        return;
    m_spendTimeWanted = true;
    m_spendTimeTimer.setInterval(restartedInterval);
    updateTickActivity();
}

void Vx5TextView::showEvent(QShowEvent *event)
{
    platform::TextViewBase::showEvent(event);
    updateTickActivity();
}

void Vx5TextView::hideEvent(QHideEvent *event)
{
    platform::TextViewBase::hideEvent(event);
    updateTickActivity();
}

// The base class handles the event first and its result is returned unchanged; the tick only takes
// note of window activation.
bool Vx5TextView::event(QEvent *event)
{
    const bool handled = platform::TextViewBase::event(event);
    // Activation reaches the window's visible children as WindowActivate/WindowDeactivate.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        updateTickActivity();
    return handled;
}

void Vx5TextView::spendTime()
{
    // While an input method's text is still being composed, nothing may move the selection or
    // change the text, so the whole tick is skipped.
    if (m_finalized || hasMarkedText())
        return;
    // A requested ruler waits until no edit is being processed. The request is cleared first, so
    // it is carried out once.
    if (!m_inProcessEditing && m_rulerVisibleRequest) {
        m_rulerVisibleRequest = false;
        setRulerVisible(true);
    }
    EditingViewDocument *doc = document();
    // With non-contiguous or vertical layout the tick does not wait for the layout to report its
    // end, but takes it as valid so that the tables can be worked on.
    if (!m_validLayout && doc && (doc->allowsNonContiguousLayout() || doc->verticalLayoutFlag()))
        m_validLayout = true;
    if (m_lineTables)
        m_lineTables->setValidLayout(m_validLayout);
    if (isLayoutSettled()) {
        // The order matters: the queued selection was made for the text as it stands, so it goes
        // in before the deferred passes get at that text.
        applyQueuedSelection();
        if (m_lineTables && m_lineTables->idleTickRebuild())
            emit lineTablesRebuilt();
        runDeferredPasses();
        // Checked after the deferred passes, so the tables are compared with the text as those
        // passes left it.
        if (m_lineTables && m_lineTables->idleTickCheckShrunkText())
            emit lineTablesRebuilt();
    }
    // Stands outside the layout test, so a long layout does not hold back a due backup.
    if (!m_inProcessEditing)
        considerAutosave();
    if (m_keys.heldStrokeExpired(platform::TickClock::ticks()))
        releaseHeldStroke();
}

void Vx5TextView::applyQueuedSelection()
{
    if (!m_selectionChangeRequest)
        return;
    // The request is taken out of the queue before it is applied, so ranges queued while the
    // selection changes are kept for the next tick instead of being cleared.
    m_selectionChangeRequest = false;
    const QVector<Range> ranges = m_newSelectedRanges;
    m_newSelectedRanges.clear();
    setMultiSelectionChange(ranges, m_newScrollPosition);
    if (m_findIndicatorRequest && !ranges.isEmpty())
        showFindIndicatorForRange(selectedRange());
    m_findIndicatorRequest = false;
}

// The indicator is made on first use and then reused; until then findIndicator() returns null.
void Vx5TextView::showFindIndicatorForRange(Range range)
{
    if (!m_findIndicator)
        m_findIndicator = new Vx5FindIndicator(this);
    m_findIndicator->showForRange(range);
}

Vx5FindIndicator *Vx5TextView::findIndicator() const
{
    return m_findIndicator;
}

void Vx5TextView::runDeferredPasses()
{
    EditingViewDocument *doc = document();
    if (!doc)
        return;
    // Counts settled ticks down: a request of 1 drops to 0 and runs in this tick. The test for
    // more than zero comes first, so an idle counter stays at 0 and does not go negative.
    if (m_wrappedLineIndentRequest > 0 && --m_wrappedLineIndentRequest == 0) {
        // The edited state is noted before the pass, so that a pass not meant to count as the
        // user's edit can put it back.
        const bool wasEdited = doc->isDocumentEdited();
        doc->doWrappedLineIndentRange(m_wrappedLineIndentRange);
        if (m_clearDocumentEditedRequest) {
            doc->setDocumentEdited(wasEdited);
            m_clearDocumentEditedRequest = false;
        }
    }
    if (m_separateRequest) {
        // Cleared before the call, so a request made during the pass survives to the next tick.
        m_separateRequest = false;
        doc->doSeparateJapaneseAndEnglish(m_separateRange);
    }
}

// Counts key strokes since the last backup, not time. With the fallback of 180 a backup is due
// from the 181st stroke. Without a stored setting backups are off, and text still being composed
// also holds them back.
bool Vx5TextView::isBackupDue() const
{
    EditingViewDocument *doc = document();
    if (!doc || !defaultsBool(settingskey::autoSaveMode, false) || hasMarkedText())
        return false;
    const qint64 interval = defaultsInteger(settingskey::autoSaveInterval, 180);
    return doc->keyStrokesAfterBackup() > interval;
}

void Vx5TextView::considerAutosave()
{
    // Waits for a pause in typing: more than autosaveQuietTicks must have passed since the last
    // key. stopTick() does without this pause, since no later tick may come.
    const bool quiet = platform::TickClock::ticks() > m_keys.lastKeyinTime() + autosaveQuietTicks;
    // document() needs no test here, because isBackupDue() is false without one.
    if (quiet && isBackupDue())
        document()->saveBackup();
}

void Vx5TextView::noteLayoutCompleted(qsizetype upTo, bool atEnd)
{
    Q_UNUSED(upTo);
    // A completed part of the text is not enough; only reaching the end makes the layout valid.
    // The line tables hear of both cases.
    if (atEnd)
        m_validLayout = true;
    if (m_lineTables)
        m_lineTables->layoutManagerDidCompleteLayout(atEnd);
    // The caret may have moved on screen: follow it once.
    if (m_oldCaretMarkerLocation >= 0 && m_newCaretCharIndex >= 0)
        m_rulerCaretTimer.start(rulerCaretDelay);
}

void Vx5TextView::noteLayoutInvalidated()
{
    m_validLayout = false;
    if (m_lineTables)
        m_lineTables->layoutManagerDidInvalidateLayout();
}

// The hooks capture this view. That holds because the view owns the tables and drops them in
// myFinalize().
Vx5LineTables::Hooks Vx5TextView::lineTableHooks()
{
    Vx5LineTables::Hooks hooks;
    // An edit shifts the lines of every pane over the same storage, so the split view passes the
    // location on; a view without one marks only its own tables.
    hooks.setLineInfoInvalidLocationInAllPanes = [this](qsizetype index) {
        if (m_splitView)
            m_splitView->setLineInfoInvalidLocation(index);
        else
            setLineInfoInvalidLocation(index);
    };
    hooks.lineNumberVisible = [this] { return m_numberVisible; };
    hooks.updateAllNumberViews = [this] { emit lineTablesRebuilt(); };
    // Without a number view there is no frame to ask for, so the answer is false.
    hooks.numberViewRequestsFrame = [this] {
        return m_numberView && m_numberView->requestToSetFrame();
    };
    hooks.numberViewDidTextFrameChange = [this] {
        if (m_numberView)
            m_numberView->didTextFrameChanged();
    };
    return hooks;
}

void Vx5TextView::setInProcessEditing(bool on)
{
    m_inProcessEditing = on;
    // The tables keep their own copy of the flag, so both have to change together.
    if (m_lineTables)
        m_lineTables->setInProcessEditing(on);
}

void Vx5TextView::setUpdateNumberView(bool on)
{
    if (m_lineTables)
        m_lineTables->setUpdateNumberView(on);
}

// Rebuilds at once instead of at the next tick, except during an edit, when it does nothing.
void Vx5TextView::rebuildLineTablesNow()
{
    platform::LayoutManager *layout = layoutManager();
    if (!m_lineTables || !layout || m_inProcessEditing)
        return;
    if (m_lineTables->contiguous()) {
        // Contiguous tables need the whole text laid out. If it is not, the rebuild is left to the
        // tick and no signal is sent now.
        if (!layout->isLayoutComplete()) {
            m_lineTables->setUpdateNumberView(true); // the tick rebuilds once layout is done
            return;
        }
        m_validLayout = true;
        m_lineTables->setValidLayout(true);
    }
    // Index 0 rebuilds from the start of the text. That covers what the two pending requests asked
    // for, so both are cleared and the tick does not repeat the work.
    m_lineTables->updateLineInfoArray(0);
    m_lineTables->setLineInfoArrayUpdateRequest(false);
    m_lineTables->setUpdateNumberView(false);
    emit lineTablesRebuilt();
}

bool Vx5TextView::updateNumberView() const
{
    return m_lineTables && m_lineTables->updateNumberView();
}

// Gives -1 when there are no tables, before setup or after myFinalize().
qsizetype Vx5TextView::lineInfoInvalidLocation() const
{
    return m_lineTables ? m_lineTables->lineInfoInvalidLocation() : -1;
}

// ---- requests --------------------------------------------------------------------------------

void Vx5TextView::setSelectionChangeRequest(const QVector<Range> &ranges, QPointF scrollPosition,
                                            bool findIndicator)
{
    // Only the latest request is kept. An empty list withdraws a pending one, since the flag then
    // becomes false.
    m_newSelectedRanges = ranges;
    m_newScrollPosition = scrollPosition;
    m_findIndicatorRequest = findIndicator;
    m_selectionChangeRequest = !ranges.isEmpty();
}

void Vx5TextView::clearSelectionChangeRequest()
{
    m_selectionChangeRequest = false;
    m_findIndicatorRequest = false;
    m_newSelectedRanges.clear();
}

void Vx5TextView::requestToSeparateJapaneseAndEnglish(Range range)
{
    // One range is held, so a second request before the tick replaces the first.
    m_separateRequest = true;
    m_separateRange = range;
}

void Vx5TextView::setWrappedLineIndentRequest(Range range)
{
    // The value 1 makes the pass run at the next tick that finds the layout settled.
    m_wrappedLineIndentRequest = 1;
    m_wrappedLineIndentRange = range;
}

void Vx5TextView::setLineInfoInvalidLocation(qsizetype index)
{
    if (m_lineTables)
        m_lineTables->setLineInfoInvalidLocation(index);
}

void Vx5TextView::setRulerVisible(bool visible)
{
    // Set before the marker update below, which reads it to decide between showing and hiding the
    // caret marker.
    m_rulerVisible = visible;
    if (m_textScrollView)
        m_textScrollView->setRulersVisible(visible);
    applyRulerVisible(visible);
    updateCaretMarkerForRanges(selectedRanges());
}

void Vx5TextView::setNumberVisible(bool visible)
{
    // Only records the state, which the line tables read through their lineNumberVisible hook;
    // nothing is redrawn here.
    m_numberVisible = visible;
}

// ---- selections ------------------------------------------------------------------------------

QVector<Range> Vx5TextView::clampedRanges(QVector<Range> ranges) const
{
    const qsizetype length = textStorage() ? textStorage()->length() : 0;
    for (Range &range : ranges) {
        // The location is clamped first because the room left for the length depends on it. In a
        // text of 10 characters, 8 with length 5 becomes 8 with length 2, and 12 with length 3
        // becomes an empty range at 10. Without a storage everything becomes 0.
        range.location = std::clamp<qsizetype>(range.location, 0, length);
        range.length = std::clamp<qsizetype>(range.length, 0, length - range.location);
    }
    return ranges;
}

void Vx5TextView::setSelectionChange(Range range, QPointF scrollPosition)
{
    setMultiSelectionChange({range}, scrollPosition);
}

void Vx5TextView::setMultiSelectionChange(const QVector<Range> &ranges, QPointF scrollPosition)
{
    // An empty list becomes one default range, so the calls to first() below have an element to
    // return.
    const QVector<Range> clamped =
        clampedRanges(ranges.isEmpty() ? QVector<Range>{Range{}} : ranges);
    // Only x is compared with noScrollPosition, so a caller without a position has to set that
    // value in x.
    const bool positionGiven = scrollPosition.x() != noScrollPosition;
    EditingViewDocument *doc = document();
    const bool nonContiguous = doc && doc->allowsNonContiguousLayout();
    // With non-contiguous layout a stored point is not used; the first range is scrolled into view
    // instead, and once more after the selection is set.
    if (positionGiven && !nonContiguous)
        scrollToContainerPoint(scrollPosition);
    else if (positionGiven)
        scrollRangeToVisible(clamped.first());
    setSelectedRanges(clamped);
    if (!positionGiven || nonContiguous)
        scrollRangeToVisible(clamped.first());
}

void Vx5TextView::setSelectedRangeClamped(Range range)
{
    const qsizetype length = textStorage() ? textStorage()->length() : 0;
    // An out-of-range request is logged with its end and the text length, then clamped and applied
    // all the same.
    if (range.location < 0 || range.length < 0 || range.end() > length) {
        qWarning().noquote() << QString::asprintf(
            "*** Vx5TextView invalid setSelectedRange: %lld in %lld ", qlonglong(range.end()),
            qlonglong(length));
    }
    setSelectedRange(clampedRanges({range}).first());
}

void Vx5TextView::setSelectedRanges(const QVector<Range> &ranges, bool stillSelecting)
{
    // The document is told before the base class acts, so it gets the old and the new ranges
    // together. After myFinalize() it is no longer told.
    if (EditingViewDocument *doc = document(); doc && !m_finalized)
        doc->textViewWillChangeSelection(this, selectedRanges(), ranges);
    platform::TextViewBase::setSelectedRanges(ranges, stillSelecting);
}

void Vx5TextView::setSelectedRangesSafely(const QVector<Range> &ranges)
{
    // Nothing is selected yet: the ranges wait at least safeSelectionRetry. Another call replaces
    // them and starts the wait again.
    m_safeSelectionRanges = ranges;
    m_safeSelectionTimer.start();
}

void Vx5TextView::trySafeSelection()
{
    if (m_finalized)
        return;
    // Clamped now and not when requested, as the text may have become shorter during the wait. An
    // unsettled layout starts another wait, until it settles or the view is finalized.
    if (isLayoutSettled())
        setSelectedRanges(clampedRanges(m_safeSelectionRanges));
    else
        m_safeSelectionTimer.start();
}

// ---- ruler caret marker ----------------------------------------------------------------------

void Vx5TextView::updateCaretMarkerForRanges(const QVector<Range> &ranges)
{
    if (!m_rulerLineMover || m_finalized)
        return;
    // Only a single empty selection has one place to mark. A selected stretch, several ranges or a
    // hidden ruler take the marker away. The short delay folds quick caret moves into one update.
    if (m_rulerVisible && ranges.size() == 1 && ranges.first().isEmpty()) {
        m_newCaretCharIndex = ranges.first().location;
        m_rulerCaretTimer.start(rulerCaretDelay);
        return;
    }
    m_rulerCaretTimer.stop();
    m_newCaretCharIndex = -1;
    moveCaretMarkerTo(-1.0);
}

void Vx5TextView::setRulerCaret()
{
    if (!layoutManager() || m_newCaretCharIndex < 0)
        return;
    // Non-contiguous layout lays out only the caret's own paragraph for its x: no layout of
    // all the text before a caret far down.
    if (!layoutManager()->allowsNonContiguousLayout() &&
        m_newCaretCharIndex > layoutManager()->firstUnlaidCharacterIndex()) {
        // Contiguous layout must reach the caret before its position is known. It is asked to get
        // that far and the marker is tried again after rulerCaretRetry.
        layoutManager()->ensureLayoutUpToCharacterIndex(m_newCaretCharIndex);
        m_rulerCaretTimer.start(rulerCaretRetry);
        return;
    }
    const QRectF caret = insertionPointRect(m_newCaretCharIndex);
    const QPointF onScreen = geometry().containerToViewport(caret.topLeft());
    moveCaretMarkerTo(isVerticalLayout() ? onScreen.y() : onScreen.x()); // along the line
}

void Vx5TextView::moveCaretMarkerTo(qreal location)
{
    // Negative locations all mean hidden, so going from hidden to hidden is no change and the
    // mover is not called.
    if (location == m_oldCaretMarkerLocation || (location < 0 && m_oldCaretMarkerLocation < 0))
        return;
    // The mover gets the old and the new place. Showing a marker at 120 passes -1 and 120, hiding
    // it then passes 120 and -1.
    if (m_rulerLineMover)
        m_rulerLineMover(m_oldCaretMarkerLocation, location);
    m_oldCaretMarkerLocation = location < 0 ? -1.0 : location;
}

// ---- focus -----------------------------------------------------------------------------------

void Vx5TextView::focusInEvent(QFocusEvent *event)
{
    platform::TextViewBase::focusInEvent(event);
    // Lets the split view track which pane has the focus; a finalized view no longer reports
    // itself.
    if (m_splitView && !m_finalized)
        m_splitView->changeSplitViewFocus(this);
}

void Vx5TextView::focusOutEvent(QFocusEvent *event)
{
    // The document remembers this view as the one that had the focus, before the base class
    // handles the loss.
    if (EditingViewDocument *doc = document(); doc && !m_finalized)
        doc->setPrevTextView(this);
    platform::TextViewBase::focusOutEvent(event);
}

// ---- colour commands -------------------------------------------------------------------------

void Vx5TextView::orderFrontForeColorPanel(QAction *)
{
    Vx5ColorPanel *panel = Vx5ColorPanel::shared();
    panel->setWindowTitle(platform::localized("Fore Color"));
    panel->setBackColorFlag(false);
    EditingViewDocument *doc = document();
    const QColor color = doc ? doc->characterColorForRange(selectedRange()) : QColor();
    // The panel may still serve another view or command, so its target is removed before the
    // colour changes. Otherwise showing the selection's colour could be taken as a pick and
    // applied to text.
    panel->setTarget(nullptr, nullptr);
    if (color.isValid()) {
        const QSignalBlocker quiet(panel);
        panel->setCurrentColor(color);
    }
    // Attached last, so only colours picked from now on reach this view.
    panel->setTarget(this, [this](const QColor &picked) { changeForeColor(picked); });
    panel->orderFront();
}

void Vx5TextView::orderFrontBackColorPanel(QAction *)
{
    Vx5ColorPanel *panel = Vx5ColorPanel::shared();
    panel->setWindowTitle(platform::localized("Back Color"));
    // Marks the panel as picking a background colour, which makes changeColor() ignore it instead
    // of colouring the characters.
    panel->setBackColorFlag(true);
    EditingViewDocument *doc = document();
    const QColor color = doc ? doc->backColorForRange(selectedRange()) : QColor();
    // The same order as for the text colour: detach, show the present colour quietly, then attach.
    panel->setTarget(nullptr, nullptr);
    if (color.isValid()) {
        const QSignalBlocker quiet(panel);
        panel->setCurrentColor(color);
    }
    panel->setTarget(this, [this](const QColor &picked) { changeBackColor(picked); });
    panel->orderFront();
}

void Vx5TextView::changeForeColor(const QColor &color)
{
    if (EditingViewDocument *doc = document())
        doc->changeCharColorFromToolbar(color);
}

void Vx5TextView::changeBackColor(const QColor &color)
{
    if (EditingViewDocument *doc = document())
        doc->changeCharBackColor(color);
}

void Vx5TextView::changeColor(const QColor &color)
{
    // A pick meant for the background, or one made while gDontChangeTextColor is set, must not
    // change the text colour.
    if (gDontChangeTextColor || (gColorPanel && gColorPanel->backColorFlag()))
        return;
    changeForeColor(color);
}

void Vx5TextView::toggleLanguageSeparation(QAction *)
{
    // Flips the document's flag and leaves it at that; no pass over the text is requested from
    // here.
    if (EditingViewDocument *doc = document())
        doc->setSmartSeparateJpAndEng(!doc->smartSeparateJpAndEngFlag());
}
