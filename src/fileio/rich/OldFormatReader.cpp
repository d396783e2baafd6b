/*
 * Rebuilds a document from its text bytes and the records of its resource fork. readWithFork
 * settles the encoding, decodes the bytes and fills in a plain result, then lays styles, pictures
 * and paragraph formats over a copy of the text in Rebuilt. That copy replaces the plain text only
 * if the outcome counts as rich. Style and picture offsets count Mac Japanese bytes, so they are
 * turned into characters of the decoded text and then moved by LineEndingShift to match the text
 * with its line endings normalised.
 */
#include "fileio/rich/OldFormatReader.h"

#include "fileio/DocumentTypes.h"
#include "fileio/EncodingAdapter.h"
#include "fileio/LineEndings.h"
#include "fileio/Vx5EncodingDetector.h"
#include "fileio/rich/OldFormatResources.h"
#include "fileio/rich/PictDecoder.h"
#include "fileio/rich/QuickDrawFonts.h"
#include "platform/ResourceForkStore.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/RichTextAttributes.h"

#include <QColor>

#include <algorithm>

using namespace oldformat;
using platform::fourCharCode;

namespace {

// Where the characters of the decoded text went once CRLF became LF: the index of each LF that
// was dropped, so offsets counted in the decoded text still find their character.
class LineEndingShift
{
public:
    // In "a\r\nb" index 2 is recorded. The indexes are gathered in ascending order, which the
    // binary search in map() relies on.
    explicit LineEndingShift(const QString &decoded)
    {
        for (qsizetype i = 1; i < decoded.size(); ++i) {
            if (decoded[i] == u'\n' && decoded[i - 1] == u'\r')
                m_dropped.push_back(i);
        }
    }
    qsizetype map(qsizetype index) const
    {
        // Counts the drops strictly before index: in "a\r\nb" the b at 3 moves to 2. The dropped
        // LF's own index also gives 2, the character after the line break.
        const auto before = std::lower_bound(m_dropped.begin(), m_dropped.end(), index);
        return index - (before - m_dropped.begin());
    }

private:
    std::vector<qsizetype> m_dropped;
};

struct Rebuilt
{
    platform::AttributedString text;
    int styleCount = 0;
    int paraCount = 0;
    int pictureCount = 0;
    bool hasPara = false;
};

// nullopt when the user cancelled the detection's question.
std::optional<platform::StringEncoding> chooseEncoding(const LegacyRequest &request,
                                                       const std::optional<Settings> &settings,
                                                       const QByteArray &bytes)
{
    // Settings in the fork decide the matter without a question: the encoding they name when
    // sniffing is on, else the caller's plain text encoding.
    if (settings)
        return request.sniffOrNot ? platform::StringEncoding(settings->cocoaEncoding())
                                  : request.nsEncodingForPlainText;
    const bool given = request.encoding != platform::NoEncoding;
    if (!request.documentForm && request.withGUI == 0 && given)
        return request.encoding;
    // Without a detector there is nobody to ask, so the given encoding is used, or Mac Japanese
    // when none was given. UTF-16 clippings clear the detector to get here.
    if (!request.detectEncoding)
        return given ? request.encoding
                     : encodings::cocoaFromCF(platform::CFStringEncodings::MacJapanese);
    if (!request.sniffOrNot)
        return request.nsEncodingForPlainText;
    return request.detectEncoding(request.path, bytes,
                                  request.documentForm ? int(SniffAllDialogs) : request.withGUI);
}

QFont styleFont(const StyleElement &element, const QString &richFontName)
{
    const QString family = QuickDrawFonts::familyName(element.fontNumber);
    std::optional<QFont> font = QuickDrawFonts::GetNSFontFromQuickDrawName(family, element.size);
    // The font number may name no font that can be had; the caller's rich font then stands in, at
    // the style's own size if it has one.
    if (!font && !richFontName.isEmpty()) {
        font = QFont(richFontName);
        if (element.size > 0)
            font->setPointSizeF(element.size);
    }
    if (!font)
        return {};
    if (element.face != 0)
        QuickDrawFonts::ConvertToNSFontTraitMask(element.face, *font);
    return *font;
}

void applyStyles(const platform::ResourceFile &fork, const QByteArray &macJapanese,
                 qsizetype decodedLength, const LineEndingShift &shift, const QString &richFontName,
                 Rebuilt &out)
{
    const platform::Resource *styl = fork.firstResourceOfType(fourCharCode("styl"));
    std::vector<StyleElement> elements =
        styl ? readStyles(styl->data) : std::vector<StyleElement>();
    out.styleCount = int(elements.size());
    // The call also rewrites each start from a byte offset to a character index. If it walked more
    // characters than the decoded text has, the two do not correspond and no style is applied.
    if (convertStyleOffsets(macJapanese, elements) > decodedLength)
        return;
    for (size_t j = 0; j < elements.size(); ++j) {
        const StyleElement &element = elements[j];
        // Styles carry no length: each runs to the start of the next, and the last to the end of
        // the text.
        const qint64 end = j + 1 < elements.size() ? elements[j + 1].start : decodedLength;
        // Two styles with the same start leave the first one empty, and a run that would end past
        // the text is skipped whole.
        if (element.start >= end || end > decodedLength)
            continue;
        const qsizetype location = shift.map(element.start);
        // Both ends are mapped and then subtracted, so LFs dropped inside the run shorten it: over
        // "a\r\nb", 0 to 4 becomes location 0, length 3.
        const platform::Range range{location, shift.map(end) - location};
        const QFont font = styleFont(element, richFontName);
        if (font != QFont() || !font.family().isEmpty())
            out.text.addAttribute(range, platform::FontAttributeName, font);
        // The components are 16-bit, so 65535 is full intensity and 32768 about half.
        out.text.addAttribute(range, platform::ForegroundColorAttributeName,
                              QColor::fromRgbF(element.red / 65535.0, element.green / 65535.0,
                                               element.blue / 65535.0, 1.0));
        if (element.face & FaceUnderline)
            out.text.addAttribute(range, platform::UnderlineStyleAttributeName,
                                  int(platform::UnderlineStyleSingle));
    }
}

// Each picture is its own file, so a package writer never puts one over another.
void applyPictures(const platform::ResourceFile &fork, const QByteArray &macJapanese,
                   const LineEndingShift &shift, Rebuilt &out)
{
    for (const SoupRecord &record : ReadSoup(fork)) {
        if (record.type != fourCharCode("PICT"))
            continue;
        const std::optional<QRect> frame = PictDecoder::frameOf(record.data);
        const qsizetype position =
            shift.map(ConvertShiftJisToUnicodeLoaction(macJapanese, record.offset));
        if (!frame || position >= out.text.length())
            continue;
        // Counted only once the picture is sure to be placed, so the names run from image1.pict
        // without gaps and isRich ignores skipped records.
        ++out.pictureCount;
        const platform::TextAttachment attachment(
            QStringLiteral("image%1.pict").arg(out.pictureCount), record.data, frame->size());
        platform::AttributedString replacement{QString(platform::AttachmentCharacter)};
        replacement.addAttribute({0, 1}, platform::AttachmentAttributeName,
                                 QVariant::fromValue(attachment));
        // One character gives way to one attachment character. The length stays the same, so the
        // offsets of later pictures and the paragraph walk still fit.
        out.text.replaceCharacters({position, 1}, replacement);
    }
}

// A code not listed here, 0 included, gives the natural alignment.
platform::TextAlignment alignmentOf(quint8 code)
{
    switch (code) {
    case 254:
        return platform::TextAlignment::Left;
    case 255:
        return platform::TextAlignment::Right;
    case 1:
        return platform::TextAlignment::Center;
    case 2:
        return platform::TextAlignment::Justified;
    default:
        return platform::TextAlignment::Natural;
    }
}

void applyParagraphs(const platform::ResourceFile &fork, Rebuilt &out)
{
    const platform::Resource *para = fork.firstResourceOfType(fourCharCode("Para"));
    out.hasPara = para != nullptr;
    const std::vector<ParaRecord> records =
        para ? readParaRecords(para->data) : std::vector<ParaRecord>();
    out.paraCount = int(records.size());
    if (records.empty())
        return;
    const QString &text = out.text.string();
    // Every paragraph's start, as paragraphRangeAtParaIndex counts them, found in one walk.
    std::vector<qsizetype> starts{0};
    // The text is already normalised, so a former CRLF starts one paragraph, not two. Records
    // count paragraphs rather than bytes and need no shift.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029))
            starts.push_back(i + 1);
    }
    // An index past the last paragraph stands for the end of the text: "a\nb" has starts 0 and 2,
    // so a record from 1 to 2 covers 2 to 3.
    const auto location = [&](quint32 index) {
        return index < starts.size() ? starts[index] : text.size();
    };
    for (const ParaRecord &record : records) {
        const qsizetype start = location(record.firstParagraph);
        const qsizetype end = location(record.paragraphAfter);
        if (end <= start)
            continue;
        platform::ParagraphStyle style;
        style.lineSpacing = record.lineSpacing;
        style.alignment = alignmentOf(record.alignment);
        // The record gives the first line relative to the left indent: -10 with a left indent of
        // 20 becomes 10.
        style.firstLineHeadIndent = record.firstLineIndent + record.leftIndent;
        style.headIndent = record.leftIndent;
        style.tailIndent = -record.rightIndent;
        out.text.addAttribute({start, end - start}, platform::ParagraphStyleAttributeName,
                              QVariant::fromValue(style));
    }
}

