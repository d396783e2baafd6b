/*
 * Writes attributed text as a Word binary file with one section, two styles and a single piece of
 * UTF-16 text. The text is first laid out as Word keeps it, with links spelled out as fields, and
 * a map from its own positions to the written ones. Property lists for runs and paragraphs then go
 * into pages behind the text in the main stream, while the tables that describe them go into the
 * table stream. The header comes last, over room kept free at the start, because it records
 * offsets and sizes known only by then.
 */
#include "fileio/rich/WordBinaryWriter.h"

#include "fileio/rich/OleCompoundFile.h"
#include "fileio/rich/WordFib.h"
#include "fileio/rich/WordFontTable.h"
#include "fileio/rich/WordProperties.h"
#include "fileio/rich/WordPropertyPageWriter.h"
#include "fileio/rich/WordSummaryInformation.h"

#include "platform/text/LayoutManager.h"
#include "platform/text/RichTextAttributes.h"

#include <QFont>
#include <QUrl>

#include <cmath>

namespace rich::word {

namespace {
// The text begins here in the main stream, and the bytes before it are kept for the header.
constexpr qint64 TextOffset = 1024;
constexpr qint64 MinimumStreamSize = 4096;
// The list of tab stops counts its bytes in a single byte; 64 stops take 194.
constexpr int MaximumTabStops = 64;
const QString DefaultFamily = QStringLiteral("Times New Roman");

// Gathers properties as Word stores them: a 16-bit code followed directly by its operand. The size
// must be the one the code calls for, since a reader works out from the code where the next
// property starts. A size other than 1 or 2 is written as four bytes.
class PropertyLists
{
public:
    ByteSink list;
    void sprm(quint16 code, quint32 value, int size)
    {
        list.u16(code);
        size == 1 ? list.u8(value) : size == 2 ? list.u16(value) : list.u32(value);
    }
};

// Word measures in twentieths of a point: 12 points are 240.
int twips(double points)
{
    return int(std::lround(points * 20));
}

// The list states the font and size in full, since the style sheet written here gives none. A
// family met for the first time is added to families, and its place there is the number written,
// so the order must not change until the font table is written from the same list.
QByteArray writtenCharacterList(const platform::Attributes &attributes, QStringList *families)
{
    PropertyLists p;
    const QFont font = attributes.value(platform::FontAttributeName).value<QFont>();
    const QString family = font.family().isEmpty() ? DefaultFamily : font.family();
    if (!families->contains(family))
        families->append(family);
    const quint32 index = quint32(families->indexOf(family));
    // Word keeps separate fonts for different kinds of characters; all three get the same one.
    p.sprm(SprmCRgFtc0, index, 2);
    p.sprm(SprmCRgFtc1, index, 2);
    p.sprm(SprmCRgFtc2, index, 2);
    const double size = font.pointSizeF() > 0 ? font.pointSizeF() : 12;
    // Sizes count half-points, so 10.5 becomes 21. The limits are 1 and 1638 points.
    p.sprm(SprmCHps, quint32(std::clamp<long>(std::lround(size * 2), 2, 3276)), 2);
    if (font.bold())
        p.sprm(SprmCFBold, 1, 1);
    if (font.italic())
        p.sprm(SprmCFItalic, 1, 1);
    if (const QColor color =
            attributes.value(platform::ForegroundColorAttributeName).value<QColor>();
        color.isValid()) {
        // The nearest palette colour goes first and the exact one after it, so a reader that
        // applies both in order ends with the exact colour. Red is in the lowest byte: red 255,
        // green 128 and blue 0 give 0x80FF.
        p.sprm(SprmCIco, quint32(nearestIco(color)), 1);
        p.sprm(SprmCCv, quint32(color.red() | color.green() << 8 | color.blue() << 16), 4);
    }
    if (const QColor color =
            attributes.value(platform::BackgroundColorAttributeName).value<QColor>();
        color.isValid())
        p.sprm(SprmCHighlight, quint32(nearestIco(color)), 1);
    if (const int underline = attributes.value(platform::UnderlineStyleAttributeName).toInt()) {
        p.sprm(SprmCKul,
               underline == platform::UnderlineStyleDouble  ? 3
               : underline == platform::UnderlineStyleThick ? 6
                                                            : 1,
               1);
    }
    if (attributes.value(platform::StrikethroughStyleAttributeName).toInt())
        p.sprm(SprmCFStrike, 1, 1);
    if (const int superscript = attributes.value(platform::SuperscriptAttributeName).toInt())
        p.sprm(SprmCIss, superscript > 0 ? 1 : 2, 1);
    // The offset is in half-points and may be negative, hence the way through a signed 16-bit
    // value: -3 points become -6, written as 0xFFFA.
    if (const double offset = attributes.value(platform::BaselineOffsetAttributeName).toDouble();
        offset != 0)
        p.sprm(SprmCHpsPos, quint32(quint16(qint16(std::lround(offset * 2)))), 2);
    return p.list.bytes;
}

// Writes nothing for an empty list and drops stops past the maximum. The length byte covers the
// two counts, then two bytes of position and one of alignment per stop: for two stops, 2 + 3 * 2 =
// 8. All positions come before all alignments.
void addTabs(PropertyLists &p, const QList<platform::TabStop> &stops)
{
    const qsizetype count = std::min<qsizetype>(stops.size(), MaximumTabStops);
    if (count == 0)
        return;
    p.list.u16(SprmPChgTabsPapx);
    p.list.u8(quint32(2 + 3 * count));
    p.list.u8(0); // nothing deleted
    p.list.u8(quint32(count));
    for (qsizetype i = 0; i < count; ++i)
        p.list.u16(quint32(quint16(qint16(twips(stops[i].location)))));
    for (qsizetype i = 0; i < count; ++i) {
        const platform::TextAlignment alignment = stops[i].alignment;
        p.list.u8(alignment == platform::TextAlignment::Center  ? 1
                  : alignment == platform::TextAlignment::Right ? 2
                                                                : 0);
    }
}

// Only what differs from Word's defaults is written, so an ordinary paragraph, or one without a
// style, gives an empty list.
QByteArray writtenParagraphList(const platform::Attributes &attributes)
{
    PropertyLists p;
    const QVariant value = attributes.value(platform::ParagraphStyleAttributeName);
    if (!value.canConvert<platform::ParagraphStyle>())
        return {};
    const auto style = value.value<platform::ParagraphStyle>();
    using platform::TextAlignment;
    const int justification = style.alignment == TextAlignment::Center      ? 1
                              : style.alignment == TextAlignment::Right     ? 2
                              : style.alignment == TextAlignment::Justified ? 3
                                                                            : 0;
    // Holds a distance within 1584 points either way, which also keeps it inside 16 bits; a
    // negative value is stored in two's complement.
    const auto signedShort = [](int value) {
        return quint32(quint16(qint16(std::clamp(value, -31680, 31680))));
    };
    if (justification)
        p.sprm(SprmPJc80, quint32(justification), 1);
    if (style.baseWritingDirection == platform::WritingDirection::RightToLeft)
        p.sprm(SprmPFBiDi, 1, 1);
    if (style.headIndent != 0)
        p.sprm(SprmPDxaLeft80, signedShort(twips(style.headIndent)), 2);
    // Word counts the first line from the left indent: a head indent of 36 points with the first
    // line at 18 gives -360, a hanging indent.
    if (style.firstLineHeadIndent != style.headIndent)
        p.sprm(SprmPDxaLeft180, signedShort(twips(style.firstLineHeadIndent - style.headIndent)),
               2);
    // A negative tail indent is a distance from the right edge, which Word stores as a positive
    // one. Other tail indents are not written.
    if (style.tailIndent < 0)
        p.sprm(SprmPDxaRight80, signedShort(twips(-style.tailIndent)), 2);
    if (style.paragraphSpacingBefore > 0)
        p.sprm(SprmPDyaBefore, quint32(std::min(twips(style.paragraphSpacingBefore), 31680)), 2);
    if (style.paragraphSpacing > 0)
        p.sprm(SprmPDyaAfter, quint32(std::min(twips(style.paragraphSpacing), 31680)), 2);
    // The low half holds the height in 240ths of a line, and the 1 in the high half says that it
    // is a multiple. One and a half lines give 360, written as 0x00010168.
    if (style.lineHeightMultiple > 0)
        p.sprm(SprmPDyaLine,
               quint32(std::min<long>(std::lround(style.lineHeightMultiple * 240), 31680)) |
                   1u << 16,
               4);
    addTabs(p, style.tabStops);
    return p.list.bytes;
}

// A character as Word keeps it: paragraph marks CR, line breaks VT, other controls replaced.
QChar wordCharacter(QChar c)
{
    // Replaces one character with exactly one, so positions shift only where field text is put in.
    // Replacing the control characters also keeps the text from containing a field mark of its
    // own; tab and form feed pass unchanged.
    const char16_t u = c.unicode();
    if (u == u'\n' || u == u'\r')
        return QChar(0x0D);
    if (u == 0x2028)
        return QChar(0x0B);
    if (u < 0x20 && u != 0x09 && u != 0x0C)
        return QChar(0xFFFD);
    return c;
}

// One link in positions of the attributed text, the end exclusive.
struct LinkRange
{
    qsizetype start;
    qsizetype end;
    QUrl url;
};

// Runs also break where other attributes change, so neighbouring runs with the same URL are
// joined. A link with one bold word in it thus becomes one field instead of three. The result is
// in text order and without overlaps, which wordText depends on.
QList<LinkRange> linkRanges(const platform::AttributedString &text)
{
    QList<LinkRange> links;
    text.runs().enumerate({0, text.length()}, [&links](platform::Range range,
                                                       const platform::Attributes &attributes) {
        const QVariant value = attributes.value(platform::LinkAttributeName);
        if (value.typeId() != QMetaType::QUrl || value.toUrl().isEmpty())
            return true;
        if (!links.isEmpty() && links.last().end == range.location &&
            links.last().url == value.toUrl())
            links.last().end = range.location + range.length;
        else
            links.append({range.location, range.location + range.length, value.toUrl()});
        return true;
    });
    return links;
}

// The text as Word keeps it, links as HYPERLINK fields, with where each character begins.
struct WordText
{
    QString word;
    std::vector<qint64> starts;                     // per character of the text and its end
    QList<std::pair<qsizetype, qint64>> paragraphs; // the text's first character, the end in word
    QList<qint64> fieldMarks; // where each field's begin, separator and end characters stand
};

// A field's marks are special characters, and the field table finds them.
constexpr char16_t FieldBegin = 0x13, FieldSeparator = 0x14, FieldEnd = 0x15;

// Copies the text one character at a time and puts each link's field around its characters. For
// two paragraphs of one letter each the result has four characters, and the paragraphs entries are
// 0 with end 2 and 2 with end 4. An empty text still gives one paragraph holding only its mark.
WordText wordText(const platform::AttributedString &text)
{
    WordText result;
    const QString &string = text.string();
    const QList<LinkRange> links = linkRanges(text);
    auto link = links.begin();
    result.starts.resize(size_t(string.size()) + 1);
    qsizetype paragraphStart = 0;
    // Goes one step past the last character, to record the end position and to close a link that
    // reaches the end.
    for (qsizetype i = 0; i <= string.size(); ++i) {
        // Recorded before any field text is added, so a link's opening marks count with its first
        // character, and its closing mark with the character after the link.
        result.starts[size_t(i)] = result.word.size();
        // Closing comes before opening, so that where two links touch, the first field ends before
        // the second begins.
        if (link != links.end() && link->end == i) {
            result.fieldMarks.append(result.word.size());
            result.word.append(QChar(FieldEnd));
            ++link;
        }
        if (link != links.end() && link->start == i) {
            result.fieldMarks.append(result.word.size());
            result.word += QChar(FieldBegin) + QStringLiteral(" HYPERLINK \"") +
                           QString::fromLatin1(link->url.toEncoded()) + QStringLiteral("\" ");
            result.fieldMarks.append(result.word.size());
            result.word += QChar(FieldSeparator);
        }
        if (i == string.size())
            break;
        result.word.append(wordCharacter(string.at(i)));
        if (result.word.back() == QChar(0x0D)) {
            result.paragraphs.append({paragraphStart, result.word.size()});
            paragraphStart = i + 1;
        }
    }
    // Word text must end with a paragraph mark, so one is added whatever the text ends in. After a
    // final line break this makes an empty last paragraph.
    result.word.append(QChar(0x0D));
    result.paragraphs.append({paragraphStart, result.word.size()});
    return result;
}

// Each entry is preceded by its size, and the nine empty places are sizes of zero. They keep
// Default Paragraph Font at index 10, its fixed place. The header size of 18 is the sum of the
// fields that follow it, up to the first style.
QByteArray styleSheet()
{
    ByteSink s;
    s.u16(18);   // header size
    s.u16(11);   // styles: Normal, nine empty places, Default Paragraph Font
    s.u16(10);   // base size of each style
    s.u16(1);    // names written
    s.u16(0x5B); // highest built-in style known
    s.u16(0x0F); // fixed style places
    s.u16(0);
    s.zeros(6); // default fonts: the first of the table
    // Kind 1 is a paragraph style and 2 a character style. A paragraph style carries two property
    // lists, one for the paragraph and one for characters; a character style has only the latter.
    // The second word packs the number of lists with the next style's index: for Default Paragraph
    // Font, 1 and 10 give 0xA1.
    const auto style = [&s](quint16 sti, quint16 kind, quint16 next, const QString &name) {
        ByteSink entry;
        entry.u16(sti);
        entry.u16(kind | 0xFFF0); // no base style
        entry.u16(quint32(kind == 1 ? 2 : 1) | quint32(next) << 4);
        entry.u16(0); // filled below
        entry.u16(0);
        entry.u16(quint32(name.size()));
        for (QChar c : name)
            entry.u16(c.unicode());
        entry.u16(0);
        entry.padTo(2);
        if (kind == 1) {
            entry.u16(2);
            entry.u16(0); // the paragraph list names style 0
        }
        entry.u16(0);
        entry.padTo(2);
        // The entry repeats its own size inside its fixed part, known only once the name and lists
        // are in. Normal takes 10 bytes of base, 2 + 12 + 2 for the name and 6 for the lists, 32
        // in all.
        entry.bytes[6] = char(entry.bytes.size() & 0xFF);
        entry.bytes[7] = char(entry.bytes.size() >> 8);
        s.u16(quint32(entry.bytes.size()));
        s.bytes.append(entry.bytes);
    };
    style(0, 1, 0, QStringLiteral("Normal"));
    for (int i = 1; i < 10; ++i)
        s.u16(0);
    style(65, 2, 10, QStringLiteral("Default Paragraph Font"));
    return s.bytes;
}

class Writer
{
public:
    // Keeps only a reference, so the document must outlive the writer. The page writers and the
    // font list fill up as it works, so one writer serves one write.
    explicit Writer(const RichDocument &document) : m_document(document) {}

