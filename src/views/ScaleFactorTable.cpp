/*
 * Looks up zoom factors in a table that must run from largest to smallest, because the search
 * stops at the first entry not above the given factor. adjustScaleFactor and both zoom steps share
 * that search, so a factor between two entries counts as the smaller one.
 */
#include "views/ScaleFactorTable.h"

#include <algorithm>

namespace views {

float ScaleFactorTable::factorAt(int item)
{
    return factors[std::clamp(item, 0, count() - 1)];
}

QString ScaleFactorTable::titleAt(int item)
{
    // Single precision on purpose: 100 / 0.8f rounds to exactly 125 in float, but to
    // 124.99999... in double, and the title must read "125%".
    const float percent = 100.0f / factorAt(item);
    // The cast cuts off the fraction: 100 / 1.3333 is about 75.002 and reads "75%".
    return QStringLiteral("%1%").arg(int(percent));
}

int ScaleFactorTable::itemForFactor(float factor)
{
    for (int item = 0; item < count(); ++item) {
        const float ratio = factor / factors[item];
        if (ratio > 0.99f && ratio < 1.01f)
            return item;
    }
    return -1;
}

int ScaleFactorTable::firstItemNotGreaterThan(float factor)
{
    for (int item = 0; item < count(); ++item) {
        if (factors[item] <= factor)
            return item;
    }
    return -1;
}

float ScaleFactorTable::adjustScaleFactor(float factor)
{
    const int item = firstItemNotGreaterThan(factor);
    return item < 0 ? factors.back() : factors[item];
}

std::optional<float> ScaleFactorTable::zoomedInFactor(float current)
{
    // From 0.9 the search finds 0.8, so zooming in gives 0.66666, not 0.8.
    const int item = firstItemNotGreaterThan(current);
    if (item < 0 || item + 1 >= count())
        return std::nullopt;
    return factors[item + 1];
}

std::optional<float> ScaleFactorTable::zoomedOutFactor(float current)
{
    const int item = firstItemNotGreaterThan(current);
    // Item 0 has no larger factor before it, and -1 means the current factor is below the whole
    // table; both give nullopt.
    if (item <= 0)
        return std::nullopt;
    return factors[item - 1];
}

} // namespace views
