// A text carrying every attribute kind the archive keeps, shared by the archive's tests.
#pragma once

#include "platform/text/AttributedString.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/RichTextAttributes.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QUrl>

namespace sample {

// Builds an attributed string in memory whose pieces differ in font, colour, line style, link,
// position, paragraph style and attachment. everyAttribute lays a base font over the whole text
// and then adds attributes by fixed position, with fontOf and pngOf making the values. The ranges
// are literal numbers, so a change to the text means recounting those after it.
inline QByteArray pngOf(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// The size may be fractional, as the 14.5 used below, but Qt requires it to be above zero.
inline QFont fontOf(const QString &family, double size, QFont::Weight weight, bool italic)
{
    QFont font(family);
    font.setPointSizeF(size);
    font.setWeight(weight);
    font.setItalic(italic);
    return font;
}

// "Bold red, 日本語\tlink\u2028x²\u2029[picture]\f" with a different attribute on each piece.
inline platform::AttributedString everyAttribute()
{
    using namespace platform;
    // Positions count UTF-16 units: the Japanese characters are 10 to 12, the tab 13, "link" 14 to
    // 17, the line separator 18, "x2" 19 and 20, the paragraph separator 21, the attachment 22 and
    // the form feed 23.
    const QString text = QStringLiteral("Bold red, ") + QString::fromUtf8("日本語") +
                         QStringLiteral("\tlink\u2028x2\u2029") + QChar(AttachmentCharacter) +
                         QStringLiteral("\f");
    AttributedString string(text,
                            {{FontAttributeName, fontOf("Helvetica", 12, QFont::Normal, false)}});
    // Replaces the base font on "Bold" alone; the rest keeps Helvetica.
    string.addAttribute({0, 4}, FontAttributeName,
                        fontOf("No Such Family", 14.5, QFont::Bold, true));
    string.addAttribute({5, 3}, ForegroundColorAttributeName, QColor(255, 0, 0));
    string.addAttribute({5, 3}, BackgroundColorAttributeName, QColor(0, 0, 255, 128));
    string.addAttribute({10, 3}, UnderlineStyleAttributeName, int(UnderlineStyleDouble));
    string.addAttribute({10, 3}, StrikethroughStyleAttributeName, int(UnderlineStyleSingle));
    string.addAttribute({14, 4}, LinkAttributeName, QUrl("https://example.org/a?b=c#d"));
    string.addAttribute({20, 1}, SuperscriptAttributeName, 1);
    string.addAttribute({20, 1}, BaselineOffsetAttributeName, 3.5);
    ParagraphStyle style;
    style.alignment = TextAlignment::Center;
    style.baseWritingDirection = WritingDirection::RightToLeft;
    style.firstLineHeadIndent = 36;
    style.headIndent = 18;
    style.tailIndent = -12;
    style.lineSpacing = 2;
    style.paragraphSpacing = 6;
    style.paragraphSpacingBefore = 4;
    style.lineHeightMultiple = 1.5;
    style.addTabStop({72, TextAlignment::Right});
    style.defaultTabInterval = 28;
    // The variant holds a copy of the style, so all fields must be set before this. The range ends
    // with the paragraph separator, leaving the attachment and form feed without this style.
    string.addAttribute({0, 22}, ParagraphStyleAttributeName, QVariant::fromValue(style));
    // The image is 6 by 4 pixels but the size given is 12 by 8, so the two cannot be mistaken for
    // each other.
    string.addAttribute(
        {22, 1}, AttachmentAttributeName,
        QVariant::fromValue(TextAttachment("dot.png", pngOf({6, 4}, Qt::green), QSizeF(12, 8))));
    return string;
}

} // namespace sample
