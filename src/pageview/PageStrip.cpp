#include "pageview/PageStrip.h"

#include "pageview/PageNumberLabels.h"
#include "views/NumberLabel.h"

#include "platform/text/LayoutManager.h"
#include "platform/text/PageFlow.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace pageview {

PageStrip::PageStrip(platform::LayoutManager *layoutManager, QSizeF paperSize, QMarginsF margins,
                     qreal lineFragmentPadding, QObject *parent)
    : QObject(parent), m_paper(paperSize), m_margins(margins), m_padding(lineFragmentPadding),
      m_flow(new platform::PageFlow(layoutManager, documentSizeInPage().height(), this)),
      m_layoutManager(layoutManager)
{
    connect(m_flow, &platform::PageFlow::pageCountChanged, this,
            &PageStrip::numberOfPagesChanged);
}

PageStrip::~PageStrip() = default;

void PageStrip::setPaper(QSizeF paperSize, QMarginsF margins)
{
    m_paper = paperSize;
    m_margins = margins;
    m_flow->setPageTextHeight(documentSizeInPage().height());
}

QSizeF PageStrip::documentSizeInPage() const
{
    return QSizeF(m_paper.width() - m_margins.left() - m_margins.right() + 2 * m_padding,
                  m_paper.height() - m_margins.top() - m_margins.bottom());
}

