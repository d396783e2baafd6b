// Drawing laid-out text: each paragraph's QTextLayout, with colour-only temporary attributes
// laid over it as formats, so colouring never re-shapes text.
#include "platform/text/LayoutManager.h"

#include "platform/text/RichTextAttributes.h"
#include "platform/text/TextStorage.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace platform {

namespace {
// The first line of the piece holding the line of a local character.
size_t firstPieceLineFor(const std::vector<LineRecord> &lines, qsizetype local)
{
    auto after =
        std::upper_bound(lines.begin(), lines.end(), local,
                         [](qsizetype i, const LineRecord &line) { return i < line.start; });
    size_t line = after == lines.begin() ? 0 : size_t(after - lines.begin()) - 1;
    while (line > 0 && !(lines[line].flags & LineRecord::PieceStart))
        --line;
    return line;
}
} // namespace

// Printers, QPicture recordings and a painter without a device all count as not being the screen.
bool LayoutManager::isDrawingToScreen(const QPainter *painter)
{
    const QPaintDevice *device = painter ? painter->device() : nullptr;
    return device && device->devType() != QInternal::Printer &&
           device->devType() != QInternal::Picture;
}

void LayoutManager::drawBackgroundForGlyphRange(QPainter *, Range, QPointF) {}

namespace {
// Counted in characters: a piece up to this length hands over all its colours without looking at
// the clip.
constexpr qsizetype kWideLine = 4096;
} // namespace

// QTextLayout draws each colour overlay on its own, measuring its whole line each time: for a
// long piece (a line wider than the view, or no wrapping) only the colours of what the painter
// shows are handed over.
Range LayoutManager::shownPartOfPiece(const QTextLayout &layout, Range text,
                                      const QPainter *painter, QPointF at)
{
    if (text.length <= kWideLine || !painter->hasClipping())
        return text;
    // The clip is moved into the layout's own coordinates, where the lines' y and xToCursor work.
    const QRectF shown = painter->clipBoundingRect().translated(-at);
    // Starting crossed over, with `from` at the end and `to` at 0, makes the result an empty range
    // when no line meets the clip.
    qsizetype from = text.length, to = 0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        if (line.y() + line.height() < shown.top() || line.y() > shown.bottom())
            continue;
        // The positions at the clip's edges are widened by one character each, so a glyph cut by
        // the edge keeps its colour, and are then held within the line: positions 500 and 620
        // become 499 and 621.
        const qsizetype start = line.textStart(), end = start + line.textLength();
        from =
            std::min<qsizetype>(from, std::max<qsizetype>(start, line.xToCursor(shown.left()) - 1));
        to = std::max<qsizetype>(to, std::min<qsizetype>(end, line.xToCursor(shown.right()) + 1));
    }
    // The layout may hold more characters than `text` covers, so the end is cut back to it.
    to = std::min(to, text.length);
    return from < to ? Range{text.location + from, to - from} : Range{text.location, 0};
}

// Goes paragraph by paragraph, then piece by piece, and draws a piece only when at least one of
// its lines meets the range. Pen and font changes stay between the outer save and restore, so
// leaving the loops must be by break, not by return.
void LayoutManager::drawGlyphsForGlyphRange(QPainter *painter, Range glyphRange, QPointF origin)
{
    if (!m_storage || glyphRange.isEmpty())
        return;
    painter->save();
    painter->setPen(m_overrideTextColor.isValid() ? m_overrideTextColor : m_textColor);
    Position paragraph = m_index.paragraphContaining(glyphRange.location);
    do {
        if (paragraph.start >= glyphRange.end())
            break;
        // Lines have to exist before they are read below. Layout is asked for only up to the end
        // of the range, counted from the paragraph's start, and drawing stops if it can't be had.
        if (!ensureLaidTo(paragraph, glyphRange.end() - paragraph.start))
            break;
        const qsizetype textLength = paragraphTextLength(paragraph);
        // Each piece's layout draws only its lines of the range: a long paragraph may hold
        // thousands.
        const size_t lineCount = m_index.record(paragraph).lines().size();
        for (size_t first = firstPieceLineFor(m_index.record(paragraph).lines(),
                                              glyphRange.location - paragraph.start);
             first < lineCount;) {
            const std::vector<LineRecord> &lines = m_index.record(paragraph).lines();
            if (paragraph.start + lines[first].start >= glyphRange.end())
                break;
            // Finds where the next piece starts, which is both the end of this one and the next
            // round's `first`.
            size_t next = first + 1;
            while (next < lines.size() && !(lines[next].flags & LineRecord::PieceStart))
                ++next;
            // These start crossed over too, so `top < bottom` below holds only once a line of this
            // piece has met the range.
            qreal top = 1e300, bottom = -1e300;
            for (size_t i = first; i < next; ++i) {
                const LineRecord &line = lines[i];
                const qsizetype start = paragraph.start + line.start;
                const qsizetype end = paragraph.start + lineEnd(m_index.record(paragraph), i);
                if (end <= glyphRange.location || start >= glyphRange.end())
                    continue;
                top = std::min<qreal>(top, line.y);
                bottom = std::max<qreal>(bottom, line.y + line.height);
            }
            // The piece's text ends where the next piece starts, or with the paragraph's text for
            // the last piece.
            const qsizetype to = next < lines.size() ? lines[next].start : textLength;
            if (top < bottom) {
                const PieceLine piece = pieceLineFor(paragraph, int(first));
                if (!piece.layout)
                    break;
                // Layout coordinates start at the paragraph's top. The clip below is cut half a
                // unit short at both ends: lines from 20 to 50 are clipped to 20.5 to 49.5.
                // Sideways it is wide enough to leave the cutting to the painter's own clip.
                const QPointF at = origin + QPointF(0, paragraph.y);
                // QTextLayout draws every line the clip touches, edges included: keep clear of
                // the line below, which a piece holds again when its text was cut there.
                const QRectF clip(at.x() - 1e6, at.y() + top + 0.5, 2e7, bottom - top - 1);
                const Range text{paragraph.start + piece.offset, to - piece.offset};
                const Range coloured =
                    m_vertical ? text : shownPartOfPiece(*piece.layout, text, painter, at);
                QVector<QTextLayout::FormatRange> overlays(
                    temporaryFormats(coloured.location, coloured.length));
                // temporaryFormats counts from the start of `coloured`, but the layout counts from
                // the start of `text`: if the shown part starts 5000 characters in, each overlay
                // moves by 5000.
                for (QTextLayout::FormatRange &overlay : overlays)
                    overlay.start += int(coloured.location - text.location);
                // An override colour replaces the temporary colours altogether, with one overlay
                // across the layout's whole text.
                if (m_overrideTextColor.isValid()) {
                    QTextCharFormat format;
                    format.setForeground(m_overrideTextColor);
                    overlays = {{0, int(piece.layout->text().size()), format}};
                }
                if (m_vertical)
                    drawVerticalPiece(painter, layoutKey(m_index.record(paragraph).id, int(first)),
                                      *piece.layout, paragraph.start + piece.offset, glyphRange, at,
                                      overlays, clip);
                else
                    piece.layout->draw(painter, at, overlays, clip);
                drawAttachments(painter, text, *piece.layout, at, glyphRange);
                // Takes `origin` rather than `at`: the line rectangles it works from already
                // include the paragraph's y, which would otherwise be added twice.
                drawDecorationLines(painter, text, origin);
            }
            first = next;
        }
    } while (m_index.advance(paragraph));
    painter->restore();
}

