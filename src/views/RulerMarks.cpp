/*
 * Lists ruler marks in screen points. marks converts the unit to its length on screen, lets
 * labelStep choose the units between labels and subdivisions the parts between them, then steps
 * through whole multiples of the spacing. Each position is computed from its index, so rounding
 * errors do not add up.
 */
#include "views/RulerMarks.h"

#include <cmath>

namespace views {

double RulerMarks::labelStep(double unitLength)
{
    // Written as a negation so that NaN is caught along with zero and negative lengths.
    if (!(unitLength > 0) || !std::isfinite(unitLength))
        return 1;
    double decade = 1;
    for (int guard = 0; guard < 12; ++guard, decade *= 10) {
        for (double factor : {1.0, 2.0, 5.0}) {
            // For a unit of 10 screen points, 1 and 2 give 10 and 20, below 28; 5 gives 50 and is
            // taken.
            if (factor * decade * unitLength >= minimumLabelDistance)
                return factor * decade;
        }
    }
    return decade;
}

int RulerMarks::subdivisions(double labelDistance)
{
    for (int parts : {10, 5, 2}) {
        if (labelDistance / parts >= minimumMarkDistance)
            return parts;
    }
    return 1;
}

QVector<RulerMarks::Mark> RulerMarks::marks(double pointsPerUnit, double scale, double origin,
                                            double from, double to)
{
    QVector<Mark> result;
    if (!(pointsPerUnit > 0) || !(scale > 0) || !(to > from))
        return result;
    const double unitLength = pointsPerUnit / scale;
    const double step = labelStep(unitLength);
    const int parts = subdivisions(step * unitLength);
    const double spacing = step * unitLength / parts;
    // Rounded outwards, so a mark just beyond either end may be listed.
    const auto first = qint64(std::floor((from - origin) / spacing));
    const auto last = qint64(std::ceil((to - origin) / spacing));
    // Nothing is marked before the origin, hence no negative labels.
    for (qint64 i = std::max<qint64>(first, 0); i <= last; ++i) {
        Mark mark;
        mark.position = origin + double(i) * spacing;
        if (i % parts == 0) {
            mark.level = Labelled;
            mark.label = QString::number(qint64(i / parts) * step, 'g', 12);
        } else {
            // A half needs an even division: it is the fifth mark of ten or the first of two, and
            // five parts have none.
            mark.level = (parts % 2 == 0 && i % parts == parts / 2) ? Half : Fine;
        }
        result.append(mark);
    }
    return result;
}

} // namespace views
