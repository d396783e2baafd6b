// Text rules of typing that need no view: the indentation a new line copies and the spaces
// that replace a typed tab.
#pragma once

#include <QString>

namespace views {

class AutoIndent
{
public:
    // The blanks (space, tab, ideographic space U+3000) that open the line holding
    // `location`, up to `location` at most: what a new line typed there repeats.
    static QString indentationAt(const QString &text, qsizetype location);
    // Start of the line holding `location`: just after the previous line feed.
    static qsizetype lineStartBefore(const QString &text, qsizetype location);
    static bool isIndentCharacter(QChar character);
    // Spaces that take the place of a tab laid out `tabExtent` wide: the nearest whole
    // number of space widths, at least one.
    static int spacesForTab(double tabExtent, double spaceWidth);
};

} // namespace views
