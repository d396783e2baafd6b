// Reads a PDF back the way a person would check a print: its page count and size (pdfinfo),
// its text (pdftotext) and its pixels (pdftoppm), all from poppler-utils.
#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

namespace pdfpages {

int pageCount(const QString &pdf);
// Points, of the given page (from 1).
QSizeF pageSize(const QString &pdf, int page = 1);
// One page's text (0: all pages), laid out as on paper.
QString text(const QString &pdf, int page = 0);
// One page at the resolution, in dots per inch.
QImage image(const QString &pdf, int page, int dpi = 36);

} // namespace pdfpages
