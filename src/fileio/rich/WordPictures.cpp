/*
 * Takes one embedded picture out of the data stream and makes it an attachment. pictureAt reads
 * the header, findBlip walks the records behind it to the first image, and blipOf strips the
 * image's own prefix, with bitmapFile adding the file header that bitmaps are stored without.
 * Faults thrown anywhere on this path are caught in pictureAt, so a damaged or unsupported picture
 * gives no attachment rather than stopping the caller.
 */
#include "fileio/rich/WordPictures.h"

namespace rich::word {

namespace {

constexpr qint64 RecordHeaderSize = 8;
constexpr quint16 PictureHeaderSize = 0x44;
constexpr quint16 ShapeFileMode = 0x66; // the header is followed by a file name
constexpr quint16 BlipStoreEntry = 0xF007;
constexpr qint64 BlipStoreEntrySize = 36;
constexpr qint64 NameLengthInEntry = 33;

struct RecordHeader
{
    quint16 instance;
    quint16 type;
    quint32 length;
};

RecordHeader recordAt(const ByteView &view, qint64 at)
{
    // The low four bits of the first word are not part of the instance and are shifted out.
    return {quint16(view.u16(at) >> 4), view.u16(at + 2), view.u32(at + 4)};
}

// The bitmap blips Qt reads and their file extensions.
QString extensionOfBlip(quint16 type)
{
    switch (type) {
    case 0xF01D: // JPEG
    case 0xF02A: // JPEG in CMYK
        return QStringLiteral("jpg");
    case 0xF01E:
        return QStringLiteral("png");
    case 0xF01F:
        return QStringLiteral("bmp");
    case 0xF029:
        return QStringLiteral("tiff");
    default:
        return {};
    }
}

bool isBlip(quint16 type)
{
    // Wider than the formats extensionOfBlip knows: a blip of another kind still ends the search,
    // and blipOf then answers nothing for it.
    return type >= 0xF018 && type <= 0xF117;
}

} // namespace

std::optional<platform::TextAttachment> WordPictures::pictureAt(QByteArrayView data, quint32 offset,
                                                                int number)
{
    try {
        const ByteView stream(data, QStringLiteral("The picture is damaged"));
        const quint32 total = stream.u32(offset);
        // The stored total counts from the offset itself, length field included, and limits all
        // later reads to this picture.
        const ByteView picture = stream.view(offset, total);
        const quint16 headerSize = picture.u16(4);
        if (headerSize != PictureHeaderSize)
            return std::nullopt;
        qint64 recordsStart = headerSize;
        // The name is preceded by its length byte: a name of 10 bytes puts the records at 68 + 1 +
        // 10 = 79.
        if (picture.u16(6) == ShapeFileMode)
            recordsStart += 1 + picture.u8(headerSize);
        const std::optional<Blip> blip =
            findBlip(picture.view(recordsStart, picture.size() - recordsStart));
        if (!blip)
            return std::nullopt;
        // The goal size in twips, scaled in thousandths.
        const double width = picture.i16(28) * picture.u16(32) / 1000.0 / 20.0;
        // A goal of 1440 twips at 500 thousandths gives 720 twips, or 36 points. If either side is
        // not positive, an empty size is passed instead.
        const double height = picture.i16(30) * picture.u16(34) / 1000.0 / 20.0;
        const QSizeF shown = width > 0 && height > 0 ? QSizeF(width, height) : QSizeF();
        const platform::TextAttachment attachment(
            QStringLiteral("image%1.%2").arg(number).arg(blip->extension), blip->bytes, shown);
        if (!attachment.isPicture())
            return std::nullopt;
        return attachment;
    } catch (const WordFault &) {
        return std::nullopt;
    }
}

// The shape's records come first, then the blip, in a store entry or by itself.
std::optional<WordPictures::Blip> WordPictures::findBlip(const ByteView &records)
{
    for (qint64 at = 0; records.has(at, RecordHeaderSize);) {
        const RecordHeader header = recordAt(records, at);
        // Computed in 64 bits, so a huge length cannot wrap round; each step advances by at least
        // the 8 header bytes, so the loop ends.
        const qint64 next = at + RecordHeaderSize + header.length;
        if (header.type == BlipStoreEntry) {
            const ByteView entry = records.view(at + RecordHeaderSize, header.length);
            // An optional name stands between the entry's fixed 36 bytes and the blip, so its
            // length has to be added.
            const qint64 blipAt = BlipStoreEntrySize + entry.u8(NameLengthInEntry);
            const RecordHeader blip = recordAt(entry, blipAt);
            return blipOf(entry.view(blipAt, RecordHeaderSize + blip.length));
        }
        if (isBlip(header.type))
            return blipOf(records.view(at, next - at));
        at = next;
    }
    return std::nullopt;
}

// A bitmap blip: one identifier (two when its instance is odd), a tag byte, then the file.
std::optional<WordPictures::Blip> WordPictures::blipOf(const ByteView &record)
{
    const RecordHeader header = recordAt(record, 0);
    const QString extension = extensionOfBlip(header.type);
    if (extension.isEmpty())
        return std::nullopt;
    // The image begins at 8 + 16 + 1 = 25, or at 41 with two identifiers. A record shorter than
    // that makes the slice below throw.
    const qint64 start = RecordHeaderSize + ((header.instance & 1) ? 32 : 16) + 1;
    const QByteArrayView bytes = record.slice(start, record.size() - start);
    if (extension == QLatin1String("bmp"))
        return Blip{bitmapFile(bytes), extension};
    return Blip{bytes.toByteArray(), extension};
}

// A device-independent bitmap made a BMP file: the file header says where the pixels begin.
QByteArray WordPictures::bitmapFile(QByteArrayView dib)
{
    const ByteView info(dib, QStringLiteral("The picture is damaged"));
    const quint32 headerSize = info.u32(0);
    const quint16 bitsPerPixel = info.u16(14);
    const quint32 compression = headerSize >= 40 ? info.u32(16) : 0;
    quint32 colors = headerSize >= 40 ? info.u32(32) : 0;
    // A stored count of zero means the full palette at these depths, such as 256 colours for 8
    // bits; deeper bitmaps then have none.
    if (colors == 0 && bitsPerPixel <= 8)
        colors = 1u << bitsPerPixel;
    // Behind a 40-byte header the colour masks are separate data ahead of the pixels, while longer
    // headers contain them.
    const quint32 masks = headerSize == 40 && (compression == 3 || compression == 6) ? 12 : 0;
    const quint32 paletteEntry = headerSize == 12 ? 3 : 4;
    ByteSink file;
    file.u8('B');
    file.u8('M');
    file.u32(quint32(14 + dib.size()));
    file.u32(0);
    // Counted from the start of the file: an 8-bit bitmap with a 40-byte header and 256 colours
    // has its pixels at 14 + 40 + 1024 = 1078.
    file.u32(14 + headerSize + masks + colors * paletteEntry);
    file.bytes.append(dib.data(), dib.size());
    return file.bytes;
}

} // namespace rich::word
