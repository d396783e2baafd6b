/*
 * Prints a range of the strip's pages, each on its own printer page, with the same drawing code
 * the strip and layout manager offer for any painter. print limits the range, opens the printer
 * and sets the scale; paintPage then moves one sheet to the origin and draws its background,
 * followed by its text. On failure print returns false with a message in error, which must point
 * to a string.
 */
#include "pageview/StripPrinter.h"

#include "pageview/PageStrip.h"
#include "pageview/PrintInfo.h"
#include "platform/Localization.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/PageFlow.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace pageview {

bool StripPrinter::print(const PageStrip &strip, platform::LayoutManager *layoutManager,
                         QPrinter *printer, qreal sheetScale, int first, int last, QString *error)
{
    int known = 1, count = 1;
    // Page numbers count from 1 here, and the requested range is cut to the pages there are.
    strip.knowsPages(&known, &count);
    first = std::max(first, known);
    last = std::min(last, count);
    QPainter painter;
    if (!painter.begin(printer)) {
        *error = platform::localized("The printer could not be opened for writing.");
        return false;
    }
    // The strip's units are the layout's; the printer's are its dots.
    const qreal toDevice =
        printer->resolution() / 72.0 / PrintInfo::layoutUnitsPerPoint() * sheetScale;
    for (int page = first; page <= last; ++page) {
        // Beginning the painter already opened the first page, so a new one is asked for only from
        // the second on.
        if (page > first && !printer->newPage()) {
            *error = platform::localized("The printer refused a new page.");
            painter.end();
            return false;
        }
        // paintPage leaves its translation and clip on the painter; restoring removes them before
        // the next page.
        painter.save();
        painter.scale(toDevice, toDevice);
        paintPage(&painter, strip, layoutManager, page);
        painter.restore();
    }
    painter.end();
    // Checked after the painter has ended, so that an error raised while the job is being finished
    // is seen too.
    if (printer->printerState() == QPrinter::Error ||
        printer->printerState() == QPrinter::Aborted) {
        *error = platform::localized("The printer reported an error.");
        return false;
    }
    return true;
}

void StripPrinter::paintPage(QPainter *painter, const PageStrip &strip,
                             platform::LayoutManager *layoutManager, int page)
{
    const QRectF sheet = strip.rectForPage(page);
    painter->translate(-sheet.topLeft());
    // Pages lie close together in the strip, so the clip keeps neighbours off this sheet.
    painter->setClipRect(sheet);
    strip.drawBehindText(painter, sheet);
    // Counting the pages laid the whole text out: each page names its characters, so no page
    // asks the layout for a place (which walks the text from its start).
    const platform::Range glyphs = strip.flow()->page(page - 1).glyphRange;
    for (const platform::PlacedSlice &slice :
         strip.slicesInBoundsRect(sheet.adjusted(1, 1, -1, -1))) {
        painter->save();
        // The clip is in strip coordinates, so it must be set before the slice's transform. That
        // transform is combined with the current one, which keeps the printer scale and the page
        // offset.
        painter->setClipRect(slice.boundsClip, Qt::IntersectClip);
        painter->setTransform(slice.transform, true);
        layoutManager->drawBackgroundForGlyphRange(painter, glyphs, QPointF());
        layoutManager->drawGlyphsForGlyphRange(painter, glyphs, QPointF());
        painter->restore();
    }
}

} // namespace pageview
