#include "document/Vx5SlicedColoring.h"

#include <algorithm>

using platform::Range;

Vx5SlicedColoring::Vx5SlicedColoring(ColorRange colorRange) : m_colorRange(std::move(colorRange))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { colorNextSlice(SliceLength); });
}

void Vx5SlicedColoring::start(Range range, qsizetype firstSliceLength)
{
    m_underWay.clear();
    if (isPending()) {
        m_next = std::min(m_next, range.location);
        m_end = std::max(m_end, range.end());
    } else {
        m_next = range.location;
        m_end = range.end();
    }
    m_timer.stop();
    colorNextSlice(firstSliceLength);
}

void Vx5SlicedColoring::stop()
{
    m_timer.stop();
    m_underWay.clear();
}

namespace {
// Where an index after an edit's start goes: along with the text, never into what it removed.
qsizetype shiftedBySlicedEdit(qsizetype index, Range edited, qsizetype delta)
{
    return index > edited.location ? std::max(index + delta, edited.location) : index;
}
} // namespace

void Vx5SlicedColoring::textDidChange(Range range, qsizetype delta)
{
    m_underWay.clear();
    m_next = shiftedBySlicedEdit(m_next, range, delta);
    m_end = shiftedBySlicedEdit(m_end, range, delta);
}

void Vx5SlicedColoring::colorNextSlice(qsizetype length)
{
    const Range rest{m_next, std::max<qsizetype>(m_end - m_next, 0)};
    const qsizetype limit = m_next + std::min(length, rest.length);
    const Range written = m_colorRange(rest, limit, m_underWay);
    // The pass may have coloured past the slice (a match that runs on): that part is done too.
    m_next = std::max(limit, written.end());
    if (m_next < m_end)
        m_timer.start();
    else
        m_underWay.clear();
}
