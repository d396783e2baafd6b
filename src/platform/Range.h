// A span of UTF-16 units in a text: location and length, as every text index in the editor is.
#pragma once

#include <QtGlobal>

#include <algorithm>

namespace platform {

// Marks "no index" in selection locations, stale-table indexes and insertion points.
constexpr qsizetype NotFound = 0x7FFFFFFF;

struct Range
{
    qsizetype location = 0;
    qsizetype length = 0;

    constexpr qsizetype end() const { return location + length; }
    constexpr bool isEmpty() const { return length == 0; }
    constexpr bool contains(qsizetype index) const { return index >= location && index < end(); }
    constexpr bool operator==(const Range &) const = default;

    constexpr Range intersection(const Range &other) const
    {
        const qsizetype start = std::max(location, other.location);
        const qsizetype stop = std::min(end(), other.end());
        return stop > start ? Range{start, stop - start} : Range{start, 0};
    }
    constexpr Range united(const Range &other) const
    {
        const qsizetype start = std::min(location, other.location);
        return Range{start, std::max(end(), other.end()) - start};
    }
};

} // namespace platform