    RichWriteOutcome write()
    {
        RichWriteOutcome outcome;
        const QString &text = m_document.text.string();
        // Refused before anything is written, so the caller gets a fault instead of a file that
        // lacks its pictures.
        if (text.contains(platform::AttachmentCharacter)) {
            outcome.fault = QStringLiteral(
                "Word documents written here cannot hold pictures or attached files.");
            return outcome;
        }
        const WordText layout = wordText(m_document.text);
        const QString &word = layout.word;
        ByteSink main;
        main.zeros(TextOffset);
        for (QChar c : word)
            main.u16(c.unicode());
        // Measured before the property pages are added to the same stream, since the header has to
        // say where the text itself ends.
        const qint64 textEnd = main.bytes.size();
        // Must come before the pages and the font table are written, because it fills both page
        // writers and collects the families.
        addRuns(layout);
        const QByteArray characterBins = m_characters.writePages(&main.bytes);
        const QByteArray paragraphBins = m_paragraphs.writePages(&main.bytes);
        ByteSink table;
        // The offset is taken before the bytes are appended, so each entry points at the start of
        // its own part. Entries that are never placed stay zero.
        const auto place = [&table, this](Fib::Entry entry, const QByteArray &bytes) {
            m_entries[entry] = {quint32(table.bytes.size()), quint32(bytes.size())};
            table.bytes.append(bytes);
        };
        place(Fib::Stshf, styleSheet());
        // Entry 0 refers to the same bytes as the style sheet's entry, so the sheet is stored
        // once.
        m_entries[0] = m_entries[Fib::Stshf];
        place(Fib::PlcfSed, sections(word.size()));
        place(Fib::PlcfBteChpx, characterBins);
        place(Fib::PlcfBtePapx, paragraphBins);
        place(Fib::SttbfFfn, fontTable(m_families));
        if (!layout.fieldMarks.isEmpty())
            place(Fib::PlcfFldMom, fields(layout));
        place(Fib::Dop, documentProperties());
        place(Fib::Clx, pieceTable(word.size()));
        // Readers expect the main stream in big sectors, which start at 4096 bytes.
        main.zeros(std::max<qint64>(0, MinimumStreamSize - main.bytes.size()));
        // Comes after the padding, because the header records the final size of the main stream.
        writeFib(&main, word.size(), textEnd);
        QList<QPair<QString, QByteArray>> streams = {{QStringLiteral("WordDocument"), main.bytes},
                                                     {QStringLiteral("1Table"), table.bytes}};
        // The information stream is optional and is left out when there is nothing to tell.
        if (const QByteArray information = summaryInformation(m_document.documentAttributes);
            !information.isEmpty())
            streams.append({QString::fromLatin1(SummaryInformationStreamName), information});
        // On failure the fault is filled in by the call, ok stays false and the contents are
        // empty.
        std::optional<QByteArray> file = OleCompoundFile::write(streams, &outcome.fault);
        outcome.ok = file.has_value();
        outcome.contents = file.value_or(QByteArray());
        return outcome;
    }

private:
    void addRuns(const WordText &word)
    {
        const platform::AttributedString &text = m_document.text;
        const qint64 length = text.length();
        // Turns a position in the attributed text into a byte offset in the main stream, at two
        // bytes per character written.
        const auto fc = [&word](qint64 index) {
            return TextOffset + 2 * word.starts[size_t(index)];
        };
        platform::Attributes last;
        auto mark = word.fieldMarks.begin();
        // A run's field marks get runs of their own that call them special.
        const auto addCharacters = [&](qint64 fcStart, qint64 fcEnd, const QByteArray &list) {
            // The mark iterator only moves forward, so the ranges must come in rising order. A
            // stretch with a mark inside is split in three: the part before it, the mark's two
            // bytes, and the rest. When the stretch begins with a mark there is no part before it,
            // and the first check skips the empty run.
            for (; mark != word.fieldMarks.end() && TextOffset + 2 * *mark < fcEnd; ++mark) {
                const qint64 at = TextOffset + 2 * *mark;
                if (at > fcStart)
                    m_characters.add(fcStart, at, list);
                // The special property is added to the run's own list, so a mark keeps the look of
                // its surroundings.
                m_characters.add(at, at + 2, list + specialCharacter());
                fcStart = at + 2;
            }
            if (fcEnd > fcStart)
                m_characters.add(fcStart, fcEnd, list);
        };
        text.runs().enumerate(
            {0, length}, [&](platform::Range range, const platform::Attributes &attributes) {
                addCharacters(fc(range.location), fc(range.location + range.length),
                              writtenCharacterList(attributes, &m_families));
                last = attributes;
                return true;
            });
        // Covers what the runs do not: the closing mark of a link at the very end and the added
        // paragraph mark. They take the last run's attributes, or none when the text is empty.
        addCharacters(fc(length), TextOffset + 2 * word.word.size(),
                      writtenCharacterList(last, &m_families));
        qint64 start = 0;
        // A paragraph takes the style found at its first character. The last one may have no
        // character of its own, after a final line break or in an empty text, and then uses the
        // last run's. Each begins where the one before it ended, so the whole text is covered.
        for (const auto &[first, end] : word.paragraphs) {
            const platform::Attributes attributes =
                first < length ? text.attributesAt(first) : last;
            m_paragraphs.add(TextOffset + 2 * start, TextOffset + 2 * end,
                             writtenParagraphList(attributes));
            start = end;
        }
        if (m_families.isEmpty())
            m_families.append(DefaultFamily);
    }

