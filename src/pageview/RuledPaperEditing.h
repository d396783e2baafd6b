// The edits the ruled-paper settings offer, with the limits they keep: a base character is one
// character, the line spacing never falls below the cells' minimum and the rows and columns
// never exceed what fits the printable area. Each answers whether the value was refused or
// capped, so the caller can beep.
#pragma once

#include "pageview/Vx6RuledPaper.h"

#include <QSizeF>
#include <QString>

namespace pageview {

enum class EditOutcome { Taken, Capped, Refused };

struct RuledPaperEditing
{
    Vx6RuledPaper &paper;
    QSizeF printableArea; // points, not turned for vertical text
    bool vertical = false;

    EditOutcome changeBaseCharacter(const QString &text) const;
    EditOutcome changeLineSpacing(double spacing) const;
    // Rows and columns only count when the paper is not fitted to the page.
    EditOutcome changeNumOfRows(int rows) const;
    EditOutcome changeNumOfColumns(int columns) const;
    // The base font at a new size, with the line spacing at its new minimum.
    void changeCellSize(int points) const;
    void changeBaseFont(const QFont &font) const;
    // Leaving fit to page keeps the rows and columns that were shown for the fitted page.
    void changeFitToPage(bool fit, int shownRows, int shownColumns) const;
    // Switching the text direction moves the spacing shown by the horizontal minimum, so
    // switching back restores it. Returns the new spacing.
    double changeVertical(bool toVertical, double shownSpacing) const;

    int maxRows() const { return paper.maxRowsInSheet(areaInLayoutUnits(), vertical); }
    int maxColumns() const { return paper.maxColumnsInSheet(areaInLayoutUnits(), vertical); }
    // The spacing shown: never less than the minimum.
    double shownLineSpacing() const;
    // The cells are measured in the layout's units, as the pages are.
    QSizeF areaInLayoutUnits() const;
};

} // namespace pageview
