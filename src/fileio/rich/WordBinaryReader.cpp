/*
 * Builds a rich document out of the streams of a Word binary file. The reader opens the streams,
 * parses the header that locates everything else, and hands both to an Assembler. That lays the
 * property runs, stored by byte offset, over character positions, filters the raw text, and then
 * sets attributes on the result by way of the filter's index from raw to output positions.
 * Positions in the raw text and in the output differ, so each step has to know which kind it
 * holds. Failures travel as WordFault exceptions and are turned into an outcome only at the entry
 * point.
 */
#include "fileio/rich/WordBinaryReader.h"

#include "fileio/DocumentTypes.h"
#include "fileio/rich/OleCompoundFile.h"
#include "fileio/rich/WordFib.h"
#include "fileio/rich/WordFontTable.h"
#include "fileio/rich/WordLists.h"
#include "fileio/rich/WordPictures.h"
#include "fileio/rich/WordPieceTable.h"
#include "fileio/rich/WordPropertyPages.h"
#include "fileio/rich/WordStyleSheet.h"
#include "fileio/rich/WordSummaryInformation.h"
#include "fileio/rich/WordTextFilter.h"

#include "platform/text/ParagraphStyle.h"
#include "platform/text/RichTextAttributes.h"

#include <QHash>

#include <map>

#include <algorithm>

namespace rich::word {

namespace {

// A stretch of the text (in character positions) and the run of properties over it.
struct Span
{
    // Positions count characters of the raw text, and the end is exclusive.
    qint64 cpStart;
    qint64 cpEnd;
    const PropertyRun *run; // null: no properties
    const Piece *piece;
};

// The runs, given in byte offsets, laid over the characters of each piece.
QList<Span> spansOverPieces(const QList<Piece> &pieces, const QList<PropertyRun> &runs,
                            qint64 length)
{
    // Pieces say where characters lie in the file and runs say where properties lie, so the two
    // are crossed here. Both lists must be sorted, and both must outlive the spans, which point
    // into them. Each piece comes out covered without gaps, with a null run where no properties
    // apply. Take a piece of ten two-byte characters at byte 1024, with runs over 1024 to 1030 and
    // 1034 to 1044: the spans are 0 to 3, 3 to 5 without a run, and 5 to 10.
    QList<Span> spans;
    for (const Piece &piece : pieces) {
        // Text past length is not wanted: a piece that reaches over it is cut there, and one that
        // begins beyond it is skipped.
        const qint64 cpEnd = std::min(piece.cpEnd, length);
        if (piece.cpStart >= cpEnd)
            continue;
        const qint64 width = piece.bytesPerCharacter();
        const qint64 fcEnd = piece.fc + (cpEnd - piece.cpStart) * width;
        // Finds the first run that starts after the piece does, then steps back one, since the run
        // before it may reach into the piece.
        auto run = std::upper_bound(runs.begin(), runs.end(), piece.fc,
                                    [](qint64 fc, const PropertyRun &r) { return fc < r.fcStart; });
        if (run != runs.begin())
            --run;
        qint64 cp = piece.cpStart;
        for (; run != runs.end() && run->fcStart < fcEnd && cp < cpEnd; ++run) {
            if (run->fcEnd <= piece.fc + (cp - piece.cpStart) * width)
                continue;
            // Offsets are rounded up to whole characters, so a boundary inside a two-byte
            // character leaves that character with the run that holds its first byte. A run that
            // starts before the piece counts from the piece's start.
            const qint64 runStart =
                piece.cpStart + std::max<qint64>(0, (run->fcStart - piece.fc + width - 1) / width);
            const qint64 runEnd =
                std::min(cpEnd, piece.cpStart + (run->fcEnd - piece.fc + width - 1) / width);
            if (runStart > cp)
                spans.append({cp, runStart, nullptr, &piece});
            if (runEnd > std::max(cp, runStart))
                spans.append({std::max(cp, runStart), runEnd, &*run, &piece});
            // The position never moves back, so where runs overlap the earlier one keeps its
            // characters.
            cp = std::max(cp, runEnd);
        }
        if (cp < cpEnd)
            spans.append({cp, cpEnd, nullptr, &piece});
    }
    return spans;
}

// A binary search that needs the spans in rising order. Answers null before the first span, after
// the last and in a gap between two; the pointer leads into the given list.
const Span *spanAt(const QList<Span> &spans, qint64 cp)
{
    const auto found =
        std::upper_bound(spans.begin(), spans.end(), cp,
                         [](qint64 at, const Span &span) { return at < span.cpStart; });
    if (found == spans.begin() || (found - 1)->cpEnd <= cp)
        return nullptr;
    return &*(found - 1);
}

struct Streams
{
    QByteArray wordDocument;
    QByteArray table;
    QByteArray information;
    QByteArray data; // pictures' headers and bytes
};

// The main stream and the table stream are required, and a missing one throws. The summary
// information and the data stream may be absent and are then left empty.
Streams openStreams(const QByteArray &contents)
{
    const QString main = QStringLiteral("WordDocument"), table0 = QStringLiteral("0Table"),
                  table1 = QStringLiteral("1Table"),
                  information = QString::fromLatin1(SummaryInformationStreamName),
                  data = QStringLiteral("Data");
    const OleCompoundFile::Streams read =
        OleCompoundFile::read(contents, {main, table0, table1, information, data});
    if (!read.ok)
        throw WordFault{read.fault};
    if (!read.streams.contains(main))
        throw WordFault{QStringLiteral("The file holds no Word document.")};
    Streams streams{
        read.streams.value(main), {}, read.streams.value(information), read.streams.value(data)};
    // A file may hold two table streams, and only the header tells which is current. It is parsed
    // here for that flag alone; read parses it again for the Assembler.
    const Fib fib =
        Fib::parse(ByteView(streams.wordDocument, QStringLiteral("The Word document is damaged")));
    const QString table = fib.tableIs1Table ? table1 : table0;
    if (!read.streams.contains(table))
        throw WordFault{
            QStringLiteral("The Word document is damaged: its table stream is missing.")};
    streams.table = read.streams.value(table);
    return streams;
}

class Assembler
{
public:
    // Keeps a reference to the header and views of the streams, all of which must outlive the
    // Assembler.
    Assembler(const Fib &fib, const ByteView &main, const ByteView &table, QByteArrayView data)
        : m_fib(fib), m_main(main), m_table(table), m_data(data),
          m_styles(StyleSheet::parse(table, fib.entry(Fib::Stshf))),
          m_fonts(readFontTable(table, fib.entry(Fib::SttbfFfn))),
          m_pieces(PieceTable::parse(table, fib.entry(Fib::Clx)))
    {
    }

