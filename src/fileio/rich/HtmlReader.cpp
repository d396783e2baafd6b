/*
 * Reads HTML into attributed text by way of Qt's document import. The bytes are decoded, checked
 * for nesting depth, and have their CSS lengths restated before Qt parses them. An HtmlReader then
 * walks the resulting blocks in order, appending fragments, pictures and separators to m_result,
 * while m_lossy notes content that could not be kept as it was. Document attributes are added
 * after the walk, as one of them depends on that flag.
 */
#include "fileio/rich/HtmlReader.h"

#include "fileio/DocumentTypes.h"
#include "fileio/rich/HtmlCharacterMapping.h"
#include "fileio/rich/HtmlCssLengths.h"
#include "fileio/rich/HtmlNestingCheck.h"
#include "fileio/rich/HtmlWriter.h"
#include "fileio/rich/LocalResourceDocument.h"
#include "platform/Encodings.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/RichTextAttributes.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>

using platform::Attributes;

namespace {

// What HTML gives text that names no font: the common browser default.
QFont defaultFont()
{
    QFont font(QStringLiteral("Times"));
    font.setPointSizeF(12);
    return font;
}

platform::TextAlignment alignmentOf(Qt::Alignment alignment)
{
    // The flags are tested one by one because the value may also carry vertical or absolute bits.
    // With no horizontal flag set, the alignment stays natural.
    if (alignment & Qt::AlignHCenter)
        return platform::TextAlignment::Center;
    if (alignment & Qt::AlignJustify)
        return platform::TextAlignment::Justified;
    if (alignment & Qt::AlignRight)
        return platform::TextAlignment::Right;
    if (alignment & Qt::AlignLeft)
        return platform::TextAlignment::Left;
    return platform::TextAlignment::Natural;
}

platform::ParagraphStyle paragraphStyleOf(const QTextBlockFormat &format)
{
    platform::ParagraphStyle style;
    style.alignment = alignmentOf(format.alignment());
    // Without an explicit direction the style keeps its default, rather than being fixed to
    // left-to-right.
    if (format.hasProperty(QTextFormat::LayoutDirection))
        style.baseWritingDirection = format.layoutDirection() == Qt::RightToLeft
                                         ? platform::WritingDirection::RightToLeft
                                         : platform::WritingDirection::LeftToRight;
    const double indent = format.indent() * 40.0; // list and blockquote levels
    // Qt's text indent is relative to the block, but the first-line indent here counts from the
    // same edge as the head indent. One list level with a text indent of -20 gives a head indent
    // of 40 and a first line at 20, a hanging indent.
    style.headIndent = format.leftMargin() + indent;
    style.firstLineHeadIndent = style.headIndent + format.textIndent();
    style.tailIndent = -format.rightMargin();
    style.paragraphSpacingBefore = format.topMargin();
    style.paragraphSpacing = format.bottomMargin();
    // Qt states proportional height in percent, so 150 becomes 1.5. Other line height types are
    // not carried over.
    if (format.lineHeightType() == QTextBlockFormat::ProportionalHeight)
        style.lineHeightMultiple = format.lineHeight() / 100.0;
    return style;
}

// Sizes come in points, pixels (3/4 of a point) or the steps of <font size> and headings.
double pointSizeOf(const QTextCharFormat &format)
{
    constexpr double largest = 1638; // beyond any size a layout can draw
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        return std::min(format.fontPointSize(), largest);
    // Reached only when no usable point size is given; 16 pixels make 12 points.
    if (format.hasProperty(QTextFormat::FontPixelSize) &&
        format.intProperty(QTextFormat::FontPixelSize) > 0)
        return std::min(format.intProperty(QTextFormat::FontPixelSize) * 0.75, largest);
    static const double steps[] = {0.7, 0.8, 1.0, 1.2, 1.5, 2.0, 2.4};
    // A missing adjustment reads as 0, which selects the factor 1.0 and gives 12 points; an
    // adjustment of 3 gives 24. The clamp keeps the index within the seven steps.
    const int adjustment = std::clamp(format.intProperty(QTextFormat::FontSizeAdjustment), -2, 4);
    return defaultFont().pointSizeF() * steps[adjustment + 2];
}

// Qt numbers list items but gives bullets no text.
QString listMarkerOf(const QTextList &list, const QTextBlock &block)
{
    switch (list.format().style()) {
    case QTextListFormat::ListDisc:
        return QStringLiteral("\u2022");
    case QTextListFormat::ListCircle:
        return QStringLiteral("\u25E6");
    case QTextListFormat::ListSquare:
        return QStringLiteral("\u25AA");
    default:
        return list.itemText(block);
    }
}

} // namespace

