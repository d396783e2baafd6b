/*
 * Draws a number beside each visible line of a text view and turns mouse actions on the strip into
 * line selections or into opening and collapsing it. initConnectionWithTextView ties repaints to
 * scrolling, text changes and layout, and myFinalize cuts those ties. Painting converts the dirty
 * area to text container coordinates, then walks the line table when layout is contiguous, or the
 * table of paragraph starts when it is not. Mouse handling shares the anchor line between press,
 * drag and release, and the time of the opening click between the two clicks of a double click.
 */
#include "views/Vx5NumberView.h"

#include "platform/text/LayoutManager.h"
#include "platform/text/TextStorage.h"
#include "views/EditingViewDocument.h"
#include "views/NumberLabel.h"
#include "views/Vx5LineTables.h"
#include "views/Vx5TextView.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>

using platform::Range;

// Holds the values worked out once per paint event and shared by all its labels, so that fonts are
// not measured again for each line. The painter is borrowed and lives only as long as that event.
struct Vx5NumberView::Painting
{
    QPainter *painter;
    QFontMetricsF metrics;
    views::NumberLabel::Metrics placement;
    qreal ascent;
};

Vx5NumberView::Vx5NumberView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground); // the strip behind draws the background
}

Vx5NumberView::~Vx5NumberView()
{
    myFinalize();
}