QRectF PageStrip::pageRectForPageNumber(int page) const
{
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

int PageStrip::pageAtPoint(QPointF point) const
{
    return std::clamp(int(std::floor(point.y() / pageStride())), 0, numberOfPages() - 1);
}

HeaderFooterValues PageStrip::currentValues() const
{
    HeaderFooterValues values = m_values ? m_values() : HeaderFooterValues{};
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
    const QRectF paper = pageRectForPageNumber(index);
    const qreal left = paper.left() + m_margins.left();
    const qreal width = m_paper.width() - m_margins.left() - m_margins.right();
    const QRectF header(left, paper.top(), width, m_margins.top());
    const QRectF footer(left, paper.bottom() - m_margins.bottom(), width, m_margins.bottom());
    if ((header.contains(point) || footer.contains(point)) && m_pageLayoutRequest)
        m_pageLayoutRequest();
    return true;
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
    return QRectF(paper.left(), text.top(), text.left() - paper.left(), text.height());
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
    return QSizeF(m_paper.width(),
                  pages * m_paper.height() + std::max(0, pages - 1) * PageSeparatorHeight);
}

QPointF PageStrip::containerToBounds(QPointF point) const
{
    const int index = m_flow->pageForContainerY(point.y());
    const platform::PageFlow::Page page = m_flow->page(index);
    return documentRectForPageNumber(index).topLeft() + QPointF(point.x(), point.y() - page.top);
}

QPointF PageStrip::boundsToContainer(QPointF point) const
{
    const int index = pageAtPoint(point);
    const platform::PageFlow::Page page = m_flow->page(index);
    const QPointF origin = documentRectForPageNumber(index).topLeft();
    // Above the text area: the page's first line; below it: its last (on the last page, the
    // text's end).
    const bool last = index == numberOfPages() - 1;
    const qreal lowest = last ? documentSizeInPage().height() : page.bottom - page.top - 0.5;
    const qreal y = std::clamp(point.y() - origin.y(), 0.0, std::max(0.0, lowest));
    return QPointF(point.x() - origin.x(), page.top + y);
}

std::pair<int, int> PageStrip::pagesInRect(const QRectF &rect) const
{
    return {pageAtPoint(rect.topLeft()), pageAtPoint(rect.bottomLeft())};
}

QVector<platform::PlacedSlice> PageStrip::slicesInBoundsRect(const QRectF &rect) const
{
    QVector<platform::PlacedSlice> slices;
    const auto [first, last] = pagesInRect(rect);
    for (int index = first; index <= last; ++index) {
        const platform::PageFlow::Page page = m_flow->page(index);
        const QRectF text = documentRectForPageNumber(index);
        const QRectF paper = pageRectForPageNumber(index);
        platform::PlacedSlice slice;
        slice.containerRect = QRectF(-m_margins.left(), page.top, m_paper.width(),
                                     std::max<qreal>(page.bottom - page.top, 1));
        slice.offset = text.topLeft() - QPointF(0, page.top);
        // Hanging punctuation may reach into the side margins; nothing runs into the bands,
        // and the next page's first line stays off this page.
        slice.boundsClip = QRectF(paper.left(), text.top(), paper.width(),
                                  std::min(text.height(), page.bottom - page.top));
        slices.append(slice);
    }
    return slices;
}

void PageStrip::drawBehindText(QPainter *painter, const QRectF &rect) const
{
    painter->fillRect(rect, m_deskColor);
    const HeaderFooterValues values = currentValues();
    const auto [first, last] = pagesInRect(rect);
    const bool numbers = drawsNumbers(painter);
    for (int index = first; index <= last; ++index) {
        drawPage(painter, index, values);
        if (numbers)
            drawNumbers(painter, index);
    }
}

bool PageStrip::drawsNumbers(QPainter *painter) const
{
    if (platform::LayoutManager::isDrawingToScreen(painter))
        return m_numbering.visible;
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
    const QFontMetricsF metrics(font);
    const QRectF box = numberRectForPageNumber(page);
    views::NumberLabel::Metrics placement;
    placement.stripWidth = box.width();
    placement.capHeight = metrics.capHeight();
    placement.lineSpace = m_numbering.lineSpace;
    painter->save();
    painter->setFont(font);
    painter->setPen(m_numbering.greyInColorMode2 ? QColor(Qt::gray) : m_numbering.color);
    painter->setClipRect(box, Qt::IntersectClip);
    for (const PageNumberLabel &label : labels) {
        const QRectF fragment = label.fragment.translated(0, -flowPage.top);
        const views::NumberLabel placed = views::NumberLabel::place(
            label.text, metrics.horizontalAdvance(label.text), fragment, placement);
        painter->drawText(box.topLeft() + placed.origin + QPointF(0, metrics.ascent()),
                          placed.text);
    }
    painter->restore();
}

void PageStrip::drawPage(QPainter *painter, int page, const HeaderFooterValues &values) const
{
    const QRectF paper = pageRectForPageNumber(page);
    painter->fillRect(paper, m_paperColor);
    const QRectF textBox = documentRectForPageNumber(page).adjusted(-1, -1, 1, 1);
    const QRectF header(textBox.left(), paper.top() + 0.4 * m_margins.top(), textBox.width(),
                        0.6 * m_margins.top());
    const QRectF footer(textBox.left(), textBox.bottom() + 0.3 * m_margins.bottom(),
                        textBox.width(), 0.7 * m_margins.bottom());
    drawBand(painter, header, m_header, page, values);
    drawBand(painter, footer, m_footer, page, values);
    m_ruledPaper.drawDocumentRect(painter, documentRectForPageNumber(page), false);
    if (platform::LayoutManager::isDrawingToScreen(painter))
        drawCornerMarks(painter, textBox);
}

void PageStrip::drawBand(QPainter *painter, const QRectF &box, const Band &band, int page,
                         const HeaderFooterValues &values) const
{
    const QString text = HeaderFooterText::expand(band.text, values, page);
    if (text.isEmpty())
        return;
    painter->save();
    painter->setFont(m_bandFont);
    painter->setPen(m_blackBands ? QColor(Qt::black) : m_bandColor);
    painter->setClipRect(box, Qt::IntersectClip);
    painter->drawText(box, int(band.alignment | Qt::AlignTop) | Qt::TextWordWrap, text);
    painter->restore();
}

void PageStrip::drawCornerMarks(QPainter *painter, const QRectF &box) const
{
    QPainterPath path;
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
