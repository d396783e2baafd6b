/*
 * Draws the bitmaps of a QuickDraw picture onto a white canvas and steps over its other commands.
 * findStart locates the picture and its version; PictReader then takes one opcode after another
 * from a Cursor, and step sends each to readBitmap, readQuickTime or skipOpcode. Whichever runs
 * has to consume exactly the opcode's data, since the next opcode is read from where the cursor
 * stops. Read failures stick in the cursor and end the run, and what was drawn until then is still
 * returned with the fault.
 */
#include "fileio/rich/PictDecoder.h"

#include "platform/text/RichTextAttributes.h"

#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <vector>

namespace {

constexpr int FileHeaderSize = 512;
constexpr int MaximumOpcodes = 1 << 20;

// Big-endian reads over the picture; a read past the end sets failed and answers 0.
class Cursor
{
public:
    Cursor(const QByteArray &bytes, qsizetype start) : m_bytes(bytes), m_at(start) {}

    bool failed() const { return m_failed; }
    qsizetype position() const { return m_at; }
    qsizetype remaining() const { return m_bytes.size() - m_at; }
    // A failure sticks: from then on even has(0) answers false, the reads give 0 and the position
    // stays. Callers can therefore read several fields and test failed once. A negative count, or
    // a start beyond the end, fails as well.
    bool has(qint64 count)
    {
        if (count < 0 || count > remaining())
            m_failed = true;
        return !m_failed;
    }
    void skip(qint64 count)
    {
        if (has(count))
            m_at += count;
    }
    quint8 u8() { return has(1) ? quint8(m_bytes[m_at++]) : 0; }
    quint16 u16()
    {
        if (!has(2))
            return 0;
        const quint16 value = qFromBigEndian<quint16>(m_bytes.constData() + m_at);
        m_at += 2;
        return value;
    }
    qint16 s16() { return qint16(u16()); }
    quint32 u32()
    {
        // Read in a statement of its own, since the order in which the two operands of | are
        // evaluated is not fixed.
        const quint32 high = u16();
        return (high << 16) | u16();
    }
    QRect rect()
    {
        // Stored as top, left, bottom, right with the last two just outside the area, while QRect
        // counts its corner points in. 0, 0, 100, 200 gives a width of 200 and a height of 100.
        const int top = s16(), left = s16(), bottom = s16(), right = s16();
        return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    }
    QByteArray take(qint64 count)
    {
        if (!has(count))
            return {};
        const QByteArray out = m_bytes.mid(m_at, count);
        m_at += count;
        return out;
    }
    void alignToWord(qsizetype start)
    {
        if ((m_at - start) % 2)
            skip(1);
    }

private:
    const QByteArray &m_bytes;
    qsizetype m_at;
    bool m_failed = false;
};

bool sensibleRect(const QRect &rect)
{
    return rect.width() > 0 && rect.height() > 0 && rect.width() <= PictDecoder::MaximumSide &&
           rect.height() <= PictDecoder::MaximumSide &&
           qint64(rect.width()) * rect.height() <= PictDecoder::MaximumPixels;
}

// Where the picture starts (0 or after the file header) and its version (1 or 2).
struct PictStart
{
    qsizetype offset = 0;
    int version = 0;
    QRect frame;
};

std::optional<PictStart> findStart(const QByteArray &bytes)
{
    for (const qsizetype offset : {qsizetype(0), qsizetype(FileHeaderSize)}) {
        Cursor in(bytes, offset);
        in.skip(2);
        const QRect frame = in.rect();
        const quint16 versionWord = in.u16();
        if (in.failed() || !sensibleRect(frame))
            continue;
        // Version 1 has one-byte opcodes, so its version opcode 0x11 and the number 1 fall into
        // one word; version 2 spends a word on each.
        if (versionWord == 0x1101)
            return PictStart{offset, 1, frame};
        if (versionWord == 0x0011 && in.u16() == 0x02FF && !in.failed())
            return PictStart{offset, 2, frame};
    }
    return std::nullopt;
}

// PackBits: a count byte n, then n + 1 literal units, or (for n < 0) one unit 1 - n times.
QByteArray unpackBits(const QByteArray &packed, int unitSize, qsizetype expected)
{
    QByteArray out;
    out.reserve(expected);
    qsizetype at = 0;
    while (at < packed.size() && out.size() < expected) {
        // With a unit of one byte, FE AA 01 05 06 unpacks to AA AA AA 05 06: FE is -2 and repeats
        // three times, 01 copies two.
        const qint8 count = qint8(packed[at++]);
        if (count >= 0) {
            const qsizetype length = (qsizetype(count) + 1) * unitSize;
            out.append(packed.mid(at, length));
            at += length;
        } else if (count != -128) {
            const QByteArray unit = packed.mid(at, unitSize);
            at += unitSize;
            for (int i = 0; i < 1 - count; ++i)
                out.append(unit);
        }
    }
    // Cuts a run that went too far and fills short data with zeros, so a row has the expected
    // length.
    out.resize(expected, '\0');
    return out;
}

// The defaults describe a plain one-bit bitmap, for which neither readPixMapFields nor
// readColourTable runs.
struct PixelLayout
{
    int rowBytes = 0;
    QRect bounds;
    bool isPixMap = false;
    int packType = 0;
    int pixelSize = 1;
    int componentCount = 1;
    std::vector<QRgb> colours;
};

bool readPixMapFields(Cursor &in, PixelLayout &layout)
{
    in.skip(2); // version
    layout.packType = in.u16();
    in.skip(4 + 4 + 4); // pack size, resolutions
    in.skip(2);         // pixel type
    layout.pixelSize = in.u16();
    layout.componentCount = in.u16();
    in.skip(2 + 4 + 4 + 4); // component size, plane bytes, table, reserved
    const std::vector<int> sizes{1, 2, 4, 8, 16, 32};
    return !in.failed() && std::find(sizes.begin(), sizes.end(), layout.pixelSize) != sizes.end();
}

bool readColourTable(Cursor &in, PixelLayout &layout)
{
    in.skip(4);                             // seed
    const bool byPlace = in.u16() & 0x8000; // a device's table numbers its entries by place
    const int count = in.u16() + 1;
    if (in.failed() || count > 256 || !in.has(qint64(count) * 8))
        return false;
    // Filled to 256 entries whatever the count, so an index of up to 8 bits stays inside the
    // table.
    layout.colours.assign(256, qRgb(0, 0, 0));
    for (int i = 0; i < count; ++i) {
        const int value = in.u16() & 0xFF;
        // Components have 16 bits; the high byte is kept, 0x8000 becoming 0x80.
        const int red = in.u16() >> 8, green = in.u16() >> 8, blue = in.u16() >> 8;
        layout.colours[size_t(byPlace ? i : value)] = qRgb(red, green, blue);
    }
    return !in.failed();
}

// One row's bytes as stored: raw below 8 row bytes, else a byte count and packed data.
QByteArray readRow(Cursor &in, const PixelLayout &layout, bool packed)
{
    const int unpackedBytes = layout.rowBytes;
    if (!packed || layout.rowBytes < 8 || layout.packType == 1)
        return in.take(unpackedBytes);
    if (layout.packType == 2) // 32-bit pixels without their pad byte
        return in.take(qint64(layout.bounds.width()) * 3);
    const int count = layout.rowBytes > 250 ? in.u16() : in.u8();
    const QByteArray packedRow = in.take(count);
    // Each component is stored as a plane of its own: 100 pixels with three components unpack to
    // 300 bytes, 100 red, 100 green, 100 blue.
    if (layout.packType == 4)
        return unpackBits(packedRow, 1, qint64(layout.bounds.width()) * layout.componentCount);
    // 16-bit pixels are packed in units of two bytes, so a run repeats a whole pixel.
    return unpackBits(packedRow, layout.pixelSize == 16 ? 2 : 1, unpackedBytes);
}

QRgb pixelAt(const QByteArray &row, const PixelLayout &layout, int x)
{
    const auto byte = [&row](qsizetype at) { return at < row.size() ? quint8(row[at]) : 0; };
    const int width = layout.bounds.width();
    switch (layout.pixelSize) {
    case 32:
        if (layout.packType == 4) {
            const int plane = layout.componentCount == 4 ? 1 : 0; // skip alpha
            return qRgb(byte(qsizetype(plane) * width + x), byte(qsizetype(plane + 1) * width + x),
                        byte(qsizetype(plane + 2) * width + x));
        }
        if (layout.packType == 2)
            return qRgb(byte(x * 3), byte(x * 3 + 1), byte(x * 3 + 2));
        return qRgb(byte(x * 4 + 1), byte(x * 4 + 2), byte(x * 4 + 3));
    case 16: {
        const int value = (byte(x * 2) << 8) | byte(x * 2 + 1);
        // Copies the top bits into the low ones so that the full range is reached: 31 gives 255
        // and 16 gives 132.
        const auto expand = [](int five) { return (five << 3) | (five >> 2); };
        return qRgb(expand((value >> 10) & 31), expand((value >> 5) & 31), expand(value & 31));
    }
    default: {
        const int bits = layout.pixelSize;
        const int bitOffset = x * bits;
        // Pixels run from the high bits down: with 2 bits, x = 5 starts at bit 10, which is byte 1
        // shifted right by 4 and masked with 3.
        const int index = (byte(bitOffset / 8) >> (8 - bits - bitOffset % 8)) & ((1 << bits) - 1);
        if (!layout.isPixMap)
            return index ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        return layout.colours.empty() ? qRgb(index, index, index) : layout.colours[size_t(index)];
    }
    }
}

QImage readPixels(Cursor &in, const PixelLayout &layout, bool packed)
{
    QImage image(layout.bounds.size(), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    for (int y = 0; y < layout.bounds.height(); ++y) {
        const QByteArray row = readRow(in, layout, packed);
        // One missing row drops the whole image; callers take the null image as failure.
        if (in.failed())
            return {};
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < layout.bounds.width(); ++x)
            line[x] = pixelAt(row, layout, x);
    }
    return image;
}

class PictReader
{
public:
    // Begins 10 bytes in, past the size word and the frame, so the version opcode is still ahead
    // and is skipped like any other. The frame has passed sensibleRect in findStart, which bounds
    // the canvas.
    PictReader(const QByteArray &bytes, const PictStart &start)
        : m_in(bytes, start.offset + 10), m_start(start.offset), m_version(start.version),
          m_frame(start.frame)
    {
        m_canvas = QImage(m_frame.size(), QImage::Format_RGB32);
        m_canvas.fill(Qt::white);
    }

