/*
 * Keeps the marks of one file in parallel vectors of ranges, marks and, once needed, excerpts,
 * which share one index and so must be changed together. insertMark() places a mark and notes
 * whether the ranges are still in order and how long the longest can be; trackEdit() uses both to
 * visit few marks after a text change. It reports the marks that no longer hold but leaves them in
 * place, for the caller to pass to removeMarks().
 */
#include "find/marklist/Vx5FileMark.h"

#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"

#include <QTimer>

#include <algorithm>

using platform::Range;

Vx5FileMark::Vx5FileMark(Vx5Document *document, QString pathName)
    : m_pathName(std::move(pathName)), m_document(document)
{
}

Vx5FileMark::~Vx5FileMark() = default;

MarkExcerpt Vx5FileMark::excerpt(qsizetype index) const
{
    if (keepsExcerpts())
        return m_keptExcerpts[size_t(index)];
    if (!m_document)
        return {};
    return MarkExcerpt::make(m_document->textStorage()->string(), m_ranges[size_t(index)]);
}

void Vx5FileMark::keepExcerptsOf(QStringView text)
{
    // The first text wins, as later calls return here. A node without marks stays in the
    // not-keeping state, because keepsExcerpts() only asks whether the vector is empty.
    if (keepsExcerpts() || m_ranges.empty())
        return;
    m_keptExcerpts.reserve(m_ranges.size());
    for (const Range range : m_ranges)
        m_keptExcerpts.push_back(MarkExcerpt::make(text, range));
}

qsizetype Vx5FileMark::insertMark(Range range, Vx5ItemMark mark, std::optional<MarkExcerpt> excerpt)
{
    qsizetype at = markCount();
    if (markCount() < AppendThreshold) {
        for (qsizetype i = 0; i < markCount(); ++i) {
            const Range held = m_ranges[size_t(i)];
            if (held == range)
                return -1;
            // Stopping at the first later location puts a mark behind its equals: with marks at 5,
            // 9 and 9, a new one at 7 gets index 1 and another length at 9 gets index 3.
            if (held.location > range.location) {
                at = i;
                break;
            }
        }
    }
    // Past the threshold marks are appended wherever they lie.
    if (at == markCount() && !m_ranges.empty() && m_ranges.back().location > range.location)
        m_sorted = false;
    m_maxLength = std::max(m_maxLength, range.length);
    // The first mark that brings an excerpt switches the whole node to keeping them. The marks
    // already held need their entries before the insertion below, or the indexes of the vectors
    // would no longer match.
    if (excerpt && !keepsExcerpts()) {
        if (m_document)
            keepExcerptsOf(m_document->textStorage()->string());
        else
            m_keptExcerpts.resize(m_ranges.size()); // their document went unannounced
    }
    m_ranges.insert(m_ranges.begin() + at, range);
    m_marks.insert(m_marks.begin() + at, std::move(mark));
    if (keepsExcerpts() || excerpt)
        m_keptExcerpts.insert(m_keptExcerpts.begin() + at,
                              std::move(excerpt).value_or(MarkExcerpt{}));
    return at;
}

std::vector<qsizetype> Vx5FileMark::trackEdit(Range edited, qsizetype change, qsizetype textLength)
{
    std::vector<qsizetype> gone;
    // Without the order a binary search means nothing, so every mark is checked.
    if (!m_sorted) {
        trackEditOf(0, markCount(), edited, change, textLength, gone);
        return gone;
    }
    // Marks from shiftFrom on lie wholly after the replaced characters and only move.
    const qsizetype replacedEnd = edited.end() - change;
    const qsizetype shiftFrom = firstMarkFrom(std::max(edited.location + 1, replacedEnd));
    // A mark starting before this location ends before the edit even at the greatest length.
    // m_maxLength never shrinks, so it may be too large, which costs extra checks but misses no
    // mark.
    const qsizetype checkFrom = firstMarkFrom(edited.location - m_maxLength);
    trackEditOf(checkFrom, shiftFrom, edited, change, textLength, gone);
    Range *ranges = m_ranges.data();
    for (qsizetype i = shiftFrom; i < markCount(); ++i)
        ranges[i].location += change;
    return gone;
}

void Vx5FileMark::trackEditOf(qsizetype from, qsizetype to, Range edited, qsizetype change,
                              qsizetype textLength, std::vector<qsizetype> &gone)
{
    const qsizetype replacedEnd = edited.end() - change; // the replaced characters' end before
    const qsizetype editedEnd = edited.end();
    Range *ranges = m_ranges.data();
    for (qsizetype i = from; i < to; ++i) {
        Range &mark = ranges[i];
        // Most marks lie wholly after the edit and only move; one that was inside the text
        // stays inside it.
        if (mark.location > edited.location && mark.location >= replacedEnd) {
            mark.location += change;
            continue;
        }
        const qsizetype markEnd = mark.location + mark.length;
        // A mark that loses one of its characters is gone: for {10, 5}, replacing 3 characters at
        // 12 compares 12 < 15. A pure insertion has replacedEnd equal to edited.location and never
        // passes this test.
        if (std::max(mark.location, edited.location) < std::min(markEnd, replacedEnd)) {
            gone.push_back(i);
            continue;
        }
        if (edited.location < mark.location) {
            mark.location += change;
        } else if (editedEnd <= markEnd) {
            mark.length += change;
            m_maxLength = std::max(m_maxLength, mark.length);
        } else {
            continue;
        }
        // A deletion at a mark's end longer than the mark would leave a negative length, and
        // nothing may run past the text.
        if (mark.length < 0 || mark.location + mark.length > textLength)
            gone.push_back(i);
    }
}

qsizetype Vx5FileMark::firstMarkFrom(qsizetype location) const
{
    const auto found = std::lower_bound(
        m_ranges.begin(), m_ranges.end(), location,
        [](const Range &range, qsizetype value) { return range.location < value; });
    return qsizetype(found - m_ranges.begin());
}

void Vx5FileMark::removeMarks(const std::vector<qsizetype> &indexes)
{
    if (indexes.empty())
        return;
    // One pass closes the gaps, with kept never ahead of i. An index out of ascending order would
    // block next, and the indexes after it would not be removed.
    size_t next = 0;
    size_t kept = 0;
    for (size_t i = 0; i < m_ranges.size(); ++i) {
        if (next < indexes.size() && size_t(indexes[next]) == i) {
            ++next;
            continue;
        }
        if (kept != i) {
            m_ranges[kept] = m_ranges[i];
            m_marks[kept] = std::move(m_marks[i]);
            if (keepsExcerpts())
                m_keptExcerpts[kept] = std::move(m_keptExcerpts[i]);
        }
        ++kept;
    }
    m_ranges.resize(kept);
    m_marks.resize(kept);
    if (keepsExcerpts())
        m_keptExcerpts.resize(kept);
}

QTimer &Vx5FileMark::recountTimer()
{
    // The node owns the timer, so a pending recount ends with the node.
    if (!m_recountTimer) {
        m_recountTimer = std::make_unique<QTimer>();
        m_recountTimer->setSingleShot(true);
        m_recountTimer->setInterval(500);
    }
    return *m_recountTimer;
}
