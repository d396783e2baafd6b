/*
 * Finds the display size of pictures and films by parsing only as much of their headers as needed.
 * Box-structured movies are walked through BoundedReader, which seeks from box to box and stops at
 * a byte budget; the MPEG and Flash readers scan a head of at most 64 KB that sizeOfFile loads for
 * them. Images go to QImageReader. Path, device and byte-array entry points share these parsers,
 * and a field that is missing, malformed or zero ends in nullopt. gBytesRead is shared by the
 * readers and holds the count of the last one that set it.
 */
#include "fileio/MediaDimensions.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

namespace MediaDimensions {

namespace {

// One counter for the whole process, without a lock. imageSize and the parsers that take a byte
// array leave it as it was.
qint64 gBytesRead = 0;

// Reads from the device without passing the budget.
class BoundedReader
{
public:
    explicit BoundedReader(QIODevice &device) : m_device(device) { gBytesRead = 0; }

    std::optional<QByteArray> readAt(qint64 position, qint64 length)
    {
        // The budget is checked before reading and covers the sum of all reads, not the position:
        // a header far into a large file costs only its own bytes. Exactly 65,536 bytes in total
        // still pass.
        if (position < 0 || length < 0 || gBytesRead + length > maxBytesRead)
            return std::nullopt;
        if (!m_device.isSequential() && !m_device.seek(position))
            return std::nullopt;
        QByteArray bytes = m_device.read(length);
        gBytesRead += bytes.size();
        // A short read fails, so callers can index the full length without checking again, but the
        // bytes it did get stay counted.
        if (bytes.size() != length)
            return std::nullopt;
        return bytes;
    }
    qint64 size() const { return m_device.size(); }

private:
    QIODevice &m_device;
};

struct Box
{
    QByteArray type;
    qint64 payload = 0; // position of the contents
    qint64 end = 0;
};

// Reads the box header at position and answers only a box that lies wholly inside limit, the end
// of its parent.
std::optional<Box> boxAt(BoundedReader &reader, qint64 position, qint64 limit)
{
    if (position + 8 > limit)
        return std::nullopt;
    const auto header = reader.readAt(position, 8);
    if (!header)
        return std::nullopt;
    Box box;
    box.type = header->mid(4, 4);
    qint64 size = qFromBigEndian<quint32>(header->constData());
    box.payload = position + 8;
    // A 32-bit size of 1 means that the real size follows the type as 64 bits, which moves the
    // contents from 8 to 16 bytes after the start.
    if (size == 1) {
        const auto large = reader.readAt(position + 8, 8);
        if (!large)
            return std::nullopt;
        size = qint64(qFromBigEndian<quint64>(large->constData()));
        box.payload = position + 16;
    } else if (size == 0) {
        size = limit - position; // to the end of its parent
    }
    // The size includes the header, so it must be at least 8 (or 16). This also makes each box end
    // after its start, without which the loops over sibling boxes would never finish. A 64-bit
    // size with the top bit set turns negative and fails here too.
    if (size < box.payload - position || position + size > limit)
        return std::nullopt;
    box.end = position + size;
    return box;
}

// Looks at direct children only and steps over the others by their size, so passing a sibling
// costs 8 or 16 bytes of budget however large it is. One bad box ends the search, as the next
// position is then unknown.
std::optional<Box> findChild(BoundedReader &reader, const Box &parent, const char *type)
{
    qint64 position = parent.payload;
    while (position < parent.end) {
        const auto box = boxAt(reader, position, parent.end);
        if (!box)
            return std::nullopt;
        if (box->type == type)
            return box;
        position = box->end;
    }
    return std::nullopt;
}

bool isVideoTrack(BoundedReader &reader, const Box &track)
{
    const auto media = findChild(reader, track, "mdia");
    const auto handler = media ? findChild(reader, *media, "hdlr") : std::nullopt;
    if (!handler)
        return false;
    // The handler type comes after 4 bytes of version and flags and 4 more bytes.
    const auto bytes = reader.readAt(handler->payload + 8, 4);
    return bytes && *bytes == "vide";
}

std::optional<QSize> trackSize(BoundedReader &reader, const Box &track)
{
    const auto header = findChild(reader, track, "tkhd");
    if (!header)
        return std::nullopt;
    const auto version = reader.readAt(header->payload, 1);
    if (!version)
        return std::nullopt;
    // Version 1 stores two times and the duration in 8 bytes each instead of 4, so width and
    // height start 12 bytes later.
    const qint64 offset = version->at(0) == 1 ? 88 : 76;
    const auto bytes = reader.readAt(header->payload + offset, 8);
    if (!bytes)
        return std::nullopt;
    // 16.16 fixed point: the integer part.
    const int width = int(qFromBigEndian<quint32>(bytes->constData()) >> 16);
    // 0x04380000 gives 1080. The fraction is dropped, so a size below 1 becomes 0 and is refused.
    const int height = int(qFromBigEndian<quint32>(bytes->constData() + 4) >> 16);
    if (width <= 0 || height <= 0)
        return std::nullopt;
    return QSize(width, height);
}

std::optional<QSize> sizeOfFile(const QString &path,
                                std::optional<QSize> (*reader)(const QByteArray &))
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray head = file.read(maxBytesRead);
    gBytesRead = head.size();
    return reader(head);
}

// Reads count bits, highest first, and moves bit past them. There is no bounds check: the caller
// must know that the bytes are there.
qint64 bitsAt(const QByteArray &bytes, qint64 &bit, int count)
{
    qint64 value = 0;
    for (int i = 0; i < count; ++i, ++bit) {
        const auto byte = quint8(bytes.at(bit / 8));
        value = (value << 1) | ((byte >> (7 - bit % 8)) & 1);
    }
    return value;
}

// Two's complement of count bits: with 5 bits, 31 has its top bit set and becomes 31 - 32 = -1,
// while 15 stays 15.
qint64 signedBits(qint64 value, int count)
{
    return count > 0 && (value & (qint64(1) << (count - 1))) ? value - (qint64(1) << count) : value;
}

} // namespace