    PictDecoder::Outcome run()
    {
        PictDecoder::Outcome outcome;
        outcome.frame = m_frame;
        for (int count = 0; count < MaximumOpcodes; ++count) {
            const quint16 opcode = m_version == 1 ? m_in.u8() : readOpcodeWord();
            if (m_in.failed() || opcode == 0x00FF)
                break;
            if (!step(opcode)) {
                m_fault = QStringLiteral("The picture holds an opcode that cannot be read.");
                break;
            }
        }
        if (m_in.failed() && m_fault.isEmpty())
            m_fault = QStringLiteral("The picture ends before its end code.");
        outcome.image = m_canvas;
        outcome.bitmapCount = m_bitmaps;
        outcome.fault = m_fault;
        return outcome;
    }

private:
    quint16 readOpcodeWord()
    {
        // Version 2 opcodes start on even offsets from the picture's start, so data of odd length
        // is followed by a pad byte.
        m_in.alignToWord(m_start);
        return m_in.u16();
    }

    // The length word counts itself: 10 leaves 8 bytes to skip. A value below 2 gives a negative
    // count, which fails the cursor.
    void skipRegion() { m_in.skip(qint64(m_in.u16()) - 2); }
    void skipWordLength() { m_in.skip(m_in.u16()); }
    void skipLongLength() { m_in.skip(m_in.u32()); }
    void skipText(int before)
    {
        m_in.skip(before);
        m_in.skip(m_in.u8());
    }

