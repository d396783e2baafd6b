/*
 * Places the pages of a text one after another, downwards for horizontal text and from right to
 * left for vertical text, and draws what lies behind the text: paper, header, footer, ruling,
 * corner marks and line numbers. Layout happens in one continuous container that PageFlow cuts
 * into pages; containerToBounds(), boundsToContainer() and slicesInBoundsRect() translate between
 * that container and the strip, and must agree with each other. A change of paper or direction
 * reaches PageFlow first and then marks the line tables stale. Page indexes count from 0, except
 * in knowsPages() and rectForPage().
 */
#include "pageview/PageStrip.h"

#include "pageview/PageLineTables.h"
#include "pageview/PageNumberLabels.h"
#include "views/NumberLabel.h"

#include "platform/text/LayoutManager.h"
#include "platform/text/PageFlow.h"

#include <QFontInfo>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace pageview {

namespace {

// The strip's unit is a screen pixel: on paper a font keeps the size it has on screen, where a
// printer would otherwise size its points by its own resolution.
QFont fontForDevice(const QFont &font, const QPainter *painter)
{
    if (platform::LayoutManager::isDrawingToScreen(painter))
        return font;
    QFont sized = font;
    // A pixel size replaces the point size; it is kept at 1 or more because QFont does not accept
    // smaller ones.
    sized.setPixelSize(std::max(1, QFontInfo(font).pixelSize()));
    return sized;
}

} // namespace

// pageTextExtent() reads paper, margins and padding, so those members must be initialized before
// m_flow, and m_flow before m_lineTables, which receives it.
PageStrip::PageStrip(platform::LayoutManager *layoutManager, QSizeF paperSize, QMarginsF margins,
                     qreal lineFragmentPadding, QObject *parent)
    : QObject(parent), m_paper(paperSize), m_margins(margins), m_padding(lineFragmentPadding),
      m_flow(new platform::PageFlow(layoutManager, pageTextExtent(), this)),
      m_lineTables(new PageLineTables(layoutManager, m_flow, this)), m_layoutManager(layoutManager)
{
    connect(m_flow, &platform::PageFlow::pageCountChanged, this, &PageStrip::numberOfPagesChanged);
}

PageStrip::~PageStrip() = default;

void PageStrip::setPaper(QSizeF paperSize, QMarginsF margins)
{
    m_paper = paperSize;
    m_margins = margins;
    m_flow->setPageTextHeight(pageTextExtent());
    m_lineTables->invalidateAll();
}

void PageStrip::setVertical(bool vertical)
{
    // Setting the same direction again must not mark the line tables stale.
    if (vertical == m_vertical)
        return;
    m_vertical = vertical;
    m_flow->setPageTextHeight(pageTextExtent());
    m_lineTables->invalidateAll();
}

// The padding is added at both ends of the lines, so it widens horizontal text and heightens
// vertical text. Paper of 600 by 800 with margins of 50 and a padding of 5 gives 510 by 700, or
// 500 by 710 when vertical.
QSizeF PageStrip::documentSizeInPage() const
{
    const qreal width = m_paper.width() - m_margins.left() - m_margins.right();
    const qreal height = m_paper.height() - m_margins.top() - m_margins.bottom();
    return m_vertical ? QSizeF(width, height + 2 * m_padding)
                      : QSizeF(width + 2 * m_padding, height);
}

qreal PageStrip::lineLength() const
{
    const QSizeF text = documentSizeInPage();
    return m_vertical ? text.height() : text.width();
}

// The room for stacking lines, at right angles to lineLength(): with the same paper, 700 for
// horizontal text and 500 for columns.
qreal PageStrip::pageTextExtent() const
{
    const QSizeF text = documentSizeInPage();
    return m_vertical ? text.width() : text.height();
}

QRectF PageStrip::pageRectForPageNumber(int page) const
{
    // Page 0 is the rightmost: of three pages it starts at two strides and page 2 at 0. Positions
    // therefore depend on the page count, and a page added at the end shifts the earlier ones to
    // the right.
    if (m_vertical)
        return QRectF(QPointF((numberOfPages() - 1 - page) * pageStride(), 0), m_paper);
    return QRectF(QPointF(0, page * pageStride()), m_paper);
}

