// Drawing laid-out text: each paragraph's QTextLayout, with colour-only temporary attributes
// laid over it as formats, so colouring never re-shapes text.
#include "platform/text/LayoutManager.h"

#include "platform/text/TextStorage.h"

#include <QPaintDevice>
#include <QPainter>

namespace platform {

bool LayoutManager::isDrawingToScreen(const QPainter *painter)
{
    const QPaintDevice *device = painter ? painter->device() : nullptr;
    return device && device->devType() != QInternal::Printer &&
           device->devType() != QInternal::Picture;
}

void LayoutManager::drawBackgroundForGlyphRange(QPainter *, Range, QPointF) {}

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
        QTextLayout *layout = layoutForParagraph(paragraph);
        if (!layout)
            break;
        const ParagraphRecord &record = m_index.record(paragraph);
        // Only the lines of the range: a long paragraph may hold thousands.
        qreal top = 1e300, bottom = -1e300;
        for (size_t i = 0; i < record.lines().size(); ++i) {
            const LineRecord &line = record.lines()[i];
            const qsizetype start = paragraph.start + line.start;
            const qsizetype end = i + 1 < record.lines().size()
                                      ? paragraph.start + record.lines()[i + 1].start
                                      : paragraph.start + record.length;
            if (end <= glyphRange.location || start >= glyphRange.end())
                continue;
            top = std::min<qreal>(top, line.y);
            bottom = std::max<qreal>(bottom, line.y + line.height);
        }
        if (top < bottom) {
            const QPointF at = origin + QPointF(0, paragraph.y);
            const QRectF clip(at.x() - 1e6, at.y() + top, 2e7, bottom - top);
            const qsizetype length = paragraphTextLength(paragraph);
            QVector<QTextLayout::FormatRange> overlays(temporaryFormats(paragraph.start, length));
            if (m_overrideTextColor.isValid()) {
                QTextCharFormat format;
                format.setForeground(m_overrideTextColor);
                overlays = {{0, int(length), format}};
            }
            layout->draw(painter, at, overlays, clip);
        }
    } while (m_index.advance(paragraph));
    painter->restore();
}

} // namespace platform