    // The order matters: the runs go into members before the spans that point at them are made,
    // and the list markers are handed to the filter before it runs. The lossy flag is looked at
    // last, because listMarkers and applyAttributes both raise it.
    RichDocument document()
    {
        const QString raw = m_pieces.text(m_main, m_fib.ccpText);
        m_characterRuns =
            readPropertyRuns(m_table, m_fib.entry(Fib::PlcfBteChpx), m_main, PageKind::Character);
        m_paragraphRuns =
            readPropertyRuns(m_table, m_fib.entry(Fib::PlcfBtePapx), m_main, PageKind::Paragraph);
        const QList<Span> characters =
            spansOverPieces(m_pieces.pieces(), m_characterRuns, raw.size());
        const QList<Span> paragraphs =
            spansOverPieces(m_pieces.pieces(), m_paragraphRuns, raw.size());
        std::map<qsizetype, platform::TextAttachment> pictures;
        // The filter asks about a picture character by its raw position. Only pictures that are
        // found are counted, so their numbers run from 1 without holes; the answer tells the
        // filter whether there is one.
        WordTextFilter filter(raw, [&](qsizetype cp) {
            std::optional<platform::TextAttachment> picture =
                pictureAt(characters, cp, int(pictures.size()) + 1);
            if (picture)
                pictures.emplace(cp, std::move(*picture));
            return picture.has_value();
        });
        filter.leads = listMarkers(raw, paragraphs);
        filter.run();
        RichDocument document;
        // A closing paragraph mark ends the last paragraph and is no line of its own, so the text
        // is cut where that mark would come out: with the mark at output position 2, two
        // characters remain.
        const qint64 length = raw.endsWith(QChar(0x0D)) ? filter.outputIndex[size_t(raw.size() - 1)]
                                                        : filter.text.size();
        document.text = platform::AttributedString(filter.text.left(length));
        applyAttributes(raw, filter, characters, paragraphs, &document.text);
        // Pictures and links come after applyAttributes, which sets whole dictionaries and would
        // take the place of anything added earlier. Picture positions are raw and go through the
        // index; link positions are output positions already.
        for (const auto &[cp, picture] : pictures)
            document.text.addAttribute({filter.outputIndex[size_t(cp)], 1},
                                       platform::AttachmentAttributeName,
                                       QVariant::fromValue(picture));
        for (const WordTextFilter::Link &link : filter.links)
            document.text.addAttribute({link.start, link.end - link.start},
                                       platform::LinkAttributeName, link.url);
        // Text outside the main body, counted in the header, is not read, so its presence alone
        // marks the document as converted.
        if (filter.lossy || m_lossy || m_fib.ccpOther > 0)
            document.documentAttributes.insert(QStringLiteral("Converted"), -1);
        return document;
    }

private:
    // The picture a picture character stands for: its properties say where in the data
    // stream its header is.
    std::optional<platform::TextAttachment> pictureAt(const QList<Span> &characters, qsizetype cp,
                                                      int number) const
    {
        // Answers nothing when the character has no properties, when they give no location, or
        // when they flag the location as other data than a picture. If a property occurs twice,
        // the later one counts.
        const Span *span = spanAt(characters, cp);
        if (!span || !span->run)
            return std::nullopt;
        std::optional<quint32> location;
        bool data = false;
        forEachSprm(span->run->grpprl, [&](quint16 sprm, ByteView operand) {
            if (sprm == SprmCPicLocation)
                location = operand.u32(0);
            else if (sprm == SprmCFData)
                data = operand.u8(0) != 0;
        });
        if (!location || data)
            return std::nullopt;
        return WordPictures::pictureAt(m_data, *location, number);
    }

