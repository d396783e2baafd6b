// What the ruler gauge shows: the caret's horizontal place in the line, in the ruler unit, and
// the unit's name, which is rewritten only when the unit changes.
#pragma once

#include <QString>

#include <optional>

namespace views {

class RulerGauge
{
public:
    // x: the character's place from the container's left edge (points); padding: the line's
    // start; pointsPerUnit: of the ruler unit. "%.1f".
    static QString valueText(double x, double padding, double pointsPerUnit);

    // The unit label to write now: the name when the unit differs from the one shown.
    std::optional<QString> unitLabelFor(int unit, const QString &unitName);
    int rulerType() const { return m_rulerType; }

private:
    int m_rulerType = -1;
};

} // namespace views
