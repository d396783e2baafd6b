/*
 * Turns HTML into attributed text and back, with a QTextDocument in the middle. Reading lets Qt
 * parse the markup, then walks its blocks and fragments, turning formats into attributes and image
 * fragments into attachment characters. Writing rebuilds a document paragraph by paragraph, cuts
 * each run at its attachment characters, and has Qt print the HTML. The format helpers come in
 * pairs, paragraphStyleOf with blockFormatOf and attributesOf with charFormatOf, so a change to
 * one needs its match in the other for a round trip to hold.
 */
#include "fileio/rich/WebArchiveHtml.h"

#include "fileio/rich/HtmlCharacterMapping.h"
#include "fileio/rich/OfficeParagraphs.h"
#include "fileio/rich/OfficePictures.h"
#include "fileio/rich/OfficeTextBuilder.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/RichTextAttributes.h"

#include <QFileInfo>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>

namespace rich {

using platform::TextAlignment;

namespace {
// A text document that finds resources only among the archive's.
class ArchiveDocument : public QTextDocument
{
public:
    ArchiveDocument(const QString &baseUrl, const QList<WebResource> &resources)
        : m_base(baseUrl), m_resources(resources)
    {
    }

    // Looks through the whole list for an exact URL, either resolved against the base or as
    // written, before it settles for a resource with the same file name. The two passes keep a
    // loose match early in the list from hiding an exact one later. Among equals the first wins,
    // and a name without a file part can only match exactly. The pointer leads into m_resources,
    // so it lasts no longer than this document.
    const WebResource *find(const QUrl &name) const
    {
        const QString resolved = m_base.resolved(name).toString();
        const QString fileName = QFileInfo(name.path()).fileName();
        for (const WebResource &resource : m_resources)
            if (resource.url == resolved || resource.url == name.toString())
                return &resource;
        for (const WebResource &resource : m_resources)
            if (!fileName.isEmpty() && QFileInfo(QUrl(resource.url).path()).fileName() == fileName)
                return &resource;
        return nullptr;
    }

protected:
    // Qt calls this while it parses and lays out. Style sheets and other kinds get an empty value,
    // and the base class is not called, because its version would look for the name outside the
    // archive.
    QVariant loadResource(int type, const QUrl &name) override
    {
        const WebResource *resource = type == QTextDocument::ImageResource ? find(name) : nullptr;
        if (!resource)
            return {};
        return QImage::fromData(resource->data);
    }

private:
    QUrl m_base;
    QList<WebResource> m_resources;
};

// The order of the tests decides when several flags are set: right with absolute is Right, since
// the absolute test comes last. Left without the absolute flag becomes Natural, because Qt gives
// that value to text that asked for no alignment.
TextAlignment qtAlignmentOf(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return TextAlignment::Center;
    if (alignment & Qt::AlignJustify)
        return TextAlignment::Justified;
    if (alignment & (Qt::AlignRight | Qt::AlignTrailing))
        return TextAlignment::Right;
    if (alignment & Qt::AlignAbsolute)
        return TextAlignment::Left;
    return TextAlignment::Natural;
}

// Answers an invalid value when the block differs in nothing from the default style, so that plain
// paragraphs carry no style attribute at all.
QVariant paragraphStyleOf(const QTextBlockFormat &format)
{
    platform::ParagraphStyle style;
    if (format.hasProperty(QTextFormat::BlockAlignment))
        style.alignment = qtAlignmentOf(format.alignment());
    style.headIndent = format.leftMargin();
    // Qt counts the first line's indent from the left margin, the style counts it from the edge: a
    // margin of 40 with an indent of -20 gives a head indent of 40 and a first line at 20.
    style.firstLineHeadIndent = format.leftMargin() + format.textIndent();
    // A tail indent measured from the right edge is negative, so a right margin of 30 becomes -30.
    style.tailIndent = format.rightMargin() > 0 ? -format.rightMargin() : 0;
    style.paragraphSpacingBefore = format.topMargin();
    style.paragraphSpacing = format.bottomMargin();
    if (format.layoutDirection() == Qt::RightToLeft)
        style.baseWritingDirection = platform::WritingDirection::RightToLeft;
    if (style == platform::ParagraphStyle())
        return {};
    return QVariant::fromValue(style);
}

// Text with no family or point size of its own gets Times New Roman at 12 points, so each run ends
// up with a complete font. The paragraph style is worked out once per block by the caller and
// handed in, invalid when there is none.
platform::Attributes attributesOf(const QTextCharFormat &format, const QVariant &paragraphStyle)
{
    platform::Attributes attributes;
    QFont font;
    const QStringList families = format.fontFamilies().toStringList();
    font.setFamily(families.isEmpty() ? QStringLiteral("Times New Roman") : families.first());
    font.setPointSizeF(format.fontPointSize() > 0 ? format.fontPointSize() : 12);
    // The font knows only bold or not: weights from DemiBold up count as bold, lighter ones as
    // normal.
    font.setBold(format.fontWeight() >= QFont::DemiBold);
    font.setItalic(format.fontItalic());
    attributes.insert(platform::FontAttributeName, font);
    addCharacterDecorations(format, LinkLook::AnyAnchor, attributes);
    if (paragraphStyle.isValid())
        attributes.insert(platform::ParagraphStyleAttributeName, paragraphStyle);
    return attributes;
}

// The reverse of attributesOf. Whatever the underline or strikethrough style, only its presence
// survives, and of a superscript level only the sign: 2 is written like 1.
QTextCharFormat charFormatOf(const platform::Attributes &attributes)
{
    QTextCharFormat format;
    const QFont font = attributes.value(platform::FontAttributeName).value<QFont>();
    format.setFontFamilies({font.family()});
    format.setFontPointSize(font.pointSizeF() > 0 ? font.pointSizeF() : 12);
    format.setFontWeight(font.bold() ? QFont::Bold : QFont::Normal);
    format.setFontItalic(font.italic());
    const QColor color = attributes.value(platform::ForegroundColorAttributeName).value<QColor>();
    if (color.isValid())
        format.setForeground(color);
    const QColor background =
        attributes.value(platform::BackgroundColorAttributeName).value<QColor>();
    if (background.isValid())
        format.setBackground(background);
    format.setFontUnderline(attributes.value(platform::UnderlineStyleAttributeName).toInt() != 0);
    format.setFontStrikeOut(attributes.value(platform::StrikethroughStyleAttributeName).toInt() !=
                            0);
    const int superscript = attributes.value(platform::SuperscriptAttributeName).toInt();
    if (superscript != 0)
        format.setVerticalAlignment(superscript > 0 ? QTextCharFormat::AlignSuperScript
                                                    : QTextCharFormat::AlignSubScript);
    const QUrl link = attributes.value(platform::LinkAttributeName).toUrl();
    if (!link.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(link.toString(QUrl::FullyEncoded));
    }
    return format;
}

// The reverse of paragraphStyleOf: a head indent of 40 with the first line at 20 gives a left
// margin of 40 and a text indent of -20. Natural alignment is left unset, and a tail indent that
// is not negative gives no right margin.
QTextBlockFormat blockFormatOf(const platform::ParagraphStyle &style)
{
    QTextBlockFormat format;
    if (style.alignment != TextAlignment::Natural)
        format.setAlignment(platform::qtAlignment(style.alignment));
    format.setLeftMargin(style.headIndent);
    format.setTextIndent(style.firstLineHeadIndent - style.headIndent);
    format.setRightMargin(style.tailIndent < 0 ? -style.tailIndent : 0);
    format.setTopMargin(style.paragraphSpacingBefore);
    format.setBottomMargin(style.paragraphSpacing);
    if (style.baseWritingDirection == platform::WritingDirection::RightToLeft)
        format.setLayoutDirection(Qt::RightToLeft);
    return format;
}
} // namespace

// Both title and lossy must point somewhere: title is overwritten, while lossy is only ever
// raised, so the caller sets its starting value.
platform::AttributedString WebArchiveHtml::read(const QString &html, const QString &baseUrl,
                                                const QList<WebResource> &resources,
                                                DocumentPictures &pictures, QString *title,
                                                bool *lossy)
{
    ArchiveDocument document(baseUrl, resources);
    document.setHtml(html);
    *title = document.metaInformation(QTextDocument::DocumentTitle);
    OfficeTextBuilder builder;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QVariant style = paragraphStyleOf(block.blockFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isImageFormat()) {
                builder.append(fragment.text(), attributesOf(format, style));
                continue;
            }
            const QTextImageFormat image = format.toImageFormat();
            const WebResource *resource = document.find(QUrl(image.name()));
            if (!resource) {
                *lossy = true;
                continue;
            }
            // The attachment needs a usable file name, and a URL ending in a slash or in two dots
            // yields none.
            QString name = QFileInfo(QUrl(resource->url).path()).fileName();
            if (name.isEmpty() || name == QLatin1String(".."))
                name = QStringLiteral("image");
            const auto shared = pictures.attachment(resource->url, name, resource->data.size(),
                                                    [resource] { return resource->data; });
            if (!shared)
                continue;
            // The shown size belongs to this one use of the picture, so it is set on a copy.
            // Without both a width and a height the shared attachment's own size stands.
            platform::TextAttachment attachment = *shared;
            if (image.width() > 0 && image.height() > 0)
                attachment.setShownSize(QSizeF(image.width(), image.height()));
            platform::Attributes attributes = attributesOf(format, style);
            attributes.insert(platform::AttachmentAttributeName, QVariant::fromValue(attachment));
            // Qt joins neighbouring images of the same format into one fragment, whose length says
            // how many there are; each needs its own attachment character.
            for (int n = 0; n < fragment.length(); ++n)
                builder.append(QChar(platform::AttachmentCharacter), attributes);
        }
        // HTML keeps no format for the line end: it takes the one of the text before it.
        if (block.next().isValid()) {
            // An empty block has no fragment to take a format from, so the block's own character
            // format serves there. No line end follows the last block: three blocks give two.
            platform::Attributes end = attributesOf(block.charFormat(), style);
            if (const QTextBlock::iterator last = --block.end(); block.begin() != block.end())
                end = attributesOf(last.fragment().charFormat(), style);
            // Without this a link at the end of a line would run on over the line end.
            end.remove(platform::LinkAttributeName);
            builder.append(QChar(u'\n'), end);
        }
    }
    return builder.take();
}

