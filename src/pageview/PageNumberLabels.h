// The line or paragraph numbers beside one page's lines. Lines are counted over the whole
// text, so the numbers run on from page to page; in paragraph mode a paragraph is numbered on
// its first line of each page and its other lines there show ".".
#pragma once

#include "platform/text/PageFlow.h"

#include <QRectF>
#include <QString>
#include <QVector>

namespace platform {
class LayoutManager;
}

namespace pageview {

struct PageNumberLabel
{
    QString text;
    QRectF fragment; // the line's rectangle, container coordinates
};

class PageNumberLabels
{
public:
    enum Mode { Lines = 0, Paragraphs = 1 };

    static QVector<PageNumberLabel> forPage(platform::LayoutManager *layoutManager,
                                            const platform::PageFlow::Page &page, int mode);
};

} // namespace pageview
