// Paints the pages of a page strip onto a printer: each sheet of the strip fills one sheet of
// paper (the printer set to full page with no margins), shrunk or enlarged by the sheet scale.
#pragma once

#include <QString>

class QPainter;
class QPrinter;

namespace platform {
class LayoutManager;
}

namespace pageview {

class PageStrip;

class StripPrinter
{
public:
    // Pages first to last, counted from 1 and clamped to the strip's pages. Returns false
    // with the reason when the printer could not be written to or refused the job.
    static bool print(const PageStrip &strip, platform::LayoutManager *layoutManager,
                      QPrinter *printer, qreal sheetScale, int first, int last, QString *error);

private:
    static void paintPage(QPainter *painter, const PageStrip &strip,
                          platform::LayoutManager *layoutManager, int page);
};

} // namespace pageview