    // Each list item's marker, a space apart, by where its paragraph begins; the list itself
    // is not kept.
    std::map<qsizetype, QString> listMarkers(const QString &raw, const QList<Span> &paragraphs)
    {
        std::map<qsizetype, QString> markers;
        WordLists lists =
            WordLists::parse(m_table, m_fib.entry(Fib::PlfLst), m_fib.entry(Fib::PlfLfo));
        // A paragraph's properties are looked up at its mark, while its marker is filed under its
        // first character. For two list paragraphs of three letters each, the marks are at 3 and 7
        // and the markers go to 0 and 4.
        qsizetype start = 0;
        for (qsizetype cp = raw.indexOf(QChar(0x0D)); cp >= 0;
             cp = raw.indexOf(QChar(0x0D), cp + 1)) {
            const ParagraphProperties &paragraph = paragraphAt(paragraphs, cp).properties;
            if (paragraph.listFormat > 0 && !paragraph.inTable) {
                m_lossy = true;
                // Numbering goes on from one call to the next, so this is called once for each
                // list paragraph outside tables, in document order, even where the marker turns
                // out empty.
                const QString marker = lists.nextMarker(paragraph.listFormat, paragraph.listLevel);
                if (!marker.isEmpty())
                    markers.emplace(start, marker + QLatin1Char(' '));
            }
            start = cp + 1;
        }
        return markers;
    }