// Adds to pictures without clearing it. The HTML names each picture by its bare file name, and
// only the resource list holds the full URL.
QString WebArchiveHtml::write(const platform::AttributedString &text, const QString &baseUrl,
                              QList<WebResource> *pictures)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    OfficePictures gathered;
    const QString &string = text.string();
    bool first = true;
    QTextCharFormat previousMark;
    forEachParagraph(text, [&](const OfficeParagraph &paragraph) {
        // A new text document already has one empty block, so the first paragraph formats that
        // one; inserting a block would leave an empty line at the top.
        if (first)
            cursor.setBlockFormat(blockFormatOf(paragraph.style));
        else
            cursor.insertBlock(blockFormatOf(paragraph.style), previousMark);
        first = false;
        previousMark = charFormatOf(paragraph.mark);
        for (const OfficeRun &run : paragraph.runs) {
            const QTextCharFormat format = charFormatOf(run.attributes);
            const QStringView piece = QStringView(string).mid(run.range.location, run.range.length);
            qsizetype from = 0;
            // Runs one step past the end so that the text after the last attachment is written
            // too. With an attachment at index 2 of four characters, the pass at 2 inserts the
            // first two and then the image, and the pass at 4 inserts the last one.
            for (qsizetype i = 0; i <= piece.size(); ++i) {
                if (i < piece.size() && piece.at(i) != QChar(platform::AttachmentCharacter))
                    continue;
                if (i > from)
                    cursor.insertText(piece.mid(from, i - from).toString(), format);
                from = i + 1;
                if (i == piece.size())
                    break;
                const auto attachment = run.attributes.value(platform::AttachmentAttributeName)
                                            .value<platform::TextAttachment>();
                const QString name = gathered.add(attachment);
                if (name.isEmpty())
                    continue;
                QTextImageFormat image;
                image.setName(name);
                // An attachment without a shown size of its own is written at its picture's size.
                const QSizeF size = attachment.shownSize().isEmpty()
                                        ? QSizeF(attachment.picture().size())
                                        : attachment.shownSize();
                image.setWidth(size.width());
                image.setHeight(size.height());
                document.addResource(QTextDocument::ImageResource, QUrl(name),
                                     attachment.picture());
                cursor.insertImage(image);
            }
        }
    });
    const QUrl base(baseUrl);
    // Resolving against the base here mirrors ArchiveDocument::find, which resolves the name in
    // the HTML the same way and so meets this URL exactly.
    for (const OfficePictures::Picture &picture : gathered.pictures())
        pictures->append({base.resolved(QUrl(picture.fileName)).toString(), picture.mediaType,
                          picture.contents});
    return document.toHtml();
}

} // namespace rich