void Vx5NumberView::initConnectionWithTextView(Vx5TextView *textView, QToolButton *numberMenu)
{
    m_textView = textView;
    m_numberMenu = numberMenu;
    // Comes before the null check, so the menu shows the current mode even without a text view.
    updateMenuStates();
    if (!textView)
        return;
    QScrollBar *vertical = textView->verticalScrollBar();
    // A changed scroll range signals that the text's height may have changed, so the frame is
    // computed again; a mere scroll only needs a repaint.
    connect(vertical, &QScrollBar::rangeChanged, this, &Vx5NumberView::didTextFrameChanged);
    connect(vertical, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    connect(textView, &Vx5TextView::lineTablesRebuilt, this, qOverload<>(&QWidget::update));
    connect(textView, &platform::TextViewBase::textChanged, this, qOverload<>(&QWidget::update));
    if (platform::LayoutManager *layout = textView->layoutManager()) {
        connect(layout, &platform::LayoutManager::layoutCompleted, this,
                qOverload<>(&QWidget::update));
        connect(layout, &platform::LayoutManager::usedHeightChanged, this,
                &Vx5NumberView::didTextFrameChanged);
    }
}

void Vx5NumberView::myFinalize()
{
    // The owner may call this before the destructor does; the second call does nothing. Once the
    // flag is set, didTextFrameChanged also returns at once.
    if (m_finalized)
        return;
    m_finalized = true;
    if (m_textView) {
        // The senders match those connected in initConnectionWithTextView; a new sender there
        // needs its own disconnect here.
        disconnect(m_textView, nullptr, this, nullptr);
        disconnect(m_textView->verticalScrollBar(), nullptr, this, nullptr);
        if (m_textView->layoutManager())
            disconnect(m_textView->layoutManager(), nullptr, this, nullptr);
    }
}

EditingViewDocument *Vx5NumberView::document() const
{
    return m_textView ? m_textView->document() : nullptr;
}

bool Vx5NumberView::numbersShown() const
{
    return m_textView && m_textView->numberVisible();
}

void Vx5NumberView::setNumberMode(int mode)
{
    if (mode == m_numberMode)
        return;
    m_numberMode = mode;
    updateMenuStates();
    update();
}

void Vx5NumberView::updateMenuStates()
{
    // The first two actions of the menu are taken as the mode items, so a shorter menu is left
    // alone.
    QMenu *menu = m_numberMenu ? m_numberMenu->menu() : nullptr;
    if (!menu || menu->actions().size() < 2)
        return;
    const QList<QAction *> items = menu->actions();
    for (int item = 0; item < 2; ++item) {
        items[item]->setCheckable(true);
        // The menu order is the reverse of the mode numbers: the first item stands for mode 1, the
        // second for mode 0.
        items[item]->setChecked(item == 0 ? m_numberMode == 1 : m_numberMode == 0);
    }
}

// Frame -------------------------------------------------------------------------------------

qreal Vx5NumberView::actualScaleFactor() const
{
    return m_textView ? m_textView->actualScaleFactor() : 1.0;
}

QRectF Vx5NumberView::frameForTextBounds(const QRectF &numberFrame, const QRectF &textBounds,
                                         qreal actualScale)
{
    // Takes the horizontal extent from the strip and the vertical one from the text. Below a scale
    // of 1 the vertical values are divided by it: y 10 and height 300 at scale 0.5 give y 20 and
    // height 600. A scale of 1 or more, or one that is not positive, leaves them unchanged.
    QRectF frame(numberFrame.x(), textBounds.y(), numberFrame.width(), textBounds.height());
    if (actualScale > 0 && actualScale < 1) {
        // setY moves the top edge and keeps the bottom, which alters the height, so setHeight has
        // to come second.
        frame.setY(textBounds.y() / actualScale);
        frame.setHeight(textBounds.height() / actualScale);
    }
    return frame;
}

void Vx5NumberView::didTextFrameChanged()
{
    if (!m_textView || m_finalized)
        return;
    // Without a layout manager the layout counts as contiguous. Contiguous layout must be valid
    // before the bounds are used; non-contiguous layout goes on with the bounds it has.
    const bool contiguous =
        !m_textView->layoutManager() || !m_textView->layoutManager()->allowsNonContiguousLayout();
    if (contiguous && !m_textView->validLayout()) {
        m_requestToSetFrame = true; // the layout-complete notice or the idle tick calls back
        return;
    }
    m_requestToSetFrame = false;
    const QRectF frame = frameForTextBounds(QRectF(0, 0, width(), 0),
                                            m_textView->geometry().bounds(), actualScaleFactor());
    // Several signals can report the same change, so an equal frame ends here without a repaint.
    if (frame == m_frame)
        return;
    m_frame = frame;
    if (numbersShown())
        update();
}

// Drawing -----------------------------------------------------------------------------------

QFont Vx5NumberView::labelFont(bool paragraphMode)
{
    return views::NumberLabel::font(paragraphMode);
}

QPoint Vx5NumberView::viewportOrigin() const
{
    // The strip and the text view are siblings: map through their window.
    const QWidget *port = m_textView->viewport();
    return mapFrom(window(), port->mapTo(window(), QPoint(0, 0)));
}

qreal Vx5NumberView::containerY(qreal y) const
{
    // Takes off the viewport's offset within the strip, then lets the geometry account for the
    // scrolling. With the viewport starting at 30, a strip y of 50 is viewport y 20.
    const QPoint port = viewportOrigin();
    const QPointF viewport(0, y - port.y());
    return m_textView->geometry().viewportToContainer(viewport).y();
}

qreal Vx5NumberView::stripY(qreal frameY) const
{
    // Subtracts the scroll offset and adds the viewport's offset: a frame y of 500, scrolled by
    // 480 with the viewport at 30, lands at 50.
    const QPoint port = viewportOrigin();
    return frameY - m_textView->geometry().scrollOffset().y() + port.y();
}

void Vx5NumberView::paintEvent(QPaintEvent *event)
{
    // A nonzero count means a paint is already running, so a nested one returns without touching
    // the tables.
    if (m_drawRectLoopCount != 0 || !numbersShown())
        return;
    Vx5LineTables *tables = m_textView->lineTables();
    platform::TextStorage *storage = m_textView->textStorage();
    if (!tables || !storage || !m_textView->layoutManager())
        return;
    const bool contiguous = tables->contiguous();
    // While this counter is nonzero the paragraph table is not drawn from.
    if (!contiguous && tables->updateParaInfoTimerCounter() != 0)
        return;
    // From here on the code must reach the reset at the end; an early return in between would
    // block all later painting.
    m_drawRectLoopCount = 1;
    // Brings the line table up to date from its first invalid place before it is read. A negative
    // location skips this, and so does an invalid layout.
    if (contiguous && !tables->lineInfoArray().empty() && tables->lineInfoInvalidLocation() >= 0 &&
        m_textView->validLayout())
        tables->updateLineInfoArray(tables->lineInfoInvalidLocation());
    // Tested after the update above, since that can change the table.
    const bool empty =
        contiguous ? tables->lineInfoArray().empty() : tables->paraInfoArrayCount() == 0;
    if (!empty && storage->length() > 0) {
        QPainter painter(this);
        // Only beside the text in sight, not beside the ruler over it.
        const QWidget *port = m_textView->viewport();
        painter.setClipRect(QRect(0, viewportOrigin().y(), width(), port->height()));
        const QFont font = labelFont(m_numberMode == 1);
        painter.setFont(font);
        EditingViewDocument *doc = document();
        // Grey stands in while the text view has no document.
        painter.setPen(doc ? doc->numberColor() : QColor(Qt::gray));
        const qreal s = actualScaleFactor();
        Painting painting{&painter,
                          QFontMetricsF(font),
                          {qreal(width()), QFontMetricsF(font).capHeight() * s,
                           doc ? qreal(doc->lineSpace()) : 0,
                           m_textView->textContainerInset().height(), s},
                          QFontMetricsF(font).ascent()};
        const QRect dirty = event->rect();
        // Both ends are converted to container coordinates, because the tables are searched there.
        const qreal y0 = containerY(dirty.top());
        // QRect::bottom is the last row inside the rectangle, so 1 is added to get the edge: top 0
        // and height 100 give bottom 99 and edge 100.
        const qreal yEnd = containerY(dirty.bottom() + 1);
        if (contiguous)
            drawLineTableLabels(painting, y0, yEnd);
        else
            drawParagraphTableLabels(painting, y0, yEnd);
    }
    m_drawRectLoopCount = 0;
}

void Vx5NumberView::drawLabel(Painting &painting, const QString &text, const QRectF &fragment)
{
    // The label is placed in the coordinates of the line fragment and only then moved to the
    // strip. drawText expects a baseline, so the ascent is added to the label's top.
    const views::NumberLabel label = views::NumberLabel::place(
        text, painting.metrics.horizontalAdvance(text), fragment, painting.placement);
    painting.painter->drawText(
        QPointF(label.origin.x(), stripY(label.origin.y()) + painting.ascent), label.text);
}

void Vx5NumberView::drawLineTableLabels(Painting &painting, qreal y0, qreal yEnd)
{
    Vx5LineTables *tables = m_textView->lineTables();
    const quint32 first = tables->lineIndexOfPoint(QPointF(0, y0));
    const quint32 last = tables->lineIndexOfPoint(QPointF(0, yEnd));
    const std::vector<Vx5LineInfo> &lines = tables->lineInfoArray();
    const qsizetype length = m_textView->textStorage()->length();
    // Both bounds come from a point lookup, so the index is also checked against the table's size.
    for (quint32 i = first; i <= last && i < lines.size(); ++i) {
        const Vx5LineInfo &line = lines[i];
        // A start beyond the text ends the loop. A start equal to the length is still labelled,
        // which allows for an empty line after a final line break.
        if (qsizetype(line.charIndex()) > length)
            break;
        QString text;
        // With lines belonging to paragraphs 0, 0 and 1, mode 0 writes 1, 2, 3, while the
        // paragraph mode writes 1, a dot and 2. The comparison uses the table entry above, even
        // when that line is out of sight.
        if (m_numberMode == 0)
            text = QString::number(i + 1);
        else if (i > 0 && lines[i - 1].paraIndex() == line.paraIndex())
            text = QStringLiteral(".");
        else
            text = QString::number(line.paraIndex() + 1);
        drawLabel(painting, text, line.fragmentRect());
    }
}

void Vx5NumberView::drawParagraphTableLabels(Painting &painting, qreal y0, qreal yEnd)
{
    Vx5LineTables *tables = m_textView->lineTables();
    platform::LayoutManager *layout = m_textView->layoutManager();
    const qsizetype length = m_textView->textStorage()->length();
    const quint32 count = tables->paraInfoArrayCount();
    const quint32 *starts = tables->paraInfoArray();
    const QRectF first = tables->lineFragmentRectOfPoint(QPointF(0, y0));
    // Starts at the middle of the first line, so that the point lookups fall well inside it rather
    // than on its border.
    qreal yc = first.y() + first.height() * 0.5;
    qint64 paragraph = -1;
    qint64 labelled = -1;
    while (yEnd >= yc) {
        const qsizetype character = layout->characterIndexForPoint(QPointF(0, yc));
        // Ends the walk once the point no longer meets a character of the text.
        if (character >= length)
            break;
        // The table is searched once; after that the index only moves forward. With starts 0, 10
        // and 25, character 12 moves paragraph 0 on to 1 and stops there, as 12 is below 25.
        if (paragraph < 0)
            paragraph = tables->paraInfoArrayIndexOfCharacter(character);
        // One line can pass several paragraphs only when lines were skipped; catch up fully.
        while (paragraph + 1 < count && character >= qsizetype(starts[paragraph + 1]))
            ++paragraph;
        const QRectF fragment = tables->lineFragmentRectOfPoint(QPointF(0, yc));
        const QString text =
            paragraph == labelled ? QStringLiteral(".") : QString::number(paragraph + 1);
        labelled = paragraph;
        drawLabel(painting, text, fragment);
        // A fragment without height could not move the walk forward.
        if (fragment.height() <= 0)
            break;
        const qreal next = fragment.bottom() + 1;
        // Steps just past the fragment: one from 0 to 14 moves yc from 7 to 15. If yc is already
        // at or beyond that point, it grows by the fragment's height instead, so the loop keeps
        // advancing.
        yc = yc >= next ? yc + fragment.height() : next;
    }
}

// Mouse -------------------------------------------------------------------------------------

Range Vx5NumberView::lineRangeAtY(qreal y) const
{
    platform::LayoutManager *layout = m_textView->layoutManager();
    const qsizetype length = m_textView->textStorage() ? m_textView->textStorage()->length() : 0;
    // Without a layout or any text the result is an empty range at the start, which also keeps
    // length - 1 below from going negative.
    if (!layout || length == 0)
        return Range{0, 0};
    const qsizetype glyph = layout->glyphIndexForPoint(QPointF(0, containerY(y)));
    // An index past the end is pulled back to the last one, so the lookup stays within the text.
    return layout->lineFragmentForGlyphAtIndex(std::min(glyph, length - 1)).characterRange;
}

// Answers whether the click belongs to opening the strip: on the collapsed edge (which it
// opens, except in vertical layout) or the second click of a double click that opened it.
bool Vx5NumberView::clickOpensStrip(const QMouseEvent *event)
{
    if (numbersShown())
        return isSecondClickOfOpening(event);
    // The time is stored before the strip opens, so the second click can be measured against it.
    m_openedAt = event->timestamp();
    EditingViewDocument *doc = document();
    if (doc && !doc->verticalLayoutFlag())
        doc->setNumberVisible(true);
    // The click is used up even when nothing was opened, so the caller does not select a line.
    return true;
}

// The first click of a double click on the collapsed edge opened the strip: the second is
// part of the same gesture and neither selects nor collapses.
bool Vx5NumberView::isSecondClickOfOpening(const QMouseEvent *event) const
{
    // The order check keeps the unsigned subtraction from wrapping. With an interval of 400 ms and
    // an opening at 1000, a click at 1300 counts as the second one and a click at 1500 does not.
    return m_openedAt && event->timestamp() >= *m_openedAt &&
           event->timestamp() - *m_openedAt <= quint64(QApplication::doubleClickInterval());
}

void Vx5NumberView::mousePressEvent(QMouseEvent *event)
{
    if (!m_textView || event->button() != Qt::LeftButton)
        return;
    // Returning here leaves the anchor unset, so a drag that starts with the opening click selects
    // nothing.
    if (clickOpensStrip(event))
        return;
    m_textView->setFocus(Qt::MouseFocusReason);
    // The line pressed stays the fixed end of the selection while the mouse is dragged.
    m_anchorLine = lineRangeAtY(event->position().y());
    m_textView->setSelectedRange(m_anchorLine);
}

void Vx5NumberView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_textView || !(event->buttons() & Qt::LeftButton) ||
        m_anchorLine.location == platform::NotFound)
        return;
    const Range line = lineRangeAtY(event->position().y());
    const qsizetype start = std::min(line.location, m_anchorLine.location);
    const qsizetype end = std::max(line.end(), m_anchorLine.end());
    m_textView->setSelectedRange(Range{start, end - start});
    // Scrolls to the line under the pointer, not to the whole selection, so the view follows the
    // drag in either direction.
    m_textView->scrollRangeToVisibleOriginal(Range{line.location, 0});
}

void Vx5NumberView::mouseReleaseEvent(QMouseEvent *)
{
    // NotFound marks that no drag is running; mouseMoveEvent depends on it.
    m_anchorLine = Range{platform::NotFound, 0};
}

void Vx5NumberView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!m_textView || event->button() != Qt::LeftButton || clickOpensStrip(event))
        return;
    // Dropped before collapsing, so moving the mouse with the button still down does not extend
    // the selection.
    m_anchorLine = Range{platform::NotFound, 0};
    if (EditingViewDocument *doc = document())
        doc->setNumberVisible(false);
}