    bool step(quint16 opcode)
    {
        // Leaves 0x90, 0x91 and 0x98 to 0x9B as bitmaps; 0x92 to 0x97 are skipped by their length
        // word.
        if (opcode >= 0x0090 && opcode <= 0x009B && opcode != 0x0092 && opcode != 0x0093 &&
            !(opcode >= 0x0094 && opcode <= 0x0097))
            return readBitmap(opcode);
        if (opcode == 0x8200)
            return readQuickTime();
        return skipOpcode(opcode);
    }

    // Steps over an opcode by its data length; false for what has no known length.
    bool skipOpcode(quint16 op)
    {
        // Data lengths in bytes by opcode; the negative values choose one of the cases below,
        // where the length depends on the data.
        static const int fixed[0x30] = {
            0, -1, 8, 2, 1, 2, 4, 4, 2, 8, 8, 4, 4,  2,  4,  4,  8,  1,  -2, -2, -2, 2,  2,  0,
            0, 0,  6, 6, 0, 6, 0, 6, 8, 4, 6, 2, -3, -3, -3, -3, -4, -5, -5, -6, -3, -3, -3, -3};
        if (op < 0x30) {
            const int length = op == 0x0011 && m_version == 2 ? 2 : fixed[op];
            switch (length) {
            case -1:
                skipRegion();
                break;
            case -2:
                return skipPixPattern();
            case -3:
                skipWordLength();
                break;
            case -4:
                m_in.skip(4);
                m_in.skip(m_in.u8());
                break;
            case -5:
                skipText(1);
                break;
            case -6:
                skipText(2);
                break;
            default:
                m_in.skip(length);
            }
            return true;
        }
        const int group = op & 0xF8;
        if (op < 0x0090) {
            static const int shapeLengths[] = {8, 0, 8, 0, 8, 0, 12, 4, -1, 0, -1, 0};
            // Shape opcodes share a length in blocks of eight: 0x61 falls into block 0x60, index
            // 6, and has 12 bytes.
            const int length = shapeLengths[(group - 0x30) / 8];
            if (length < 0)
                skipRegion();
            else
                m_in.skip(length);
            return true;
        }
        if (op <= 0x00AF) {
            if (op == 0x00A0)
                m_in.skip(2);
            else if (op == 0x00A1) {
                m_in.skip(2);
                skipWordLength();
            } else
                skipWordLength();
            return true;
        }
        if (op <= 0x00CF || (op >= 0x8000 && op <= 0x80FF))
            return true;
        if (op <= 0x00FE || op >= 0x8100) {
            skipLongLength();
            return true;
        }
        if (op == 0x0C00) {
            m_in.skip(24);
            return true;
        }
        // The high byte counts the words of data: 0x0300 has 3 * 2 = 6 bytes.
        m_in.skip(qint64(op >> 8) * 2);
        return true;
    }

