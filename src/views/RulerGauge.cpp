/*
 * Turns a caret position into gauge text by arithmetic alone; the only state is the last unit
 * passed in, initially -1.
 */
#include "views/RulerGauge.h"

#include <cmath>

namespace views {

QString RulerGauge::valueText(double x, double padding, double pointsPerUnit)
{
    const double factor = pointsPerUnit > 0 ? pointsPerUnit : 1;
    // At 72 points per unit, x 77 with padding 5 shows "1.0".
    double value = (x - padding) / factor;
    if (!std::isfinite(value))
        value = 0;
    return QString::asprintf("%.1f", value);
}

std::optional<QString> RulerGauge::unitLabelFor(int unit, const QString &unitName)
{
    if (unit == m_rulerType)
        return std::nullopt;
    m_rulerType = unit;
    return unitName;
}

} // namespace views
