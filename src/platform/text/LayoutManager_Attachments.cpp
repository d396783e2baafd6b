// Attachments in the line. A stand-in character takes the U+FFFC's place in the laid-out text, so
// every query keeps mapping one character to one glyph: it is drawn transparent, letter spacing
// makes its advance the attachment's width, its line is lowered to fit the attachment's height,
// and the picture (or a file icon and the file's name) is painted over it on the baseline.
#include "platform/text/LayoutManager.h"

#include "platform/text/RichTextAttributes.h"
#include "platform/text/TextStorage.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>

namespace platform {

namespace {

// An attachment shown as an icon and a name takes 16 + 4 plus the name's advance in width, so a
// name 50 wide reserves 70. attachmentSizeAt reserves that space and drawAttachments paints into
// it with these same constants, so the two must keep using them alike.
constexpr qreal IconWidth = 16;
constexpr qreal IconHeight = 20;
constexpr qreal IconGap = 4;
// Laid out in place of an attachment's U+FFFC: one plain glyph, drawn transparent.
constexpr QChar StandInCharacter(0x25A1);

// Both the U+FFFC and the attribute are needed: an attribute on an ordinary character counts for
// nothing, and so does a bare U+FFFC. The bounds are tested before the character is read, and
// every refusal gives a null attachment, so callers test isNull() alone.
TextAttachment attachmentOf(const AttributedString &text, qsizetype index)
{
    if (index < 0 || index >= text.length() || text.characterAt(index) != AttachmentCharacter)
        return {};
    const QVariant value = text.attributeAt(AttachmentAttributeName, index);
    return value.canConvert<TextAttachment>() ? value.value<TextAttachment>() : TextAttachment();
}

QFont fontOfTextAt(const AttributedString &text, qsizetype index, const QFont &fallback)
{
    const QVariant value = text.attributeAt(FontAttributeName, index);
    return value.canConvert<QFont>() ? value.value<QFont>() : fallback;
}

// A page with a folded corner.
void drawFileIcon(QPainter *painter, const QRectF &box)
{
    const qreal fold = box.width() / 3;
    // Clockwise from the top left, with the top right corner cut by the fold: a box 16 wide loses
    // about 5.3 each way there. The pen and brush stay changed afterwards, so the caller has to
    // save the painter or set its own.
    const QPointF corner[] = {box.topLeft(),
                              {box.right() - fold, box.top()},
                              {box.right(), box.top() + fold},
                              box.bottomRight(),
                              box.bottomLeft()};
    painter->setPen(QPen(QColor(90, 90, 90), 1));
    painter->setBrush(Qt::white);
    painter->drawPolygon(corner, 5);
    painter->drawPolyline(QPolygonF{{box.right() - fold, box.top()},
                                    {box.right() - fold, box.top() + fold},
                                    {box.right(), box.top() + fold}});
}

} // namespace

// The first of these that exists decides: the size set on the attachment, the picture's own size,
// then the icon with the file's name. An empty size tells addAttachmentFormats and drawAttachments
// to pass the character by.
QSizeF LayoutManager::attachmentSizeAt(qsizetype index) const
{
    const TextAttachment attachment = attachmentOf(m_storage->attributedString(), index);
    if (attachment.isNull())
        return {};
    if (!attachment.shownSize().isEmpty())
        return attachment.shownSize();
    const QImage picture = attachment.picture();
    if (!picture.isNull())
        return picture.size();
    const QFontMetricsF metrics(fontOfTextAt(m_storage->attributedString(), index, m_font));
    const QString name = QFileInfo(attachment.fileName()).fileName();
    // The box stands on the baseline, so the name counts with its ascent alone and its descent
    // hangs below: an ascent of 12 gives a height of 20, one of 26 gives 26.
    return {IconWidth + IconGap + metrics.horizontalAdvance(name),
            std::max<qreal>(IconHeight, metrics.ascent())};
}

// `start` is the storage index of the layout's first character, while the formats and the recorded
// heights use offsets within the layout. The recorded heights are what attachmentLift reads, and
// each call clears them, so attachmentLift answers for the layout prepared last.
void LayoutManager::addAttachmentFormats(qsizetype start, QTextLayout &layout,
                                         QList<QTextLayout::FormatRange> &formats)
{
    m_layingAttachments.clear();
    QString text = layout.text();
    for (qsizetype at = text.indexOf(AttachmentCharacter); at >= 0;
         at = text.indexOf(AttachmentCharacter, at + 1)) {
        const QSizeF size = attachmentSizeAt(start + at);
        if (size.isEmpty())
            continue;
        // Qt would lay U+FFFC out as an inline object that no spacing widens.
        text[at] = StandInCharacter;
        const QFont font = fontOfTextAt(m_storage->attributedString(), start + at, m_font);
        const qreal advance = QFontMetricsF(font).horizontalAdvance(QString(StandInCharacter));
        QTextCharFormat format;
        format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        format.setFontLetterSpacing(size.width() - advance);
        format.setForeground(Qt::transparent);
        formats.append({int(at), 1, format});
        m_layingAttachments.emplace_back(at, size.height());
    }
    if (!m_layingAttachments.empty())
        layout.setText(text);
}

// How far the line must be lowered for its tallest attachment to fit above the baseline: a height
// of 40 over an ascent of 12 gives 28, a height of 10 gives 0. `start` counts within the layout,
// and the range is half-open, so an attachment at a wrap counts for one line only.
qreal LayoutManager::attachmentLift(qsizetype start, qsizetype length, qreal ascent) const
{
    qreal tallest = 0;
    for (const auto &[offset, height] : m_layingAttachments) {
        if (offset >= start && offset < start + length)
            tallest = std::max(tallest, height);
    }
    return std::max<qreal>(tallest - ascent, 0);
}

void LayoutManager::drawAttachments(QPainter *painter, Range pieceText, QTextLayout &layout,
                                    QPointF at, Range glyphRange)
{
    const QStringView text = m_storage->view(pieceText);
    for (qsizetype local = text.indexOf(AttachmentCharacter); local >= 0;
         local = text.indexOf(AttachmentCharacter, local + 1)) {
        const qsizetype index = pieceText.location + local;
        if (index < glyphRange.location || index >= glyphRange.end())
            continue;
        const QSizeF size = attachmentSizeAt(index);
        const QTextLine line = layout.lineForTextPosition(int(local));
        if (size.isEmpty() || !line.isValid())
            continue;
        const qreal baseline = line.y() + line.ascent();
        // The box's bottom edge lies on the baseline: with the baseline at 30 and a height of 40,
        // its top is at -10 relative to `at`.
        const QRectF box(at + QPointF(line.cursorToX(int(local)), baseline - size.height()), size);
        const TextAttachment attachment = attachmentOf(m_storage->attributedString(), index);
        const QImage picture = attachment.picture();
        painter->save();
        if (!picture.isNull()) {
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawImage(box, picture);
        } else {
            const QRectF icon(box.left(), box.bottom() - IconHeight, IconWidth, IconHeight);
            drawFileIcon(painter, icon);
            // Set after the icon, whose drawing leaves its grey pen on the painter.
            painter->setPen(m_overrideTextColor.isValid() ? m_overrideTextColor : m_textColor);
            painter->setFont(fontOfTextAt(m_storage->attributedString(), index, m_font));
            painter->drawText(QPointF(icon.right() + IconGap, baseline),
                              QFileInfo(attachment.fileName()).fileName());
        }
        painter->restore();
    }
}

} // namespace platform
