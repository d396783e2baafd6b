/*
 * Turns the format structs a reader has filled in into platform text attributes. A paragraph's
 * format goes through paragraphStyleOf first, and the value it returns is handed to attributesOf
 * for the runs of that paragraph. The font is written for every run, while the other attributes
 * are added only when the format, style or link holds something to say.
 */
#include "fileio/rich/OfficeRunFormat.h"

#include "fileio/rich/OfficeFormatting.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/RichTextAttributes.h"

#include <QUrl>

namespace rich::office {

QVariant paragraphStyleOf(const ParagraphFormat &format)
{
    platform::ParagraphStyle style;
    style.alignment = format.alignment;
    style.baseWritingDirection = format.direction;
    style.headIndent = format.left;
    // The style counts the first line from the margin, not from left: left 36 with firstLine -18
    // gives 18, a hanging indent.
    style.firstLineHeadIndent = format.left + format.firstLine;
    // A right indent of 36 becomes -36, the style's way of measuring inward from the far edge.
    style.tailIndent = format.right > 0 ? -format.right : 0;
    style.paragraphSpacingBefore = format.before;
    style.paragraphSpacing = format.after;
    style.lineHeightMultiple = format.lineMultiple;
    style.tabStops = format.tabs;
    if (style == platform::ParagraphStyle())
        return {};
    return QVariant::fromValue(style);
}

platform::Attributes attributesOf(const RunFormat &format, const QVariant &paragraphStyle,
                                  const QString &link)
{
    platform::Attributes attributes;
    attributes.insert(platform::FontAttributeName,
                      font(format.family, format.size, format.bold, format.italic));
    // Tests whether a colour was set, not which one, so an explicit black is still written.
    if (format.color)
        attributes.insert(platform::ForegroundColorAttributeName, *format.color);
    if (format.background)
        attributes.insert(platform::BackgroundColorAttributeName, *format.background);
    if (format.underline)
        attributes.insert(platform::UnderlineStyleAttributeName, format.underline);
    if (format.strike)
        attributes.insert(platform::StrikethroughStyleAttributeName, format.strike);
    if (format.superscript)
        attributes.insert(platform::SuperscriptAttributeName, format.superscript);
    if (format.baselineOffset != 0)
        attributes.insert(platform::BaselineOffsetAttributeName, format.baselineOffset);
    if (paragraphStyle.isValid())
        attributes.insert(platform::ParagraphStyleAttributeName, paragraphStyle);
    if (!link.isEmpty())
        attributes.insert(platform::LinkAttributeName, QUrl(link));
    return attributes;
}

} // namespace rich::office
