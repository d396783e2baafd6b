/*
 * Stacks panes over one text storage, so that one text can be seen and edited at several places.
 * m_panes lists the panes from top to bottom in the splitter's own order, and splitPane and
 * collapsePane change both together. Settings fan out from here to the panes, while a selection or
 * horizontal scroll position comes in from one pane and is mirrored to the others. Two roles move
 * with the stack: the top pane carries the ruler and the bottom one the horizontal scroller. After
 * myFinalize, splits and selection changes are ignored.
 */
#include "views/Vx5SplitView.h"

#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"
#include "views/EditingViewDocument.h"
#include "views/Vx5LayoutManager.h"
#include "views/Vx5SingleTextView.h"
#include "views/Vx5TextScrollView.h"
#include "views/Vx5TextView.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitterHandle>
#include <QToolButton>

using platform::Range;

namespace {
// A divider that collapses the pane below it when double-clicked.
class Vx5SplitViewHandle : public QSplitterHandle
{
public:
    Vx5SplitViewHandle(Qt::Orientation orientation, Vx5SplitView *parent)
        : QSplitterHandle(orientation, parent), m_splitView(parent)
    {
    }

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // A splitter counts handles like widgets, and handle i lies before widget i. With three
        // panes, the divider between the second and third has index 2, which is also the third
        // pane's index in m_panes.
        if (event->button() == Qt::LeftButton)
            m_splitView->dividerDoubleClicked(m_splitView->indexOf(this));
    }

private:
    Vx5SplitView *m_splitView;
};

constexpr double newPaneHeightRatio = 0.6;
constexpr int dividerMargin = 10;
constexpr int lastDividerMargin = 20;
} // namespace

