/*
 * Writes attributed text as an OpenDocument package. write turns paragraph after paragraph into
 * body XML, and on the way the style methods name the formats, textProperties notes the font
 * families and runXml registers the pictures. Those collections go into content.xml, the manifest
 * and the package, so these can be put together only after the whole body is written. Equal
 * formats share one automatic style. A writer serves one document, since its styles, fonts and
 * pictures keep adding up.
 */
#include "fileio/rich/OdtWriter.h"

#include "fileio/rich/OfficeFormatting.h"
#include "fileio/rich/OfficeInformation.h"
#include "fileio/rich/OfficeXml.h"
#include "fileio/rich/WordprocessingWriter.h"
#include "fileio/rich/ZipPackage.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/RichTextAttributes.h"

#include <QUrl>

namespace rich {

using office::pointLength;
using platform::TextAlignment;

namespace {
// Stands in two places that have to agree: the package's first entry and the manifest's entry for
// the root.
const QString MimeType = QStringLiteral("application/vnd.oasis.opendocument.text");
// Begins with a blank because it is set directly behind the name of a root element; the content,
// styles and meta roots all carry it.
const char *const Namespaces =
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
    " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
    " xmlns:xlink=\"http://www.w3.org/1999/xlink\""
    " xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
    " xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\""
    " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
    " office:version=\"1.2\"";

QByteArray odtPart(const QString &xml)
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + xml.toUtf8();
}

const office::InformationNames &writtenMetaNames()
{
    // Author is written as the initial creator alone, though OdtReader also accepts dc:creator for
    // it.
    static const office::InformationNames names{
        {"dc:title", "Title"},           {"meta:initial-creator", "Author"},
        {"dc:subject", "Subject"},       {"meta:keyword", "Keywords"},
        {"dc:description", "Comment"},   {"meta:creation-date", "CreationTime"},
        {"dc:date", "ModificationTime"},
    };
    return names;
}

QString alignmentName(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::Left:
        return QStringLiteral("left");
    case TextAlignment::Right:
        return QStringLiteral("right");
    case TextAlignment::Center:
        return QStringLiteral("center");
    case TextAlignment::Justified:
        return QStringLiteral("justify");
    case TextAlignment::Natural:
        // Natural alignment has no name here; the empty answer makes the caller leave the
        // attribute out.
        break;
    }
    return {};
}

QString odtParagraphProperties(const platform::ParagraphStyle &style, bool pageBreakBefore)
{
    QString xml = QStringLiteral("<style:paragraph-properties");
    if (const QString align = alignmentName(style.alignment); !align.isEmpty())
        xml += QStringLiteral(" fo:text-align=\"%1\"").arg(align);
    // A zero is left out, since it is what a reader assumes for a length that is not stated.
    const auto length = [&xml](const char *name, double points) {
        if (points != 0)
            xml += QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), pointLength(points));
    };
    length("fo:margin-left", style.headIndent);
    // A right margin comes from a negative tail indent alone: -36 gives 36 points, while zero or
    // more writes none.
    length("fo:margin-right", style.tailIndent < 0 ? -style.tailIndent : 0);
    // The first line is stated relative to the left margin: a head indent of 36 with a first line
    // at 18 gives -18, a hanging indent.
    length("fo:text-indent", style.firstLineHeadIndent - style.headIndent);
    length("fo:margin-top", style.paragraphSpacingBefore);
    length("fo:margin-bottom", style.paragraphSpacing);
    // A multiple of 1.5 becomes 150%; zero means that none is set.
    if (style.lineHeightMultiple > 0)
        xml += QStringLiteral(" fo:line-height=\"%1%\"")
                   .arg(QString::number(style.lineHeightMultiple * 100, 'g', 10));
    if (style.baseWritingDirection == platform::WritingDirection::RightToLeft)
        xml += QStringLiteral(" style:writing-mode=\"rl-tb\"");
    else if (style.baseWritingDirection == platform::WritingDirection::LeftToRight)
        xml += QStringLiteral(" style:writing-mode=\"lr-tb\"");
    if (pageBreakBefore)
        xml += QStringLiteral(" fo:break-before=\"page\"");
    // Without tab stops the element closes itself; otherwise it stays open to hold them and is
    // closed at the end.
    if (style.tabStops.isEmpty())
        return xml + QStringLiteral("/>");
    xml += QStringLiteral("><style:tab-stops>");
    for (const platform::TabStop &stop : style.tabStops) {
        const QString type = stop.alignment == TextAlignment::Center  ? QStringLiteral("center")
                             : stop.alignment == TextAlignment::Right ? QStringLiteral("right")
                                                                      : QStringLiteral("left");
        xml += QStringLiteral("<style:tab-stop style:position=\"%1\" style:type=\"%2\"/>")
                   .arg(pointLength(stop.location), type);
    }
    return xml + QStringLiteral("</style:tab-stops></style:paragraph-properties>");
}
} // namespace