    static QByteArray specialCharacter()
    {
        PropertyLists p;
        p.sprm(SprmCFSpec, 1, 1);
        return p.list.bytes;
    }

    // The field table: where each mark stands, then for each its kind (a begin names the
    // field's type, an end says the field has a result).
    static QByteArray fields(const WordText &word)
    {
        constexpr quint8 HyperlinkType = 88, EndHasSeparator = 0x80;
        ByteSink s;
        // The positions are followed by the text's end, so there is one more of them than of the
        // two-byte descriptions. One link has three marks: 16 bytes of positions and 6 of
        // descriptions.
        for (qint64 at : word.fieldMarks)
            s.u32(quint32(at));
        s.u32(quint32(word.word.size()));
        for (qint64 at : word.fieldMarks) {
            const char16_t mark = word.word.at(at).unicode();
            s.u8(mark);
            s.u8(mark == FieldBegin ? HyperlinkType : mark == FieldEnd ? EndHasSeparator : 0);
        }
        return s.bytes;
    }

    // One section over the whole text: its two boundaries, then a single description.
    static QByteArray sections(qint64 length)
    {
        ByteSink s;
        s.u32(0);
        s.u32(quint32(length));
        s.u16(0);
        s.u32(0xFFFFFFFF); // no section properties
        s.u16(0);
        s.u32(0xFFFFFFFF);
        return s.bytes;
    }

