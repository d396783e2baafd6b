// A document width as the user reads and types it: in a ruler unit (points, centimetres,
// inches or characters), without the text padding on both sides. Under the Japanese
// line-breaking rules a line keeps its last cell free for a hanging character, so a width of n
// characters is stored as n + 1 character widths: n characters then fill each line.
#pragma once

namespace views {

struct DocumentWidthUnits
{
    static constexpr int CharactersUnit = 3;
    static constexpr int JapaneseRulesMode = 1;

    double textPadding = 0;   // on each side of the line, points
    double pointsPerUnit = 1; // of the chosen unit
    int unit = 0;             // ruler unit code
    int wrappingMode = 0;     // the document's line-breaking mode

    // The width to show for a stored document width (points, padding included).
    double shownWidth(double documentWidth) const;
    // The document width (points, padding included) for a width typed in the unit.
    double storedWidth(double shown) const;

private:
    int extraCharacters() const;
};

} // namespace views