QString OdtWriter::textProperties(const platform::Attributes &attributes)
{
    const QFont font = attributes.value(platform::FontAttributeName).value<QFont>();
    const QString family =
        font.family().isEmpty() ? QStringLiteral("Times New Roman") : font.family();
    // The style refers to its font by name, so the family is noted for contentXml, which declares
    // a face for each one.
    if (!m_fontFamilies.contains(family))
        m_fontFamilies.append(family);
    // A font sized in pixels has a point size of -1, so 12 stands in. The baseline offset below
    // divides by this size, which must not be zero.
    const double size = font.pointSizeF() > 0 ? font.pointSizeF() : 12;
    QString xml =
        QStringLiteral("<style:text-properties style:font-name=\"%1\" fo:font-size=\"%2\"")
            .arg(xml::escaped(family), pointLength(size));
    // Normal values are written out, here and below, because a span lies inside a paragraph whose
    // style carries the format of the paragraph's mark. A plain run in a paragraph with a bold
    // mark would otherwise turn bold.
    xml += font.bold() ? QStringLiteral(" fo:font-weight=\"bold\"")
                       : QStringLiteral(" fo:font-weight=\"normal\"");
    xml += font.italic() ? QStringLiteral(" fo:font-style=\"italic\"")
                         : QStringLiteral(" fo:font-style=\"normal\"");
    const QColor color = attributes.value(platform::ForegroundColorAttributeName).value<QColor>();
    xml += color.isValid() ? QStringLiteral(" fo:color=\"#%1\"").arg(office::hexOf(color))
                           : QStringLiteral(" style:use-window-font-color=\"true\"");
    const QColor background =
        attributes.value(platform::BackgroundColorAttributeName).value<QColor>();
    xml += QStringLiteral(" fo:background-color=\"%1\"")
               .arg(background.isValid() ? u'#' + office::hexOf(background)
                                         : QStringLiteral("transparent"));
    const int underline = attributes.value(platform::UnderlineStyleAttributeName).toInt();
    // Any underline value but zero gives a solid line; double and thick are added as further
    // attributes.
    xml += underline == 0 ? QStringLiteral(" style:text-underline-style=\"none\"")
                          : QStringLiteral(" style:text-underline-style=\"solid\" "
                                           "style:text-underline-color=\"font-color\"");
    if (underline == platform::UnderlineStyleDouble)
        xml += QStringLiteral(" style:text-underline-type=\"double\"");
    else if (underline == platform::UnderlineStyleThick)
        xml += QStringLiteral(" style:text-underline-width=\"bold\"");
    const int strike = attributes.value(platform::StrikethroughStyleAttributeName).toInt();
    xml += strike == 0 ? QStringLiteral(" style:text-line-through-style=\"none\"")
                       : QStringLiteral(" style:text-line-through-style=\"solid\"");
    if (strike == platform::UnderlineStyleDouble)
        xml += QStringLiteral(" style:text-line-through-type=\"double\"");
    const int superscript = attributes.value(platform::SuperscriptAttributeName).toInt();
    const double offset = attributes.value(platform::BaselineOffsetAttributeName).toDouble();
    // Superscript takes precedence over a baseline offset, and levels beyond 1 or -1 are written
    // like those.
    if (superscript != 0)
        xml += superscript > 0 ? QStringLiteral(" style:text-position=\"super 58%\"")
                               : QStringLiteral(" style:text-position=\"sub 58%\"");
    else if (offset != 0 && std::isfinite(offset))
        xml += QStringLiteral(" style:text-position=\"%1% 100%\"")
                   .arg(QString::number(offset / size * 100, 'g', 12));
    else
        xml += QStringLiteral(" style:text-position=\"0% 100%\"");
    return xml + QStringLiteral("/>");
}