QRectF PageStrip::documentRectForPageNumber(int page) const
{
    return QRectF(pageRectForPageNumber(page).topLeft() +
                      QPointF(m_margins.left(), m_margins.top()),
                  documentSizeInPage());
}

int PageStrip::numberOfPages() const
{
    return m_flow->pageCount();
}

// Inverts the placement of pageRectForPageNumber(). Points beyond either end of the strip go to
// the nearest page, so callers get a valid index for any point as long as there is a page.
int PageStrip::pageAtPoint(QPointF point) const
{
    const int last = numberOfPages() - 1;
    if (m_vertical)
        return std::clamp(last - int(std::floor(point.x() / pageStride())), 0, last);
    return std::clamp(int(std::floor(point.y() / pageStride())), 0, last);
}

HeaderFooterValues PageStrip::currentValues() const
{
    HeaderFooterValues values = m_values ? m_values() : HeaderFooterValues{};
    // Set after the provider has run, so the strip's own count replaces whatever the provider
    // filled in.
    values.pageCount = numberOfPages();
    return values;
}

QString PageStrip::headerTextForPage(int page) const
{
    return HeaderFooterText::expand(m_header.text, currentValues(), page);
}

QString PageStrip::footerTextForPage(int page) const
{
    return HeaderFooterText::expand(m_footer.text, currentValues(), page);
}

void PageStrip::setValuesProvider(std::function<HeaderFooterValues()> provider)
{
    m_values = std::move(provider);
}

// False leaves the double click to the text. Elsewhere the answer is true, even if no request is
// set or the point lies in neither the number margin nor a band. The number margin is tested
// before the bands, so one click triggers at most one request.
bool PageStrip::takesDoubleClickAt(QPointF point) const
{
    const int index = pageAtPoint(point);
    const QRectF text = documentRectForPageNumber(index);
    if (text.contains(point))
        return false;
    if (numberRectForPageNumber(index).contains(point)) {
        if (m_numberCycleRequest)
            m_numberCycleRequest();
        return true;
    }
    if (isInBand(point) && m_pageLayoutRequest)
        m_pageLayoutRequest();
    return true;
}

bool PageStrip::keepsCaretOnClickAt(QPointF point) const
{
    return isInBand(point);
}

// The bands span the paper between the side margins and fill the whole top and bottom margins,
// more than the boxes drawPage() writes in. Paper of 600 by 800 with margins of 50 has its header
// at y 0 to 50 and its footer at 750 to 800, both from x 50 to 550.
bool PageStrip::isInBand(QPointF point) const
{
    const QRectF paper = pageRectForPageNumber(pageAtPoint(point));
    const qreal left = paper.left() + m_margins.left();
    const qreal width = m_paper.width() - m_margins.left() - m_margins.right();
    const QRectF header(left, paper.top(), width, m_margins.top());
    const QRectF footer(left, paper.bottom() - m_margins.bottom(), width, m_margins.bottom());
    return header.contains(point) || footer.contains(point);
}

void PageStrip::setPageLayoutRequest(std::function<void()> request)
{
    m_pageLayoutRequest = std::move(request);
}

void PageStrip::setNumberCycleRequest(std::function<void()> request)
{
    m_numberCycleRequest = std::move(request);
}

QRectF PageStrip::numberRectForPageNumber(int page) const
{
    const QRectF text = documentRectForPageNumber(page);
    const QRectF paper = pageRectForPageNumber(page);
    // Vertical text has no number margin. An empty rectangle contains no point, so double clicks
    // there do not reach the number request.
    const qreal width = m_vertical ? 0 : text.left() - paper.left();
    return QRectF(paper.left(), text.top(), width, text.height());
}

void PageStrip::knowsPages(int *first, int *last) const
{
    *first = 1;
    *last = numberOfPages();
}

// Takes page numbers as knowsPages() reports them, from 1, and turns them into the index from 0
// used elsewhere.
QRectF PageStrip::rectForPage(int page) const
{
    return pageRectForPageNumber(page - 1);
}

void PageStrip::setColors(const QColor &lineColor, const QColor &paperColor,
                          const QColor &bandColor)
{
    m_lineColor = lineColor;
    m_paperColor = paperColor;
    m_bandColor = bandColor;
}

