// The geometry questions views ask of a layout manager.
#include "platform/text/LayoutManager.h"

#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <algorithm>

namespace platform {

namespace {
int lineHolding(const std::vector<LineRecord> &lines, qsizetype local)
{
    // The last line starting at or before local: a wrap boundary belongs to the later line.
    auto after =
        std::upper_bound(lines.begin(), lines.end(), local,
                         [](qsizetype i, const LineRecord &line) { return i < line.start; });
    return std::max(0, int(after - lines.begin()) - 1);
}

int lineAtY(const std::vector<LineRecord> &lines, qreal y)
{
    auto after = std::upper_bound(lines.begin(), lines.end(), y,
                                  [](qreal v, const LineRecord &line) { return v < line.y; });
    return std::max(0, int(after - lines.begin()) - 1);
}
} // namespace

// The common way from a character to its line. The index is clamped to the text's end inclusive,
// so the position after the last character has a line too. Preparing comes before the paragraph is
// looked up, and laying it out comes before its lines are read.
LayoutManager::LineHit LayoutManager::lineHitForCharacter(qsizetype index)
{
    index = std::clamp<qsizetype>(index, 0, numberOfGlyphs());
    prepareForCharacter(index);
    LineHit hit;
    hit.paragraph = m_index.paragraphContaining(index);
    ensureLaidTo(hit.paragraph, index - hit.paragraph.start);
    const ParagraphRecord &record = m_index.record(hit.paragraph);
    hit.line =
        record.lines().empty() ? 0 : lineHolding(record.lines(), index - hit.paragraph.start);
    return hit;
}

// Turns a line record, whose y and start count from the paragraph, into container coordinates and
// storage indexes. `lineNumber` must be a valid line, except that a paragraph without lines
// ignores it and answers as one line.
LineFragment LayoutManager::fragmentFor(const Position &paragraph, int lineNumber) const
{
    const ParagraphRecord &record = m_index.record(paragraph);
    LineFragment fragment;
    fragment.paragraph = paragraph.paragraph;
    fragment.lineInParagraph = lineNumber;
    const qreal width = containerWidth();
    if (record.lines().empty()) { // not laid out (mid-batch): one estimated line
        const qreal height = m_index.heightOf(record);
        fragment.characterRange = Range{paragraph.start, record.length};
        fragment.rect = QRectF(0, paragraph.y, width, height);
        fragment.usedRect = QRectF(0, paragraph.y, 2 * lineFragmentPadding(), height);
        // An estimate too: a height of 20 puts the baseline at 16.
        fragment.baseline = height * 0.8;
        return fragment;
    }
    const LineRecord &line = record.lines()[size_t(lineNumber)];
    const qsizetype end = lineEnd(record, size_t(lineNumber));
    fragment.characterRange = Range{paragraph.start + line.start, end - line.start};
    fragment.rect = QRectF(0, paragraph.y + line.y, width, line.height);
    // The used part is the text plus padding on both sides, never wider than the container: a line
    // of 150 with padding 5 uses 160, or 155 in a container that wide.
    fragment.usedRect =
        QRectF(0, paragraph.y + line.y,
               std::min(width, qreal(line.width) + 2 * lineFragmentPadding()), line.height);
    // Measured from the top of the fragment, so callers add rect.top() to place it.
    fragment.baseline = line.ascent;
    return fragment;
}

LineFragment LayoutManager::lineFragmentForGlyphAtIndex(qsizetype glyphIndex)
{
    if (!m_storage)
        return LineFragment{};
    const LineHit hit = lineHitForCharacter(glyphIndex);
    return fragmentFor(hit.paragraph, hit.line);
}

QRectF LayoutManager::lineFragmentRectForGlyphAtIndex(qsizetype glyphIndex, Range *effective)
{
    const LineFragment fragment = lineFragmentForGlyphAtIndex(glyphIndex);
    if (effective)
        *effective = fragment.characterRange;
    return fragment.rect;
}

QRectF LayoutManager::lineFragmentUsedRectForGlyphAtIndex(qsizetype glyphIndex, Range *effective)
{
    const LineFragment fragment = lineFragmentForGlyphAtIndex(glyphIndex);
    if (effective)
        *effective = fragment.characterRange;
    return fragment.usedRect;
}

// The x is in the container, but the y is the baseline within the line fragment. Callers needing a
// container y add the fragment's top, or, like insertionPointRectForCharacterIndex, use x alone.
QPointF LayoutManager::locationForGlyphAtIndex(qsizetype glyphIndex)
{
    if (!m_storage)
        return {};
    const LineHit hit = lineHitForCharacter(glyphIndex);
    const LineFragment fragment = fragmentFor(hit.paragraph, hit.line);
    const PieceLine piece = pieceLineFor(hit.paragraph, hit.line);
    if (!piece.line.isValid())
        return QPointF(lineFragmentPadding(), fragment.baseline);
    // An index at the separator or beyond lands at the end of the paragraph's text.
    const qsizetype local =
        std::min(glyphIndex - hit.paragraph.start, paragraphTextLength(hit.paragraph));
    return QPointF(piece.line.cursorToX(int(local - piece.offset)), fragment.baseline);
}

QRectF LayoutManager::insertionPointRectForCharacterIndex(qsizetype index, qreal width)
{
    // Without a storage, a caret can still be shown at the start of an empty first line.
    if (!m_storage)
        return QRectF(lineFragmentPadding(), 0, width, defaultLineHeight());
    const LineHit hit = lineHitForCharacter(index);
    const LineFragment fragment = fragmentFor(hit.paragraph, hit.line);
    const QPointF location = locationForGlyphAtIndex(index);
    return QRectF(location.x(), fragment.rect.top(), width, fragment.rect.height());
}

// Covers whole lines: from the start of the first line meeting the rectangle to the end of the
// last one.
Range LayoutManager::glyphRangeForBoundingRect(const QRectF &rect)
{
    if (!m_storage)
        return Range{};
    // Must come before the lookup by y, which needs the paragraphs around the rectangle laid out.
    ensureLayoutForBoundingRect(rect);
    Position position = laidParagraphAtY(rect.top());
    // -1 means that no line has been found yet.
    qsizetype first = -1;
    qsizetype last = position.start;
    do {
        const ParagraphRecord &record = m_index.record(position);
        if (position.y > rect.bottom())
            break;
        // From the line at the top: a long paragraph may hold thousands above it.
        const size_t firstLine =
            record.lines().empty() ? 0 : size_t(lineAtY(record.lines(), rect.top() - position.y));
        for (size_t i = firstLine; i < record.lines().size(); ++i) {
            const LineRecord &line = record.lines()[i];
            const qreal top = position.y + line.y;
            if (top + line.height <= rect.top())
                continue;
            if (top > rect.bottom())
                break;
            const qsizetype end = lineEnd(record, i);
            if (first < 0)
                first = position.start + line.start;
            last = position.start + end;
        }
        // A paragraph that still has no lines is taken whole.
        if (record.lines().empty()) {
            if (first < 0)
                first = position.start;
            last = position.start + record.length;
        }
    } while (m_index.advance(position) && ensureLaid(position));
    // Nothing met the rectangle, so the range is empty and sits at the paragraph where the search
    // began.
    if (first < 0)
        first = last;
    return Range{first, last - first};
}

// Finds the character lying under the point, so the result stays below numberOfGlyphs() unless the
// text is empty. characterIndexForPoint differs in finding a gap between characters, which may be
// the text's end.
qsizetype LayoutManager::glyphIndexForPoint(QPointF point, qreal *fraction)
{
    if (fraction)
        *fraction = 0;
    if (!m_storage || numberOfGlyphs() == 0)
        return 0;
    const Position paragraph = laidParagraphAtY(point.y());
    const ParagraphRecord &record = m_index.record(paragraph);
    if (record.lines().empty())
        return std::min(paragraph.start, numberOfGlyphs() - 1);
    const int lineNumber = lineAtY(record.lines(), point.y() - paragraph.y);
    // Copied rather than referenced, so start and length hold whatever pieceLineFor does to the
    // records.
    const LineRecord line = record.lines()[size_t(lineNumber)];
    const PieceLine piece = pieceLineFor(paragraph, lineNumber);
    if (!piece.line.isValid())
        return paragraph.start + line.start;
    const QTextLine &textLine = piece.line;
    qsizetype local = piece.offset + textLine.xToCursor(point.x(), QTextLine::CursorOnCharacter);
    // The last character of the line, not the position after it: start 40 and length 10 give 49,
    // and an empty line gives its start. This local hides the lineEnd() function used elsewhere
    // here.
    const qsizetype lineEnd = line.start + std::max<qint32>(line.length, 1) - 1;
    local = std::clamp<qsizetype>(local, line.start, std::max<qsizetype>(line.start, lineEnd));
    if (fraction && local < line.start + line.length) {
        // The part of the character's width before the point: edges at 10 and 20 with x = 13 give
        // 0.3. In right-to-left text the edges are reversed and both differences turn negative, so
        // the quotient still runs from 0 to 1. Equal edges leave it at 0 instead of dividing by
        // zero.
        const qreal left = textLine.cursorToX(int(local - piece.offset));
        const qreal right = textLine.cursorToX(int(local + 1 - piece.offset));
        if (right != left)
            *fraction = std::clamp<qreal>((point.x() - left) / (right - left), 0, 1);
    }
    return std::min(paragraph.start + local, numberOfGlyphs() - 1);
}

qsizetype LayoutManager::characterIndexForPoint(QPointF point)
{
    if (!m_storage || numberOfGlyphs() == 0)
        return 0;
    // A point above the text goes to its very start, whatever its x.
    if (point.y() < 0)
        return 0;
    const Position paragraph = laidParagraphAtY(point.y());
    const ParagraphRecord &record = m_index.record(paragraph);
    if (record.lines().empty())
        return paragraph.start;
    const int lineNumber = lineAtY(record.lines(), point.y() - paragraph.y);
    const LineRecord line = record.lines()[size_t(lineNumber)];
    const PieceLine piece = pieceLineFor(paragraph, lineNumber);
    if (!piece.line.isValid())
        return paragraph.start + line.start;
    const qsizetype textEnd = paragraphTextLength(paragraph);
    qsizetype local =
        piece.offset + piece.line.xToCursor(point.x(), QTextLine::CursorBetweenCharacters);
    const ParagraphRecord &laid = m_index.record(paragraph);
    // The paragraph's last line stops at the end of its text, keeping the caret before the
    // separator. Other lines may reach the next line's start: with starts 40 and 75, a point far
    // to the right gives 75, which lineHitForCharacter then places on the later line.
    const bool lastLine = size_t(lineNumber) + 1 == laid.lines().size();
    const qsizetype end = lastLine ? std::min(textEnd, lineEnd(laid, size_t(lineNumber)))
                                   : laid.lines()[size_t(lineNumber) + 1].start;
    local = std::clamp<qsizetype>(local, line.start, end);
    return paragraph.start + local;
}

// Gives one rectangle per line, as high as the line, in the order of enumerateLineFragments; the
// underline drawing relies on that pairing. An empty range is still visited once, so it yields a
// rectangle as well.
QVector<QRectF> LayoutManager::rectsForCharacterRange(Range range)
{
    QVector<QRectF> rects;
    if (!m_storage)
        return rects;
    range = range.intersection(Range{0, numberOfGlyphs()});
    enumerateLineFragments(range, [&](const LineFragment &fragment) {
        const Position paragraph = m_index.paragraphAt(fragment.paragraph);
        const PieceLine piece = pieceLineFor(paragraph, fragment.lineInParagraph);
        const qsizetype textEnd = paragraph.start + paragraphTextLength(paragraph);
        // Leaves the separator out, since it has no x position of its own in the line.
        const qsizetype lineTextEnd = std::min(fragment.characterRange.end(), textEnd);
        const qsizetype from = std::max(range.location, fragment.characterRange.location);
        const qsizetype to = std::min(range.end(), lineTextEnd);
        qreal left = lineFragmentPadding();
        qreal right = left;
        if (piece.line.isValid()) {
            const QTextLine &line = piece.line;
            left = line.cursorToX(int(from - paragraph.start - piece.offset));
            right = line.cursorToX(int(to - paragraph.start - piece.offset));
            // In right-to-left text the range's start lies to the right of its end.
            if (left > right)
                std::swap(left, right);
        }
        // A range going on past the line's text fills the line to the container's right edge, as a
        // selection over a line break does.
        if (range.end() > lineTextEnd)
            right = std::max(right, fragment.rect.right());
        rects.append(QRectF(left, fragment.rect.top(), right - left, fragment.rect.height()));
        return true;
    });
    return rects;
}

QRectF LayoutManager::boundingRectForGlyphRange(Range glyphRange)
{
    QRectF bounds;
    for (const QRectF &rect : rectsForCharacterRange(glyphRange))
        bounds = bounds.isNull() ? rect : bounds.united(rect);
    return bounds;
}

// The empty line after a final separator, or the only line of an empty text. "a" followed by a
// newline has a last paragraph of length 0 and gets a rectangle; "a" alone gets none.
QRectF LayoutManager::extraLineFragmentRect()
{
    if (!m_storage)
        return {};
    const qsizetype length = numberOfGlyphs();
    const bool endsWithSeparator =
        length > 0 && m_index.record(m_index.paragraphCount() - 1).length == 0;
    if (length > 0 && !endsWithSeparator)
        return {};
    return lineFragmentRectForGlyphAtIndex(length);
}

// Visits the lines meeting the range from top to bottom until `visit` returns false, laying
// paragraphs out as it reaches them.
void LayoutManager::enumerateLineFragments(Range glyphRange,
                                           const std::function<bool(const LineFragment &)> &visit)
{
    if (!m_storage)
        return;
    // An empty range, such as a caret position, still gets the one line it stands on.
    if (glyphRange.isEmpty()) {
        const LineHit hit = lineHitForCharacter(glyphRange.location);
        visit(fragmentFor(hit.paragraph, hit.line));
        return;
    }
    prepareForCharacter(glyphRange.end());
    Position paragraph = m_index.paragraphContaining(glyphRange.location);
    do {
        if (paragraph.start >= glyphRange.end())
            return;
        ensureLaidTo(paragraph, glyphRange.end() - paragraph.start);
        // At least one round, so that a paragraph without lines is reported through fragmentFor's
        // estimated line.
        const int lines = std::max<int>(1, int(m_index.record(paragraph).lines().size()));
        for (int i = 0; i < lines; ++i) {
            const LineFragment fragment = fragmentFor(paragraph, i);
            // Lines before the range are skipped, and the first line starting at or after its end
            // finishes the whole walk, because lines follow in text order.
            if (fragment.characterRange.end() <= glyphRange.location)
                continue;
            if (fragment.characterRange.location >= glyphRange.end())
                return;
            if (!visit(fragment))
                return;
        }
    } while (m_index.advance(paragraph));
}

} // namespace platform
