// Building attributed texts for the rich-format tests: runs of text with a font and further
// attributes, paragraph styles over ranges, pictures as PNG bytes.
#pragma once

#include "platform/text/AttributedString.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/RichTextAttributes.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QImage>

namespace richtext {

inline QFont font(const QString &family, double points, bool bold = false, bool italic = false)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// A run: its characters and the attributes beside the font (which every run of a read has).
struct Run
{
    QString text;
    platform::Attributes attributes = {};
    QFont runFont = font(QStringLiteral("Helvetica"), 12);
};

inline platform::AttributedString styled(const QList<Run> &runs)
{
    platform::AttributedString text;
    for (const Run &run : runs) {
        platform::Attributes attributes = run.attributes;
        attributes.insert(platform::FontAttributeName, run.runFont);
        text.replaceCharacters(platform::Range{text.length(), 0},
                               platform::AttributedString(run.text, attributes));
    }
    return text;
}

inline void setParagraphStyle(platform::AttributedString &text, platform::Range range,
                              const platform::ParagraphStyle &style)
{
    text.addAttribute(range, platform::ParagraphStyleAttributeName, QVariant::fromValue(style));
}

inline QByteArray png(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

inline platform::Attributes attachmentAttributes(const platform::TextAttachment &attachment)
{
    return {{platform::AttachmentAttributeName, QVariant::fromValue(attachment)}};
}

} // namespace richtext