QString OdtWriter::textStyle(const platform::Attributes &attributes)
{
    // Texts repeat a few formats: comparing attributes is cheaper than writing them out.
    for (const auto &[known, name] : m_recentTextStyles)
        if (known == attributes)
            return name;
    const QString name = textStyleOfProperties(textProperties(attributes));
    // The list holds 16 formats and drops the oldest. A dropped format costs time but no second
    // style, as textStyleOfProperties still finds its name.
    if (m_recentTextStyles.size() >= 16)
        m_recentTextStyles.erase(m_recentTextStyles.begin());
    m_recentTextStyles.emplace_back(attributes, name);
    return name;
}

QString OdtWriter::textStyleOfProperties(const QString &properties)
{
    // The finished XML is the key, so attributes that differ only in things not written share a
    // style.
    const auto found = m_automaticStyles.find(properties);
    if (found != m_automaticStyles.end())
        return found->second;
    // Text and paragraph styles share one map and so one count: T1, P2, T3. A number is not used
    // twice, since entries are added but not removed.
    const QString name = QStringLiteral("T%1").arg(m_automaticStyles.size() + 1);
    m_automaticStyles.emplace(properties, name);
    m_automaticStylesXml +=
        QStringLiteral("<style:style style:name=\"%1\" style:family=\"text\">%2</style:style>")
            .arg(name, properties);
    return name;
}

QString OdtWriter::paragraphStyle(const OfficeParagraph &paragraph, bool pageBreakBefore)
{
    // The page break is part of the properties, so the same format with and without a break gives
    // two styles. The text properties are those of the paragraph's mark, which the spans then
    // override.
    const QString properties =
        odtParagraphProperties(paragraph.style, pageBreakBefore) + textProperties(paragraph.mark);
    const auto found = m_automaticStyles.find(properties);
    if (found != m_automaticStyles.end())
        return found->second;
    const QString name = QStringLiteral("P%1").arg(m_automaticStyles.size() + 1);
    m_automaticStyles.emplace(properties, name);
    m_automaticStylesXml += QStringLiteral("<style:style style:name=\"%1\" "
                                           "style:family=\"paragraph\">%2</style:style>")
                                .arg(name, properties);
    return name;
}

QString OdtWriter::runXml(QStringView text, const platform::Attributes &attributes)
{
    QString xml;
    const auto plain = [this, &xml](QStringView piece) {
        // Blanks that XML would collapse are written as elements.
        qsizetype from = 0;
        for (qsizetype i = 0; i < piece.size(); ++i) {
            if (piece.at(i) != u' ') {
                m_spaceBefore = false;
                continue;
            }
            // The first blank after visible text stays a plain character; the ones after it become
            // elements. For "a  b" the second blank writes out "a " and the element, and "b"
            // follows as the rest. The flag is a member, so blanks on either side of a run's
            // border count as neighbors.
            if (!m_spaceBefore) {
                m_spaceBefore = true;
                continue;
            }
            xml += xml::escaped(piece.mid(from, i - from)) + QStringLiteral("<text:s/>");
            from = i + 1;
        }
        xml += xml::escaped(piece.mid(from));
    };
    const auto control = [this, &xml, &attributes](QChar c) {
        // A blank after a tab or line break is written as an element, as at the start of a
        // paragraph.
        m_spaceBefore = true;
        if (c == u'\t') {
            xml += QStringLiteral("<text:tab/>");
        } else if (c == u'\u2028' || c == u'\r') {
            xml += QStringLiteral("<text:line-break/>");
        } else if (c == platform::AttachmentCharacter) {
            const auto attachment = attributes.value(platform::AttachmentAttributeName)
                                        .value<platform::TextAttachment>();
            // An empty name means that there is no picture to write, so the character is left out.
            const QString name = m_pictures.add(attachment);
            if (name.isEmpty())
                return;
            const QSizeF size = WordprocessingWriter::shownSize(attachment);
            // Anchored as a character, the picture keeps its place in the text. The path has to
            // match the entry that write adds to the package for the same name.
            xml +=
                QStringLiteral("<draw:frame draw:name=\"Picture%1\" text:anchor-type=\"as-char\" "
                               "svg:width=\"%2\" svg:height=\"%3\"><draw:image "
                               "xlink:href=\"Pictures/%4\" xlink:type=\"simple\" "
                               "xlink:show=\"embed\" xlink:actuate=\"onLoad\"/></draw:frame>")
                    .arg(QString::number(++m_frames), pointLength(size.width()),
                         pointLength(size.height()), xml::escaped(name));
            // A blank after a picture has something visible before it and can stay plain.
            m_spaceBefore = false;
        }
    };
    forEachPiece(text, plain, control);
    return xml;
}

