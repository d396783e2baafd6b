// Where a ruler draws its hash marks: labelled marks at a round number of units at least a
// readable distance apart, with halves and finer marks between them where they fit.
// Needs no widget.
#pragma once

#include <QString>
#include <QVector>

namespace views {

class RulerMarks
{
public:
    enum Level { Labelled, Half, Fine };
    struct Mark
    {
        double position = 0; // screen points along the ruler
        Level level = Fine;
        QString label; // only on labelled marks: the number of units
    };

    static constexpr double minimumLabelDistance = 28; // screen points
    static constexpr double minimumMarkDistance = 4;

    // pointsPerUnit: text points per ruler unit; scale: text points per screen point; origin:
    // where 0 lies (screen points); marks are listed from `from` to `to`.
    static QVector<Mark> marks(double pointsPerUnit, double scale, double origin, double from,
                               double to);
    // Units between two labelled marks: 1, 2, 5, 10, 20, 50, … the first far enough apart.
    static double labelStep(double unitLength);
    // Marks between two labelled marks, the labelled one included: 10, 5, 2 or 1.
    static int subdivisions(double labelDistance);
};

} // namespace views