    // All zero apart from the tab interval, 720 twips, stored low byte first.
    static QByteArray documentProperties()
    {
        ByteSink s;
        s.zeros(500);
        s.bytes[10] = char(720 & 0xFF); // default tab interval, half an inch
        s.bytes[11] = char(720 >> 8);
        return s.bytes;
    }

    // The whole text is one piece, so the table has two boundaries and one description of eight
    // bytes, which make up the 16 given as its size. The offset is stored plainly, which marks the
    // text as two bytes per character.
    static QByteArray pieceTable(qint64 length)
    {
        ByteSink s;
        s.u8(0x02);
        s.u32(4 * 2 + 8);
        s.u32(0);
        s.u32(quint32(length));
        s.u16(0);
        s.u32(quint32(TextOffset)); // UTF-16
        s.u16(0);
        return s.bytes;
    }

    // The fields stand one after another with no offsets of their own, so adding or resizing one
    // shifts everything behind it. The counts 14, 22 and EntryCount announce 16-bit, 32-bit and
    // 8-byte items, and must match what follows them.
    void writeFib(ByteSink *main, qint64 length, qint64 textEnd) const
    {
        ByteSink fib;
        fib.u16(Fib::WordIdentifier);
        fib.u16(Fib::Word97Version);
        fib.u16(0);
        fib.u16(0x0409); // English (US)
        fib.u16(0);
        fib.u16(0x1200); // table stream "1Table", extended characters
        fib.u16(0x00BF);
        fib.u32(0);
        fib.u8(0);
        fib.u8(0);
        fib.u16(0);
        fib.u16(0);
        fib.u32(quint32(TextOffset));
        fib.u32(quint32(textEnd));
        fib.u16(14);
        fib.zeros(28);
        fib.u16(22);
        fib.u32(quint32(main->bytes.size()));
        fib.zeros(8);
        fib.u32(quint32(length));
        // The block of 22 numbers takes 88 bytes, of which the size, the eight zeros and the text
        // length have used 16.
        fib.zeros(88 - 16);
        fib.u16(Fib::EntryCount);
        for (const FcLcb &entry : m_entries) {
            fib.u32(entry.fc);
            fib.u32(entry.lcb);
        }
        fib.u16(0);
        // Overwrites as many bytes as it brings, so nothing behind moves. The header takes 156
        // bytes and eight more per entry, and has to stay within TextOffset or it would run into
        // the text.
        main->bytes.replace(0, fib.bytes.size(), fib.bytes);
    }

    const RichDocument &m_document;
    PropertyPageWriter m_characters{PropertyPageWriter::Character};
    PropertyPageWriter m_paragraphs{PropertyPageWriter::Paragraph};
    // Offset and size of each part in the table stream, by header entry.
    QStringList m_families;
    FcLcb m_entries[Fib::EntryCount] = {};
};
} // namespace

RichWriteOutcome WordBinaryWriter::write(const RichDocument &document)
{
    return Writer(document).write();
}

} // namespace rich::word