    // Paragraph and cell marks end the stretches the paragraph properties cover; the marks
    // are found with indexOf rather than by looking at every character.
    void applyAttributes(const QString &raw, const WordTextFilter &filter,
                         const QList<Span> &characters, const QList<Span> &paragraphs,
                         platform::AttributedString *text)
    {
        const auto nextMark = [&raw](char16_t mark, qsizetype from) {
            const qsizetype at = raw.indexOf(QChar(mark), from);
            // A mark that is not found counts as standing at the text's end, which lets the
            // smaller of the two positions always be the next stop.
            return at < 0 ? raw.size() : at;
        };
        qsizetype paragraphMark = nextMark(0x0D, 0);
        qsizetype cellMark = nextMark(0x07, 0);
        qint64 paragraphStart = 0;
        auto characterSpan = characters.begin();
        for (;;) {
            // Each round handles one stretch up to and including its mark. With a paragraph mark
            // at 1 in a text of three characters, the first round covers 0 to 2 and the second
            // covers 2 to 3, then stops because it has reached the text's end.
            const qint64 cp = std::min(paragraphMark, cellMark); // raw.size(): the text's end
            const qint64 end = std::min<qint64>(cp + 1, raw.size());
            // The last stretch may have no mark, so the last character stands in for it. In an
            // empty text this gives -1, which paragraphAt accepts.
            const ParagraphEntry &paragraph =
                paragraphAt(paragraphs, std::min<qint64>(cp, raw.size() - 1));
            m_lossy |= paragraph.properties.inTable;
            // Spans that end before the stretch are passed for good, which keeps the walk linear.
            // The inner loop uses its own iterator because a span may reach on into the next
            // stretch.
            while (characterSpan != characters.end() && characterSpan->cpEnd <= paragraphStart)
                ++characterSpan;
            for (auto span = characterSpan; span != characters.end() && span->cpStart < end;
                 ++span) {
                // The index needs an entry for the text's end as well, since a span may stop
                // there. Characters the filter dropped take no room in the output, so a span made
                // only of those comes out empty and is passed over.
                const qint64 from =
                    filter.outputIndex[size_t(std::max(span->cpStart, paragraphStart))];
                const qint64 to = filter.outputIndex[size_t(std::min(span->cpEnd, end))];
                if (to > from)
                    text->setAttributes({from, to - from}, attributes(paragraph, *span));
            }
            paragraphStart = end;
            if (cp == raw.size())
                break;
            if (paragraphMark == cp)
                paragraphMark = nextMark(0x0D, cp + 1);
            if (cellMark == cp)
                cellMark = nextMark(0x07, cp + 1);
        }
    }

    // A paragraph's properties follow from its style and property list alone, so paragraphs
    // alike share one entry (and their runs one dictionary).
    struct ParagraphEntry
    {
        ParagraphProperties properties;
        QVariant style; // invalid: the default style
    };

    // Where there is no span or no run, style 0 with an empty list applies. The paragraph's own
    // list is applied over its style, so it wins. The reference stays valid while the Assembler
    // lives.
    const ParagraphEntry &paragraphAt(const QList<Span> &spans, qint64 cp)
    {
        const Span *span = cp >= 0 ? spanAt(spans, cp) : nullptr;
        const int istd = span && span->run ? span->run->style : 0;
        const QByteArray list = span && span->run ? span->run->grpprl : QByteArray();
        auto found = m_paragraphEntries.find({istd, list});
        if (found == m_paragraphEntries.end()) {
            ParagraphProperties properties = m_styles.paragraph(istd);
            properties.applyAll(list);
            const std::optional<platform::ParagraphStyle> style = properties.paragraphStyle();
            found = m_paragraphEntries
                        .emplace(std::pair{istd, list},
                                 ParagraphEntry{properties,
                                                style ? QVariant::fromValue(*style) : QVariant()})
                        .first;
        }
        return found->second;
    }

    // Everything a run's attributes depend on. Comparing the paragraph by address is enough,
    // because paragraphAt gives equal paragraphs the same entry. Anything new that affects the
    // attributes must join the key, the comparison and the hash.
    struct AttributesKey
    {
        const ParagraphEntry *paragraph;
        QByteArray list;
        QByteArray piece;
        bool operator==(const AttributesKey &other) const
        {
            return paragraph == other.paragraph && list == other.list && piece == other.piece;
        }
    };
    friend size_t qHash(const AttributesKey &key, size_t seed)
    {
        return qHashMulti(seed, quintptr(key.paragraph), key.list, key.piece);
    }

