/*
 * Finds a line's start and its leading blanks, and turns a tab's width into a count of spaces, all
 * without state; locations outside the text are clamped first.
 */
#include "views/AutoIndent.h"

#include <algorithm>
#include <cmath>

namespace views {

bool AutoIndent::isIndentCharacter(QChar character)
{
    return character == QLatin1Char(' ') || character == QLatin1Char('\t') ||
           character == QChar(0x3000);
}

qsizetype AutoIndent::lineStartBefore(const QString &text, qsizetype location)
{
    location = std::clamp<qsizetype>(location, 0, text.size());
    // Location 0 is handled apart because lastIndexOf reads a start of -1 as the last character.
    const qsizetype lineFeed =
        location == 0 ? -1 : text.lastIndexOf(QLatin1Char('\n'), location - 1);
    return lineFeed + 1;
}

QString AutoIndent::indentationAt(const QString &text, qsizetype location)
{
    location = std::clamp<qsizetype>(location, 0, text.size());
    const qsizetype start = lineStartBefore(text, location);
    qsizetype stop = start;
    while (stop < location && isIndentCharacter(text.at(stop)))
        ++stop;
    return text.mid(start, stop - start);
}

int AutoIndent::spacesForTab(double tabExtent, double spaceWidth)
{
    if (!(spaceWidth > 0) || !std::isfinite(tabExtent))
        return 1;
    // A tab of 28 with spaces of 6.5 gives 4.3, so 4.
    return std::max(1, int(std::lround(tabExtent / spaceWidth)));
}

} // namespace views
