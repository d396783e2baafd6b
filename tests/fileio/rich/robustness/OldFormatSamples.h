// Small QuickDraw pictures and older-format resources made byte by byte, for the decoder's and
// the readers' tests. Needs nothing but Qt and the platform's resource file.
#pragma once

#include "fileio/rich/robustness/SampleAttributedText.h"
#include "platform/ResourceFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <vector>

namespace samples {

// Writes samples field by field into a growing byte array, high byte first, on top of three small
// writers for words, longs and rectangles. The picture helpers return bare opcodes, which pictV2
// wraps with a header, frame and end code; soupRecord can then carry the finished picture as its
// payload. Sizes and counts can be made to disagree with the data, which is how the tests get
// damaged records. The helpers share no state, but the order of the writes is the format, so
// moving one line changes the layout.
inline void put16(QByteArray &out, int value)
{
    out.append(char((value >> 8) & 0xFF));
    out.append(char(value & 0xFF));
}

// The high word goes first, so 0x00480000 becomes 00 48 00 00.
inline void put32(QByteArray &out, quint32 value)
{
    put16(out, int(value >> 16));
    put16(out, int(value & 0xFFFF));
}

// The vertical edge comes before the horizontal one, which is why callers pass height ahead of
// width.
inline void putRect(QByteArray &out, int top, int left, int bottom, int right)
{
    put16(out, top);
    put16(out, left);
    put16(out, bottom);
    put16(out, right);
}

// A version 2 picture of the frame, the given opcodes, and the end code.
inline QByteArray pictV2(int width, int height, const QByteArray &opcodes)
{
    QByteArray out;
    put16(out, 0);
    putRect(out, 0, 0, height, width);
    put16(out, 0x0011);
    put16(out, 0x02FF);
    put16(out, 0x0C00);
    out.append(QByteArray(24, '\0'));
    out.append(opcodes);
    // Opcodes in a version 2 picture start on even offsets. The 40 bytes before the opcodes are
    // even, so this pads exactly when their total is odd; it does not align opcodes within that
    // total.
    if (out.size() % 2)
        out.append('\0');
    put16(out, 0x00FF);
    return out;
}

inline void putPixMapFields(QByteArray &out, int packType, int pixelType, int pixelSize,
                            int componentCount, int componentSize)
{
    put16(out, 0); // version
    put16(out, packType);
    put32(out, 0); // pack size
    // Resolutions are 16.16 fixed point: 0x0048 is 72, with a zero fraction.
    put32(out, 0x00480000);
    put32(out, 0x00480000);
    put16(out, pixelType);
    put16(out, pixelSize);
    put16(out, componentCount);
    put16(out, componentSize);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
}

// One packed run of a repeated byte: the row's byte count, then the run.
inline void putRepeatedRow(QByteArray &out, int byte, int count)
{
    QByteArray row;
    for (int left = count; left > 0; left -= 128) {
        const int run = std::min(left, 128);
        // A repeat header is one minus the run length, so 20 gives -19 and the longest run, 128,
        // gives -127. A run of 1 gives 0, which means one literal byte and unpacks the same.
        row.append(char(1 - run));
        row.append(char(byte));
    }
    // The count is a single byte, so this suits rows of at most 250 unpacked bytes; longer ones
    // need a word.
    out.append(char(row.size()));
    out.append(row);
}

// PackBitsRect, 8-bit indexed, every pixel colour index 1 of a two-entry table.
inline QByteArray packBitsIndexed(int width, int height, QColor colour)
{
    QByteArray out;
    put16(out, 0x0098);
    // The top bit marks a pixel map rather than a plain bitmap; the rest is the row bytes, equal
    // to the width at 8 bits a pixel. HugeBoundsAndRowsAreRefused overwrites byte 3, the low half
    // of this word, so nothing may be put before it.
    put16(out, 0x8000 | width);
    putRect(out, 0, 0, height, width);
    putPixMapFields(out, 0, 0, 8, 1, 8);
    put32(out, 0);
    put16(out, 0);
    // The table stores its entry count less one.
    put16(out, 1); // two entries
    put16(out, 0);
    put16(out, 0xFFFF);
    put16(out, 0xFFFF);
    put16(out, 0xFFFF);
    put16(out, 1);
    // Multiplying by 257 repeats the byte in both halves of the word, so 255 becomes 65535 and 128
    // becomes 0x8080.
    put16(out, colour.red() * 257);
    put16(out, colour.green() * 257);
    put16(out, colour.blue() * 257);
    putRect(out, 0, 0, height, width);
    putRect(out, 0, 0, height, width);
    put16(out, 0);
    for (int y = 0; y < height; ++y)
        putRepeatedRow(out, 1, width);
    return out;
}

// DirectBitsRect, 32-bit pixels packed by component (red, green, blue planes).
inline QByteArray directBits32(int width, int height, QColor colour, QRect destination = {})
{
    QByteArray out;
    put16(out, 0x009A);
    put32(out, 0xFF);
    put16(out, 0x8000 | (width * 4));
    putRect(out, 0, 0, height, width);
    putPixMapFields(out, 4, 16, 32, 3, 8);
    putRect(out, 0, 0, height, width);
    if (destination.isNull())
        destination = QRect(0, 0, width, height);
    // QRect's bottom and right are the last row and column inside it, while the format wants the
    // edges past them: a 6 by 4 rectangle at the origin has 3 and 5, written as 4 and 6.
    putRect(out, destination.top(), destination.left(), destination.bottom() + 1,
            destination.right() + 1);
    put16(out, 0);
    for (int y = 0; y < height; ++y) {
        QByteArray row;
        // Each component is packed on its own, so no run crosses planes. A red row 6 pixels wide
        // is FB FF, FB 00, FB 00.
        for (const int value : {colour.red(), colour.green(), colour.blue()}) {
            for (int left = width; left > 0; left -= 128) {
                row.append(char(1 - std::min(left, 128)));
                row.append(char(value));
            }
        }
        // Rows of more than 250 bytes count their packed bytes in a word.
        if (width * 4 > 250)
            put16(out, int(row.size()));
        else
            out.append(char(row.size()));
        out.append(row);
    }
    return out;
}

// DirectBitsRect, 16-bit pixels packed by words.
inline QByteArray directBits16(int width, int height, int red5, int green5, int blue5)
{
    QByteArray out;
    put16(out, 0x009A);
    put32(out, 0xFF);
    put16(out, 0x8000 | (width * 2));
    putRect(out, 0, 0, height, width);
    putPixMapFields(out, 3, 16, 16, 3, 5);
    putRect(out, 0, 0, height, width);
    putRect(out, 0, 0, height, width);
    put16(out, 0);
    // Five bits for each component, top bit clear: 31, 0, 0 gives 0x7C00. Values above 31 would
    // spill into the neighbouring component.
    const int pixel = (red5 << 10) | (green5 << 5) | blue5;
    for (int y = 0; y < height; ++y) {
        QByteArray row;
        // The run counts whole pixels, not bytes, and is written once, so width must be from 1 to
        // 128. For 16 pixels the row is three bytes: -15 and the pixel word.
        row.append(char(1 - width));
        put16(row, pixel);
        out.append(char(row.size()));
        out.append(row);
    }
    return out;
}

// BitsRect with a one-bit bitmap: the left half of each row black.
inline QByteArray bitsRect1(int width, int height)
{
    QByteArray out;
    put16(out, 0x0090);
    // Rows are padded to whole words: 16 pixels take 2 bytes and 17 take 4. With the top bit clear
    // no pixel map fields or colour table follow, and the rows below are unpacked with no count.
    const int rowBytes = (width + 15) / 16 * 2;
    put16(out, rowBytes);
    putRect(out, 0, 0, height, width);
    putRect(out, 0, 0, height, width);
    putRect(out, 0, 0, height, width);
    put16(out, 0);
    for (int y = 0; y < height; ++y) {
        QByteArray row(rowBytes, '\0');
        // The leftmost pixel is the highest bit, so a width of 16 gives FF 00.
        for (int x = 0; x < width / 2; ++x)
            row[x / 8] = char(quint8(row[x / 8]) | (0x80 >> (x % 8)));
        out.append(row);
    }
    return out;
}

// A JPEG inside a QuickTime-compressed picture opcode.
inline QByteArray quickTimeJpeg(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    image.fill(colour);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    QByteArray data(68, '\0'); // matrix, matte and mask fields, image description head
    data.append("jpeg");
    data.append(buffer.data());
    QByteArray out;
    put16(out, 0x8200);
    // The length covers what follows it, not the opcode or itself.
    put32(out, quint32(data.size()));
    out.append(data);
    return out;
}

// Drawing opcodes only: a clip region, a filled rectangle, a comment.
inline QByteArray drawingOnly()
{
    QByteArray out;
    put16(out, 0x0001);
    // The region's size includes this word: 2 bytes and 8 for the rectangle.
    put16(out, 10);
    putRect(out, 0, 0, 10, 10);
    put16(out, 0x001A); // foreground colour
    put16(out, 0xFFFF);
    put16(out, 0);
    put16(out, 0);
    put16(out, 0x0031); // paint rectangle
    putRect(out, 1, 1, 9, 9);
    put16(out, 0x00A1);
    put16(out, 100);
    put16(out, 3);
    // The comment claims three bytes; the fourth is padding that keeps the next opcode on an even
    // offset.
    out.append("abc\0", 4);
    return out;
}

// A 'styl' element.
struct Style
{
    quint32 start;
    quint16 font;
    quint8 face;
    quint16 size;
    QColor colour;
};

// A claimedCount of zero or more is written in place of the real count, so 5 with two styles makes
// a list that runs past its data. Each style takes 20 bytes.
inline QByteArray styl(const std::vector<Style> &styles, int claimedCount = -1)
{
    QByteArray out;
    put16(out, claimedCount >= 0 ? claimedCount : int(styles.size()));
    for (const Style &style : styles) {
        put32(out, style.start);
        put16(out, 16);
        put16(out, 12);
        put16(out, style.font);
        out.append(char(style.face));
        out.append('\0');
        put16(out, style.size);
        put16(out, style.colour.red() * 257);
        put16(out, style.colour.green() * 257);
        put16(out, style.colour.blue() * 257);
    }
    return out;
}

// The header is 24 bytes and the picture follows unpadded. A claimedSize below zero means the true
// size; being 64-bit, it can still carry 0xFFFFFFFF as a claim. type must point to at least four
// characters.
inline QByteArray soupRecord(quint32 offset, const QByteArray &pict, const char *type = "PICT",
                             qint64 claimedSize = -1)
{
    QByteArray out;
    put32(out, offset);
    out.append(type, 4);
    put32(out, 0);
    put32(out, quint32(claimedSize >= 0 ? claimedSize : pict.size()));
    put16(out, 0);
    put16(out, 0);
    put32(out, 0);
    out.append(pict);
    return out;
}

struct Para
{
    quint32 first, after;
    quint8 alignment;
    qint16 lineSpacing, firstLineIndent, leftIndent, rightIndent;
};

// No count is written, so the number of records shows only in the length, 18 bytes each. Negative
// indents keep their low 16 bits, so -1 is FF FF.
inline QByteArray para(const std::vector<Para> &records)
{
    QByteArray out;
    for (const Para &record : records) {
        put32(out, record.first);
        put32(out, record.after);
        out.append(char(record.alignment));
        out.append('\0');
        put16(out, record.lineSpacing);
        put16(out, record.firstLineIndent);
        put16(out, record.leftIndent);
        put16(out, record.rightIndent);
    }
    return out;
}

inline QByteArray vset(int encodingCode, int lineEndingCode)
{
    QByteArray out;
    put16(out, encodingCode);
    put16(out, lineEndingCode);
    return out;
}

using sample::pngOf;

// The array reference takes only literals of four characters plus the terminator; another length
// does not compile.
inline platform::FourCharCode code(const char (&name)[5])
{
    return platform::fourCharCode(name);
}

} // namespace samples