qint64 lastBytesRead()
{
    return gBytesRead;
}

std::optional<QSize> imageSize(const QString &path)
{
    QImageReader reader(path);
    if (!reader.canRead())
        return std::nullopt;
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return std::nullopt;
    return size;
}

std::optional<QSize> isoMovieSize(QIODevice &device)
{
    BoundedReader reader(device);
    // The file is treated as a box without header, so that findChild can search its top level.
    const Box file{QByteArray(), 0, reader.size()};
    const auto movie = findChild(reader, file, "moov");
    if (!movie)
        return std::nullopt;
    qint64 position = movie->payload;
    while (position < movie->end) {
        const auto box = boxAt(reader, position, movie->end);
        if (!box)
            return std::nullopt;
        // Tracks of other kinds are passed over, and so is a video track without a usable size;
        // the next one may have it.
        if (box->type == "trak" && isVideoTrack(reader, *box)) {
            if (const auto size = trackSize(reader, *box))
                return size;
        }
        position = box->end;
    }
    return std::nullopt;
}

std::optional<QSize> mpegSize(const QByteArray &head)
{
    // The length is given because the literal begins with NUL and would otherwise be taken as
    // empty.
    const QByteArray sequenceHeader("\x00\x00\x01\xB3", 4);
    const qsizetype at = head.indexOf(sequenceHeader);
    if (at < 0 || at + 7 > head.size())
        return std::nullopt;
    const auto *bytes = reinterpret_cast<const quint8 *>(head.constData() + at + 4);
    // Two 12-bit numbers packed in three bytes: 0x16 0x01 0x20 gives 0x160 = 352 wide and 0x120 =
    // 288 high.
    const int width = (bytes[0] << 4) | (bytes[1] >> 4);
    const int height = ((bytes[1] & 0x0F) << 8) | bytes[2];
    if (width == 0 || height == 0)
        return std::nullopt;
    return QSize(width, height);
}

std::optional<QSize> flashSize(const QByteArray &head)
{
    if (head.size() < 9 || head.mid(1, 2) != "WS")
        return std::nullopt;
    QByteArray body;
    if (head.at(0) == 'F') {
        // The frame rectangle follows the 8 header bytes, which are never compressed.
        body = head.mid(8);
    } else if (head.at(0) == 'C') {
        // qUncompress wants the expected length first; the header gives the whole file's.
        const quint32 length = qFromLittleEndian<quint32>(head.constData() + 4);
        if (length < 8 || length > 64 * 1024 * 1024)
            return std::nullopt;
        QByteArray framed(4, '\0');
        qToBigEndian<quint32>(length - 8, framed.data());
        body = qUncompress(framed + head.mid(8));
    } else {
        return std::nullopt;
    }
    if (body.isEmpty())
        return std::nullopt;
    qint64 bit = 0;
    // The first 5 bits give the width of each of the four numbers that follow. With 15 the
    // rectangle takes 5 + 60 = 65 bits, so 9 bytes must be there before bitsAt may read on.
    const int count = int(bitsAt(body, bit, 5));
    if ((5 + 4 * count + 7) / 8 > body.size())
        return std::nullopt;
    const qint64 xMin = signedBits(bitsAt(body, bit, count), count);
    const qint64 xMax = signedBits(bitsAt(body, bit, count), count);
    const qint64 yMin = signedBits(bitsAt(body, bit, count), count);
    const qint64 yMax = signedBits(bitsAt(body, bit, count), count);
    // Twenty twips make a pixel: an xMax of 11000 with an xMin of 0 gives 550.
    const qint64 width = (xMax - xMin) / 20; // twips
    const qint64 height = (yMax - yMin) / 20;
    if (width <= 0 || height <= 0 || width > 1 << 20 || height > 1 << 20)
        return std::nullopt;
    return QSize(int(width), int(height));
}

std::optional<QSize> movieSize(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (const auto size = isoMovieSize(file))
        return size;
    // The file is opened again, so the MPEG search starts at its first byte wherever the box walk
    // left off.
    return sizeOfFile(path, &mpegSize);
}

std::optional<QSize> imageSizeOfData(const QByteArray &head)
{
    QBuffer buffer;
    buffer.setData(head);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.canRead() ? reader.size() : QSize();
    if (!size.isValid() || size.isEmpty())
        return std::nullopt;
    return size;
}

std::optional<QSize> movieSizeOfData(const QByteArray &head)
{
    QBuffer buffer;
    // Boxes are checked against the length of this head, so a movie box that runs past its end is
    // refused even if the size lies within it.
    buffer.setData(head.left(maxBytesRead));
    buffer.open(QIODevice::ReadOnly);
    if (const auto size = isoMovieSize(buffer))
        return size;
    return mpegSize(head.left(maxBytesRead));
}

std::optional<QSize> flashSize(const QString &path)
{
    // The cast picks the overload that takes bytes; the name alone is ambiguous here.
    return sizeOfFile(path, static_cast<std::optional<QSize> (*)(const QByteArray &)>(&flashSize));
}

} // namespace MediaDimensions