// The storage and document are set in the initializer list because the first pane's constructor
// already reads both.
Vx5SplitView::Vx5SplitView(platform::TextStorage *storage, EditingViewDocument *document,
                           QWidget *parent)
    : QSplitter(Qt::Vertical, parent), m_storage(storage), m_document(document)
{
    // Without this, dragging a divider could shrink a pane to nothing in spite of its minimum
    // height.
    setChildrenCollapsible(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *first = new Vx5SingleTextView(this, true);
    addWidget(first);
    m_panes.append(first);
    updateCollapseButtons();
    updatePaneMinimumHeights();
    if (storage) {
        connect(storage, &platform::TextStorage::willProcessEditing, this,
                &Vx5SplitView::textStorageWillProcessEditing);
        connect(storage, &platform::TextStorage::didProcessEditing, this,
                &Vx5SplitView::textStorageDidProcessEditing);
    }
}

// Finalizes the panes while this object is still whole. QSplitter's destructor deletes them later,
// and their own myFinalize then returns at once.
Vx5SplitView::~Vx5SplitView()
{
    myFinalize();
}

platform::TextStorage *Vx5SplitView::textStorage() const
{
    return m_storage.data();
}

QSplitterHandle *Vx5SplitView::createHandle()
{
    return new Vx5SplitViewHandle(orientation(), this);
}

Vx5TextView *Vx5SplitView::firstTextView() const
{
    return m_panes.isEmpty() ? nullptr : m_panes.first()->textView();
}

// This is the window's own focus widget, which it keeps while another window is active, so
// focusTextView still finds the right pane then.
QWidget *Vx5SplitView::focusWidgetOfWindow() const
{
    return window() ? window()->focusWidget() : nullptr;
}

// Falls back to the top pane when the focus is outside the panes, and gives null only without
// panes.
Vx5TextView *Vx5SplitView::focusTextView() const
{
    QWidget *focus = focusWidgetOfWindow();
    for (Vx5SingleTextView *pane : m_panes) {
        if (pane->textView() == focus)
            return pane->textView();
    }
    return firstTextView();
}

bool Vx5SplitView::isMyTextView(const Vx5TextView *view) const
{
    return std::any_of(m_panes.cbegin(), m_panes.cend(),
                       [view](Vx5SingleTextView *pane) { return pane->textView() == view; });
}

// ---- fan-out ---------------------------------------------------------------------------------

void Vx5SplitView::insertText(const QString &text)
{
    if (Vx5TextView *view = focusTextView())
        view->insertText(text);
}

// Together with textStorageDidProcessEditing this brackets each edit for all panes, since an edit
// made in one changes the text under the others too.
void Vx5SplitView::textStorageWillProcessEditing()
{
    for (Vx5SingleTextView *pane : m_panes)
        pane->textView()->setInProcessEditing(true);
}

void Vx5SplitView::textStorageDidProcessEditing()
{
    for (Vx5SingleTextView *pane : m_panes)
        pane->textView()->setInProcessEditing(false);
}

void Vx5SplitView::setLineInfoInvalidLocation(qsizetype index)
{
    for (Vx5SingleTextView *pane : m_panes)
        pane->textView()->setLineInfoInvalidLocation(index);
}

void Vx5SplitView::validateSpentTimeTimer(bool on)
{
    for (Vx5SingleTextView *pane : m_panes)
        pane->textView()->validateSpentTimeTimer(on);
}

void Vx5SplitView::clearSelectionChangeRequest()
{
    for (Vx5SingleTextView *pane : m_panes)
        pane->textView()->clearSelectionChangeRequest();
}

void Vx5SplitView::displayShortMessage(const QString &message, const QColor &color)
{
    for (Vx5SingleTextView *pane : m_panes)
        pane->textScrollView()->displayShortMessage(message, color);
}

void Vx5SplitView::setEditable(bool editable)
{
    for (Vx5SingleTextView *pane : m_panes) {
        pane->textScrollView()->setEditableImage(editable);
        pane->textView()->setEditable(editable);
    }
}

void Vx5SplitView::setRichText(bool rich)
{
    // The state is read first, because the ruler is hidden before the switch and asked for again
    // after it. A ruler for rich text has marker and accessory bands that a plain one does
    // without.
    const bool rulerWasVisible = rulerVisible();
    if (rulerWasVisible)
        setRulerVisible(false);
    for (Vx5SingleTextView *pane : m_panes)
        pane->textView()->setRichText(rich);
    if (rulerWasVisible && firstTextView())
        firstTextView()->setRulerVisibleLater();
}

bool Vx5SplitView::rulerVisible() const
{
    return std::any_of(m_panes.cbegin(), m_panes.cend(),
                       [](Vx5SingleTextView *pane) { return pane->textView()->rulerVisible(); });
}

void Vx5SplitView::setRulerVisible(bool visible)
{
    // Only the top pane shows a ruler; collapsePane hands it on when that pane goes.
    if (Vx5TextView *top = firstTextView())
        top->setRulerVisibleLater(visible);
    updatePaneMinimumHeights();
    redrawTabBar();
}

void Vx5SplitView::setRulerUnit(int unit)
{
    if (m_document)
        m_document->setRulerUnit(unit);
    for (Vx5SingleTextView *pane : m_panes)
        pane->textView()->setRulerUnit(unit);
}

void Vx5SplitView::setTypingFont(const QFont &font)
{
    for (Vx5SingleTextView *pane : m_panes)
        pane->layoutManager()->setFont(font);
}

void Vx5SplitView::setInsertPointColor(const QColor &color)
{
    for (Vx5SingleTextView *pane : m_panes)
        pane->textView()->setInsertionPointColor(color);
}

void Vx5SplitView::setSelectionColor(const QColor &color)
{
    for (Vx5SingleTextView *pane : m_panes)
        pane->textView()->setSelectionColor(color);
}

void Vx5SplitView::setBackColor(const QColor &color)
{
    for (Vx5SingleTextView *pane : m_panes)
        pane->setBackColor(color);
    update();
}

void Vx5SplitView::setMarkColor(const QColor &color)
{
    for (Vx5SingleTextView *pane : m_panes) {
        pane->layoutManager()->setInvisibleColor(color);
        pane->textView()->viewport()->update();
    }
}

void Vx5SplitView::setShowsControlCharacters(bool on)
{
    for (Vx5SingleTextView *pane : m_panes)
        pane->layoutManager()->setShowsControlCharacters(on);
}

void Vx5SplitView::setInvisibles(int mask)
{
    for (Vx5SingleTextView *pane : m_panes) {
        pane->layoutManager()->setInvisibles(mask);
        pane->textView()->viewport()->update();
    }
}

bool Vx5SplitView::numberVisible() const
{
    return !m_panes.isEmpty() && m_panes.last()->textView()->numberVisible();
}

void Vx5SplitView::setNumberVisible(bool visible)
{
    for (Vx5SingleTextView *pane : m_panes)
        pane->setNumberVisible(visible);
    redrawTabBar();
}

int Vx5SplitView::numberMode() const
{
    return m_panes.isEmpty() ? 0 : m_panes.first()->numberMode();
}

void Vx5SplitView::setNumberMode(int mode)
{
    for (Vx5SingleTextView *pane : m_panes)
        pane->setNumberMode(mode);
}

void Vx5SplitView::changeScale(float scale)
{
    if (m_pagePlacement) { // the lines keep the page's width
        changePageScale(scale);
        return;
    }
    for (Vx5SingleTextView *pane : m_panes)
        pane->changeScale(scale);
}

// The place at the viewport's top left (top right for pages running leftwards) stays there.
void Vx5SplitView::changePageScale(float scale)
{
    Vx5TextView *view = firstTextView();
    const bool vertical = m_document && m_document->verticalLayoutFlag();
    const QPointF anchor(vertical ? view->viewport()->width() : 0, 0);
    // The place is noted in bounds coordinates at the old scale and looked up again at the new
    // one. If it has landed 120 points below the anchor, the vertical bar goes up by 120 and
    // brings it back.
    const QPointF kept = view->geometry().viewportToBounds(anchor);
    view->setScaleFactor(scale);
    const QPointF moved = view->geometry().boundsToViewport(kept) - anchor;
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() + qRound(moved.x()));
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + qRound(moved.y()));
    view->viewport()->update();
}