QString OdtWriter::paragraphXml(const QString &string, const OfficeParagraph &paragraph)
{
    QString xml;
    QUrl openLink;
    // Links stay open across runs, so each place that ends a paragraph has to close the link first
    // for the elements to nest. Clearing openLink makes a link that goes on open again in the next
    // paragraph.
    const auto closeLink = [&] {
        if (!openLink.isEmpty())
            xml += QStringLiteral("</text:a>");
        openLink.clear();
    };
    const auto open = [&](bool breakBefore) {
        xml += QStringLiteral("<text:p text:style-name=\"%1\">")
                   .arg(paragraphStyle(paragraph, breakBefore));
        // Blanks at a paragraph's start would be lost in the XML, so the first one is already
        // written as an element.
        m_spaceBefore = true;
    };
    const qsizetype start = paragraph.range.location;
    // A leading form feed is turned into the paragraph's style here and skipped in the loop. The
    // length is checked first because an empty paragraph may have no character at its start.
    open(paragraph.range.length > 0 && string.at(start) == u'\f');
    for (const OfficeRun &run : paragraph.runs) {
        const QUrl link = run.attributes.value(platform::LinkAttributeName).toUrl();
        qsizetype from = run.range.location;
        const qsizetype end = run.range.end();
        while (from < end) {
            if (string.at(from) == u'\f') {
                // A page break starts a paragraph that breaks before it.
                if (from != start) {
                    closeLink();
                    xml += QStringLiteral("</text:p>");
                    open(true);
                }
                ++from;
                continue;
            }
            // Cuts the run before its next form feed: "ab\fcd" writes "ab", ends the paragraph,
            // and writes "cd" in a new one that breaks before it.
            const qsizetype feed = QStringView(string).mid(from, end - from).indexOf(u'\f');
            const qsizetype to = feed < 0 ? end : from + feed;
            // Neighboring runs with the same link stay in one element, even when their formats
            // differ.
            if (link != openLink) {
                closeLink();
                if (!link.isEmpty())
                    xml += QStringLiteral("<text:a xlink:type=\"simple\" xlink:href=\"%1\">")
                               .arg(xml::escaped(link.toString(QUrl::FullyEncoded)));
                openLink = link;
            }
            xml += QStringLiteral("<text:span text:style-name=\"%1\">%2</text:span>")
                       .arg(textStyle(run.attributes),
                            runXml(QStringView(string).mid(from, to - from), run.attributes));
            from = to;
        }
    }
    closeLink();
    return xml + QStringLiteral("</text:p>");
}

QString OdtWriter::contentXml(const QString &body) const
{
    QString faces;
    // The quotes hold a family name with blanks together; OdtReader takes them off again.
    for (const QString &family : m_fontFamilies)
        faces += QStringLiteral("<style:font-face style:name=\"%1\" svg:font-family=\"'%1'\"/>")
                     .arg(xml::escaped(family));
    // All four strings go in with a single arg call, which fills the places in one pass. With
    // chained calls, a "%1" in the document's own text could be taken for a place.
    return QStringLiteral("<office:document-content%1><office:font-face-decls>%2"
                          "</office:font-face-decls><office:automatic-styles>%3"
                          "</office:automatic-styles><office:body><office:text>%4</office:text>"
                          "</office:body></office:document-content>")
        .arg(QLatin1String(Namespaces), faces, m_automaticStylesXml, body);
}

