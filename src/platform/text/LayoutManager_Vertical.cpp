// Vertical layout. Lines are broken and measured as horizontal ones (a column's length is the
// line length) and the view paints them turned a quarter clockwise, which sets Latin words
// reading downward. Kanji, kana and the other characters vertical text keeps upright are cut
// out of the turned drawing and drawn upright in their cells, shaped top to bottom so the font's
// vertical forms (、。「」ー) and vertical metrics apply. Hit-testing, the caret and selections
// need nothing of their own: the cells are those of the horizontal line.
#include "platform/text/LayoutManager.h"

#include "platform/text/TextStorage.h"
#include "platform/text/VerticalGlyphs.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QTextLine>

#include <optional>

namespace platform {

struct LayoutManager::UprightGlyph
{
    qsizetype character = 0;
    QRectF cell;            // in the piece's layout coordinates
    qreal columnCentre = 0; // across the line, in the same coordinates
    QRawFont font;
    VerticalCluster cluster;
};

void LayoutManager::setVerticalLayout(bool vertical)
{
    m_vertical = vertical;
}

namespace {
bool drawsNothing(char32_t c)
{
    return c < 0x20 || c == 0x2028 || c == 0x2029 || c == 0xFFFC;
}

bool drawsLinesOrBackground(const QTextCharFormat &format)
{
    return format.background().style() != Qt::NoBrush || format.fontUnderline() ||
           format.fontStrikeOut() || format.fontOverline();
}

// Whether the turned drawing of a piece shows anything outside the upright cells: a character
// drawn turned (anywhere in the piece), or a background or line of its formats. Most lines of
// Japanese hold nothing else, and the turned pass would draw every glyph a second time.
bool turnedDrawingShows(const QTextLayout &layout, size_t uprightCount,
                        const QVector<QTextLayout::FormatRange> &overlays)
{
    for (const QTextLayout::FormatRange &range : layout.formats()) {
        if (drawsLinesOrBackground(range.format))
            return true;
    }
    for (const QTextLayout::FormatRange &range : overlays) {
        if (drawsLinesOrBackground(range.format))
            return true;
    }
    const QString &text = layout.text();
    size_t shown = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate())
            continue;
        if (!c.isSpace() && !drawsNothing(c.unicode()))
            ++shown;
    }
    return shown != uprightCount;
}

// The font of every glyph of a line drawn in one font, one glyph a character (the common case
// of a line of kanji and kana); none when the line needs asking character by character.
std::optional<QRawFont> lineFont(const QTextLine &line, const QString &text)
{
    const QList<QGlyphRun> runs = line.glyphRuns();
    if (runs.size() != 1)
        return std::nullopt;
    const QStringView shown = QStringView(text).mid(line.textStart(), line.textLength());
    qsizetype characters = 0;
    for (qsizetype i = 0; i < shown.size(); ++i)
        characters +=
            shown.at(i).isLowSurrogate() && i > 0 && shown.at(i - 1).isHighSurrogate() ? 0 : 1;
    if (runs.first().glyphIndexes().size() != characters)
        return std::nullopt;
    return runs.first().rawFont();
}

} // namespace

std::vector<LayoutManager::UprightGlyph> LayoutManager::uprightGlyphs(const QTextLayout &layout,
                                                                      qsizetype layoutStart,
                                                                      Range glyphRange) const
{
    std::vector<UprightGlyph> glyphs;
    const QString &text = layout.text();
    for (int lineNumber = 0; lineNumber < layout.lineCount(); ++lineNumber) {
        const QTextLine line = layout.lineAt(lineNumber);
        const qsizetype start = line.textStart();
        const qsizetype end = start + line.textLength();
        if (layoutStart + end <= glyphRange.location || layoutStart + start >= glyphRange.end())
            continue;
        const qreal centre = line.y() + (line.ascent() + line.descent()) / 2;
        std::optional<QRawFont> oneFont;
        bool fontAsked = false;
        for (qsizetype i = start; i < end;) {
            const qsizetype length =
                text.at(i).isHighSurrogate() && i + 1 < end && text.at(i + 1).isLowSurrogate() ? 2
                                                                                               : 1;
            const char32_t c = QStringView(text).mid(i, length).toUcs4().value(0);
            const qsizetype at = i;
            i += length;
            if (drawsNothing(c) || verticalOrientation(c) == VerticalOrientation::Rotated)
                continue;
            if (!fontAsked) {
                oneFont = lineFont(line, text);
                fontAsked = true;
            }
            UprightGlyph glyph;
            if (oneFont) {
                glyph.font = *oneFont;
            } else {
                const QList<QGlyphRun> runs = line.glyphRuns(int(at), int(length));
                if (runs.isEmpty() || runs.first().glyphIndexes().isEmpty())
                    continue;
                glyph.font = runs.first().rawFont();
            }
            glyph.cluster = shapeVertically(glyph.font, text, at, length);
            if (!glyph.cluster.upright || glyph.cluster.glyphs.isEmpty())
                continue; // no vertical form: it stays turned with the line
            const qreal left = line.cursorToX(int(at));
            const qreal right = line.cursorToX(int(at + length));
            glyph.character = layoutStart + at;
            glyph.cell = QRectF(QPointF(std::min(left, right), line.y()),
                                QPointF(std::max(left, right), line.y() + line.height()));
            glyph.columnCentre = centre;
            glyphs.push_back(std::move(glyph));
        }
    }
    return glyphs;
}

