// What a document does when its text changes or a caret moves: the edit pass, the selection
// pass, the one deferred lazy update that follows a burst of typing, the colouring state and
// the two passes the editing view's idle tick runs (wrapped-line indent, Japanese/Latin spacing).
#include "document/Vx5Document.h"

#include "document/Vx5CharacterSets.h"
#include "document/Vx5DocumentHooks.h"
#include "document/Vx5DocumentPlugins.h"
#include "document/Vx5SlicedColoring.h"
#include "document/Vx5SyntaxColoring.h"
#include "document/Vx5TextStorage.h"
#include "platform/UndoManager.h"
#include "platform/text/LayoutManager.h"
#include "views/Vx5SingleTextView.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QAction>
#include <QDateTime>
#include <QFontMetricsF>

#include <cmath>

using platform::Range;

namespace {
constexpr int lazyUpdateDelay = 300;  // ms after the last request or key
// Both limits must be passed before textViewWillChangeSelection remembers the place a jump came
// from.
constexpr qreal longJumpScroll = 200; // points
constexpr qsizetype longJumpCharacters = 100;

bool isBlankOrPunctuation(QChar c)
{
    return c.isSpace() || c.isPunct();
}

// True only when one character is in the English set and its neighbour in the Japanese set, in
// either order. A character in neither set never asks for a space.
bool scriptsMeet(QChar before, QChar after)
{
    return (isInEnglishSet(before.unicode()) && isInJapaneseSet(after.unicode())) ||
           (isInJapaneseSet(before.unicode()) && isInEnglishSet(after.unicode()));
}
} // namespace

// Needs the text storage to exist already, and is meant to run once per document: a second call
// would add a second set of connections and run both handlers twice for each signal.
void Vx5Document::setUpEditEvents()
{
    m_lazyUpdateTimer.setSingleShot(true);
    m_lazyUpdateTimer.setInterval(lazyUpdateDelay);
    connect(&m_lazyUpdateTimer, &QTimer::timeout, this, &Vx5Document::doLazyUpdate);
    connect(m_textStorage.get(), &platform::TextStorage::didProcessEditing, this,
            &Vx5Document::textStorageDidProcessEditing);
}

// Null until there is a split view, so the callers test the result. The first pane stands for the
// document in the edit, colouring and spacing work.
Vx5TextView *Vx5Document::firstPaneTextView() const
{
    return m_splitView ? m_splitView->firstTextView() : nullptr;
}

// --- the edit pass

void Vx5Document::textStorageDidProcessEditing(const platform::TextEdit &edit)
{
    // The first change goes through setDocumentEdited; later ones only refresh the modification
    // time, in seconds since 1970.
    if (!m_isDocumentEdited)
        setDocumentEdited(true);
    else
        m_dateModified = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    // Changes of attributes alone stop here. Colours written into the storage therefore count as
    // an edit but do not ask for another colouring or spacing pass.
    if (!(edit.mask & platform::TextEditedCharacters))
        return;
    const Range range = edit.range;
    const qsizetype delta = edit.changeInLength;
    Vx5TextView *first = firstPaneTextView();
    // A deletion in front of a waiting spacing request moves the text it points at. With a request
    // at 50 and three characters deleted before it, delta is -3 and the request is set again at
    // 47.
    if (delta < 0 && first && first->separateJapaneseAndEnglishRequest()) {
        const Range pending = first->rangeForSeparateJapaneseAndEnglishRequest();
        if (pending.location >= range.end())
            requestToSeparateJapaneseAndEnglish(Range{pending.location + delta, pending.length});
    }
    if (auto &markList = Vx5DocumentHooks::shared().markListDidProcessEditing)
        markList(this, range, delta);
    if (Vx5DocumentPlugins *plugins = Vx5DocumentPlugins::installed())
        plugins->documentDidEdit(this, range, delta);
    // Text still being composed in an input method is left alone, since a space put into it would
    // disturb the composition. Deletions ask for no spacing.
    if (m_settings.smartSeparateJpAndEngFlag && first && !first->hasMarkedText() && delta >= 0)
        requestToSeparateJapaneseAndEnglish(range);
    if (m_slicedColoring)
        m_slicedColoring->textDidChange(range, delta);
    if (!m_syntaxColoringName.isEmpty() && m_continousColoringCheck)
        requestColoringRange(range);
    // The range is passed on only when it ends within the text as it now stands.
    if (!isRichText() && m_settings.wrappedLineIndentFlag && range.end() <= m_textStorage->length())
        setWrappedLineIndentRequest(range);
}