    // Layers the properties from general to particular: the paragraph style's character
    // properties, the run's list, then the piece's list, which wins as the last. Runs with an
    // equal key get their dictionary from the cache.
    platform::Attributes attributes(const ParagraphEntry &paragraph, const Span &span)
    {
        const QByteArray list = span.run ? span.run->grpprl : QByteArray();
        const AttributesKey key{&paragraph, list, span.piece->grpprl};
        const auto cached = m_cache.constFind(key);
        if (cached != m_cache.constEnd())
            return *cached;
        const CharacterProperties &base = m_styles.character(paragraph.properties.style);
        CharacterProperties properties = base;
        forEachSprm(list, [&](quint16 sprm, ByteView operand) {
            // Naming a character style starts over from the paragraph's base, so what stood
            // earlier in the list is dropped and what follows is applied over the style.
            if (sprm == SprmCIstd)
                properties = characterStyle(base, operand.u16(0));
            else
                properties.apply(sprm, operand, base);
        });
        properties.applyAll(span.piece->grpprl, base);
        platform::Attributes result = properties.attributes(m_fonts);
        if (paragraph.style.isValid())
            result.insert(platform::ParagraphStyleAttributeName, paragraph.style);
        m_cache.insert(key, result);
        return result;
    }

    // The paragraph's character properties with a character style's lists over them.
    CharacterProperties characterStyle(const CharacterProperties &base, int istd) const
    {
        // A character style comes as a full set of values, so the ones it really sets are found by
        // comparing with the defaults. If the defaults are 20 half-points and not bold, and the
        // style is 20 and bold, text in a 28 half-point paragraph becomes bold and stays at 28.
        CharacterProperties properties = base;
        const CharacterProperties &style = m_styles.character(istd);
        const CharacterProperties defaults = m_styles.defaults();
        // Only what the character style changes from the defaults.
        if (style.bold != defaults.bold)
            properties.bold = style.bold;
        if (style.italic != defaults.italic)
            properties.italic = style.italic;
        if (style.underline != defaults.underline)
            properties.underline = style.underline;
        if (style.color != defaults.color)
            properties.color = style.color;
        if (style.halfPoints != defaults.halfPoints)
            properties.halfPoints = style.halfPoints;
        if (style.fontIndex != defaults.fontIndex)
            properties.fontIndex = style.fontIndex;
        return properties;
    }

    const Fib &m_fib;
    ByteView m_main;
    ByteView m_table;
    QByteArrayView m_data;
    QList<PropertyRun> m_characterRuns; // the spans point into these
    QList<PropertyRun> m_paragraphRuns;
    StyleSheet m_styles;
    QStringList m_fonts;
    PieceTable m_pieces;
    // Entries stay where they are as more are added: the cache's keys point at them.
    std::map<std::pair<int, QByteArray>, ParagraphEntry> m_paragraphEntries;
    // Filled by attributes, and of use only within one document, as its keys hold addresses of
    // this Assembler's entries.
    QHash<AttributesKey, platform::Attributes> m_cache;
    bool m_lossy = false;
};

} // namespace

// The streams and the header are declared before the Assembler because it only refers to them.
RichReadOutcome WordBinaryReader::read(const QByteArray &contents)
{
    RichReadOutcome outcome;
    try {
        const Streams streams = openStreams(contents);
        const ByteView main(streams.wordDocument, QStringLiteral("The Word document is damaged"));
        const Fib fib = Fib::parse(main);
        const ByteView tableView(streams.table, QStringLiteral("The Word document is damaged"));
        Assembler assembler(fib, main, tableView, streams.data);
        outcome.document = assembler.document();
        outcome.document.documentAttributes.insert(readSummaryInformation(streams.information));
        // Inserted after the summary information, so that this value stands whatever the
        // information held.
        outcome.document.documentAttributes.insert(QStringLiteral("DocumentType"),
                                                   DocumentFormat::Word);
        outcome.ok = true;
    } catch (const WordFault &fault) {
        // Drops whatever had been filled in before the exception, so a refused read hands over no
        // partial document.
        outcome = {};
        outcome.fault = fault.message;
    }
    return outcome;
}

} // namespace rich::word