    bool skipPixPattern()
    {
        const quint16 type = m_in.u16();
        m_in.skip(8);
        if (type != 1)
            return type == 2 ? (m_in.skip(6), true) : false;
        PixelLayout layout;
        layout.rowBytes = m_in.u16() & 0x3FFF;
        layout.bounds = m_in.rect();
        layout.isPixMap = true;
        if (!sensibleRect(layout.bounds) || !readPixMapFields(m_in, layout) ||
            !readColourTable(m_in, layout))
            return false;
        // The pattern's packed size is not stored as a total, so its rows are read to find the end
        // and the image is dropped.
        return !readPixels(m_in, layout, true).isNull();
    }

    bool readBitmap(quint16 opcode)
    {
        const bool direct = opcode == 0x009A || opcode == 0x009B;
        const bool withRegion = opcode & 1;
        PixelLayout layout;
        if (direct)
            m_in.skip(4); // base address
        const quint16 rowWord = m_in.u16();
        layout.rowBytes = rowWord & 0x3FFF;
        layout.isPixMap = direct || (rowWord & 0x8000);
        layout.bounds = m_in.rect();
        if (!sensibleRect(layout.bounds) || layout.rowBytes == 0)
            return false;
        if (layout.isPixMap && !readPixMapFields(m_in, layout))
            return false;
        if (layout.isPixMap && !direct && !readColourTable(m_in, layout))
            return false;
        // pixelAt picks the byte layout by packType, while readRow takes rows under 8 bytes raw;
        // type 1 keeps the two in agreement. Otherwise 0 stands for the packed planes of type 4.
        if (layout.pixelSize == 32 && (layout.packType == 0 || layout.rowBytes < 8))
            layout.packType = layout.rowBytes < 8 ? 1 : 4;
        // A row must have bits for the full width: 100 pixels of 4 bits need 50 row bytes.
        if (qint64(layout.bounds.width()) * layout.pixelSize > qint64(layout.rowBytes) * 8)
            return false;
        const QRect source = m_in.rect();
        const QRect destination = m_in.rect();
        m_in.skip(2); // transfer mode
        if (withRegion)
            skipRegion();
        const bool packed = opcode != 0x0090 && opcode != 0x0091;
        const QImage pixels = readPixels(m_in, layout, packed);
        if (pixels.isNull())
            return false;
        // source is given in the coordinates of bounds, while the image begins at 0, 0.
        draw(pixels, source.translated(-layout.bounds.topLeft()), destination);
        return true;
    }

