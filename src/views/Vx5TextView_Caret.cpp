// What the editing text view draws at the caret (the shapes of Vx5CursorShape), the drop
// marker, and the character-code tool tips.
#include "views/Vx5TextView.h"

#include "names/Vx5SettingsKeys.h"
#include "platform/Encodings.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextStorage.h"
#include "views/EditingViewDocument.h"

#include <QPainter>

using platform::Range;

namespace {
// Paints the caret, the drop marker and the character-code texts in container coordinates, working
// from the layout manager and the text storage. The caret shape comes from the user defaults at
// each call, and both the drawing and its extent read it, so the two must agree on what each shape
// covers. Only the block and the crosshair are drawn here; other values go to the base. The code
// tool tips keep one shared piece of state, the span of characters that show them.
enum CaretShape { PlatformCaret = 0, BlockCaret = 1, CrosshairCaret = 2, MarkerCaret = 3 };
} // namespace

void Vx5TextView::drawInsertionPoint(QPainter *painter, const QRectF &rect)
{
    platform::LayoutManager *layout = layoutManager();
    const int shape =
        int(platform::UserDefaults::standard().integerForKey(settingskey::cursorShape));
    if (!layout || (shape != BlockCaret && shape != CrosshairCaret)) {
        platform::TextViewBase::drawInsertionPoint(painter, rect);
        return;
    }
    const qreal h = rect.height();
    // Probing 0.1 right of the caret's edge and at mid-height hits the glyph after the caret
    // instead of the boundary between two glyphs.
    const QPointF probe(rect.x() + 0.1, rect.y() + h / 2);
    const qsizetype length = textStorage() ? textStorage()->length() : 0;
    const qsizetype glyph = length > 0 ? layout->glyphIndexForPoint(probe) : 0;
    if (shape == BlockCaret) {
        const bool onGlyph = length > 0 && glyph >= 0 && glyph < length &&
                             textStorage()->characterAt(glyph) != u'\n';
        const qreal w = onGlyph ? layout->boundingRectForGlyphRange(Range{glyph, 1}).width() : 0;
        // With a line height of 20, a glyph 7 wide gives a block of 7 and one 16 wide is cut to
        // 10. A line feed, the text end or a zero-width glyph also gives 10.
        const qreal width = w > 0 ? std::min(w, h / 2) : h / 2;
        painter->fillRect(QRectF(rect.x(), rect.y(), width, h), insertionPointColor());
        return;
    }
    // The crosshair runs over the whole visible area along the caret and the baseline. Its
    // lines are hairlines: one device pixel, the nearest a screen comes to 0.3 pt.
    qreal baseline = rect.y() + h / 2;
    if (length > 0) {
        const platform::LineFragment fragment = layout->lineFragmentForGlyphAtIndex(glyph);
        // The fragment's baseline counts from its top: top 40 and baseline 15 give y 55. Empty
        // text has no fragment to ask, so the caret's middle stands in.
        baseline = fragment.rect.top() + fragment.baseline;
    }
    const QRectF visible = visibleContainerRect();
    painter->save();
    QPen pen(insertionPointColor(), 0);
    painter->setPen(pen);
    painter->drawLine(QPointF(rect.x(), visible.top()), QPointF(rect.x(), visible.bottom()));
    painter->drawLine(QPointF(visible.left(), baseline), QPointF(visible.right(), baseline));
    painter->restore();
}

QRectF Vx5TextView::insertionPointExtent(const QRectF &rect) const
{
    const int shape =
        int(platform::UserDefaults::standard().integerForKey(settingskey::cursorShape));
    if (shape == CrosshairCaret)
        return visibleContainerRect();
    // A block is at most half the line's height wide.
    const qreal block = shape == BlockCaret ? rect.height() / 2 : 0;
    // Only the right edge grows, since the block is filled rightwards from the caret's x.
    return platform::TextViewBase::insertionPointExtent(rect).adjusted(0, 0, block, 0);
}

void Vx5TextView::drawText(QPainter *painter, const QRectF &containerRect)
{
    platform::TextViewBase::drawText(painter, containerRect);
    if (!m_drawDropInserter)
        return;
    const QSizeF inset = textContainerInset();
    // The marker's rectangle includes the container inset, which the painter's coordinates do not:
    // with an inset of 5 by 8, a marker at (25, 48) is filled at (20, 40).
    painter->fillRect(m_dropInserterRect.translated(-inset.width(), -inset.height()),
                      insertionPointColor());
}

// ---- character codes -------------------------------------------------------------------------

QString Vx5TextView::codeToolTipForCharacterAt(qsizetype index)
{
    platform::TextStorage *storage = textStorage();
    if (!storage || !layoutManager() || index < 0 || index >= storage->length())
        return {};
    const Range cluster = layoutManager()->clusterRangeForCharacterAtIndex(index);
    const QString characters = storage->mid(cluster.location, cluster.length);
    const char16_t c = storage->characterAt(index).unicode();
    QString text = QStringLiteral("char: '%1'").arg(characters);
    // A lone high surrogate shows its own code, not a pair made with whatever follows.
    const bool pair = QChar::isHighSurrogate(c) && index + 1 < storage->length() &&
                      QChar::isLowSurrogate(storage->characterAt(index + 1).unicode());
    if (pair) {
        const char16_t low = storage->characterAt(index + 1).unicode();
        // For D83D and DE00: 3D shifted by ten bits is F400, plus 200, plus 10000, gives 1F600.
        const uint code = (uint(c & 0x3FF) << 10) + (low & 0x3FF) + 0x10000;
        text += QString::asprintf("\nunicode: %X(%04X+%04X)", code, uint(c), uint(low));
    } else if (characters.size() == 1) {
        // A cluster of several characters with no pair at the index, such as a letter with a
        // combining mark, gets neither this line nor the Shift-JIS one.
        text += QString::asprintf("\nunicode: %04X", uint(c));
        const platform::EncodeResult sjis =
            platform::Encodings::encode(characters, platform::StringEncodings::ShiftJIS);
        const QByteArray &bytes = sjis.bytes;
        // The cast to quint8 keeps bytes from 80 up from being sign-extended where char is signed.
        if (sjis.ok && bytes.size() == 1)
            text += QString::asprintf("\nshift-JIS: %04X", uint(quint8(bytes[0])));
        else if (sjis.ok && bytes.size() == 2)
            text += QString::asprintf("\nshift-JIS: %02X%02X", uint(quint8(bytes[0])),
                                      uint(quint8(bytes[1])));
    }
    text += QStringLiteral("\nCID: %1").arg(layoutManager()->fontGlyphIdForCharacterAtIndex(index));
    return text;
}

void Vx5TextView::showCodeWithToolTip(QAction *)
{
    const QVector<Range> ranges = selectedRanges();
    if (ranges.isEmpty() || !layoutManager())
        return;
    // One span covers the gaps between ranges too: {2, 3} and {10, 4} give {2, 12}.
    const Range span{ranges.first().location, ranges.last().end() - ranges.first().location};
    if (span.isEmpty())
        return;
    const Range onScreen = layoutManager()->glyphRangeForBoundingRect(visibleContainerRect());
    const Range shown = span.intersection(onScreen);
    // A selection wholly off screen clears the span, while an empty one has returned above and
    // leaves the former span in place.
    m_codeToolTipSpan = shown.isEmpty() ? Range{platform::NotFound, 0} : shown;
}