QSizeF PageStrip::boundsSize() const
{
    const int pages = numberOfPages();
    // Gaps lie between pages, so three pages have two; the maximum avoids a negative gap for a
    // strip without pages.
    const qreal gaps = std::max(0, pages - 1) * PageSeparatorHeight;
    if (m_vertical)
        return QSizeF(pages * m_paper.width() + gaps, m_paper.height());
    return QSizeF(m_paper.width(), pages * m_paper.height() + gaps);
}

QPointF PageStrip::containerToBounds(QPointF point) const
{
    if (m_vertical)
        return verticalContainerToBounds(point);
    // The container's y decides the page, and what remains below page.top is the distance down its
    // text area: with a page top of 700, y = 730 lies 30 below the area's top edge.
    const int index = m_flow->pageForContainerY(point.y());
    const platform::PageFlow::Page page = m_flow->page(index);
    return documentRectForPageNumber(index).topLeft() + QPointF(point.x(), point.y() - page.top);
}

QPointF PageStrip::boundsToContainer(QPointF point) const
{
    if (m_vertical)
        return verticalBoundsToContainer(point);
    const int index = pageAtPoint(point);
    const platform::PageFlow::Page page = m_flow->page(index);
    const QPointF origin = documentRectForPageNumber(index).topLeft();
    // Above the text area: the page's first line; below it: its last (on the last page, the
    // text's end).
    const bool last = index == numberOfPages() - 1;
    // Half a unit short of page.bottom keeps the result on this page's lines: from 700 to 1390, a
    // click below the text gives 1389.5 at most. The last page has no follower, so its whole text
    // area counts.
    const qreal lowest = last ? documentSizeInPage().height() : page.bottom - page.top - 0.5;
    // The inner maximum keeps the clamp's bounds in order for a page of no height, where lowest
    // would be -0.5. The x is left unclamped, so points in the side margins give positions outside
    // the line.
    const qreal y = std::clamp(point.y() - origin.y(), 0.0, std::max(0.0, lowest));
    return QPointF(point.x() - origin.x(), page.top + y);
}

// A column's x across the page runs leftwards from the text area's right edge; its y down the
// page is the x along the line.
QPointF PageStrip::verticalContainerToBounds(QPointF point) const
{
    const int index = m_flow->pageForContainerY(point.y());
    const platform::PageFlow::Page page = m_flow->page(index);
    const QRectF text = documentRectForPageNumber(index);
    // With the text area's right edge at 550 and a page top of 500, the container point (20, 530)
    // comes out at x = 520, 20 below the area's top.
    return QPointF(text.right() - (point.y() - page.top), text.top() + point.x());
}

QPointF PageStrip::verticalBoundsToContainer(QPointF point) const
{
    const int index = pageAtPoint(point);
    const platform::PageFlow::Page page = m_flow->page(index);
    const QRectF text = documentRectForPageNumber(index);
    // Right of the text area: the page's first column; left of it: its last.
    const bool last = index == numberOfPages() - 1;
    const qreal lowest = last ? pageTextExtent() : page.bottom - page.top - 0.5;
    // Undoes verticalContainerToBounds(): x = 520 with the right edge at 550 is 30 across, hence
    // 30 below page.top in the container.
    const qreal across = std::clamp(text.right() - point.x(), 0.0, std::max(0.0, lowest));
    return QPointF(point.y() - text.top(), page.top + across);
}

std::pair<int, int> PageStrip::pagesInRect(const QRectF &rect) const
{
    const int a = pageAtPoint(rect.topLeft());
    // Pages follow each other along x for vertical text, so the opposite corner is taken sideways.
    // Page numbers fall as x grows there, which is why the pair is sorted before callers loop from
    // first to last.
    const int b = pageAtPoint(m_vertical ? rect.topRight() : rect.bottomLeft());
    return {std::min(a, b), std::max(a, b)};
}

