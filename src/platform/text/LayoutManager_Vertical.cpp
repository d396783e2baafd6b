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

#include <algorithm>
#include <optional>

namespace platform {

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

// Whether the formats of a piece draw a background or lines: those go under the upright
// characters too, so every line drawn is drawn turned first.
bool pieceDrawsLinesOrBackground(const QTextLayout &layout,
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
    return false;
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

// What of a line stands upright, and whether anything else of it shows (a character drawn
// turned with the line).
const LayoutManager::UprightLine &
LayoutManager::uprightLine(UprightPiece &piece, const QTextLayout &layout, int lineNumber) const
{
    std::optional<UprightLine> &known = piece.lines[size_t(lineNumber)];
    if (known)
        return *known;
    UprightLine &result = known.emplace();
    const QString &text = layout.text();
    const QTextLine line = layout.lineAt(lineNumber);
    const qsizetype start = line.textStart();
    const qsizetype end = start + line.textLength();
    const qreal centre = line.y() + (line.ascent() + line.descent()) / 2;
    std::optional<QRawFont> oneFont;
    bool fontAsked = false;
    for (qsizetype i = start; i < end;) {
        const qsizetype length =
            text.at(i).isHighSurrogate() && i + 1 < end && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        const char32_t c = QStringView(text).mid(i, length).toUcs4().value(0);
        const qsizetype at = i;
        i += length;
        if (drawsNothing(c) || QChar::isSpace(c))
            continue;
        if (verticalOrientation(c) == VerticalOrientation::Rotated) {
            result.turned = true;
            continue;
        }
        if (!fontAsked) {
            oneFont = lineFont(line, text);
            fontAsked = true;
        }
        UprightGlyph glyph;
        if (oneFont) {
            glyph.font = *oneFont;
        } else {
            const QList<QGlyphRun> runs = line.glyphRuns(int(at), int(length));
            if (runs.isEmpty() || runs.first().glyphIndexes().isEmpty()) {
                result.turned = true;
                continue;
            }
            glyph.font = runs.first().rawFont();
        }
        glyph.cluster = shapeVertically(glyph.font, text, at, length);
        if (!glyph.cluster.upright || glyph.cluster.glyphs.isEmpty()) {
            result.turned = true; // no vertical form: it stays turned with the line
            continue;
        }
        const qreal left = line.cursorToX(int(at));
        const qreal right = line.cursorToX(int(at + length));
        glyph.character = at;
        glyph.cell = QRectF(QPointF(std::min(left, right), line.y()),
                            QPointF(std::max(left, right), line.y() + line.height()));
        glyph.columnCentre = centre;
        result.glyphs.push_back(std::move(glyph));
    }
    return result;
}

void LayoutManager::drawVerticalPiece(QPainter *painter, quint64 pieceKey,
                                      const QTextLayout &layout, qsizetype layoutStart,
                                      Range glyphRange, QPointF at,
                                      const QVector<QTextLayout::FormatRange> &overlays,
                                      const QRectF &clip)
{
    UprightPiece *piece = m_uprights.object(pieceKey);
    if (!piece || piece->layout != &layout || piece->lines.size() != size_t(layout.lineCount())) {
        piece = new UprightPiece{&layout, std::vector<std::optional<UprightLine>>(
                                              size_t(std::max(layout.lineCount(), 0)))};
        m_uprights.insert(pieceKey, piece);
    }
    // The lines in the range drawn, with what stands upright in each.
    std::vector<std::pair<int, const UprightLine *>> lines;
    for (int lineNumber = 0; lineNumber < layout.lineCount(); ++lineNumber) {
        const QTextLine line = layout.lineAt(lineNumber);
        const qsizetype start = layoutStart + line.textStart();
        if (start + line.textLength() <= glyphRange.location || start >= glyphRange.end())
            continue;
        lines.emplace_back(lineNumber, &uprightLine(*piece, layout, lineNumber));
    }
    const bool anyUpright = std::any_of(
        lines.begin(), lines.end(), [](const auto &line) { return !line.second->glyphs.empty(); });
    if (!anyUpright) {
        layout.draw(painter, at, overlays, clip);
        return;
    }
    if (pieceDrawsLinesOrBackground(layout, overlays)) {
        drawTurnedLines(painter, layout, lines, at, overlays, clip);
    } else {
        // Most lines of Japanese hold nothing turned: the turned pass would draw every glyph
        // of theirs a second time, to be clipped away.
        std::vector<std::pair<int, const UprightLine *>> turned;
        for (const auto &line : lines) {
            if (line.second->turned)
                turned.push_back(line);
        }
        if (!turned.empty())
            drawTurnedLines(painter, layout, turned, at, overlays, clip);
    }
    drawUprightGlyphs(painter, lines, layoutStart, at);
}

// The lines drawn turned, leaving their upright cells empty (even-odd: the cells are holes).
void LayoutManager::drawTurnedLines(QPainter *painter, const QTextLayout &layout,
                                    const std::vector<std::pair<int, const UprightLine *>> &lines,
                                    QPointF at, const QVector<QTextLayout::FormatRange> &overlays,
                                    const QRectF &clip)
{
    QPainterPath outside;
    outside.setFillRule(Qt::OddEvenFill);
    for (const auto &[lineNumber, upright] : lines) {
        const QTextLine line = layout.lineAt(lineNumber);
        const QRectF band(at.x() - 1e6, at.y() + line.y(), 2e7, line.height());
        outside.addRect(band.intersected(clip));
        for (const UprightGlyph &glyph : upright->glyphs)
            outside.addRect(glyph.cell.translated(at));
    }
    painter->save();
    painter->setClipPath(outside, Qt::IntersectClip);
    layout.draw(painter, at, overlays, outside.boundingRect().intersected(clip));
    painter->restore();
}

// The glyphs stand upright in one frame turned back a quarter: a cell centre c of the line's
// frame is (-c.y, c.x) there. Glyphs of one font and colour go out as one run.
void LayoutManager::drawUprightGlyphs(QPainter *painter,
                                      const std::vector<std::pair<int, const UprightLine *>> &lines,
                                      qsizetype layoutStart, QPointF at) const
{
    std::vector<const UprightGlyph *> glyphs;
    for (const auto &line : lines) {
        for (const UprightGlyph &glyph : line.second->glyphs)
            glyphs.push_back(&glyph);
    }
    if (glyphs.empty())
        return;
    painter->save();
    painter->translate(at);
    painter->rotate(-90); // back upright: x runs across the column, y down it
    QVector<quint32> indexes;
    QVector<QPointF> positions;
    for (size_t first = 0; first < glyphs.size();) {
        const QColor colour = foregroundColorAt(layoutStart + glyphs[first]->character);
        size_t next = first;
        indexes.clear();
        positions.clear();
        for (; next < glyphs.size(); ++next) {
            const UprightGlyph &glyph = *glyphs[next];
            if (next > first && (!(glyph.font == glyphs[first]->font) ||
                                 foregroundColorAt(layoutStart + glyph.character) != colour))
                break;
            const QPointF pen(-glyph.columnCentre,
                              glyph.cell.center().x() - glyph.cluster.advance / 2);
            for (const VerticalGlyph &one : glyph.cluster.glyphs) {
                indexes.append(one.index);
                positions.append(pen + one.offset);
            }
        }
        QGlyphRun run;
        run.setRawFont(glyphs[first]->font);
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
