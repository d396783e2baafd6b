/*
 * Converts between shown and stored widths with two inverse formulas, so a change to one needs its
 * counterpart in the other.
 */
#include "views/DocumentWidthUnits.h"

namespace views {

int DocumentWidthUnits::extraCharacters() const
{
    return unit == CharactersUnit && wrappingMode == JapaneseRulesMode ? 1 : 0;
}

double DocumentWidthUnits::shownWidth(double documentWidth) const
{
    const double factor = pointsPerUnit > 0 ? pointsPerUnit : 1;
    return (documentWidth - 2 * textPadding) / factor - extraCharacters();
}

double DocumentWidthUnits::storedWidth(double shown) const
{
    const double factor = pointsPerUnit > 0 ? pointsPerUnit : 1;
    // With padding 5 and 10 points per character under the Japanese rules, 40 is stored as 10 + 41
    // * 10 = 420.
    return 2 * textPadding + (shown + extraCharacters()) * factor;
}

} // namespace views