// A byte order mark or a charset in the file outranks the caller's encoding, and a negative
// encoding means the caller names none. If the caller's encoding fails to decode the bytes, the
// HTML decoder is used after all.
QString HtmlReader::decode(const QByteArray &contents, qint64 characterEncoding)
{
    QStringDecoder decoder = QStringDecoder::decoderForHtml(contents);
    // The decoder is valid even when nothing was detected, since it then falls back to UTF-8. The
    // search for "charset" tells a real declaration from that fallback.
    const bool declared = decoder.isValid() && contents.contains("charset");
    const bool marked = contents.startsWith("\xEF\xBB\xBF") || contents.startsWith("\xFF\xFE") ||
                        contents.startsWith("\xFE\xFF");
    if (!declared && !marked && characterEncoding >= 0) {
        const platform::DecodeResult decoded =
            platform::Encodings::decode(contents, platform::StringEncoding(characterEncoding));
        if (decoded.ok)
            return decoded.text;
    }
    // An unsupported charset name leaves the decoder invalid. The caller's encoding has had its
    // try by then, so UTF-8 is the last resort.
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(contents);
}

rich::RichReadOutcome HtmlReader::read(const QByteArray &contents,
                                       const rich::RichReadContext &context)
{
    rich::RichReadOutcome outcome;
    const QString html = decode(contents, context.characterEncoding);
    // This has to come before setHtml, since its purpose is to keep deeply nested input away from
    // the parser. The check may stop one level above the limit, which is enough for this
    // comparison.
    if (HtmlNestingCheck::deepestNesting(html, rich::MaximumNestingDepth) >
        rich::MaximumNestingDepth) {
        outcome.fault = QStringLiteral("The HTML nests its elements deeper than %1 levels.")
                            .arg(rich::MaximumNestingDepth);
        return outcome;
    }
    const QFileInfo file(context.path);
    // Relative picture names are resolved against the file's folder; with no path the document
    // gets an empty folder.
    LocalResourceDocument document(context.path.isEmpty() ? QString() : file.absolutePath());
    document.setDefaultFont(defaultFont());
    document.setHtml(rich::HtmlCssLengths::inPixels(html));

    HtmlReader reader(document);
    // Separators go between blocks, so three blocks get two and the text does not end in an extra
    // one.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin()) {
            // The mark is read from the previous block because the separator ends that paragraph,
            // not the one about to be added.
            const bool separator =
                block.previous().userState() == HtmlWriter::ParagraphSeparatorState;
            reader.appendSeparator(separator ? QChar::ParagraphSeparator : QChar(u'\n'));
        }
        reader.appendBlock(block);
    }
    QVariantMap &attributes = reader.m_result.documentAttributes;
    attributes.insert(QStringLiteral("DocumentType"), DocumentFormat::HTML);
    const QString title = document.metaInformation(QTextDocument::DocumentTitle);
    if (!title.isEmpty())
        attributes.insert(QStringLiteral("Title"), title);
    // Has to follow the loop, because lists, tables and pictures left out set the flag while
    // blocks are appended.
    if (reader.m_lossy)
        attributes.insert(QStringLiteral("Converted"), -1);
    outcome.ok = true;
    // The attributes reference above points into the moved result, so it must not be used from
    // here on.
    outcome.document = std::move(reader.m_result);
    reader.m_pictures.reportInto(outcome);
    return outcome;
}

void HtmlReader::appendBlock(const QTextBlock &block)
{
    // Remembered so that the paragraph style can later cover the list marker as well as the
    // fragments.
    const qsizetype start = m_result.text.length();
    // The list structure itself is not kept: its marker becomes ordinary text in front of the
    // item, which is why the result counts as lossy.
    if (QTextList *list = block.textList()) {
        m_lossy = true;
        const QString marker = listMarkerOf(*list, block);
        if (!marker.isEmpty())
            m_result.text.replaceCharacters(
                platform::Range{start, 0},
                platform::AttributedString(marker + QLatin1Char(' '),
                                           characterAttributes(block.charFormat())));
    }
    // Cell contents are still appended as plain paragraphs; only the table around them is lost.
    if (QTextCursor(block).currentTable())
        m_lossy = true;
    // A paragraph holding only a break is how HTML keeps an empty line.
    if (block.text() != QString(QChar::LineSeparator)) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            appendFragment(fragment.fragment());
    }
    const qsizetype end = m_result.text.length();
    const platform::ParagraphStyle style = paragraphStyleOf(block.blockFormat());
    // An empty block has no characters to hold a style, so its own paragraph style is not stored.
    if (end > start)
        m_result.text.addAttribute(platform::Range{start, end - start},
                                   platform::ParagraphStyleAttributeName,
                                   QVariant::fromValue(style));
}