void Vx5SplitView::selectScaleMenuItemOfScale(float scale)
{
    for (Vx5SingleTextView *pane : m_panes)
        pane->selectScaleMenuItemOfScale(scale);
}

void Vx5SplitView::setLayoutOrientation(bool vertical)
{
    for (Vx5SingleTextView *pane : m_panes)
        pane->setLayoutOrientation(vertical);
}

void Vx5SplitView::setPagePlacement(const platform::ContainerPlacement *placement, qreal lineWidth)
{
    // Pages are shown in a single pane. Each round removes the bottom pane, so the loop ends with
    // the top one left.
    while (placement && m_panes.size() > 1)
        collapsePane(m_panes.last());
    // A value other than null also sends changeScale down the page path.
    m_pagePlacement = placement;
    Vx5SingleTextView *pane = m_panes.isEmpty() ? nullptr : m_panes.first();
    if (!pane)
        return;
    const bool pages = placement != nullptr;
    pane->numberScrollView()->parentWidget()->setVisible(!pages);
    pane->textScrollView()->setShowsPages(pages);
    // Going back from pages leaves the container's width alone; it lasts until a line geometry is
    // applied again.
    if (pages) {
        pane->textContainer()->setWidthTracksTextView(false);
        pane->textContainer()->setWidth(lineWidth);
    }
    pane->textView()->setContainerPlacement(placement);
}

void Vx5SplitView::changeDocumentWidth(float width, int mode)
{
    for (Vx5SingleTextView *pane : m_panes)
        pane->changeDocumentWidth(width, mode);
}

void Vx5SplitView::setNumberMenuEnabled(bool enabled)
{
    for (Vx5SingleTextView *pane : m_panes)
        pane->numberMenu()->setEnabled(enabled);
}

// Mode and visibility are set on the document, not on the panes directly. Items other than 1 and 2
// are ignored, and choosing a mode also brings hidden numbers into view.
void Vx5SplitView::numberMenuSelected(int item)
{
    if (!m_document || (item != 1 && item != 2))
        return;
    m_document->setLineNumberMode(item == 1 ? 1 : 0);
    if (!numberVisible())
        m_document->setNumberVisible(true);
}

Range Vx5SplitView::lineRangeAtCharIndex(qsizetype index) const
{
    // The top pane answers for all; without a pane or its line tables the range is empty.
    Vx5TextView *view = firstTextView();
    return view && view->lineTables() ? view->lineTables()->lineRangeAtCharIndex(index) : Range{};
}

Range Vx5SplitView::lineRangeAtLineIndex(quint32 line) const
{
    Vx5TextView *view = firstTextView();
    return view && view->lineTables() ? view->lineTables()->lineRangeAtLineIndex(line) : Range{};
}

void Vx5SplitView::rebuildNumberStrips()
{
    // The tables of all panes are rebuilt before the strips repaint, so that no strip draws from
    // old line info.
    for (Vx5SingleTextView *pane : m_panes)
        pane->textView()->rebuildLineTablesNow();
    updateAllNumebrView();
}

