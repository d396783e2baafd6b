/*
 * Reads archived values one at a time and gives an empty optional when a position is past the end
 * or holds another type, so the caller decides what a gap means. The remaining helpers bring
 * numbers already read into a usable range.
 */
#include "pageview/RuledPaperValues.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <limits>

Q_LOGGING_CATEGORY(lcRuledPaper, "vx.pageview.ruledpaper")

namespace pageview::ruledpapervalues {

std::optional<qint64> integerAt(const QList<QVariant> &values, int index)
{
    // The type is compared exactly because QVariant would otherwise convert, for instance, the
    // string "12" to a number. The index must not be negative.
    if (index >= values.size() || values.at(index).typeId() != QMetaType::LongLong)
        return std::nullopt;
    return values.at(index).toLongLong();
}

std::optional<double> realAt(const QList<QVariant> &values, int index)
{
    if (index >= values.size())
        return std::nullopt;
    const QVariant &value = values.at(index);
    if (value.typeId() == QMetaType::Double)
        return value.toDouble();
    if (value.typeId() == QMetaType::LongLong)
        return double(value.toLongLong());
    return std::nullopt;
}

std::optional<QString> stringAt(const QList<QVariant> &values, int index)
{
    if (index >= values.size() || values.at(index).typeId() != QMetaType::QString)
        return std::nullopt;
    return values.at(index).toString();
}

PackedFlags packedFlags(qint64 first, qint64 second)
{
    // Only the low 32 bits count. 0x01000000 means draw without fit, 0x00010000 fit without draw,
    // and a plain 1 means draw, with fit taken from the second integer.
    const quint32 word = quint32(first);
    if (word >= 2)
        return {((word >> 24) & 0xff) != 0, ((word >> 16) & 0xff) != 0};
    return {word != 0, second != 0};
}

double finiteOr(double value, double fallback, const char *field)
{
    if (std::isfinite(value))
        return value;
    qCWarning(lcRuledPaper) << "ruled paper: ignoring a" << field << "that is not a finite number";
    return fallback;
}

bool isSoundFontSize(double points)
{
    // NaN fails both comparisons and is turned down as well.
    return points >= 1 && points < 1000;
}

int clampedCount(qint64 value)
{
    // Clamped while still 64 bits wide, since narrowing first could wrap: 3000000000 gives
    // 2147483647, and -5 gives 0.
    return int(std::clamp<qint64>(value, 0, std::numeric_limits<int>::max()));
}

} // namespace pageview::ruledpapervalues
