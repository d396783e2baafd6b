// When a document counts as large: "Vx6ContiguousLayoutLimit" is in units of 1048576 characters.
#pragma once

#include <QtGlobal>

constexpr qint64 kContiguousLayoutLimitUnit = 1048576;

constexpr bool isLargeForContiguousLayout(qint64 length, qint64 limit)
{
    return limit > 0 && length >= limit * kContiguousLayoutLimitUnit;
}