    // A QuickTime-compressed picture: the JPEG stream sits inside the opcode's data.
    bool readQuickTime()
    {
        const quint32 length = m_in.u32();
        const QByteArray data = m_in.take(length);
        if (m_in.failed())
            return false;
        // Without a JPEG start, or with one that cannot be decoded, nothing is drawn, yet the data
        // has been consumed and the run goes on.
        const qsizetype jpeg = data.indexOf(QByteArray("\xFF\xD8\xFF", 3));
        if (jpeg >= 0) {
            const QImage image = QImage::fromData(data.mid(jpeg), "JPEG");
            if (!image.isNull() && sensibleRect(image.rect()))
                draw(image, image.rect(), m_frame);
        }
        return true;
    }

    void draw(const QImage &image, const QRect &source, const QRect &destination)
    {
        QPainter painter(&m_canvas);
        // Canvas pixel 0, 0 is the frame's top left corner. An empty source rectangle takes the
        // whole image.
        painter.drawImage(destination.translated(-m_frame.topLeft()), image,
                          source.isValid() ? source : image.rect());
        ++m_bitmaps;
    }

    // Refers to the bytes given to the constructor, which have to outlive the reader.
    Cursor m_in;
    qsizetype m_start;
    int m_version;
    QRect m_frame;
    QImage m_canvas;
    int m_bitmaps = 0;
    QString m_fault;
};

} // namespace

std::optional<QRect> PictDecoder::frameOf(const QByteArray &bytes)
{
    const std::optional<PictStart> start = findStart(bytes);
    if (!start)
        return std::nullopt;
    return start->frame;
}

PictDecoder::Outcome PictDecoder::decode(const QByteArray &bytes)
{
    const std::optional<PictStart> start = findStart(bytes);
    if (!start) {
        Outcome outcome;
        outcome.fault = QStringLiteral("The data is no QuickDraw picture.");
        return outcome;
    }
    return PictReader(bytes, *start).run();
}

bool PictDecoder::registerWithAttachments()
{
    // The static initialiser runs once, however often this is called, so the decoder is added a
    // single time.
    static const bool registered = [] {
        platform::TextAttachment::addPictureDecoder(
            [](const QByteArray &bytes, const QString &) { return decode(bytes).image; });
        return true;
    }();
    return registered;
}

namespace {
// Every program that links the readers decodes attachments holding QuickDraw pictures.
[[maybe_unused]] const bool pictDecoderRegistered = PictDecoder::registerWithAttachments();
} // namespace