void Vx5SplitView::updateAllNumebrView()
{
    for (Vx5SingleTextView *pane : m_panes)
        pane->numberScrollView()->update();
}

void Vx5SplitView::redrawTabBar()
{
    if (m_document)
        m_document->redrawTabBar();
}

void Vx5SplitView::myFinalize()
{
    if (m_finalized)
        return;
    m_finalized = true;
    for (Vx5SingleTextView *pane : m_panes)
        pane->myFinalize();
}

// ---- focus and scrolling ---------------------------------------------------------------------

void Vx5SplitView::changeSplitViewFocus(Vx5TextView *textView)
{
    // A single pane carries no mark, as there is nothing to tell it apart from.
    const bool several = m_panes.size() > 1;
    for (Vx5SingleTextView *pane : m_panes)
        pane->setFocusMark(several && pane->textView() == textView);
}

void Vx5SplitView::sycHorizontalOriginWith(Vx5SingleTextView *source)
{
    // Setting another pane's bar makes that pane call back here, and the flag stops the echo. A
    // pane still under construction is not in m_panes yet, so its scrolling moves nobody.
    if (m_syncingHorizontally || !m_panes.contains(source))
        return;
    m_syncingHorizontally = true;
    const int x = source->textView()->horizontalScrollBar()->value();
    for (Vx5SingleTextView *pane : m_panes) {
        QScrollBar *bar = pane->textView()->horizontalScrollBar();
        if (pane != source && bar->value() != x) {
            // The pane without a horizontal scroll bar still scrolls: widen its range.
            if (bar->maximum() < x)
                bar->setMaximum(x);
            bar->setValue(x);
        }
    }
    m_syncingHorizontally = false;
}

// ---- the pane stack --------------------------------------------------------------------------

void Vx5SplitView::updateCollapseButtons()
{
    const bool several = m_panes.size() > 1;
    for (Vx5SingleTextView *pane : m_panes)
        pane->textScrollView()->colapseButton()->setEnabled(several);
}

// The top pane needs room for its ruler: a ruler height of 43 gives 53. The bottom pane gets 20
// and those between get 10. A lone pane is both top and bottom and counts as top. This has to run
// again whenever the stack changes, since a pane's role may have changed with it.
void Vx5SplitView::updatePaneMinimumHeights()
{
    for (int index = 0; index < m_panes.size(); ++index) {
        Vx5SingleTextView *pane = m_panes.at(index);
        int minimum = dividerMargin;
        if (index == 0)
            minimum = int(pane->textScrollView()->rulerHeight()) + dividerMargin;
        if (index == m_panes.size() - 1 && index > 0)
            minimum = lastDividerMargin;
        pane->setMinimumHeight(minimum);
    }
}

// Puts a new pane directly below the source and shares the source's height between the two. An
// unknown source or a finalized split view changes nothing.
void Vx5SplitView::splitPane(Vx5SingleTextView *source)
{
    const int index = int(m_panes.indexOf(source));
    if (index < 0 || m_finalized)
        return;
    const bool sourceWasBottom = index == m_panes.size() - 1;
    Vx5TextView *sourceView = source->textView();
    // The new pane reads the document width while it is being built, so the width is stored first:
    // a viewport 600 wide at scale 1.5 gives 900.
    if (m_document && m_document->docWidthSyncFlag() == 1)
        m_document->setDocWidth(float(sourceView->viewport()->width() * sourceView->scaleFactor()));

    // Taken before the pane is made, because a widget created with the splitter as its parent
    // enters it and would add a size of its own.
    QList<int> heights = sizes();
    auto *pane = new Vx5SingleTextView(this, sourceWasBottom);
    insertWidget(index + 1, pane);
    m_panes.insert(index + 1, pane);
    // The scroller belongs to the bottom pane. If the source was the bottom one, the new pane was
    // built with a scroller and the source gives up its own.
    if (source->hasHorizontalScroller())
        source->setHasHorizontalScroller(false);
    // The pane built with the scroller gained it after its build: its pop-up works.
    pane->numberMenu()->setEnabled(sourceWasBottom);
    const int total = heights.value(index, source->height());
    // The new pane gets 0.6 of what the source keeps, not of the total: 400 becomes 250 and 150.
    // Taking the second height by subtraction loses no pixel to rounding, as 401 becomes 250 and
    // 151.
    heights[index] = int(total / (1.0 + newPaneHeightRatio));
    heights.insert(index + 1, total - heights[index]);
    setSizes(heights);

    // With no text the selection is a single empty range at 0, whatever the source view reports.
    const QVector<Range> selection = sourceView->textStorage()->length() == 0
                                         ? QVector<Range>{Range{}}
                                         : sourceView->selectedRanges();
    pane->setNumberMode(source->numberMode());
    pane->layoutManager()->setFont(source->layoutManager()->font());
    // A new pane goes in below its source, so it is never the top pane with the ruler.
    pane->textScrollView()->setHideRulerButton(true);
    pane->setNumberVisible(sourceView->numberVisible());
    updateCollapseButtons();
    updatePaneMinimumHeights();
    if (m_document)
        m_document->doRecoloring();

    // The new pane goes on where the visible part of the source pane ends.
    const QRectF visible = sourceView->visibleContainerRect();
    pane->textView()->setFocus();
    pane->textView()->setSelectionChangeRequest(selection,
                                                QPointF(visible.left(), visible.bottom()), false);
    redrawTabBar();
}

