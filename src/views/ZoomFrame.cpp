/*
 * Computes a zoomed window's rectangle in two steps: contentSize works out the text area, then
 * frame rounds it up, adds the window's chrome and keeps the current top left corner.
 */
#include "views/ZoomFrame.h"

#include <cmath>

namespace views {

QSizeF ZoomFrame::contentSize(const Input &input)
{
    // A zero or negative scale counts as 1, which keeps the divisions below valid.
    const double scale = input.scale > 0 ? input.scale : 1;
    double width = 0;
    if (input.widthMode == 0 || input.widthMode == 2)
        width = (input.numberColumnWidth + input.documentWidth + input.scrollerWidth + 2) / scale;
    else
        width = input.paper.width() / scale;
    return QSizeF(width, input.paper.height());
}

QRect ZoomFrame::frame(const Input &input, const QRect &current)
{
    const QSizeF content = contentSize(input);
    const QSize size(int(std::ceil(content.width())) + input.chrome.width(),
                     int(std::ceil(content.height())) + input.chrome.height());
    return QRect(current.topLeft(), size);
}

} // namespace views