// A single style or paragraph record covers the text evenly and does not make it rich; it takes a
// second one. In document form a Para resource must be present as well.
bool isRich(const LegacyRequest &request, const Rebuilt &rebuilt)
{
    const bool several = rebuilt.styleCount > 1 || rebuilt.paraCount > 1;
    // Pictures make the document rich too: as plain text they would be lost at the next save.
    if (request.documentForm)
        return (rebuilt.hasPara && several) || rebuilt.pictureCount > 0;
    return several || rebuilt.pictureCount > 0;
}

} // namespace

void OldFormatReader::fitPicturesToWidth(platform::AttributedString &text, qreal width)
{
    if (width <= 0)
        return;
    const QString &string = text.string();
    // Changing an attribute leaves the characters alone, so the search can go on from the next
    // index.
    for (qsizetype at = string.indexOf(platform::AttachmentCharacter); at >= 0;
         at = string.indexOf(platform::AttachmentCharacter, at + 1)) {
        const QVariant value = text.attributeAt(platform::AttachmentAttributeName, at);
        // The attachment character can stand in the text with no attachment behind it.
        if (!value.canConvert<platform::TextAttachment>())
            continue;
        platform::TextAttachment attachment = value.value<platform::TextAttachment>();
        const QSizeF size = attachment.shownSize();
        if (size.width() <= width)
            continue;
        // A picture of 800 by 600 in a width of 400 becomes 400 by 300. The divisor is above zero,
        // since only pictures wider than a positive width get here.
        attachment.setShownSize(QSizeF(width, size.height() * width / size.width()));
        text.addAttribute({at, 1}, platform::AttachmentAttributeName,
                          QVariant::fromValue(attachment));
    }
}

