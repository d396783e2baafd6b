/*
 * Turns attributed text into Word paragraph markup, building strings and leaving links and
 * pictures to the package's callbacks. Each paragraph gets its properties first and then its runs,
 * and each run gets its own properties followed by its content, split into plain text and control
 * characters. Within the properties, elements are appended in the sequence the WordprocessingML
 * schema fixes, so moving one block past another can make the output invalid. Lengths come in as
 * points and leave as twentieths, or as half-points for font size and baseline offset.
 */
#include "fileio/rich/WordprocessingWriter.h"

#include "fileio/rich/OfficeFormatting.h"
#include "fileio/rich/OfficeParagraphs.h"
#include "fileio/rich/OfficeXml.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphStyle.h"

#include <cmath>

namespace rich {

namespace {
// A twip is a twentieth of a point, so 36 points become 720.
QString twipsText(double points)
{
    return QString::number(qRound64(points * 20));
}

// The result is empty when neither the style nor the mark has anything to say, so no bare w:pPr is
// written.
QString wordParagraphProperties(const platform::ParagraphStyle &style,
                                const QString &markProperties)
{
    using platform::TextAlignment;
    QString xml;
    if (!style.tabStops.isEmpty()) {
        xml += QLatin1String("<w:tabs>");
        for (const platform::TabStop &stop : style.tabStops) {
            // Alignments other than center and right, natural and justified included, are written
            // as left tabs.
            const char *kind = stop.alignment == TextAlignment::Center  ? "center"
                               : stop.alignment == TextAlignment::Right ? "right"
                                                                        : "left";
            xml += QStringLiteral("<w:tab w:val=\"%1\" w:pos=\"%2\"/>")
                       .arg(QLatin1String(kind), twipsText(stop.location));
        }
        xml += QLatin1String("</w:tabs>");
    }
    if (style.baseWritingDirection == platform::WritingDirection::RightToLeft)
        xml += QLatin1String("<w:bidi/>");
    // Before and after are written together even when one of them is zero, while the line height
    // is added only when a multiple is set. With the auto rule Word counts in 240ths of a line, so
    // a multiple of 1.5 gives 360.
    if (style.paragraphSpacingBefore != 0 || style.paragraphSpacing != 0 ||
        style.lineHeightMultiple > 0) {
        xml += QStringLiteral("<w:spacing w:before=\"%1\" w:after=\"%2\"")
                   .arg(twipsText(style.paragraphSpacingBefore), twipsText(style.paragraphSpacing));
        if (style.lineHeightMultiple > 0)
            xml += QStringLiteral(" w:line=\"%1\" w:lineRule=\"auto\"")
                       .arg(qRound64(style.lineHeightMultiple * 240));
        xml += QLatin1String("/>");
    }
    // Word measures the first line from the left indent, not from the margin. A head indent of 36
    // with a first line at 18 gives -18, written as left 720 and hanging 360.
    const double firstLine = style.firstLineHeadIndent - style.headIndent;
    // Only a negative tail indent is a distance in from the right edge, so -36 gives 720. A
    // positive one yields 0 here.
    const double right = style.tailIndent < 0 ? -style.tailIndent : 0;
    if (style.headIndent != 0 || firstLine != 0 || right != 0) {
        xml += QStringLiteral("<w:ind w:left=\"%1\" w:right=\"%2\"")
                   .arg(twipsText(style.headIndent), twipsText(right));
        if (firstLine < 0)
            xml += QStringLiteral(" w:hanging=\"%1\"").arg(twipsText(-firstLine));
        else if (firstLine > 0)
            xml += QStringLiteral(" w:firstLine=\"%1\"").arg(twipsText(firstLine));
        xml += QLatin1String("/>");
    }
    switch (style.alignment) {
    case TextAlignment::Left:
        xml += QLatin1String("<w:jc w:val=\"left\"/>");
        break;
    case TextAlignment::Center:
        xml += QLatin1String("<w:jc w:val=\"center\"/>");
        break;
    case TextAlignment::Right:
        xml += QLatin1String("<w:jc w:val=\"right\"/>");
        break;
    case TextAlignment::Justified:
        xml += QLatin1String("<w:jc w:val=\"both\"/>");
        break;
    // Natural alignment writes nothing, which leaves the choice to Word's defaults.
    case TextAlignment::Natural:
        break;
    }
    // The paragraph mark's w:rPr has to follow the other paragraph properties.
    xml += markProperties;
    return xml.isEmpty() ? xml : QLatin1String("<w:pPr>") + xml + QLatin1String("</w:pPr>");
}

// A link stored as anything but a QUrl, such as a string, counts as no link, and the run is
// written as ordinary text.
QUrl linkOf(const platform::Attributes &attributes)
{
    const QVariant link = attributes.value(platform::LinkAttributeName);
    return link.typeId() == QMetaType::QUrl ? link.toUrl() : QUrl();
}
} // namespace

QString WordprocessingWriter::runProperties(const platform::Attributes &attributes)
{
    QString xml;
    const QVariant fontValue = attributes.value(platform::FontAttributeName);
    if (fontValue.canConvert<QFont>()) {
        const QFont font = fontValue.value<QFont>();
        const QString family = xml::escaped(font.family());
        if (!family.isEmpty())
            xml += QStringLiteral("<w:rFonts w:ascii=\"%1\" w:hAnsi=\"%1\" w:eastAsia=\"%1\" "
                                  "w:cs=\"%1\"/>")
                       .arg(family);
        if (font.bold())
            xml += QLatin1String("<w:b/>");
        if (font.italic())
            xml += QLatin1String("<w:i/>");
    }
    // The double style has its own element; other nonzero styles all become a single strike.
    const int strike = attributes.value(platform::StrikethroughStyleAttributeName).toInt();
    if (strike == platform::UnderlineStyleDouble)
        xml += QLatin1String("<w:dstrike/>");
    else if (strike != 0)
        xml += QLatin1String("<w:strike/>");
    const QVariant color = attributes.value(platform::ForegroundColorAttributeName);
    if (color.canConvert<QColor>() && color.value<QColor>().isValid())
        xml += QStringLiteral("<w:color w:val=\"%1\"/>").arg(office::hexOf(color.value<QColor>()));
    // The position is in half-points and keeps its sign, so 3 points up is 6 and 3 points down is
    // -6. The finiteness test comes first because rounding a NaN or an infinity to an integer is
    // undefined.
    const double offset = attributes.value(platform::BaselineOffsetAttributeName).toDouble();
    if (offset != 0 && std::isfinite(offset))
        xml += QStringLiteral("<w:position w:val=\"%1\"/>").arg(qRound64(offset * 2));
    // The size is kept apart from the family, bold and italic above because w:sz comes after the
    // color and position. A font sized in pixels reports -1 points and gets no w:sz; 12.5 points
    // becomes 25.
    if (fontValue.canConvert<QFont>()) {
        const double size = fontValue.value<QFont>().pointSizeF();
        if (size > 0)
            xml += QStringLiteral("<w:sz w:val=\"%1\"/>").arg(qRound64(size * 2));
    }
    // A highlight takes one of a fixed set of named colors, so other backgrounds are approximated
    // by the nearest.
    const QVariant background = attributes.value(platform::BackgroundColorAttributeName);
    if (background.canConvert<QColor>() && background.value<QColor>().isValid())
        xml += QStringLiteral("<w:highlight w:val=\"%1\"/>")
                   .arg(office::nearestHighlight(background.value<QColor>()));
    const int underline = attributes.value(platform::UnderlineStyleAttributeName).toInt();
    if (underline == platform::UnderlineStyleDouble)
        xml += QLatin1String("<w:u w:val=\"double\"/>");
    else if (underline == platform::UnderlineStyleThick)
        xml += QLatin1String("<w:u w:val=\"thick\"/>");
    else if (underline != 0)
        xml += QLatin1String("<w:u w:val=\"single\"/>");
    // Only the sign counts: a level of 2 is written the same as 1.
    const int superscript = attributes.value(platform::SuperscriptAttributeName).toInt();
    if (superscript > 0)
        xml += QLatin1String("<w:vertAlign w:val=\"superscript\"/>");
    else if (superscript < 0)
        xml += QLatin1String("<w:vertAlign w:val=\"subscript\"/>");
    return xml.isEmpty() ? xml : QLatin1String("<w:rPr>") + xml + QLatin1String("</w:rPr>");
}

// The w:sectPr is returned even when no attribute is found, unlike the run and paragraph
// properties, which can be empty.
QString WordprocessingWriter::sectionProperties(const QVariantMap &attributes)
{
    QString xml;
    // A paper size of 612 by 792 points gives 12240 by 15840. A missing size reads as invalid and
    // writes no w:pgSz.
    const QSizeF paper = attributes.value(QStringLiteral("PaperSize")).toSizeF();
    if (paper.width() > 0 && paper.height() > 0)
        xml += QStringLiteral("<w:pgSz w:w=\"%1\" w:h=\"%2\"/>")
                   .arg(qRound64(paper.width() * 20))
                   .arg(qRound64(paper.height() * 20));
    // The left margin's presence decides for all four; another margin that is absent reads as 0.
    if (attributes.contains(QStringLiteral("LeftMargin"))) {
        const auto twipsText = [&attributes](const char *key) {
            return QString::number(qRound64(attributes.value(QLatin1String(key)).toDouble() * 20));
        };
        xml += QStringLiteral("<w:pgMar w:top=\"%1\" w:right=\"%2\" w:bottom=\"%3\" w:left=\"%4\" "
                              "w:header=\"0\" w:footer=\"0\" w:gutter=\"0\"/>")
                   .arg(twipsText("TopMargin"), twipsText("RightMargin"), twipsText("BottomMargin"),
                        twipsText("LeftMargin"));
    }
    return QLatin1String("<w:sectPr>") + xml + QLatin1String("</w:sectPr>");
}

QSizeF WordprocessingWriter::shownSize(const platform::TextAttachment &attachment)
{
    QSizeF size = attachment.shownSize();
    if (size.width() > 0 && size.height() > 0)
        return size;
    const QImage picture = attachment.picture();
    // Without a stored resolution the picture counts as 72 dots per inch, making one pixel one
    // point. At 11811 dots per meter, about 300 per inch, 300 pixels come to about 72 points.
    const double dpiX = picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() * 0.0254 : 72;
    const double dpiY = picture.dotsPerMeterY() > 0 ? picture.dotsPerMeterY() * 0.0254 : 72;
    return QSizeF(picture.width() * 72 / dpiX, picture.height() * 72 / dpiY);
}

// The caller must initialize dropped, since it is only ever set to true here; it may be null.
QString WordprocessingWriter::runContent(QStringView text, const platform::Attributes &attributes,
                                         bool *dropped) const
{
    QString xml;
    // Without the preserve attribute, Word would trim spaces at the ends of the piece, and words
    // in neighboring runs would join.
    const auto plain = [&xml](QStringView piece) {
        xml += QLatin1String("<w:t xml:space=\"preserve\">") + xml::escaped(piece) +
               QLatin1String("</w:t>");
    };
    const auto control = [&](QChar c) {
        switch (c.unicode()) {
        case u'\t':
            xml += QLatin1String("<w:tab/>");
            break;
        case u'\f':
            xml += QLatin1String("<w:br w:type=\"page\"/>");
            break;
        case u'\u2028':
        case u'\r':
            xml += QLatin1String("<w:br/>");
            break;
        default: {
            const auto attachment = attributes.value(platform::AttachmentAttributeName)
                                        .value<platform::TextAttachment>();
            // The callback is tested before use because calling an empty std::function throws. An
            // attachment that is missing or not a picture ends up as an empty string too, and so
            // counts as dropped.
            const QString picture =
                attachment.isNull() || !attachment.isPicture() || !m_package.picture
                    ? QString()
                    : m_package.picture(attachment, shownSize(attachment));
            if (picture.isEmpty() && dropped)
                *dropped = true;
            xml += picture;
        }
        }
    };
    forEachPiece(text, plain, control);
    return xml;
}

QString WordprocessingWriter::paragraphs(const platform::AttributedString &text,
                                         bool *dropped) const
{
    QString xml;
    const QString &string = text.string();
    forEachParagraph(text, [&](const OfficeParagraph &paragraph) {
        xml += QLatin1String("<w:p>");
        xml += wordParagraphProperties(paragraph.style, runProperties(paragraph.mark));
        // The link stays open across neighboring runs with the same URL, so a link whose
        // formatting changes midway remains one element.
        QUrl openLink;
        for (const OfficeRun &run : paragraph.runs) {
            const QUrl link = linkOf(run.attributes);
            // The old link is closed before the new one opens. For runs linked A, A, B this writes
            // start A, nothing, then end and start B.
            if (link != openLink) {
                if (!openLink.isEmpty())
                    xml += m_package.linkEnd;
                if (!link.isEmpty())
                    xml += m_package.linkStart(link);
                openLink = link;
            }
            xml += QLatin1String("<w:r>") + runProperties(run.attributes);
            // Run ranges index the whole text's string, not the paragraph's.
            xml += runContent(QStringView(string).mid(run.range.location, run.range.length),
                              run.attributes, dropped);
            xml += QLatin1String("</w:r>");
        }
        // A link cannot reach past its w:p, so one still open is closed here and opened anew in
        // the next paragraph if it continues.
        if (!openLink.isEmpty())
            xml += m_package.linkEnd;
        xml += QLatin1String("</w:p>");
    });
    return xml;
}

} // namespace rich