// No view counts as being in the middle of an edit, so doLazyUpdate keeps waiting and shiftLines
// does nothing.
bool Vx5Document::isInProcessEditing() const
{
    Vx5TextView *first = firstPaneTextView();
    return !first || first->isInProcessEditing();
}

// --- the selection pass

void Vx5Document::textViewWillChangeSelection(Vx5TextView *view, const QVector<Range> &from,
                                              const QVector<Range> &to)
{
    Q_UNUSED(view);
    if (Vx5DocumentPlugins *plugins = Vx5DocumentPlugins::installed(); plugins && !to.isEmpty())
        plugins->documentWillChangeSelection(this, to.first());
    // A completion waits only while the caret stays where the typing left it.
    if (to.size() != 1 || to.first() != Range{m_completionInsertionIndex, 0})
        stopCompletionTimer();
    // A user's move wins over a jump still waiting for layout.
    if (m_splitView) {
        for (Vx5SingleTextView *pane : m_splitView->textViewArray()) {
            if (pane->textView()->hasSelectionChangeRequest())
                pane->textView()->clearSelectionChangeRequest();
        }
    }
    // The drawer is refreshed only when open, and through the lazy update, so that a run of caret
    // moves does not refresh it each time.
    if (drawerStateForSave() >= 0)
        requestLazyUpdateFor(LazyUpdateDrawer);
    updateToolbarForNewSelection(to.isEmpty() ? Range{} : to.first());
    if (from.isEmpty() || to.isEmpty())
        return;
    const QPointF scroll = currentScrollPosition();
    // Measured from the last remembered position, not from the last selection change, so small
    // scrolls add up: two of 150 points in the same direction make 300 and pass the limit.
    const qreal dy = scroll.y() - m_previousScrollPosition.y();
    const qsizetype moved = to.first().location - from.first().location;
    // Scrolling 250 points while the caret moves 40 characters is not a jump, and neither is a
    // distant caret move that hardly scrolls. For a real one the old selection is kept, with the
    // scroll position as it is now.
    if (std::abs(dy) > longJumpScroll && std::abs(moved) > longJumpCharacters) {
        m_previousScrollPosition = scroll;
        m_previousSelection = from.first();
    }
}

// --- the lazy update

void Vx5Document::requestLazyUpdateFor(int bits)
{
    // -1 marks updates as stopped for good. It has every bit set, so it must be tested before the
    // flag is read or changed as a set of bits.
    if (m_lazyUpdateRequestFlag == -1)
        return;
    m_lazyUpdateRequestFlag |= bits;
    // A request made while the timer runs only adds its bit; the time of the update stays where it
    // was. Pushing it back is the work of postponeLazyUpdate.
    if (!m_lazyUpdateTimer.isActive())
        m_lazyUpdateTimer.start();
}

// Starting a running timer again begins the full delay anew. With nothing waiting this does
// nothing, so a key press alone brings no update.
void Vx5Document::postponeLazyUpdate()
{
    if (m_lazyUpdateTimer.isActive())
        m_lazyUpdateTimer.start();
}

// Ends both kinds of deferred work, the timer and the colouring slices. Later requests find -1 and
// are dropped, so a late caller cannot wake the timer again.
void Vx5Document::stopLazyUpdate()
{
    m_lazyUpdateTimer.stop();
    m_lazyUpdateRequestFlag = -1;
    if (m_slicedColoring)
        m_slicedColoring->stop();
}

void Vx5Document::requestColoringRange(Range range)
{
    // The stored range means something only while its bit is set. Once the colouring is done or
    // dropped, the old range is stale and must be replaced, not joined.
    const bool pending =
        m_lazyUpdateRequestFlag != -1 && (m_lazyUpdateRequestFlag & LazyUpdateColoring);
    // Only one range is kept, so two edits far apart also recolour the text between them.
    m_requestSyntaxColoringRange = pending ? m_requestSyntaxColoringRange.united(range) : range;
    requestLazyUpdateFor(LazyUpdateColoring);
}