void LayoutManager::drawVerticalPiece(QPainter *painter, const QTextLayout &layout,
                                      qsizetype layoutStart, Range glyphRange, QPointF at,
                                      const QVector<QTextLayout::FormatRange> &overlays,
                                      const QRectF &clip)
{
    const std::vector<UprightGlyph> upright = uprightGlyphs(layout, layoutStart, glyphRange);
    if (upright.empty()) {
        layout.draw(painter, at, overlays, clip);
        return;
    }
    if (!turnedDrawingShows(layout, upright.size(), overlays)) {
        drawUprightGlyphs(painter, upright, at);
        return;
    }
    // The turned drawing leaves the upright cells empty (even-odd: the cells are holes).
    QPainterPath outside;
    outside.setFillRule(Qt::OddEvenFill);
    outside.addRect(layout.boundingRect().translated(at).adjusted(-50, -50, 50, 50));
    for (const UprightGlyph &glyph : upright)
        outside.addRect(glyph.cell.translated(at));
    painter->save();
    painter->setClipPath(outside, Qt::IntersectClip);
    layout.draw(painter, at, overlays, clip);
    painter->restore();
    drawUprightGlyphs(painter, upright, at);
}

// The glyphs stand upright in one frame turned back a quarter: a cell centre c of the line's
// frame is (-c.y, c.x) there. Glyphs of one font and colour go out as one run.
void LayoutManager::drawUprightGlyphs(QPainter *painter, const std::vector<UprightGlyph> &glyphs,
                                      QPointF at) const
{
    painter->save();
    painter->translate(at);
    painter->rotate(-90); // back upright: x runs across the column, y down it
    QVector<quint32> indexes;
    QVector<QPointF> positions;
    for (size_t first = 0; first < glyphs.size();) {
        const QColor colour = foregroundColorAt(glyphs[first].character);
        size_t next = first;
        indexes.clear();
        positions.clear();
        for (; next < glyphs.size(); ++next) {
            const UprightGlyph &glyph = glyphs[next];
            if (next > first && (!(glyph.font == glyphs[first].font) ||
                                 foregroundColorAt(glyph.character) != colour))
                break;
            const QPointF pen(-glyph.columnCentre,
                              glyph.cell.center().x() - glyph.cluster.advance / 2);
            for (const VerticalGlyph &one : glyph.cluster.glyphs) {
                indexes.append(one.index);
                positions.append(pen + one.offset);
            }
        }
        QGlyphRun run;
        run.setRawFont(glyphs[first].font);
        run.setGlyphIndexes(indexes);
        run.setPositions(positions);
        painter->setPen(colour);
        painter->drawGlyphRun(QPointF(), run);
        first = next;
    }
    painter->restore();
}

QColor LayoutManager::foregroundColorAt(qsizetype index) const
{
    if (m_overrideTextColor.isValid())
        return m_overrideTextColor;
    QVariant colour = m_temporary.attributesAt(index).value(ForegroundColorAttributeName);
    if (!colour.canConvert<QColor>())
        colour = m_storage->attributedString().attributeAt(ForegroundColorAttributeName, index);
    return colour.canConvert<QColor>() ? colour.value<QColor>() : m_textColor;
}

} // namespace platform
