// Reading the values of an archived ruled paper, of either form: by position with their types
// checked, the two flags that older writers packed into one integer, counts kept in range and
// numbers that are not finite left out (logged).
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace pageview::ruledpapervalues {

std::optional<qint64> integerAt(const QList<QVariant> &values, int index);
// A real also reads an integer.
std::optional<double> realAt(const QList<QVariant> &values, int index);
std::optional<QString> stringAt(const QList<QVariant> &values, int index);

struct PackedFlags
{
    bool draw = false;
    bool fit = false;
};
// A first integer of 2 or more holds both flags (drawing in its top byte, fitting in the next)
// and the second is ignored; otherwise each integer is its own flag.
PackedFlags packedFlags(qint64 first, qint64 second);

// The value when finite, else the fallback (the field's name goes to the log).
double finiteOr(double value, double fallback, const char *field);
int clampedCount(qint64 value);
// A base font size a record may set, in points: a font far below a point has no glyphs to
// measure.
bool isSoundFontSize(double points);

} // namespace pageview::ruledpapervalues