// Removes a pane and hands its roles to a neighbour. The last remaining pane cannot be collapsed,
// and a pane that is not in the list is ignored, so a second call for the same pane does nothing.
void Vx5SplitView::collapsePane(Vx5SingleTextView *pane)
{
    const int index = int(m_panes.indexOf(pane));
    const int count = int(m_panes.size());
    if (count < 2 || index < 0)
        return;
    const bool bottom = index == count - 1;
    // The pane below takes over, or the one above if the bottom pane goes: of three panes, the
    // middle one follows either the first or the last.
    Vx5SingleTextView *successor = m_panes.at(bottom ? index - 1 : index + 1);
    if (bottom)
        successor->setHasHorizontalScroller(true);
    // Only one pane will be left, and a mark is kept for telling several apart.
    if (count == 2)
        successor->setFocusMark(false);
    if (index == 0) {
        successor->textScrollView()->setHideRulerButton(false);
        // The ruler moves only if it was showing, so collapsing the top pane does not bring up a
        // hidden one.
        if (pane->textView()->rulerVisible()) {
            pane->textView()->setRulerVisible(false);
            successor->textView()->setRulerVisibleLater();
        }
    }
    // The focus moves while both panes are still in place, so it does not rest on a pane about to
    // be hidden, and didSelectionChanged already takes the successor as the source.
    successor->textView()->setFocus();

    pane->textView()->validateSpentTimeTimer(false);
    // Finalizing comes before the removal from the list and the splitter; from then on the
    // settings sent to all panes pass this one by.
    pane->myFinalize();
    m_panes.removeAt(index);
    pane->hide();
    pane->setParent(nullptr);
    // The call may come from the pane's own doColapse slot, so the pane has to outlive it and is
    // deleted later from the event loop.
    pane->deleteLater();
    updateCollapseButtons();
    updatePaneMinimumHeights();
    redrawTabBar();
}

void Vx5SplitView::dividerDoubleClicked(int handleIndex)
{
    // Handle 0 lies before the top pane and an unknown handle gives -1; both are refused, so a
    // double-click cannot collapse the top pane.
    if (handleIndex > 0 && handleIndex < m_panes.size())
        collapsePane(m_panes.at(handleIndex));
}

void Vx5SplitView::didSelectionChanged(Vx5SingleTextView *source)
{
    Vx5TextView *sourceView = source->textView();
    // Only the focused view passes its selection on. The views changed below report back here as
    // well, and without this test the panes would keep answering each other.
    if (m_finalized || focusWidgetOfWindow() != sourceView)
        return;
    const QVector<Range> ranges = sourceView->selectedRanges();
    const bool nonContiguous = m_document && m_document->allowsNonContiguousLayout();
    for (Vx5SingleTextView *pane : m_panes) {
        if (pane == source)
            continue;
        Vx5TextView *view = pane->textView();
        // With non-contiguous layout the ranges go through the safe setter. Otherwise they are set
        // directly if the source's layout is valid, and if it is not they become a request that
        // names the view's own top left, not the source's, as its scroll position.
        if (nonContiguous) {
            view->setSelectedRangesSafely(ranges);
        } else if (sourceView->validLayout()) {
            view->setSelectedRanges(ranges);
        } else {
            view->setSelectionChangeRequest(ranges, view->visibleContainerRect().topLeft(), false);
        }
    }
}
