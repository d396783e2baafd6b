/*
 * Numbers the laid-out lines of a paged text and answers which line, paragraph or page a character
 * belongs to, and the reverse. Edits and layout changes go through markStaleFrom(), which lowers
 * m_staleFrom and notes the time; the queries start with validateIfStale(), which runs
 * updateAllLineInfo() while that time is not 0. The rebuild takes pages in ascending order,
 * because a page continues the line, paragraph and character counters its predecessor stored.
 * Queries then search binarily, over the pages first and the found page's lines second. The const
 * helpers read the tables as they stand, so their callers validate first.
 */
#include "pageview/PageLineTables.h"

#include "platform/text/LayoutManager.h"
#include "platform/text/PageFlow.h"
#include "platform/text/TextStorage.h"

#include <QDateTime>

#include <algorithm>
#include <limits>

namespace pageview {

namespace {

// The largest value, so that the std::min in markStaleFrom() takes over the first location marked
// after a rebuild.
constexpr qsizetype NothingStale = std::numeric_limits<qsizetype>::max();

// U+2028, the line separator, is not among them: a line broken there stays in its paragraph.
bool isParagraphSeparatorCharacter(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar(0x2029);
}

double secondsSince1970()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

// The table must have lines; callers check for an empty one or stay within lastPageWithLines().
qsizetype startOf(const PageLineTables::PageTable &table)
{
    return table.lineInfoArray.front().charIndex();
}

} // namespace

PageLineTables::PageLineTables(platform::LayoutManager *layoutManager, platform::PageFlow *flow,
                               QObject *parent)
    : QObject(parent), m_layoutManager(layoutManager), m_flow(flow)
{
    m_settleTimer.setSingleShot(true);
    connect(&m_settleTimer, &QTimer::timeout, this, &PageLineTables::settled);
    connect(layoutManager, &platform::LayoutManager::textEdited, this, &PageLineTables::textEdited);
    connect(layoutManager, &platform::LayoutManager::layoutInvalidated, this,
            &PageLineTables::invalidateAll);
    connect(layoutManager, &platform::LayoutManager::layoutCompleted, this,
            &PageLineTables::layoutCompleted);
    // Marks everything stale without starting the timer, since no predicate is set yet; the first
    // query or settled layout builds the tables.
    markStaleFrom(0);
}

void PageLineTables::setRebuildsWhenSettled(std::function<bool()> wanted)
{
    m_rebuildsWhenSettled = std::move(wanted);
}

qsizetype PageLineTables::textLength() const
{
    const platform::TextStorage *storage = m_layoutManager->textStorage();
    return storage ? storage->length() : 0;
}

// --- who marks and who rebuilds

void PageLineTables::textEdited(const platform::TextEdit &edit)
{
    markStaleFrom(edit.range.location);
}

void PageLineTables::invalidateAll()
{
    markStaleFrom(0);
}

// Keeps the earliest stale character: edits at 500 and then 120 leave 120, and a later one at 900
// changes nothing. While numbers are wanted, each mark restarts the single-shot timer, so a run of
// edits ends in one rebuild.
void PageLineTables::markStaleFrom(qsizetype location)
{
    m_staleFrom = std::min(m_staleFrom, std::max<qsizetype>(0, location));
    m_lastInvalidLineInfo = secondsSince1970();
    if (m_rebuildsWhenSettled && m_rebuildsWhenSettled())
        m_settleTimer.start(SettleMilliseconds);
}

void PageLineTables::layoutCompleted(qsizetype, bool atEnd)
{
    if (!atEnd || m_lastInvalidLineInfo == 0)
        return;
    // Layout signals from inside the layout manager: the rebuild, which reads the layout,
    // follows once the signal has returned.
    if (m_rebuildsWhenSettled && m_rebuildsWhenSettled())
        m_settleTimer.start(0);
    else
        m_lineInfoInvalidLocation = 0;
}

// A rebuild reads layout and text together, so it waits another interval while one is already
// running or the storage is in the middle of an edit.
void PageLineTables::settled()
{
    const platform::TextStorage *storage = m_layoutManager->textStorage();
    if (m_updatingAllLineInfo || (storage && storage->isEditing())) {
        m_settleTimer.start(SettleMilliseconds);
        return;
    }
    validateIfStale();
}

// The flag check keeps a query asked during a rebuild from starting a second one inside it; such a
// query reads the tables as far as they are built.
void PageLineTables::validateIfStale()
{
    if (m_lastInvalidLineInfo != 0 && !m_updatingAllLineInfo)
        updateAllLineInfo();
}

void PageLineTables::validateLineInfoArray()
{
    validateIfStale();
}

void PageLineTables::didUndoRedoChanged()
{
    validateIfStale();
}

// --- rebuilding

bool PageLineTables::updateAllLineInfo()
{
    m_updatingAllLineInfo = true;
    m_settleTimer.stop();
    // Lines flow forward from an edit, but the page before it may end on the edited paragraph.
    int firstStale = 0;
    // Looks for the first page the edit can have touched. With pages ending at 1000, 2000 and 3000
    // and m_staleFrom at 2500, the loop stops at page 2, and the step back below makes page 1 the
    // first one rebuilt.
    while (firstStale < int(m_tables.size())) {
        const PageTable &table = m_tables[size_t(firstStale)];
        if (table.invalidLineInfo || table.lineInfoArray.empty() ||
            qsizetype(table.nextPageCharIndex) >= m_staleFrom)
            break;
        ++firstStale;
    }
    firstStale = std::max(0, firstStale - 1);
    const int pages = m_flow->pageCount();
    m_tables.resize(size_t(pages));
    bool changed = false;
    for (int page = firstStale; page < pages; ++page)
        m_tables[size_t(page)].invalidLineInfo = true;
    for (int page = 0; page < pages; ++page) {
        if (!m_tables[size_t(page)].invalidLineInfo)
            continue;
        // The call stands left of the ||; the other way round, the first changed page would
        // short-circuit the rebuild of the pages after it.
        changed = updateLineInfoArray(page) || changed;
        m_tables[size_t(page)].invalidLineInfo = false;
    }
    // All stale marks are cleared before the signal goes out, so a slot that queries the tables
    // gets current ones instead of setting off another rebuild.
    m_staleFrom = NothingStale;
    m_lastInvalidLineInfo = 0;
    m_updatingAllLineInfo = false;
    m_lineInfoInvalidLocation = -1;
    if (changed)
        emit tablesChanged();
    return changed;
}

bool PageLineTables::updateLineInfoArray(int page)
{
    PageTable &table = m_tables[size_t(page)];
    const bool hadLines = !table.lineInfoArray.empty();
    const quint32 oldLine = hadLines ? table.lineInfoArray.back().lineIndex() : 0;
    const quint32 oldParagraph = hadLines ? table.lineInfoArray.back().paraIndex() : 0;

    quint32 line = 0, paragraph = 0;
    Vx5LineInfo *previous = nullptr;
    if (page > 0) {
        PageTable &before = m_tables[size_t(page - 1)];
        line = before.nextPageLineIndex;
        paragraph = before.nextPageParaIndex;
        if (!before.lineInfoArray.empty())
            previous = &before.lineInfoArray.back();
    }
    quint32 nextCharacter = page > 0 ? m_tables[size_t(page - 1)].nextPageCharIndex : 0;

    const platform::PageFlow::Page flowPage = m_flow->page(page);
    const platform::TextStorage *storage = m_layoutManager->textStorage();
    std::vector<Vx5LineInfo> lines;
    lines.reserve(size_t(flowPage.lineCount));
    if (!flowPage.glyphRange.isEmpty() && storage) {
        m_layoutManager->enumerateLineFragments(
            flowPage.glyphRange, [&](const platform::LineFragment &fragment) {
                const platform::Range characters = fragment.characterRange;
                if (characters.length <= 0)
                    return true;
                const qsizetype last = characters.end() - 1;
                Vx5LineInfo info;
                // Layout coordinates run on through the whole text; taking off the page's top
                // makes the rectangle relative to the page, so a line at 1530 on a page starting
                // at 1500 lies at 30.
                info.setFragmentRect(fragment.rect.translated(0, -flowPage.top),
                                     quint32(characters.location), quint32(characters.location),
                                     line, paragraph,
                                     QPointF(fragment.usedRect.left(), fragment.baseline),
                                     quint32(characters.length));
                lines.push_back(info);
                // Counted after the entry is stored, so the line holding the break still belongs
                // to the paragraph it ends. Looking at the last character alone counts a closing
                // "\r\n" once.
                if (isParagraphSeparatorCharacter(storage->characterAt(last)))
                    ++paragraph;
                ++line;
                nextCharacter = quint32(last + 1);
                return qsizetype(lines.size()) < flowPage.lineCount;
            });
    }
    table.lineInfoArray = std::move(lines);
    // Entries link to the next line, across the page boundary.
    for (size_t i = 0; i + 1 < table.lineInfoArray.size(); ++i)
        table.lineInfoArray[i].setNextLineInfo(&table.lineInfoArray[i + 1]);
    if (!table.lineInfoArray.empty()) {
        table.lineInfoArray.back().setNextLineInfo(nullptr);
        if (previous)
            previous->setNextLineInfo(&table.lineInfoArray.front());
    }
    // A page without lines passes its predecessor's counters on unchanged, which keeps the
    // numbering and the searches over these counters in order.
    table.nextPageLineIndex = line;
    table.nextPageParaIndex = paragraph;
    table.nextPageCharIndex = nextCharacter;

    if (table.lineInfoArray.empty())
        return hadLines || textLength() <= 1;
    // Just the last entry is compared, so lines that moved without changing the final numbers do
    // not count as a change. Texts of at most one character always do.
    const Vx5LineInfo &newLast = table.lineInfoArray.back();
    return !hadLines || newLast.lineIndex() != oldLine || newLast.paraIndex() != oldParagraph ||
           textLength() <= 1;
}

// --- queries

const PageLineTables::PageTable &PageLineTables::tableOfPage(int page)
{
    validateIfStale();
    return m_tables[size_t(std::clamp(page, 0, int(m_tables.size()) - 1))];
}

int PageLineTables::numberOfPages()
{
    validateIfStale();
    return int(m_tables.size());
}

// An empty next page also leads to the text length, because the pages with lines come first and a
// trailing page may have none.
qsizetype PageLineTables::followingStart(int page) const
{
    const size_t next = size_t(page) + 1;
    if (next < m_tables.size() && !m_tables[next].lineInfoArray.empty())
        return startOf(m_tables[next]);
    return textLength();
}

int PageLineTables::lastPageWithLines() const
{
    for (int page = int(m_tables.size()) - 1; page >= 0; --page)
        if (!m_tables[size_t(page)].lineInfoArray.empty())
            return page;
    return -1;
}

const Vx5LineInfo *PageLineTables::lastLine() const
{
    const int page = lastPageWithLines();
    return page < 0 ? nullptr : &m_tables[size_t(page)].lineInfoArray.back();
}

void PageLineTables::lineIndexAndParaIndexOfCharacterIndex(quint32 *line, quint32 *paragraph,
                                                           qsizetype index)
{
    validateIfStale();
    *line = 0;
    *paragraph = 0;
    const qsizetype length = textLength();
    // The last character is answered by the last line, and positions at or past the end by one
    // line and one paragraph more. With 100 characters whose last line is 9 in paragraph 3, index
    // 99 gives 9/3 and index 100 gives 10/4. Without lines both stay 0.
    if (index + 1 >= length) {
        if (const Vx5LineInfo *last = lastLine()) {
            const quint32 beyond = index >= length ? 1 : 0;
            *line = last->lineIndex() + beyond;
            *paragraph = last->paraIndex() + beyond;
        }
        return;
    }
    // The first page whose following lines start after the character.
    int first = 0, count = int(m_tables.size());
    // Halves the range of count pages from first on. With pages starting at 0, 1000 and 2000,
    // index 1000 rejects page 0, whose followers start at 1000, and ends on page 1.
    while (count > 0) {
        const int step = count / 2;
        if (followingStart(first + step) <= index) {
            first += step + 1;
            count -= step + 1;
        } else {
            count = step;
        }
    }
    if (first >= int(m_tables.size()))
        return;
    const std::vector<Vx5LineInfo> &lines = m_tables[size_t(first)].lineInfoArray;
    if (lines.empty())
        return;
    // Finds the first line starting after the character and steps back one: for lines starting at
    // 0, 40 and 85, index 60 gives the one at 40.
    auto after = std::upper_bound(
        lines.begin(), lines.end(), index,
        [](qsizetype at, const Vx5LineInfo &info) { return at < qsizetype(info.charIndex()); });
    const Vx5LineInfo &found = after == lines.begin() ? lines.front() : *(after - 1);
    *line = found.lineIndex();
    *paragraph = found.paraIndex();
}

quint32 PageLineTables::lineIndexOfCharacter(qsizetype index)
{
    quint32 line = 0, paragraph = 0;
    lineIndexAndParaIndexOfCharacterIndex(&line, &paragraph, index);
    return line;
}

quint32 PageLineTables::paraIndexOfCharacter(qsizetype index)
{
    quint32 line = 0, paragraph = 0;
    lineIndexAndParaIndexOfCharacterIndex(&line, &paragraph, index);
    return paragraph;
}

// A line number past the last line gives an empty range at the text's end. The range ends where
// the next line starts, on the following page if need be.
platform::Range PageLineTables::lineRangeAtLineIndex(quint32 line)
{
    validateIfStale();
    const int last = lastPageWithLines();
    if (last < 0 || line >= m_tables[size_t(last)].nextPageLineIndex)
        return platform::Range{textLength(), 0};
    // Pages with lines hold consecutive line indexes.
    const auto page = std::upper_bound(
        m_tables.begin(), m_tables.begin() + last + 1, line,
        [](quint32 at, const PageTable &table) { return at < table.nextPageLineIndex; });
    const std::vector<Vx5LineInfo> &lines = page->lineInfoArray;
    const size_t i = line - lines.front().lineIndex();
    const qsizetype start = lines[i].charIndex();
    const qsizetype end = i + 1 < lines.size() ? qsizetype(lines[i + 1].charIndex())
                                               : followingStart(int(page - m_tables.begin()));
    return platform::Range{start, end - start};
}

platform::Range PageLineTables::lineRangeAtCharIndex(qsizetype index)
{
    validateIfStale();
    const int last = lastPageWithLines();
    if (last < 0)
        return platform::Range{0, 0};
    const qsizetype firstStart = startOf(m_tables.front());
    // Ensures that both searches below find at least one start at or before the index, so stepping
    // back by one stays inside the arrays. An index past the text ends on the last line.
    if (index < firstStart)
        return platform::Range{0, firstStart};
    // The last page whose first line starts at or before the character, then its last line
    // that does.
    const auto page =
        std::upper_bound(m_tables.begin(), m_tables.begin() + last + 1, index,
                         [](qsizetype at, const PageTable &table) { return at < startOf(table); }) -
        1;
    const std::vector<Vx5LineInfo> &lines = page->lineInfoArray;
    const auto after = std::upper_bound(
        lines.begin(), lines.end(), index,
        [](qsizetype at, const Vx5LineInfo &info) { return at < qsizetype(info.charIndex()); });
    const Vx5LineInfo &found = *(after - 1);
    return platform::Range{qsizetype(found.charIndex()), qsizetype(found.charLength())};
}

// Unlike a line number, a page number out of range is clamped to the nearest page. A page without
// lines gives an empty range at the text's end.
platform::Range PageLineTables::pageRangeAtPageIndex(qsizetype page)
{
    validateIfStale();
    if (m_tables.empty())
        return platform::Range{textLength(), 0};
    const int index = int(std::clamp<qsizetype>(page, 0, qsizetype(m_tables.size()) - 1));
    const PageTable &table = m_tables[size_t(index)];
    if (table.lineInfoArray.empty())
        return platform::Range{textLength(), 0};
    const qsizetype start = startOf(table);
    return platform::Range{start, followingStart(index) - start};
}

int PageLineTables::pageIndexOfCharacter(qsizetype index)
{
    validateIfStale();
    const int last = lastPageWithLines();
    if (last < 0)
        return std::max(0, int(m_tables.size()) - 1);
    const auto after =
        std::upper_bound(m_tables.begin(), m_tables.begin() + last + 1, index,
                         [](qsizetype at, const PageTable &table) { return at < startOf(table); });
    const int page = int(after - m_tables.begin()) - 1;
    // An index at or past the text's end fails this test and goes to the very last page, even one
    // without lines.
    if (page >= 0 && index < followingStart(page))
        return page;
    return int(m_tables.size()) - 1;
}

size_t PageLineTables::lineInfoIndexAtPoint(int page, QPointF point)
{
    const std::vector<Vx5LineInfo> &lines = tableOfPage(page).lineInfoArray;
    if (lines.size() <= 1)
        return 0;
    // A binary search ends wherever the point falls, between fragments too.
    const auto after = std::upper_bound(
        lines.begin(), lines.end(), point.y(),
        [](qreal y, const Vx5LineInfo &info) { return y < info.fragmentRect().top(); });
    // With tops at 0, 20 and 40, y = 20 and y = 35 both give 1. A page without lines also answers
    // 0, so callers must check before using it as an index.
    return after == lines.begin() ? 0 : size_t(after - lines.begin()) - 1;
}

} // namespace pageview