namespace {
// A zigzag with a corner every two amplitudes, the last one pulled in to `right`: from 0 to 5 with
// amplitude 1, the corners fall at x = 2, 4 and 5. The amplitude must be above zero or the loop
// would not advance; drawSpellingUnderlines passes at least 1.
QPainterPath wave(qreal left, qreal right, qreal y, qreal amplitude)
{
    const qreal step = amplitude * 2;
    QPainterPath path(QPointF(left, y));
    bool up = true;
    for (qreal x = left + step; x < right + step; x += step, up = !up)
        path.lineTo(std::min(x, right), y + (up ? -amplitude : amplitude));
    return path;
}
} // namespace

// Adds the extra line for thick and double underlines and passes over runs of other styles.
// Returning true keeps the enumeration going to the next run.
void LayoutManager::drawDecorationLines(QPainter *painter, Range paragraphText, QPointF origin)
{
    m_storage->attributedString().runs().enumerate(
        paragraphText, [&](Range run, const Attributes &attributes) {
            const int style = attributes.value(UnderlineStyleAttributeName).toInt();
            if (style != UnderlineStyleThick && style != UnderlineStyleDouble)
                return true;
            const QVariant font = attributes.value(FontAttributeName);
            const QFontMetricsF metrics(font.canConvert<QFont>() ? font.value<QFont>() : m_font);
            // At least one unit, so the line stays visible in small fonts. With a thickness of 2,
            // the added line starts 1 below the underline position for thick and 3 below it for
            // double.
            const qreal thickness = std::max<qreal>(1.0, metrics.lineWidth());
            // Thick: a second line right under Qt's; double: one line width apart.
            const qreal below =
                metrics.underlinePos() + thickness * (style == UnderlineStyleThick ? 0.5 : 1.5);
            const QVariant foreground = attributes.value(ForegroundColorAttributeName);
            // The override colour wins, then the run's own foreground, then the default text
            // colour.
            const QColor color = m_overrideTextColor.isValid()     ? m_overrideTextColor
                                 : foreground.canConvert<QColor>() ? foreground.value<QColor>()
                                                                   : m_textColor;
            // The boxes give the horizontal extent and the fragments the baseline. Both come from
            // enumerateLineFragments over the same run, so the nth box belongs to the nth
            // fragment, and the walk stops if the boxes run out.
            const QVector<QRectF> boxes = rectsForCharacterRange(run);
            qsizetype line = 0;
            enumerateLineFragments(run, [&](const LineFragment &fragment) {
                if (line >= boxes.size())
                    return false;
                const QRectF &box = boxes[line++];
                const qreal top = fragment.rect.top() + fragment.baseline + below;
                painter->fillRect(
                    QRectF(box.left(), top, box.width(), thickness).translated(origin), color);
                return true;
            });
            return true;
        });
}

void LayoutManager::drawSpellingUnderlines(QPainter *painter, const QVector<Range> &ranges,
                                           QPointF origin, const QColor &color)
{
    if (!m_storage || ranges.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(Qt::NoBrush);
    // Taken from the default font, so every wave has the same size whatever font the word uses: a
    // descent of 8 gives an amplitude of 2 and puts the wave's middle 4 + 2 = 6 below the
    // baseline.
    const qreal descent = QFontMetricsF(m_font).descent();
    const qreal amplitude = std::max<qreal>(1.0, descent / 4);
    for (const Range &range : ranges) {
        const QVector<QRectF> boxes = rectsForCharacterRange(range);
        qsizetype line = 0;
        enumerateLineFragments(range, [&](const LineFragment &fragment) {
            if (line >= boxes.size())
                return false;
            const QRectF &box = boxes[line++];
            const qreal y = fragment.rect.top() + fragment.baseline + descent / 2 + amplitude;
            painter->setPen(QPen(color, std::max<qreal>(1.0, amplitude * 0.8)));
            painter->drawPath(wave(box.left(), box.right(), y, amplitude).translated(origin));
            return true;
        });
    }
    painter->restore();
}

} // namespace platform