void Vx5Document::doLazyUpdate()
{
    // Colours and drawer contents wait until the edit is over. The request bits stay set, so the
    // next firing finds the same work.
    if (isInProcessEditing()) {
        m_lazyUpdateTimer.start(); // the timer that fired is no longer active: arm a new one
        return;
    }
    if (m_lazyUpdateRequestFlag == -1)
        return;
    // Data detection (bit 16) has no library here.
    if ((m_lazyUpdateRequestFlag & LazyUpdateColoring) && !m_syntaxColoringName.isEmpty())
        colorRequestedRange();
    if (m_lazyUpdateRequestFlag & LazyUpdateDrawer)
        updateDrawerInformation();
    if (m_lazyUpdateRequestFlag & LazyUpdateToolbarLocation)
        updateToolbarLocationFieldForRange(selectedRange());
    // Tested again because the work above may have stopped the updates; writing 0 over -1 would
    // let them start again.
    if (m_lazyUpdateRequestFlag != -1)
        m_lazyUpdateRequestFlag = 0;
}

// --- colouring state

void Vx5Document::setSyntaxColoring(QAction *sender)
{
    const QString title = sender ? sender->text() : QString();
    // Choosing the set already in use turns colouring off. Its menu item therefore works as a
    // switch.
    if (!m_syntaxColoringName.isEmpty() && m_syntaxColoringName == title) {
        m_syntaxColoringName.clear();
        if (m_slicedColoring)
            m_slicedColoring->stop();
        // No recolouring comes without a set: the colours go now.
        Vx5SyntaxColoring::shared().clearColoring(this);
        return;
    }
    if (title.isEmpty())
        return;
    // The name comes first: recolorWholeText returns at once while it is empty, and the slices
    // read it each time they run.
    m_syntaxColoringName = title;
    m_continousColoringCheck = Vx5SyntaxColoring::shared().isContinous(title);
    recolorWholeText();
    applyHTMLRule();
}

void Vx5Document::applySyntaxColorinByName(const QString &fileName, bool doColoring)
{
    const std::optional<QString> name = Vx5SyntaxColoring::shared().coloringSyntaxNameFor(fileName);
    // A file name without a matching set leaves the present colouring as it is.
    if (!name)
        return;
    m_syntaxColoringName = *name;
    m_continousColoringCheck = Vx5SyntaxColoring::shared().isContinous(*name);
    if (doColoring) {
        // Colouring is not an edit by the user, so the edited state from before the call is put
        // back after it.
        const bool wasEdited = m_isDocumentEdited;
        recolorWholeText();
        setDocumentEdited(wasEdited);
    }
    applyHTMLRule();
}

// Only ever sets the HTML type. Going on to a set without HTML in its name leaves both types as
// they were, and rich text is never treated as source.
void Vx5Document::applyHTMLRule()
{
    if (!m_syntaxColoringName.contains(QLatin1String("HTML"), Qt::CaseInsensitive) || isRichText())
        return;
    // Both types: the document is HTML source to whoever asks, as if read from an HTML file.
    m_openFileDocumentType = m_revertDocumentType = DocumentTypeHTMLSource;
}

bool Vx5Document::isHTMLSource() const
{
    return !isRichText() && m_openFileDocumentType == DocumentTypeHTMLSource;
}

void Vx5Document::doRecoloring(QAction *)
{
    if (!m_syntaxColoringName.isEmpty())
        recolorWholeText();
}

void Vx5Document::doRecoloring()
{
    doRecoloring(nullptr);
}

void Vx5Document::toggleAutoColoring(QAction *)
{
    m_continousColoringCheck = !m_continousColoringCheck;
    // Edits made while this was off were not queued for colouring, so switching it on colours
    // everything. Switching it off leaves the present colours in place.
    if (m_continousColoringCheck)
        recolorWholeText();
}

// Drops a waiting colouring request, which the whole text covers anyway. The bit is cleared only
// when the flag is not -1: taking one bit from -1 gives another value, and the document would no
// longer count as stopped.
void Vx5Document::recolorWholeText()
{
    if (m_syntaxColoringName.isEmpty())
        return;
    // What was waiting to be coloured (the text read in, say) is part of the whole.
    if (m_lazyUpdateRequestFlag != -1)
        m_lazyUpdateRequestFlag &= ~LazyUpdateColoring;
    colorRangeInSlices(Range{0, m_textStorage->length()});
}