// A paragraph's end takes the look of the text before it, but never its picture.
void HtmlReader::appendSeparator(QChar separator)
{
    const qsizetype end = m_result.text.length();
    // The copied attributes include the paragraph style that appendBlock has just set, so the
    // separator belongs to the paragraph it ends. At the very start of the text there is nothing
    // to copy. A copied attachment would attach the picture to the separator too.
    Attributes attributes = end > 0 ? m_result.text.attributesAt(end - 1) : Attributes();
    attributes.remove(platform::AttachmentAttributeName);
    m_result.text.replaceCharacters(platform::Range{end, 0},
                                    platform::AttributedString(QString(separator), attributes));
}

void HtmlReader::appendFragment(const QTextFragment &fragment)
{
    // Qt represents a picture by a placeholder character with an image format, so its text must
    // not be copied as ordinary characters.
    if (fragment.charFormat().isImageFormat()) {
        appendImage(fragment);
        return;
    }
    QString text = fragment.text();
    // Paragraph and line separators inside a block are the HTML's <br>.
    text.replace(QChar::ParagraphSeparator, QChar::LineSeparator);
    m_result.text.replaceCharacters(
        platform::Range{m_result.text.length(), 0},
        platform::AttributedString(text, characterAttributes(fragment.charFormat())));
}

void HtmlReader::appendImage(const QTextFragment &fragment)
{
    const QTextImageFormat format = fragment.charFormat().toImageFormat();
    const QString name = format.name();
    // Asking the document loads the file, through the folder-bound loader only.
    (void)m_document.resource(QTextDocument::ImageResource, QUrl(name));
    // Stays null when the loader did not supply the file, and the picture is then skipped.
    const LocalResourceDocument::LoadedFile *file = m_document.loadedFile(name);
    if (!file) {
        m_lossy = true; // a picture from the network or outside the folder is left out
        return;
    }
    // One attachment per file, however many names and uses lead to it.
    const QString key = m_document.localPath(name);
    // The local path serves as the key, so "a.png" and "./a.png" can share an attachment when they
    // lead to the same path; the name stands in when there is no path.
    platform::TextAttachment attachment =
        *m_pictures.attachment(key.isEmpty() ? name : key, file->fileName, file->bytes.size(),
                               [file] { return file->bytes; });
    // Both sides are needed: with only a width or only a height given, no shown size is set.
    if (format.width() > 0 && format.height() > 0)
        attachment.setShownSize(QSizeF(format.width(), format.height()));
    Attributes attributes = characterAttributes(fragment.charFormat());
    attributes.insert(platform::AttachmentAttributeName, QVariant::fromValue(attachment));
    // Equal pictures side by side can arrive as one fragment, so a length of 3 stands for three
    // pictures and needs three attachment characters.
    for (int i = 0; i < fragment.length(); ++i)
        m_result.text.replaceCharacters(
            platform::Range{m_result.text.length(), 0},
            platform::AttributedString(QString(QChar(platform::AttachmentCharacter)), attributes));
}

Attributes HtmlReader::characterAttributes(const QTextCharFormat &format)
{
    Attributes attributes;
    const QFont given = format.font();
    // An empty mask means the format names no font property, and the font attribute is then left
    // out instead of being filled with the default.
    if (given.resolveMask() != 0) {
        QFont font = given.resolve(defaultFont());
        // Set after resolving, because pixel sizes and size steps have to be turned into points
        // first.
        font.setPointSizeF(pointSizeOf(format));
        // Underline and strikeout are stored as attributes of their own by
        // addCharacterDecorations. Left in the font, they would also bring back the underline that
        // is dropped for links.
        font.setUnderline(false);
        font.setStrikeOut(false);
        attributes.insert(platform::FontAttributeName, font);
    }
    // Qt gives every link its own look (the link colour, underlined); that is no attribute of
    // the text.
    rich::addCharacterDecorations(format, rich::LinkLook::PaletteColor, attributes);
    return attributes;
}
