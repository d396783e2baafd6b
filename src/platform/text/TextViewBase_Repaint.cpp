// What a keystroke repaints: the paragraphs its edit touched and the carets, gathered during the
// key's turn (the storage's notice comes before layout follows the edit, the selection after)
// and handed to update() once, on the next turn of the event loop, when the edited paragraphs
// are laid out again and their new height is known. Anything else repaints the whole view.
#include "platform/text/TextViewBase.h"

#include "platform/text/LayoutManager.h"
#include "platform/text/TextStorage.h"

#include <QMetaObject>

#include <algorithm>
#include <optional>
#include <utility>

namespace platform {

namespace {
// More carets than this repaint the whole view: working out each one costs more.
constexpr qsizetype MaximumRepaintedCarets = 64;

// The extent of paragraphs [first, last] of the index, or nothing when one is only estimated.
std::optional<std::pair<qreal, qreal>> laidExtent(const ParagraphIndex &index, qsizetype location,
                                                  qsizetype end)
{
    const ParagraphIndex::Position first = index.paragraphContaining(location);
    const ParagraphIndex::Position last = index.paragraphContaining(end);
    if (!index.record(first).isLaid() || !index.record(last).isLaid())
        return std::nullopt;
    return std::make_pair(qreal(first.y), qreal(last.y + index.heightOf(index.record(last))));
}
} // namespace

QRectF TextViewBase::insertionPointExtent(const QRectF &rect) const
{
    return rect.adjusted(-2, -1, 2, 1);
}

void TextViewBase::repaintAll()
{
    m_repaint.all = true;
    viewport()->update();
    scheduleChangedPartsRepaint();
}

void TextViewBase::scheduleChangedPartsRepaint()
{
    if (m_repaint.scheduled)
        return;
    m_repaint.scheduled = true;
    QMetaObject::invokeMethod(this, &TextViewBase::repaintChangedParts, Qt::QueuedConnection);
}

// The storage's notice, before this view's layout follows the edit: where its paragraphs were.
void TextViewBase::noteEditForRepaint(const TextEdit &edit)
{
    const TextStorage *storage = textStorage();
    const bool followable =
        (edit.mask & TextEditedCharacters) && storage && m_layoutManager && !hasMarkedText() &&
        m_repaint.edit == PendingRepaint::Edit::None &&
        m_layoutManager->paragraphIndex().textLength() == storage->length() - edit.changeInLength;
    const auto before = followable ? laidExtent(m_layoutManager->paragraphIndex(),
                                                edit.oldRange().location, edit.oldRange().end())
                                   : std::nullopt;
    if (!before) {
        repaintAll();
        return;
    }
    m_repaint.edit = PendingRepaint::Edit::Noticed;
    m_repaint.oldTop = before->first;
    m_repaint.oldBottom = before->second;
    m_repaint.edited = edit.range;
    scheduleChangedPartsRepaint();
}

// Layout followed the noted edit: its part is worked out later. Any other change of layout
// repaints everything.
void TextViewBase::layoutDidInvalidate()
{
    if (m_repaint.edit == PendingRepaint::Edit::Noticed) {
        m_repaint.edit = PendingRepaint::Edit::Followed;
        return;
    }
    repaintAll();
}

void TextViewBase::noteCaretsForRepaint()
{
    m_repaint.carets = true;
    scheduleChangedPartsRepaint();
}

QVector<QRectF> TextViewBase::caretExtents() const
{
    QVector<QRectF> extents;
    if (!m_layoutManager || m_selection.size() > MaximumRepaintedCarets)
        return extents;
    // Only the carets on screen: placing one far down could lay out all the text before it.
    const Range shown = m_layoutManager->glyphRangeForBoundingRect(visibleContainerRect());
    for (const Range &selected : m_selection) {
        if (selected.isEmpty() && selected.location >= shown.location &&
            selected.location <= shown.end())
            extents.append(insertionPointExtent(insertionPointRect(selected.location)));
    }
    return extents;
}

void TextViewBase::repaintChangedParts()
{
    const PendingRepaint pending = std::exchange(m_repaint, PendingRepaint{});
    const QVector<QRectF> shownBefore = std::exchange(m_shownCarets, caretExtents());
    // Highlighted text, many carets or an input method's marks: only the whole view is sure.
    const bool highlightBefore = m_shownHighlight;
    m_shownHighlight = hasMarkedText() || m_selection.size() > MaximumRepaintedCarets ||
                       std::any_of(m_selection.begin(), m_selection.end(),
                                   [](const Range &range) { return !range.isEmpty(); });
    if (pending.all)
        return;
    // Placed slices (pages) move as lines flow between them: the whole view is repainted.
    if (highlightBefore || m_shownHighlight || !m_layoutManager || !textStorage() ||
        pending.edit == PendingRepaint::Edit::Noticed || m_geometry.placement()) {
        viewport()->update();
        return;
    }
    const QRectF visible = m_geometry.visibleContainerRect();
    const auto band = [&](qreal top, qreal bottom) {
        return QRectF(visible.left(), top, visible.width(), std::max<qreal>(bottom - top, 1));
    };
    QRectF dirty;
    if (pending.edit == PendingRepaint::Edit::Followed) {
        const qsizetype length = textStorage()->length();
        const qsizetype location = std::clamp<qsizetype>(pending.edited.location, 0, length);
        const qsizetype end = std::clamp<qsizetype>(pending.edited.end(), location, length);
        m_layoutManager->ensureLayoutForCharacterRange(Range{location, end - location});
        const auto after = laidExtent(m_layoutManager->paragraphIndex(), location, end);
        if (!after) {
            viewport()->update();
            return;
        }
        // A height that changed moves everything below.
        const bool sameExtent =
            after->first == pending.oldTop && after->second == pending.oldBottom;
        dirty = band(std::min(after->first, pending.oldTop),
                     sameExtent ? after->second : visible.bottom() + 1);
    }
    for (const QRectF &extent : shownBefore + m_shownCarets)
        dirty = dirty.united(band(extent.top(), extent.bottom()).united(extent));
    const QRectF onScreen = dirty.intersected(visible.adjusted(-2, -2, 2, 2));
    if (onScreen.isEmpty())
        return;
    const QRectF area = m_geometry.containerToViewport(onScreen);
    viewport()->update(area.toAlignedRect().adjusted(-1, -1, 1, 1));
}

} // namespace platform
