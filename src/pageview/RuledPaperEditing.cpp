/*
 * Applies single edits from the ruled-paper settings to the paper it refers to, holding each value
 * to what the cells and the printable area allow. The methods are const because they write through
 * the reference and leave the struct's own fields alone. Limits are asked of the paper at each
 * call, so an edit that changes the cells, such as a new font, sets the font first and then takes
 * the new minimum spacing.
 */
#include "pageview/RuledPaperEditing.h"

#include "pageview/PrintInfo.h"

#include <algorithm>

namespace pageview {

EditOutcome RuledPaperEditing::changeBaseCharacter(const QString &text) const
{
    // One character, which may take two UTF-16 units.
    if (text.isEmpty() || text.toUcs4().size() != 1)
        return EditOutcome::Refused;
    paper.setBaseCharacter(text);
    return EditOutcome::Taken;
}

EditOutcome RuledPaperEditing::changeLineSpacing(double spacing) const
{
    const double minimum = paper.minimumLineSpacingWithVerticalFlag(vertical);
    if (!(spacing >= minimum)) { // NaN too
        paper.setLineSpacing(float(minimum));
        return EditOutcome::Capped;
    }
    paper.setLineSpacing(float(spacing));
    return EditOutcome::Taken;
}

namespace {

// With a maximum of 20, 25 becomes 20 and is Capped, while -3 becomes 0 and still counts as Taken.
// Raising a negative maximum to 0 keeps the bounds in the order std::clamp requires.
EditOutcome capped(int value, int maximum, int &result)
{
    result = std::clamp(value, 0, std::max(maximum, 0));
    return value > maximum ? EditOutcome::Capped : EditOutcome::Taken;
}

} // namespace

EditOutcome RuledPaperEditing::changeNumOfRows(int rows) const
{
    int taken = 0;
    const EditOutcome outcome = capped(rows, maxRows(), taken);
    paper.setNumOfRows(taken);
    return outcome;
}

EditOutcome RuledPaperEditing::changeNumOfColumns(int columns) const
{
    int taken = 0;
    const EditOutcome outcome = capped(columns, maxColumns(), taken);
    paper.setNumOfColumns(taken);
    return outcome;
}

void RuledPaperEditing::changeCellSize(int points) const
{
    if (points <= 0)
        return;
    paper.setBaseFontSize(points);
    paper.setLineSpacing(float(paper.minimumLineSpacingWithVerticalFlag(vertical)));
}

void RuledPaperEditing::changeBaseFont(const QFont &font) const
{
    paper.setBaseFont(font);
    paper.setLineSpacing(float(paper.minimumLineSpacingWithVerticalFlag(vertical)));
}

void RuledPaperEditing::changeFitToPage(bool fit, int shownRows, int shownColumns) const
{
    paper.setFitToPage(fit);
    // Turning the fit on leaves the stored rows and columns as they are.
    if (fit)
        return;
    paper.setNumOfRows(std::max(shownRows, 0));
    paper.setNumOfColumns(std::max(shownColumns, 0));
}

double RuledPaperEditing::changeVertical(bool toVertical, double shownSpacing) const
{
    // Both directions use the horizontal minimum, whatever the vertical field says. With a minimum
    // of 20, a shown spacing of 30 becomes 10 for vertical text, and 10 + 20 gives 30 on the way
    // back.
    const double minimum = paper.minimumLineSpacingWithVerticalFlag(false);
    const double spacing = toVertical ? shownSpacing - minimum : shownSpacing + minimum;
    paper.setLineSpacing(float(spacing));
    return spacing;
}

double RuledPaperEditing::shownLineSpacing() const
{
    // A stored spacing below the minimum is only raised in the answer; the paper keeps its own
    // value.
    return std::max<double>(paper.lineSpacing(),
                            paper.minimumLineSpacingWithVerticalFlag(vertical));
}

QSizeF RuledPaperEditing::areaInLayoutUnits() const
{
    return printableArea * PrintInfo::layoutUnitsPerPoint();
}

} // namespace pageview
