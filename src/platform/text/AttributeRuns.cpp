/*
 * Keeps sorted attribute runs in two vectors and edits them by one pattern: clamp the range, split
 * the runs at both its ends, change or swap the whole runs between, then merge equal neighbours.
 * Runs are addressed by their index in text order, which startOf and attributesOf translate to a
 * place in either vector. Lookups search without moving the gap, while inserting and erasing move
 * it first.
 */
#include "platform/text/AttributeRuns.h"

#include <algorithm>
#include <utility>

namespace platform {

AttributeRuns::AttributeRuns(qsizetype length, const Attributes &attributes)
{
    reset(length, attributes);
}

// A negative length counts as zero. An empty span holds no run at all, and the other methods test
// for that before they search.
void AttributeRuns::reset(qsizetype length, const Attributes &attributes)
{
    m_length = std::max<qsizetype>(0, length);
    m_beforeGap.clear();
    m_afterGap.clear();
    if (m_length > 0)
        m_beforeGap.push_back(Run{0, attributes});
}

// The location is clamped first and the length then fitted to what remains: in a span of 10, {8,
// 5} becomes {8, 2}. A negative location moves to 0 without shortening the length.
Range AttributeRuns::clamped(Range range) const
{
    const qsizetype location = std::clamp<qsizetype>(range.location, 0, m_length);
    const qsizetype length = std::clamp<qsizetype>(range.length, 0, m_length - location);
    return Range{location, length};
}

qsizetype AttributeRuns::startOf(qsizetype run) const
{
    const qsizetype before = qsizetype(m_beforeGap.size());
    if (run < before)
        return m_beforeGap[run].offset;
    // The first run after the gap is the last element of m_afterGap, so the index counts
    // backwards. In a span of 10 a stored offset of 3 means a start at 7.
    return m_length - m_afterGap[m_afterGap.size() - 1 - size_t(run - before)].offset;
}

qsizetype AttributeRuns::endOf(qsizetype run) const
{
    return run + 1 < runCount() ? startOf(run + 1) : m_length;
}

const Attributes &AttributeRuns::attributesOf(qsizetype run) const
{
    const qsizetype before = qsizetype(m_beforeGap.size());
    if (run < before)
        return m_beforeGap[run].attributes;
    return m_afterGap[m_afterGap.size() - 1 - size_t(run - before)].attributes;
}

Attributes &AttributeRuns::attributesOf(qsizetype run)
{
    return const_cast<Attributes &>(std::as_const(*this).attributesOf(run));
}

// Each run that passes the gap has its offset turned from a start into a distance from the end, or
// back. Both use m_length, so the gap must be in place before an edit changes the length.
void AttributeRuns::moveGapTo(qsizetype run)
{
    while (qsizetype(m_beforeGap.size()) > run) {
        Run &last = m_beforeGap.back();
        m_afterGap.push_back(Run{m_length - last.offset, std::move(last.attributes)});
        m_beforeGap.pop_back();
    }
    while (qsizetype(m_beforeGap.size()) < run) {
        Run &next = m_afterGap.back();
        m_beforeGap.push_back(Run{m_length - next.offset, std::move(next.attributes)});
        m_afterGap.pop_back();
    }
}

// attributes by value: moving the gap may move the run they were taken from.
void AttributeRuns::insertRun(qsizetype run, qsizetype start, Attributes attributes)
{
    moveGapTo(run);
    m_beforeGap.push_back(Run{start, std::move(attributes)});
}

void AttributeRuns::eraseRuns(qsizetype first, qsizetype last)
{
    if (first >= last)
        return;
    // With the gap at last, the doomed runs are the tail of m_beforeGap and erasing them shifts no
    // others.
    moveGapTo(last);
    m_beforeGap.erase(m_beforeGap.begin() + first, m_beforeGap.end());
}

// Finds the last run that starts at or before index. Needs at least one run and an index that is
// not negative.
qsizetype AttributeRuns::runIndexAt(qsizetype index) const
{
    if (!m_afterGap.empty()) {
        // Distances from the end grow from the last run towards the gap.
        const qsizetype distance = m_length - index;
        // The smallest distance not below the wanted one belongs to the nearest start at or before
        // index. With length 10 and starts 4 and 7 after the gap, the offsets are 3 and 6; index 5
        // has distance 5, finds the 6, and so answers the first run after the gap.
        const auto at =
            std::lower_bound(m_afterGap.begin(), m_afterGap.end(), distance,
                             [](const Run &run, qsizetype d) { return run.offset < d; });
        if (at != m_afterGap.end())
            return qsizetype(m_beforeGap.size()) + qsizetype(m_afterGap.end() - at) - 1;
    }
    const auto after = std::upper_bound(m_beforeGap.begin(), m_beforeGap.end(), index,
                                        [](qsizetype i, const Run &run) { return i < run.offset; });
    return qsizetype(after - m_beforeGap.begin()) - 1;
}

Attributes AttributeRuns::attributesAt(qsizetype index, Range *effectiveRange) const
{
    if (runCount() == 0) {
        if (effectiveRange)
            *effectiveRange = Range{0, m_length};
        return {};
    }
    // The index just past the end answers for the last character.
    const qsizetype i = runIndexAt(std::clamp<qsizetype>(index, 0, m_length - 1));
    if (effectiveRange) {
        const qsizetype start = startOf(i);
        *effectiveRange = Range{start, endOf(i) - start};
    }
    return attributesOf(i);
}

QVariant AttributeRuns::attributeAt(const QString &name, qsizetype index,
                                    Range *effectiveRange) const
{
    return attributesAt(index, effectiveRange).value(name);
}

// Makes a run start at position (0 < position < length) and answers its index.
qsizetype AttributeRuns::splitAt(qsizetype position)
{
    // The end of the span answers the run count, so callers can use the result as an exclusive
    // bound.
    if (position >= m_length)
        return runCount();
    const qsizetype i = runIndexAt(position);
    if (startOf(i) == position)
        return i;
    insertRun(i + 1, position, attributesOf(i));
    return i + 1;
}

// Compares each run from first to last with the one before it. Going downwards keeps the lower
// indexes valid when a run is erased, and the bounds skip run 0, which has no predecessor.
void AttributeRuns::mergeAround(qsizetype first, qsizetype last)
{
    first = std::max<qsizetype>(first, 1);
    last = std::min<qsizetype>(last, runCount() - 1);
    for (qsizetype i = last; i >= first; --i) {
        if (attributesOf(i) == attributesOf(i - 1))
            eraseRuns(i, i + 1);
    }
}

void AttributeRuns::modify(Range range, const std::function<void(Attributes &)> &change)
{
    range = clamped(range);
    if (range.isEmpty())
        return;
    // The start is split first: the split at the end only adds a run behind it, so first stays
    // valid.
    const qsizetype first = splitAt(range.location);
    const qsizetype last = splitAt(range.end()); // first run after the range
    for (qsizetype i = first; i < last; ++i)
        change(attributesOf(i));
    mergeAround(first, last);
}

void AttributeRuns::setAttributes(Range range, const Attributes &attributes)
{
    range = clamped(range);
    if (range.isEmpty())
        return;
    // Readers set their runs in text order, each within the last run so far: no search.
    if (m_afterGap.empty() && !m_beforeGap.empty() && m_beforeGap.back().offset <= range.location) {
        if (m_beforeGap.back().offset < range.location)
            m_beforeGap.push_back(Run{range.location, m_beforeGap.back().attributes});
        // The run that now starts exactly at the range. With one run A over 10 characters and a
        // range {4, 3}, the runs start at 0 and 4, and the next line adds one at 7.
        const qsizetype first = qsizetype(m_beforeGap.size()) - 1;
        if (range.end() < m_length)
            m_beforeGap.push_back(Run{range.end(), m_beforeGap[first].attributes});
        // Assigned only after the tail run has copied the old attributes.
        m_beforeGap[first].attributes = attributes;
        mergeAround(first, first + 1);
        return;
    }
    const qsizetype first = splitAt(range.location);
    const qsizetype last = splitAt(range.end());
    // One run is kept to carry the new attributes over the whole range.
    eraseRuns(first + 1, last);
    attributesOf(first) = attributes;
    mergeAround(first, first + 1);
}

void AttributeRuns::setRuns(Range range, const AttributeRuns &source)
{
    range = clamped(range);
    if (range.isEmpty())
        return;
    // The runs are copied out of source before anything here is split, so source may even be this
    // object.
    std::vector<Run> spliced;
    spliced.reserve(size_t(source.runCount()) + 1);
    for (qsizetype i = 0; i < source.runCount(); ++i) {
        const qsizetype start = source.startOf(i);
        if (start < range.length)
            spliced.push_back(Run{range.location + start, source.attributesOf(i)});
    }
    // A source without runs clears the attributes of the range.
    if (spliced.empty())
        spliced.push_back(Run{range.location, {}});
    spliced.front().offset = range.location;
    const qsizetype first = splitAt(range.location);
    const qsizetype last = splitAt(range.end());
    eraseRuns(first, last);
    moveGapTo(first);
    for (Run &run : spliced)
        m_beforeGap.push_back(std::move(run));
    mergeAround(first, first + qsizetype(spliced.size()));
}

void AttributeRuns::addAttribute(Range range, const QString &name, const QVariant &value)
{
    modify(range, [&](Attributes &attributes) { attributes.insert(name, value); });
}

void AttributeRuns::removeAttribute(Range range, const QString &name)
{
    modify(range, [&](Attributes &attributes) { attributes.remove(name); });
}

void AttributeRuns::replace(Range range, qsizetype newLength)
{
    range = clamped(range);
    Attributes attributes;
    if (m_length > 0) {
        // An insertion at 5 copies from character 4; at 0 nothing precedes it, so the character at
        // 0 is used.
        const qsizetype source =
            range.length > 0 || range.location == 0 ? range.location : range.location - 1;
        attributes = attributesAt(source);
    }
    replace(range, newLength, attributes);
}

void AttributeRuns::replace(Range range, qsizetype newLength, const Attributes &attributes)
{
    range = clamped(range);
    newLength = std::max<qsizetype>(0, newLength);
    if (m_length == 0 || range.length == m_length) {
        reset(newLength, attributes);
        return;
    }
    const qsizetype first = splitAt(range.location);
    const qsizetype last = splitAt(range.end());
    eraseRuns(first, last);
    // A pure insertion erases nothing and leaves the gap where the splits put it, so it is moved
    // here, while the stored distances still match the old length.
    moveGapTo(first);
    // The runs after the gap are counted from the end: the new length moves them all.
    m_length += newLength - range.length;
    if (newLength > 0)
        m_beforeGap.push_back(Run{range.location, attributes});
    // Joins the new run with its neighbours on both sides, or the two sides of a deletion with
    // each other. Typing inside a run so ends with one run again.
    mergeAround(first, first + 1);
}

void AttributeRuns::enumerate(Range range,
                              const std::function<bool(Range, const Attributes &)> &visit) const
{
    range = clamped(range);
    if (range.isEmpty() || runCount() == 0)
        return;
    // The visitor receives a reference into the stored runs, so it must not edit this object while
    // it is being called.
    for (qsizetype i = runIndexAt(range.location); i < runCount(); ++i) {
        const qsizetype start = std::max(startOf(i), range.location);
        const qsizetype end = std::min(endOf(i), range.end());
        if (start >= range.end())
            break;
        if (!visit(Range{start, end - start}, attributesOf(i)))
            break;
    }
}

AttributeRuns AttributeRuns::slice(Range range) const
{
    range = clamped(range);
    AttributeRuns result(range.length);
    enumerate(range, [&](Range run, const Attributes &attributes) {
        result.setAttributes(Range{run.location - range.location, run.length}, attributes);
        return true;
    });
    return result;
}

} // namespace platform
