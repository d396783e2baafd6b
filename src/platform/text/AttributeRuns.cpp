#include "platform/text/AttributeRuns.h"

#include <algorithm>

namespace platform {

AttributeRuns::AttributeRuns(qsizetype length, const Attributes &attributes)
{
    reset(length, attributes);
}

void AttributeRuns::reset(qsizetype length, const Attributes &attributes)
{
    m_length = std::max<qsizetype>(0, length);
    m_runs.clear();
    if (m_length > 0)
        m_runs.push_back(Run{0, attributes});
}

Range AttributeRuns::clamped(Range range) const
{
    const qsizetype location = std::clamp<qsizetype>(range.location, 0, m_length);
    const qsizetype length = std::clamp<qsizetype>(range.length, 0, m_length - location);
    return Range{location, length};
}

qsizetype AttributeRuns::runIndexAt(qsizetype index) const
{
    auto after = std::upper_bound(m_runs.begin(), m_runs.end(), index,
                                  [](qsizetype i, const Run &run) { return i < run.start; });
    return qsizetype(after - m_runs.begin()) - 1;
}

Attributes AttributeRuns::attributesAt(qsizetype index, Range *effectiveRange) const
{
    if (m_runs.empty()) {
        if (effectiveRange)
            *effectiveRange = Range{0, m_length};
        return {};
    }
    const qsizetype i = runIndexAt(std::clamp<qsizetype>(index, 0, m_length - 1));
    if (effectiveRange) {
        const qsizetype end = size_t(i + 1) < m_runs.size() ? m_runs[i + 1].start : m_length;
        *effectiveRange = Range{m_runs[i].start, end - m_runs[i].start};
    }
    return m_runs[i].attributes;
}

QVariant AttributeRuns::attributeAt(const QString &name, qsizetype index,
                                    Range *effectiveRange) const
{
    return attributesAt(index, effectiveRange).value(name);
}

// Makes a run start at position (0 < position < length) and answers its index.
qsizetype AttributeRuns::splitAt(qsizetype position)
{
    if (position >= m_length)
        return qsizetype(m_runs.size());
    const qsizetype i = runIndexAt(position);
    if (m_runs[i].start == position)
        return i;
    m_runs.insert(m_runs.begin() + i + 1, Run{position, m_runs[i].attributes});
    return i + 1;
}

void AttributeRuns::mergeAround(qsizetype first, qsizetype last)
{
    first = std::max<qsizetype>(first, 1);
    last = std::min<qsizetype>(last, qsizetype(m_runs.size()) - 1);
    for (qsizetype i = last; i >= first; --i) {
        if (m_runs[i].attributes == m_runs[i - 1].attributes)
            m_runs.erase(m_runs.begin() + i);
    }
}

void AttributeRuns::modify(Range range, const std::function<void(Attributes &)> &change)
{
    range = clamped(range);
    if (range.isEmpty())
        return;
    const qsizetype first = splitAt(range.location);
    const qsizetype last = splitAt(range.end()); // first run after the range
    for (qsizetype i = first; i < last; ++i)
        change(m_runs[i].attributes);
    mergeAround(first, last);
}

void AttributeRuns::setAttributes(Range range, const Attributes &attributes)
{
    range = clamped(range);
    if (range.isEmpty())
        return;
    // Readers set their runs in text order, each within the last run so far: no search.
    if (!m_runs.empty() && m_runs.back().start <= range.location) {
        if (m_runs.back().start < range.location)
            m_runs.push_back(Run{range.location, m_runs.back().attributes});
        const qsizetype first = qsizetype(m_runs.size()) - 1;
        if (range.end() < m_length)
            m_runs.push_back(Run{range.end(), m_runs[first].attributes});
        m_runs[first].attributes = attributes;
        mergeAround(first, first + 1);
        return;
    }
    const qsizetype first = splitAt(range.location);
    const qsizetype last = splitAt(range.end());
    m_runs.erase(m_runs.begin() + first + 1, m_runs.begin() + last);
    m_runs[first].attributes = attributes;
    mergeAround(first, first + 1);
}

void AttributeRuns::setRuns(Range range, const AttributeRuns &source)
{
    range = clamped(range);
    if (range.isEmpty())
        return;
    std::vector<Run> spliced;
    spliced.reserve(source.m_runs.size() + 1);
    for (const Run &run : source.m_runs) {
        if (run.start < range.length)
            spliced.push_back(Run{range.location + run.start, run.attributes});
    }
    if (spliced.empty())
        spliced.push_back(Run{range.location, {}});
    spliced.front().start = range.location;
    const qsizetype first = splitAt(range.location);
    const qsizetype last = splitAt(range.end());
    m_runs.erase(m_runs.begin() + first, m_runs.begin() + last);
    m_runs.insert(m_runs.begin() + first, spliced.begin(), spliced.end());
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
        const qsizetype source = range.length > 0 || range.location == 0
                                     ? range.location
                                     : range.location - 1;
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
    // Remove the replaced span, shifting what follows.
    const qsizetype first = splitAt(range.location);
    const qsizetype last = splitAt(range.end());
    m_runs.erase(m_runs.begin() + first, m_runs.begin() + last);
    const qsizetype delta = newLength - range.length;
    for (size_t i = first; i < m_runs.size(); ++i)
        m_runs[i].start += delta;
    m_length += delta;
    if (newLength > 0)
        m_runs.insert(m_runs.begin() + first, Run{range.location, attributes});
    if (!m_runs.empty())
        m_runs.front().start = 0;
    mergeAround(first, first + 1);
}

void AttributeRuns::enumerate(Range range,
                              const std::function<bool(Range, const Attributes &)> &visit) const
{
    range = clamped(range);
    if (range.isEmpty() || m_runs.empty())
        return;
    for (size_t i = runIndexAt(range.location); i < m_runs.size(); ++i) {
        const qsizetype start = std::max(m_runs[i].start, range.location);
        const qsizetype end = std::min(i + 1 < m_runs.size() ? m_runs[i + 1].start : m_length,
                                       range.end());
        if (start >= range.end())
            break;
        if (!visit(Range{start, end - start}, m_runs[i].attributes))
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
