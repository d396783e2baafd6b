// The frame a document window zooms to: wide enough for the text at its width mode and zoom,
// as tall as the paper, with the window's left and top edges kept where they are.
#pragma once

#include <QRect>
#include <QSizeF>

namespace views {

class ZoomFrame
{
public:
    struct Input
    {
        int widthMode = 1;        // the document's width mode
        double documentWidth = 0; // text points, padding included
        double scale = 1;         // text points per screen point
        QSizeF paper;             // the layout's units, as the page view shows it
        double numberColumnWidth = 0;
        double scrollerWidth = 0;
        QSize chrome; // what the window adds around its editing view
    };

    // The text area's size: the width the mode asks for divided once by the zoom factor.
    static QSizeF contentSize(const Input &input);
    static QRect frame(const Input &input, const QRect &current);
};

} // namespace views
