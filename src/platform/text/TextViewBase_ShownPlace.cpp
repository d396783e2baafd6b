// Keeping what the user was shown in place. Under non-contiguous layout the heights of text
// not yet laid out are estimates; background layout and painting replace them, which moves
// everything after them. The view keeps one place still on screen through that: the
// character a command showed, or after the user scrolled, the line at the top.
#include "platform/text/TextViewBase.h"

#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphIndex.h"
#include "platform/text/TextStorage.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>

namespace platform {

void TextViewBase::keepPlaceShown(qsizetype index)
{
    if (!m_layoutManager || !textStorage())
        return;
    index = std::clamp<qsizetype>(index, 0, textStorage()->length());
    m_shownPlace = {index, lineTopAt(index) - visibleContainerRect().top()};
}

void TextViewBase::keepTopLineShown()
{
    m_shownPlace = {};
}

bool TextViewBase::holdShownPlace()
{
    if (m_shownPlace.index == NotFound || !m_layoutManager || !textStorage() ||
        m_geometry.placement() || m_holdingPlace)
        return false;
    const QScopedValueRollback holding(m_holdingPlace, true);
    const qsizetype index = shownPlaceIndex();
    const QRectF visible = visibleContainerRect();
    const qreal shift = lineTopAt(index) - m_shownPlace.offset - visible.top();
    if (std::abs(shift) < 0.5)
        return false;
    const QPointF before = m_geometry.scrollOffset();
    moveContainerPointToViewportStart(QPointF(visible.left(), visible.top() + shift));
    return m_geometry.scrollOffset() != before;
}

void TextViewBase::settleShownPlace()
{
    if (!m_layoutManager || !textStorage() || m_geometry.placement())
        return;
    // Once all is laid out no estimate is left to replace; edits are held as they come.
    if (!m_layoutManager->isLayoutComplete()) {
        layOutBeforeShownPlace();
        // Laying out what comes into view can move the place again; a few rounds settle it.
        for (int round = 0; round < 4; ++round) {
            m_layoutManager->ensureLayoutForBoundingRect(visibleContainerRect());
            if (!holdShownPlace())
                break;
        }
    }
    if (m_shownPlace.index != NotFound)
        return;
    const QRectF visible = visibleContainerRect();
    const qsizetype top = m_layoutManager->characterIndexForPoint(visible.topLeft());
    keepPlaceShown(m_layoutManager->lineFragmentForGlyphAtIndex(top).characterRange.location);
}

// The text between the top of the view and the kept place, laid out paragraph by paragraph up
// from the place. Laid out from the top by height instead, each paragraph laid would push the
// place on past the estimates still below it.
void TextViewBase::layOutBeforeShownPlace()
{
    if (m_shownPlace.index == NotFound || !m_layoutManager->allowsNonContiguousLayout())
        return;
    const qsizetype index = shownPlaceIndex();
    const ParagraphIndex &paragraphs = m_layoutManager->paragraphIndex();
    ParagraphIndex::Position position = paragraphs.paragraphContaining(index);
    m_layoutManager->ensureLayoutForCharacterRange(Range{position.start, index - position.start});
    position = paragraphs.paragraphContaining(index);
    qreal above = m_shownPlace.offset - (lineTopAt(index) - position.y);
    for (qsizetype paragraph = position.paragraph - 1; above > 0 && paragraph >= 0; --paragraph) {
        const ParagraphIndex::Position before = paragraphs.paragraphAt(paragraph);
        m_layoutManager->ensureLayoutForCharacterRange(
            Range{before.start, paragraphs.record(before).length});
        above -= paragraphs.heightOf(paragraph);
    }
}

// The top of the caret's line there; the line alone is asked for, not where in it the caret
// stands, which would shape the line at every key.
qreal TextViewBase::lineTopAt(qsizetype index) const
{
    return m_layoutManager->lineFragmentForGlyphAtIndex(index).rect.top();
}

bool TextViewBase::shownPlaceIsLaidOut() const
{
    if (m_shownPlace.index == NotFound || !m_layoutManager || !textStorage())
        return false;
    const ParagraphIndex &paragraphs = m_layoutManager->paragraphIndex();
    return paragraphs.record(paragraphs.paragraphContaining(shownPlaceIndex())).isLaid();
}

// The kept character, within the text however it was edited since.
qsizetype TextViewBase::shownPlaceIndex() const
{
    return std::min(m_shownPlace.index, textStorage()->length());
}

void TextViewBase::moveContainerPointToViewportStart(QPointF point)
{
    updateGeometryModel();
    const QPointF inBounds = m_geometry.containerToBounds(point) / m_geometry.scaleFactor();
    m_geometry.setScrollOffset(m_geometry.isVertical()
                                   ? inBounds - QPointF(m_geometry.viewportSize().width(), 0)
                                   : inBounds);
    updateScrollBars();
    viewport()->update();
}

} // namespace platform