// Gives, for each page touched, the part of the container to draw, the transform that puts it on
// the page and the clip that holds it there. Container rectangles are at least one unit high, so a
// page without text still has a usable one.
QVector<platform::PlacedSlice> PageStrip::slicesInBoundsRect(const QRectF &rect) const
{
    QVector<platform::PlacedSlice> slices;
    const auto [first, last] = pagesInRect(rect);
    for (int index = first; index <= last; ++index) {
        const platform::PageFlow::Page page = m_flow->page(index);
        const QRectF text = documentRectForPageNumber(index);
        const QRectF paper = pageRectForPageNumber(index);
        const qreal extent = page.bottom - page.top;
        platform::PlacedSlice slice;
        if (m_vertical) {
            // Hanging punctuation may reach into the header and footer margins.
            slice.containerRect =
                QRectF(-m_margins.top(), page.top, m_paper.height(), std::max<qreal>(extent, 1));
            // Applied from left to right: the page's top moves to 0, the quarter turn takes (x, y)
            // to (-y, x), and the last step moves the origin to the text area's top right corner.
            // For a page top of 500, (20, 530) becomes (20, 30), then (-30, 20), the same spot
            // verticalContainerToBounds() gives.
            slice.transform = QTransform::fromTranslate(0, -page.top) * QTransform().rotate(90) *
                              QTransform::fromTranslate(text.right(), text.top());
            // Columns fill from the right, so a partly filled page is clipped on its left, just
            // past the last column that belongs to it.
            const qreal width = std::min(text.width(), extent);
            slice.boundsClip = QRectF(text.right() - width, paper.top(), width, paper.height());
        } else {
            slice.containerRect =
                QRectF(-m_margins.left(), page.top, m_paper.width(), std::max<qreal>(extent, 1));
            // Horizontal text needs no turn: the shift takes off page.top and adds the text area's
            // corner, as containerToBounds() does.
            slice.transform = QTransform::fromTranslate(text.left(), text.top() - page.top);
            // Hanging punctuation may reach into the side margins; nothing runs into the
            // bands, and the next page's first line stays off this page.
            slice.boundsClip =
                QRectF(paper.left(), text.top(), paper.width(), std::min(text.height(), extent));
        }
        slices.append(slice);
    }
    return slices;
}

void PageStrip::drawBehindText(QPainter *painter, const QRectF &rect) const
{
    if (platform::LayoutManager::isDrawingToScreen(painter))
        painter->fillRect(rect, m_deskColor);
    // Gathered once per drawing, so the pages drawn together show the same time and page count.
    const HeaderFooterValues values = currentValues();
    const auto [first, last] = pagesInRect(rect);
    const bool numbers = drawsNumbers(painter);
    for (int index = first; index <= last; ++index) {
        drawPage(painter, index, values, rect);
        // Must follow drawPage(), whose paper fill would cover numbers already drawn in the
        // margin.
        if (numbers)
            drawNumbers(painter, index);
    }
}

bool PageStrip::drawsNumbers(QPainter *painter) const
{
    if (m_vertical)
        return false; // no number margin beside columns
    if (platform::LayoutManager::isDrawingToScreen(painter))
        return m_numbering.visible;
    // On paper, mode 2 prints the numbers regardless, mode 0 follows their visibility on screen,
    // and other values print none.
    return m_numbering.printMode == 2 || (m_numbering.printMode == 0 && m_numbering.visible);
}

void PageStrip::drawNumbers(QPainter *painter, int page) const
{
    const platform::PageFlow::Page flowPage = m_flow->page(page);
    const QVector<PageNumberLabel> labels =
        PageNumberLabels::forPage(m_layoutManager, flowPage, m_numbering.mode);
    if (labels.isEmpty())
        return;
    const QFont font = views::NumberLabel::font(m_numbering.mode == PageNumberLabels::Paragraphs);
    // Widths and heights are measured with the unadapted font, in strip units; fontForDevice()
    // keeps the drawn font at that size, so the placement also fits on paper.
    const QFontMetricsF metrics(font);
    const QRectF box = numberRectForPageNumber(page);
    views::NumberLabel::Metrics placement;
    placement.stripWidth = box.width();
    placement.capHeight = metrics.capHeight();
    placement.lineSpace = m_numbering.lineSpace;
    painter->save();
    painter->setFont(fontForDevice(font, painter));
    painter->setPen(m_numbering.greyInColorMode2 ? QColor(Qt::gray) : m_numbering.color);
    painter->setClipRect(box, Qt::IntersectClip);
    for (const PageNumberLabel &label : labels) {
        // Labels come in container coordinates; without page.top taken off, the numbers of later
        // pages would land far below their lines.
        const QRectF fragment = label.fragment.translated(0, -flowPage.top);
        const views::NumberLabel placed = views::NumberLabel::place(
            label.text, metrics.horizontalAdvance(label.text), fragment, placement);
        // drawText() takes a baseline position, so the ascent is added to the placed origin.
        painter->drawText(box.topLeft() + placed.origin + QPointF(0, metrics.ascent()),
                          placed.text);
    }
    painter->restore();
}

