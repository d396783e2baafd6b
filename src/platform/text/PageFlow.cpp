/*
 * Cuts the lines of a laid-out text into pages of one text height and answers which page holds a
 * container y or a character. Signals from the layout manager only mark the pages stale; the next
 * query, or a queued call if none comes sooner, lays out the whole text and rebuilds the list.
 * Each lookup therefore goes through pageCount() before it touches the list.
 */
#include "platform/text/PageFlow.h"

#include "platform/text/LayoutManager.h"
#include "platform/text/TextStorage.h"

#include <QTimer>

#include <algorithm>

namespace platform {

PageFlow::PageFlow(LayoutManager *layoutManager, qreal pageTextHeight, QObject *parent)
    : QObject(parent), m_layoutManager(layoutManager),
      m_pageTextHeight(std::max<qreal>(1, pageTextHeight))
{
    connect(layoutManager, &LayoutManager::textEdited, this, &PageFlow::invalidate);
    connect(layoutManager, &LayoutManager::layoutInvalidated, this, &PageFlow::invalidate);
    connect(layoutManager, &LayoutManager::usedHeightChanged, this, &PageFlow::invalidate);
}

void PageFlow::setPageTextHeight(qreal height)
{
    height = std::max<qreal>(1, height);
    if (height == m_pageTextHeight)
        return;
    m_pageTextHeight = height;
    invalidate();
}

void PageFlow::invalidate()
{
    // Pages stay stale until the next count, so a burst of signals from one edit queues a single
    // recount.
    if (m_dirty)
        return;
    m_dirty = true;
    // Listeners learn of a new count once the edit has been laid out.
    QTimer::singleShot(0, this, [this] { pageCount(); });
}

int PageFlow::pageCount() const
{
    if (m_dirty)
        rebuild();
    return int(m_pages.size());
}

PageFlow::Page PageFlow::page(int index) const
{
    const int count = pageCount();
    return m_pages[std::clamp(index, 0, count - 1)];
}

int PageFlow::pageForContainerY(qreal y) const
{
    pageCount();
    // The search skips the first page, so a y above the text still gives page 0. With tops 0, 90
    // and 180, y 90 stops at the third page, the first that starts below it, and answers 1.
    const auto after = std::upper_bound(m_pages.cbegin() + 1, m_pages.cend(), y,
                                        [](qreal at, const Page &p) { return at < p.top; });
    return int(after - m_pages.cbegin()) - 1;
}

int PageFlow::pageForCharacterIndex(qsizetype index) const
{
    pageCount();
    const auto after =
        std::upper_bound(m_pages.cbegin() + 1, m_pages.cend(), index,
                         [](qsizetype at, const Page &p) { return at < p.glyphRange.location; });
    return int(after - m_pages.cbegin()) - 1;
}

void PageFlow::rebuild() const
{
    // Cleared before the layout runs, so an invalidation raised while lines are laid out marks the
    // pages stale again instead of being lost.
    m_dirty = false;
    m_pages.clear();
    TextStorage *storage = m_layoutManager->textStorage();
    const qsizetype length = storage ? storage->length() : 0;
    Page current;
    qsizetype lineIndex = 0;
    auto takeLine = [&](const QRectF &rect, Range characters, bool opensPage) {
        // A page that holds a line keeps it; only a page with lines can overflow.
        if (opensPage && current.lineCount > 0 && rect.bottom() - current.top > m_pageTextHeight) {
            current.bottom = rect.top();
            m_pages.append(current);
            current = Page{rect.top(), 0, Range{characters.location, 0}, lineIndex, 0};
        }
        if (current.lineCount == 0)
            current.glyphRange.location = characters.location;
        current.glyphRange.length = characters.end() - current.glyphRange.location;
        ++current.lineCount;
        ++lineIndex;
    };
    if (length > 0) {
        m_layoutManager->ensureLayoutUpToCharacterIndex(length);
        m_layoutManager->enumerateLineFragments(Range{0, length}, [&](const LineFragment &line) {
            takeLine(line.rect, line.characterRange, true);
            return true;
        });
    }
    // The empty line after a final line feed holds no character: it never adds a page.
    const QRectF extra = m_layoutManager->extraLineFragmentRect();
    if (!extra.isEmpty() || length == 0)
        takeLine(extra.isEmpty() ? QRectF(0, 0, 1, m_layoutManager->defaultLineHeight()) : extra,
                 Range{length, 0}, length == 0);
    current.bottom = current.top + m_pageTextHeight;
    m_pages.append(current);
    if (m_pages.size() != m_announcedCount) {
        m_announcedCount = int(m_pages.size());
        emit const_cast<PageFlow *>(this)->pageCountChanged(m_announcedCount);
    }
}

} // namespace platform