std::optional<platform::ResourceFile> OldFormatReader::openResourceFork(const QString &path)
{
    std::optional<platform::ResourceFile> fork = platform::ResourceForkStore::read(path);
    // An empty fork counts as none, so callers have one case to test.
    if (!fork || fork->isEmpty())
        return std::nullopt;
    return fork;
}

LegacyRead OldFormatReader::loadOldVelloxRepresentation(const LegacyRequest &request)
{
    // Only the fork comes from the path; the text bytes are those in request.contents.
    const std::optional<platform::ResourceFile> fork = openResourceFork(request.path);
    if (!fork) {
        LegacyRead read;
        read.forkUnreadable = true;
        return read;
    }
    return readWithFork(request, *fork);
}

LegacyRead OldFormatReader::readWithFork(const LegacyRequest &request,
                                         const platform::ResourceFile &fork)
{
    LegacyRead read;
    const std::optional<Settings> settings = readSettings(fork);
    const std::optional<platform::StringEncoding> chosen =
        chooseEncoding(request, settings, request.contents);
    if (!chosen) {
        read.cancelled = true;
        return read;
    }
    read.encoding = *chosen;
    const std::optional<QString> decoded = encodings::decode(request.contents, read.encoding);
    if (!decoded) {
        read.undecodable = true;
        return read;
    }
    if (request.documentForm)
        read.lineEndings = lineEndingType(*decoded);
    else
        read.lineEndings =
            settings ? settings->lineEndings() : SniffLineBreakType(request.contents);
    // Text without a line break shows no kind of its own and takes the caller's default.
    if (read.lineEndings == LineEndingNone)
        read.lineEndings = request.defaultLineEndings;
    read.text = normalizeLineEndings(*decoded);
    applyReadingFixUps(read.text, read.encoding, request.fixUps);
    // Set before the formatting is tried, so each return below still delivers readable plain text.
    read.ok = true;

    // simpleText outweighs both wishes for plain text.
    if (!request.simpleText && (request.forcePlain || request.loadVx4AsPlainText))
        return read;
    // Style and picture offsets count bytes of Mac Japanese, whatever encoding the text was stored
    // in, so the text is encoded again to count them. It must be the decoded text before
    // normalisation, with its CRLFs intact. In a letter, a kanji and a second letter, the last is
    // byte 3 but character 2.
    const encodings::Encoded macJapanese = encodings::encode(
        *decoded, encodings::cocoaFromCF(platform::CFStringEncodings::MacJapanese), true);
    // No bytes for a text that has characters means it could not be encoded; offsets cannot be
    // placed, and the plain result stands.
    if (macJapanese.bytes.isEmpty() && !decoded->isEmpty())
        return read;
    Rebuilt rebuilt{platform::AttributedString(read.text)};
    const LineEndingShift shift(*decoded);
    applyStyles(fork, macJapanese.bytes, decoded->size(), shift, request.richFontName, rebuilt);
    applyPictures(fork, macJapanese.bytes, shift, rebuilt);
    applyParagraphs(fork, rebuilt);
    // isRich reads the counts that the three passes leave in rebuilt, so it has to follow them.
    read.isRichText = request.simpleText || isRich(request, rebuilt);
    if (request.simpleText)
        read.documentTypeCode = DocumentTypeSimpleText;
    else if (request.documentForm && !read.isRichText)
        read.documentTypeCode = DocumentTypePlainText;
    if (read.isRichText) {
        read.attributedText = std::move(rebuilt.text);
        // Taken again from the attributed text, because pictures have put attachment characters in
        // place of others.
        read.text = read.attributedText.string();
        read.hasAttributes = true;
    }
    return read;
}