void PageStrip::drawPage(QPainter *painter, int page, const HeaderFooterValues &values,
                         const QRectF &dirty) const
{
    const QRectF paper = pageRectForPageNumber(page);
    const bool screen = platform::LayoutManager::isDrawingToScreen(painter);
    // Drawn from back to front: paper, bands, ruling, corner marks. The screen gets the paper and
    // both bands regardless of the print options, and paper output gets no corner marks.
    if (screen || m_paperOptions.fillsPaper)
        painter->fillRect(paper, m_paperColor);
    const QRectF textBox = documentRectForPageNumber(page).adjusted(-1, -1, 1, 1);
    // The header uses the lower 60 percent of the top margin: with a margin of 50 it starts 20
    // below the paper's edge and is 30 high. The footer starts 30 percent of the bottom margin
    // below the text box, here 15, and is 35 high.
    const QRectF header(textBox.left(), paper.top() + 0.4 * m_margins.top(), textBox.width(),
                        0.6 * m_margins.top());
    const QRectF footer(textBox.left(), textBox.bottom() + 0.3 * m_margins.bottom(),
                        textBox.width(), 0.7 * m_margins.bottom());
    if (screen || m_paperOptions.header)
        drawBand(painter, header, m_header, page, values);
    if (screen || m_paperOptions.footer)
        drawBand(painter, footer, m_footer, page, values);
    drawRuledPaper(painter, documentRectForPageNumber(page), dirty);
    if (screen)
        drawCornerMarks(painter, textBox);
}

// The paper's rows follow the lines: down the page for horizontal text; for vertical text the
// paper is drawn turned a quarter clockwise, its first row the rightmost column.
void PageStrip::drawRuledPaper(QPainter *painter, const QRectF &textRect, const QRectF &dirty) const
{
    if (!m_vertical) {
        m_ruledPaper.drawDocumentRect(painter, textRect, false, dirty);
        return;
    }
    // Maps (x, y) to (right - y, top + x), the turn used for the text slices, so the ruling falls
    // in step with the columns.
    const QTransform turn(0, 1, -1, 0, textRect.right(), textRect.top());
    painter->save();
    // Combined with the painter's present transform; replacing it would lose the view's scaling or
    // the printer's mapping.
    painter->setTransform(turn, true);
    // Width and height swap in the turned system, and the dirty rectangle is taken back into it
    // with the inverse.
    m_ruledPaper.drawDocumentRect(painter, QRectF(0, 0, textRect.height(), textRect.width()), true,
                                  turn.inverted().mapRect(dirty));
    painter->restore();
}

void PageStrip::drawBand(QPainter *painter, const QRectF &box, const Band &band, int page,
                         const HeaderFooterValues &values) const
{
    const QString text = HeaderFooterText::expand(band.text, values, page);
    // Tested after the expansion, since a text made of variables alone can come out empty.
    if (text.isEmpty())
        return;
    painter->save();
    painter->setFont(fontForDevice(m_bandFont, painter));
    painter->setPen(m_blackBands ? QColor(Qt::black) : m_bandColor);
    painter->setClipRect(box, Qt::IntersectClip);
    // Long text wraps within the box from the top down; lines that no longer fit are cut off by
    // the clip.
    painter->drawText(box, int(band.alignment | Qt::AlignTop) | Qt::TextWordWrap, text);
    painter->restore();
}

void PageStrip::drawCornerMarks(QPainter *painter, const QRectF &box) const
{
    QPainterPath path;
    // Adds two strokes from a corner, one sideways and one up or down; the signs of dx and dy
    // point both away from the text box, so the marks stay outside it.
    const auto arms = [&](QPointF corner, qreal dx, qreal dy) {
        path.moveTo(corner);
        path.lineTo(corner + QPointF(dx * CornerArm, 0));
        path.moveTo(corner);
        path.lineTo(corner + QPointF(0, dy * CornerArm));
    };
    arms(box.topLeft(), -1, -1);
    arms(box.topRight(), 1, -1);
    arms(box.bottomLeft(), -1, 1);
    arms(box.bottomRight(), 1, 1);
    painter->save();
    painter->setPen(QPen(m_lineColor, 0.5));
    painter->drawPath(path);
    painter->restore();
}

} // namespace pageview