// A keystroke's range at once; a long one (a paste, a replace-all) in slices.
void Vx5Document::colorRequestedRange()
{
    if (m_requestSyntaxColoringRange.length <= Vx5SlicedColoring::SliceLength)
        Vx5SyntaxColoring::shared().doColoring(this, m_requestSyntaxColoringRange,
                                               m_syntaxColoringName);
    else
        colorRangeInSlices(m_requestSyntaxColoringRange);
}

// The first slice (what the document shows first) is coloured at once, the rest after it.
void Vx5Document::colorRangeInSlices(Range range)
{
    // Made on first use and owned by the document, which the function captures; later calls reuse
    // it with a new range.
    if (!m_slicedColoring) {
        m_slicedColoring = std::make_unique<Vx5SlicedColoring>(
            [this](Range rest, qsizetype limit, Vx5ColoringUnderWay &underWay) {
                // The slices run later, when the set may have been switched off or the updates
                // stopped. Both are checked for each slice, and then nothing is coloured.
                if (m_syntaxColoringName.isEmpty() || m_lazyUpdateRequestFlag == -1)
                    return Range{};
                return Vx5SyntaxColoring::shared().colorOn(this, underWay, rest, limit,
                                                           m_syntaxColoringName);
            });
    }
    m_slicedColoring->start(range, charactersOnFirstScreen());
}

// At most what the first pane can show: as many lines as its window is high, each as full as
// the narrowest character allows (the window is sized before its views are laid out); the sliced
// colouring's own first slice when there is no window yet.
qsizetype Vx5Document::charactersOnFirstScreen() const
{
    Vx5TextView *view = firstPaneTextView();
    const QSize size = view ? view->window()->size() : QSize();
    // A size with no width or no height counts as empty too.
    if (size.isEmpty())
        return Vx5SlicedColoring::FirstSliceLength;
    // The font the text is laid out in; the widget's own may be another.
    const platform::LayoutManager *layout = view->layoutManager();
    const QFontMetricsF metrics(layout ? layout->font() : view->font());
    // Both measures are held to at least 1, so that a font reporting zero cannot cause a division
    // by zero.
    const qreal narrowest = std::max<qreal>(1, metrics.horizontalAdvance(QLatin1Char('i')));
    const qreal lineHeight = std::max<qreal>(1, metrics.lineSpacing());
    // The added ones allow for a partly visible character and line. A window of 800 by 600 with an
    // advance of 4 and a line spacing of 20 gives 201 * 31, or 6231 characters.
    return qsizetype((size.width() / narrowest + 1) * (size.height() / lineHeight + 1));
}

bool Vx5Document::isWholeColoringPending() const
{
    return m_slicedColoring && m_slicedColoring->isPending();
}

// Removes the colours laid over the text in the layout; those stored in the text itself stay.
void Vx5Document::clearTemporaryAttributesForRange(Range range)
{
    Vx5TextView *first = firstPaneTextView();
    if (!first || !first->layoutManager())
        return;
    first->layoutManager()->removeTemporaryAttribute(platform::ForegroundColorAttributeName, range);
}

// Makes the colours seen on screen part of the text. All runs are added within one beginEditing
// and endEditing pair, so the storage takes them as a single change.
void Vx5Document::copyTemporaryAttributesToRealForRange(Range range)
{
    const platform::AttributedString colored = coloredCopyOfRange(range);
    m_textStorage->beginEditing();
    colored.runs().enumerate(
        Range{0, colored.length()}, [&](Range run, const platform::Attributes &a) {
            const QVariant color = a.value(platform::ForegroundColorAttributeName);
            // Runs in the copy count from 0, so the start of the range is added back: a run at 5
            // in a range starting at 100 belongs at 105.
            if (color.isValid())
                m_textStorage->addAttribute(Range{range.location + run.location, run.length},
                                            platform::ForegroundColorAttributeName, color);
            return true;
        });
    m_textStorage->endEditing();
}

platform::AttributedString Vx5Document::coloredCopyOfRange(Range range) const
{
    // The range is cut to the text first, so the copy may be shorter than what was asked for.
    range = range.intersection(Range{0, m_textStorage->length()});
    platform::AttributedString copy = m_textStorage->attributedString().substring(range);
    Vx5TextView *first = firstPaneTextView();
    if (!first || !first->layoutManager())
        return copy;
    // The layout's colours are laid over those stored in the text and win where both exist.
    // Positions go the other way here: 120 in the text is 20 in a copy starting at 100.
    first->layoutManager()->temporaryAttributes().enumerate(
        range, [&](Range run, const platform::Attributes &attributes) {
            const QVariant color = attributes.value(platform::ForegroundColorAttributeName);
            if (color.isValid())
                copy.addAttribute(Range{run.location - range.location, run.length},
                                  platform::ForegroundColorAttributeName, color);
            return true;
        });
    return copy;
}