RichWriteOutcome OdtWriter::write(const RichDocument &document)
{
    QString body;
    const QString &string = document.text.string();
    forEachParagraph(document.text, [&](const OfficeParagraph &paragraph) {
        body += paragraphXml(string, paragraph);
    });
    // Comes after the loop, as the font faces and automatic styles it inserts are gathered while
    // the paragraphs are written.
    const QString content = contentXml(body);

    const QVariantMap &attributes = document.documentAttributes;
    QString layout, master;
    const QSizeF paper = attributes.value(QStringLiteral("PaperSize")).toSizeF();
    // Without a paper size both strings stay empty, and the margins go unwritten too, as they are
    // part of the page layout.
    if (paper.width() > 0 && paper.height() > 0) {
        layout =
            QStringLiteral("<style:page-layout style:name=\"pm1\"><style:page-layout-properties "
                           "fo:page-width=\"%1\" fo:page-height=\"%2\"")
                .arg(pointLength(paper.width()), pointLength(paper.height()));
        const std::pair<const char *, const char *> margins[] = {
            {"fo:margin-left", "LeftMargin"},
            {"fo:margin-right", "RightMargin"},
            {"fo:margin-top", "TopMargin"},
            {"fo:margin-bottom", "BottomMargin"}};
        // Presence decides here, not the value, so a margin of zero is written.
        for (const auto &[name, key] : margins)
            if (attributes.contains(QLatin1String(key)))
                layout += QStringLiteral(" %1=\"%2\"")
                              .arg(QLatin1String(name),
                                   pointLength(attributes.value(QLatin1String(key)).toDouble()));
        layout += QStringLiteral("/></style:page-layout>");
        // The master page is what leads a reader to the layout, so its reference has to repeat the
        // name pm1.
        master = QStringLiteral("<office:master-styles><style:master-page style:name=\"Standard\" "
                                "style:page-layout-name=\"pm1\"/></office:master-styles>");
    }
    const QString styles = QStringLiteral("<office:document-styles%1><office:styles/>"
                                          "<office:automatic-styles>%2</office:automatic-styles>%3"
                                          "</office:document-styles>")
                               .arg(QLatin1String(Namespaces), layout, master);
    const QString meta = QStringLiteral("<office:document-meta%1><office:meta>%2</office:meta>"
                                        "</office:document-meta>")
                             .arg(QLatin1String(Namespaces),
                                  office::informationElements(attributes, writtenMetaNames()));

    QString manifest =
        QStringLiteral("<manifest:manifest "
                       "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
                       "manifest:version=\"1.2\"><manifest:file-entry manifest:full-path=\"/\" "
                       "manifest:version=\"1.2\" manifest:media-type=\"%1\"/>")
            .arg(MimeType);
    for (const char *part : {"content.xml", "styles.xml", "meta.xml"})
        manifest += QStringLiteral("<manifest:file-entry manifest:full-path=\"%1\" "
                                   "manifest:media-type=\"text/xml\"/>")
                        .arg(QLatin1String(part));
    // The pictures were registered while the body was written; listed earlier, they would be
    // missing from the manifest.
    for (const OfficePictures::Picture &picture : m_pictures.pictures())
        manifest += QStringLiteral("<manifest:file-entry manifest:full-path=\"Pictures/%1\" "
                                   "manifest:media-type=\"%2\"/>")
                        .arg(xml::escaped(picture.fileName), picture.mediaType);
    manifest += QStringLiteral("</manifest:manifest>");

    // The order matters for the first entry: the mimetype has to lead the package and be stored
    // unpacked, so that programs can tell the format from the first bytes.
    QList<ZipPackage::Entry> entries{
        {QStringLiteral("mimetype"), MimeType.toUtf8(), true},
        {QStringLiteral("META-INF/manifest.xml"), odtPart(manifest)},
        {QStringLiteral("content.xml"), odtPart(content)},
        {QStringLiteral("styles.xml"), odtPart(styles)},
        {QStringLiteral("meta.xml"), odtPart(meta)},
    };
    // Pictures are stored with the same flag as the mimetype.
    for (const OfficePictures::Picture &picture : m_pictures.pictures())
        entries.append({QStringLiteral("Pictures/") + picture.fileName, picture.contents, true});
    return ZipPackage::writeOutcome(entries, QStringLiteral("odt"));
}

} // namespace rich
