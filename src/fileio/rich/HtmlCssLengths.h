// Qt's HTML import keeps block margins, indents and picture sizes only when given in pixels;
// the CSS of other programs states them in inches, points, centimetres and the like. Those lengths
// are restated in pixels before the import, one pixel standing for one point as throughout the rich
// text.
#pragma once

#include <QString>

namespace rich {

class HtmlCssLengths
{
public:
    // The HTML with the margin, text-indent, width and height lengths of its style attributes
    // and style elements in pixels; everything else as it was.
    static QString inPixels(const QString &html);

private:
    static QString declarationsInPixels(const QString &css);
};

} // namespace rich