void Vx5Document::setDefaultForeColorForRange(Range range)
{
    m_textStorage->addAttribute(range.intersection(Range{0, m_textStorage->length()}),
                                platform::ForegroundColorAttributeName, foreColor());
}

// --- requests for the editing view's idle tick

void Vx5Document::requestToSeparateJapaneseAndEnglish(Range range)
{
    Vx5TextView *first = firstPaneTextView();
    // Text set by a script is kept exactly as given.
    if (!first || m_textStorage->isFromAppleScript())
        return;
    // A redo brings back the spaces it had, so it must not ask for new ones.
    if (first->undoManager() && first->undoManager()->isRedoing())
        return;
    first->requestToSeparateJapaneseAndEnglish(range);
}

void Vx5Document::setWrappedLineIndentRequest(Range range)
{
    Vx5TextView *first = firstPaneTextView();
    if (!first || (first->undoManager() && first->undoManager()->isRedoing()))
        return;
    first->setWrappedLineIndentRequest(range);
}

// Affects later edits only; text already there gets no spaces from this.
void Vx5Document::setSmartSeparateJpAndEng(bool on)
{
    m_settings.smartSeparateJpAndEngFlag = on;
}

// --- the Japanese/Latin spacing pass

void Vx5Document::doSeparateJapaneseAndEnglish(Range range)
{
    Vx5TextView *view = firstPaneTextView();
    // Idle time has passed since the request, so the text may by now end before the range starts.
    if (!view || m_textStorage->length() == 0 || range.location >= m_textStorage->length())
        return;
    platform::UndoManager *undo = view->allowsUndo() ? view->undoManager() : nullptr;
    bool grouped = false;
    // Opens the undo group just before the first insertion, and once only, so a pass that changes
    // nothing leaves no empty step. grouped is set even without an undo manager, because the end
    // of the method reads it as "something was to be inserted".
    auto openGroup = [&] {
        if (undo && !grouped)
            undo->beginUndoGrouping();
        grouped = true;
    };
    QVector<Range> selection = view->selectedRanges();
    // The start of the text counts as following a line break, so no space is put there.
    const QChar previous =
        range.location == 0 ? QChar(u'\n') : m_textStorage->characterAt(range.location - 1);
    // Only the two edges of the range are examined, not its inside. With 日本 typed after "abc", c
    // and 日 meet and a space goes between them.
    const bool front = !isBlankOrPunctuation(previous) &&
                       scriptsMeet(previous, m_textStorage->characterAt(range.location));
    if (front) {
        openGroup();
        insertSpaceKeepingSelection(view, range.location, selection);
    }
    // A space put in front moves the end by one. In "abc日本def" with the range at 3 and length 2,
    // the first space goes in at 3, the end becomes 6, and 本 at 5 meets d at 6.
    const qsizetype end = std::min(range.end(), m_textStorage->length()) + (front ? 1 : 0);
    if (end > 0 && end < m_textStorage->length()) {
        const QChar next = m_textStorage->characterAt(end);
        if (!isBlankOrPunctuation(next) && scriptsMeet(m_textStorage->characterAt(end - 1), next)) {
            openGroup();
            insertSpaceKeepingSelection(view, end, selection);
            // The caret goes right after the new text and before the space, so typing continues
            // where it left off.
            selection = {Range{end, 0}};
        }
    }
    if (!grouped)
        return;
    view->setSelectedRanges(selection);
    if (undo)
        undo->endUndoGrouping();
}

void Vx5Document::insertSpaceKeepingSelection(Vx5TextView *view, qsizetype at,
                                              QVector<Range> &selection)
{
    // When the view refuses the change, the ranges must not move.
    if (!view->replaceCharacters(Range{at, 0}, QStringLiteral(" ")))
        return;
    // For a space at 6, a caret at 6 moves to 7 and a selection from 4 to 9 grows by one, while
    // one that ends at 6 stays as it is.
    for (Range &range : selection) {
        if (range.location >= at)
            range.location += 1;
        else if (range.end() > at)
            range.length += 1;
    }
}
