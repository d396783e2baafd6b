// The pages of a document in page view, one after another with a small gap between them:
// where each page and its text area lie, which lines each page shows (its text flows on from
// the page before), and the drawing around the text (paper, header, footer, corner marks).
// It places a text view's container (platform::ContainerPlacement), so that one text view
// paints every visible page and hands each click or drag to the page under the pointer.
#pragma once

#include "pageview/HeaderFooterText.h"
#include "pageview/Vx6RuledPaper.h"
#include "platform/text/ContainerPlacement.h"

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QObject>
#include <QSizeF>

#include <functional>

namespace platform {
class LayoutManager;
class PageFlow;
} // namespace platform

namespace pageview {

class PageLineTables;

class PageStrip : public QObject, public platform::ContainerPlacement
{
    Q_OBJECT
public:
    static constexpr qreal PageSeparatorHeight = 5.0;
    static constexpr qreal CornerArm = 12.0;

    // A header or footer: its text with variables, and where it sits in its band.
    struct Band
    {
        QString text;
        Qt::Alignment alignment = Qt::AlignLeft;
    };

    PageStrip(platform::LayoutManager *layoutManager, QSizeF paperSize, QMarginsF margins,
              qreal lineFragmentPadding, QObject *parent = nullptr);
    ~PageStrip() override;

    QSizeF paperSize() const { return m_paper; }
    QMarginsF margins() const { return m_margins; }
    // New paper or margins re-fit every page.
    void setPaper(QSizeF paperSize, QMarginsF margins);
    // Vertical text: columns run down each page from right to left, and the pages follow one
    // another from right to left, page 0 rightmost. Pages show no numbers then.
    void setVertical(bool vertical);
    bool isVertical() const { return m_vertical; }

    // The text area of a page: the paper less the margins, the line padding added along lines.
    QSizeF documentSizeInPage() const;
    // The length of a line (the container's width): across a page, or down it for columns.
    qreal lineLength() const;
    QRectF pageRectForPageNumber(int page) const;
    QRectF documentRectForPageNumber(int page) const;
    int numberOfPages() const;
    // The page under a point of the strip (clamped to the pages there are).
    int pageAtPoint(QPointF point) const;
    platform::PageFlow *flow() const { return m_flow; }
    // Each page's visual lines, from which line and page questions are answered.
    PageLineTables *lineTables() const { return m_lineTables; }

    void setHeader(const Band &header) { m_header = header; }
    void setFooter(const Band &footer) { m_footer = footer; }
    Band header() const { return m_header; }
    Band footer() const { return m_footer; }
    // The header and footer of a page as drawn.
    QString headerTextForPage(int page) const;
    QString footerTextForPage(int page) const;
    // Gathers the values of the variables when pages are drawn.
    void setValuesProvider(std::function<HeaderFooterValues()> provider);
    // The colours of the corner marks, the paper and the header and footer text.
    void setColors(const QColor &lineColor, const QColor &paperColor, const QColor &bandColor);
    // Header and footer drawn black whatever the text colour (print colour mode 2).
    void setBlackBands(bool on) { m_blackBands = on; }
    void setBandFont(const QFont &font) { m_bandFont = font; }
    // Drawn under the text of every page (when the paper says it is drawn).
    void setRuledPaper(const Vx6RuledPaper &paper) { m_ruledPaper = paper; }

    // The line or paragraph numbers in each page's left margin.
    struct Numbering
    {
        bool visible = false; // the document shows numbers
        int mode = 0;         // 0 visual lines, 1 paragraphs
        QColor color = Qt::gray;
        qreal lineSpace = 0; // the document's extra line spacing, left out when centring
        int printMode = 0;   // on paper: 0 as on screen, 1 never, 2 always
        bool greyInColorMode2 = false;
    };
    void setNumbering(const Numbering &numbering) { m_numbering = numbering; }
    Numbering numbering() const { return m_numbering; }
    // The margin beside a page's text area where its numbers stand.
    QRectF numberRectForPageNumber(int page) const;

    // What goes on paper besides the text (the print options); the screen shows everything.
    struct PaperOptions
    {
        bool fillsPaper = true; // the paper colour as background
        bool header = true;
        bool footer = true;
    };
    void setPaperOptions(const PaperOptions &options) { m_paperOptions = options; }
    // Printing: the pages there are (1 to the page count) and where page n (from 1) lies.
    void knowsPages(int *first, int *last) const;
    QRectF rectForPage(int page) const;

    // ContainerPlacement
    QSizeF boundsSize() const override;
    QPointF containerToBounds(QPointF containerPoint) const override;
    QPointF boundsToContainer(QPointF boundsPoint) const override;
    QVector<platform::PlacedSlice> slicesInBoundsRect(const QRectF &boundsRect) const override;
    void drawBehindText(QPainter *painter, const QRectF &boundsRect) const override;
    // A double click in a page's header or footer band (between the side margins) asks for
    // the page layout; elsewhere outside the text area it does nothing.
    bool takesDoubleClickAt(QPointF boundsPoint) const override;
    bool keepsCaretOnClickAt(QPointF boundsPoint) const override;
    void setPageLayoutRequest(std::function<void()> request);
    // A double click in the number margin asks for the next numbering (lines, paragraphs, none).
    void setNumberCycleRequest(std::function<void()> request);

signals:
    void numberOfPagesChanged(int count);

private:
    HeaderFooterValues currentValues() const;
    qreal pageStride() const
    {
        return (m_vertical ? m_paper.width() : m_paper.height()) + PageSeparatorHeight;
    }
    // How far lines stack on a page: its text height, or its text width for columns.
    qreal pageTextExtent() const;
    QPointF verticalContainerToBounds(QPointF containerPoint) const;
    QPointF verticalBoundsToContainer(QPointF boundsPoint) const;
    // The pages a bounds rectangle touches.
    std::pair<int, int> pagesInRect(const QRectF &rect) const;
    // Draws what of the page lies in the dirty rectangle.
    void drawPage(QPainter *painter, int page, const HeaderFooterValues &values,
                  const QRectF &dirty) const;
    void drawBand(QPainter *painter, const QRectF &box, const Band &band, int page,
                  const HeaderFooterValues &values) const;
    void drawCornerMarks(QPainter *painter, const QRectF &textBox) const;
    // Whether a point lies in its page's header or footer band (between the side margins).
    bool isInBand(QPointF point) const;
    void drawRuledPaper(QPainter *painter, const QRectF &textRect, const QRectF &dirty) const;
    bool drawsNumbers(QPainter *painter) const;
    void drawNumbers(QPainter *painter, int page) const;

    QSizeF m_paper;
    QMarginsF m_margins;
    qreal m_padding;
    // Before the flow: its page height is worked out from the direction.
    bool m_vertical = false;
    platform::PageFlow *m_flow;
    PageLineTables *m_lineTables;
    Band m_header;
    Band m_footer{QString(), Qt::AlignHCenter};
    std::function<HeaderFooterValues()> m_values;
    std::function<void()> m_pageLayoutRequest;
    std::function<void()> m_numberCycleRequest;
    platform::LayoutManager *m_layoutManager;
    Numbering m_numbering;
    QColor m_lineColor = Qt::gray;
    QColor m_paperColor = Qt::white;
    QColor m_bandColor = Qt::black;
    QColor m_deskColor = QColor(0x9a, 0x9a, 0x9a);
    QFont m_bandFont;
    bool m_blackBands = false;
    PaperOptions m_paperOptions;
    Vx6RuledPaper m_ruledPaper;
};

} // namespace pageview
