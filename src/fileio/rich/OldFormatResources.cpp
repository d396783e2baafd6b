/*
 * Decodes the big-endian records of the resource fork into structs, and turns byte offsets in Mac
 * Japanese text into character indexes. The readers check that a record fits before reading it, so
 * data cut short yields the whole records before the cut. Style starts and picture offsets leave
 * here as bytes; the two converters at the end must be applied before they can index text.
 */
#include "fileio/rich/OldFormatResources.h"

#include "fileio/EncodingAdapter.h"
#include "fileio/LineEndings.h"

#include <QtEndian>

namespace oldformat {

namespace {

constexpr int StyleElementSize = 20;
constexpr int SoupHeaderSize = 24;
constexpr int ParaRecordSize = 18;

// Neither this nor u32 checks bounds; the caller makes sure that the bytes from at onward exist.
quint16 u16(const QByteArray &bytes, qsizetype at)
{
    return qFromBigEndian<quint16>(bytes.constData() + at);
}

quint32 u32(const QByteArray &bytes, qsizetype at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

} // namespace

platform::StringEncoding Settings::cocoaEncoding() const
{
    using namespace encodings;
    switch (encodingCode) {
    case 1:
        // The same code names two encodings, and the line ending tells them apart: code 3, CRLF,
        // goes with the DOS variant.
        return cocoaFromCF(lineEndingCode == 3 ? platform::CFStringEncodings::DOSJapanese
                                               : platform::CFStringEncodings::MacJapanese);
    case 2:
        return cocoaFromCF(platform::CFStringEncodings::ISO_2022_JP);
    case 3:
        return cocoaFromCF(platform::CFStringEncodings::EUC_JP);
    case 8:
        return cocoaFromCF(platform::CFStringEncodings::Unicode);
    case 9:
        return cocoaFromCF(platform::CFStringEncodings::UTF8);
    default:
        return cocoaFromCF(platform::CFStringEncodings::MacJapanese);
    }
}

LineEnding Settings::lineEndings() const
{
    switch (lineEndingCode) {
    case 2:
        return LineEndingLF;
    case 3:
        return LineEndingCRLF;
    default:
        return LineEndingCR;
    }
}

std::optional<Settings> readSettings(const platform::ResourceFile &fork)
{
    const platform::Resource *resource =
        fork.resource(platform::fourCharCode("VSET"), SettingsResourceId);
    if (!resource || resource->data.size() < 4)
        return std::nullopt;
    return Settings{u16(resource->data, 0), u16(resource->data, 2)};
}

std::vector<StyleElement> readStyles(const QByteArray &styl)
{
    std::vector<StyleElement> elements;
    if (styl.size() < 2)
        return elements;
    const int count = u16(styl, 0);
    for (int i = 0; i < count; ++i) {
        // A two-byte count comes first, so element 1 starts at byte 22. A count larger than the
        // data holds ends the loop at the last whole element.
        const qsizetype at = 2 + qsizetype(i) * StyleElementSize;
        if (at + StyleElementSize > styl.size())
            break;
        StyleElement element;
        element.start = u32(styl, at);
        element.fontNumber = u16(styl, at + 8);
        element.face = quint8(styl[at + 10]);
        element.size = u16(styl, at + 12);
        element.red = u16(styl, at + 14);
        element.green = u16(styl, at + 16);
        element.blue = u16(styl, at + 18);
        elements.push_back(element);
    }
    return elements;
}

std::vector<SoupRecord> ReadSoup(const platform::ResourceFile &fork)
{
    // The resources are joined in fork order before parsing, so a record may begin in one and end
    // in the next.
    QByteArray soup;
    for (const platform::Resource &resource : fork.resources()) {
        if (resource.type == platform::fourCharCode("SOUP"))
            soup.append(resource.data);
    }
    return readSoupRecords(soup);
}

std::vector<SoupRecord> readSoupRecords(const QByteArray &soup)
{
    std::vector<SoupRecord> records;
    qsizetype at = 0;
    while (at + SoupHeaderSize <= soup.size()) {
        const quint32 size = u32(soup, at + 12);
        // Compares against the bytes left after the header, which the loop condition keeps from
        // going negative; adding size to at first could overflow. A record that does not fit ends
        // the reading, as no later one can be found.
        if (size > quint32(soup.size() - at - SoupHeaderSize))
            break;
        records.push_back({u32(soup, at), u32(soup, at + 4), soup.mid(at + SoupHeaderSize, size)});
        at += SoupHeaderSize + qsizetype(size);
    }
    return records;
}

std::vector<ParaRecord> readParaRecords(const QByteArray &para)
{
    std::vector<ParaRecord> records;
    for (qsizetype at = 0; at + ParaRecordSize <= para.size(); at += ParaRecordSize) {
        ParaRecord record;
        record.firstParagraph = u32(para, at);
        record.paragraphAfter = u32(para, at + 4);
        record.alignment = quint8(para[at + 8]);
        // Read as signed, so 0xFFF6 is -10 and a hanging first line comes out negative.
        record.lineSpacing = qint16(u16(para, at + 10));
        record.firstLineIndent = qint16(u16(para, at + 12));
        record.leftIndent = qint16(u16(para, at + 14));
        record.rightIndent = qint16(u16(para, at + 16));
        records.push_back(record);
    }
    return records;
}

qsizetype ConvertShiftJisToUnicodeLoaction(const QByteArray &bytes, qint64 byteOffset)
{
    qsizetype characters = 0;
    qsizetype at = 0;
    while (at < byteOffset && at < bytes.size()) {
        // A two-byte character is stepped over whole, so an offset into its middle gives the index
        // of the character after it. An offset beyond the bytes gives the count of all characters.
        at += isKanji(quint8(bytes[at])) ? 2 : 1;
        ++characters;
    }
    return characters;
}

// Converts all starts in one walk over the bytes, which requires them in ascending order. With a
// letter, a kanji and a letter, starts 0 and 3 become 0 and 2. The result is the number of
// characters walked up to the last start, not the length of the text.
qsizetype convertStyleOffsets(const QByteArray &bytes, std::vector<StyleElement> &elements)
{
    qsizetype byte = 0, character = 0;
    size_t element = 0;
    while (true) {
        while (element < elements.size() && byte >= elements[element].start)
            elements[element++].start = character;
        // When the bytes run out first, the remaining elements keep their byte offsets.
        if (element == elements.size() || byte >= bytes.size())
            break;
        byte += isKanji(quint8(bytes[byte])) ? 2 : 1;
        ++character;
    }
    return character;
}

} // namespace oldformat
