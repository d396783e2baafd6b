// QuickDraw pictures: each bitmap opcode and wrapped JPEG comes out in its colours at the
// picture's frame size; a picture of drawing opcodes is a blank of its frame's size; attachments
// holding a picture decode it.
#include "fileio/rich/PictDecoder.h"
#include "fileio/rich/robustness/OldFormatSamples.h"
#include "platform/text/RichTextAttributes.h"

#include <gtest/gtest.h>

namespace {

// One picture with what decoding it should give. The colour is named for the centre but is sampled
// three quarters across, which matters for the one-bit case.
struct PictCase
{
    const char *what;
    QByteArray bytes;
    QSize size;
    QColor centre;
    // How many bitmaps the decoder should report. 0 is what tells a blank made from drawing
    // opcodes apart from a bitmap that happens to be white.
    int bitmaps;
};

// Compares each channel on its own. The margin is there for JPEG, which doesn't give back exact
// colours.
bool near(const QColor &a, const QColor &b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Builds the version 1 layout by hand: a size word left at 0, the frame as top, left, bottom,
// right, the version opcode 0x11 with 1, then one-byte opcodes up to the closing 0xFF. The shared
// sample has two-byte opcodes, so its leading zero byte is removed.
QByteArray pictV1BitsRect(int width, int height)
{
    QByteArray out;
    samples::put16(out, 0);
    samples::putRect(out, 0, 0, height, width);
    out.append("\x11\x01", 2);
    QByteArray op = samples::bitsRect1(width, height);
    op.remove(0, 1); // one-byte opcode: 0x90
    out.append(op);
    out.append('\xFF');
    return out;
}

} // namespace

TEST(PictDecoder, BitmapOpcodesAndJpegComeOutInTheirColours)
{
    using namespace samples;
    // The widths 30 and 200 are chosen for the row length: 120 bytes is stored with a one-byte
    // packed count, while 800 exceeds the limit of 250 and needs a two-byte one. In the 16-bit
    // case a green of 31 is the five-bit maximum and must come out as 255.
    const PictCase cases[] = {
        {"PackBitsRect, 8-bit indexed",
         pictV2(20, 10, packBitsIndexed(20, 10, QColor(0, 0, 255))),
         {20, 10},
         QColor(0, 0, 255),
         1},
        {"DirectBitsRect, 32-bit by component",
         pictV2(30, 12, directBits32(30, 12, Qt::red)),
         {30, 12},
         QColor(255, 0, 0),
         1},
        {"DirectBitsRect, rows counted in words",
         pictV2(200, 5, directBits32(200, 5, Qt::red)),
         {200, 5},
         QColor(255, 0, 0),
         1},
        {"DirectBitsRect, 16-bit words",
         pictV2(16, 8, directBits16(16, 8, 0, 31, 0)),
         {16, 8},
         QColor(0, 255, 0),
         1},
        {"BitsRect, one bit, version 1", pictV1BitsRect(16, 6), {16, 6}, QColor(255, 255, 255), 1},
        {"wrapped JPEG",
         pictV2(24, 24, quickTimeJpeg(24, 24, QColor(200, 40, 40))),
         {24, 24},
         QColor(200, 40, 40),
         1},
        {"drawing opcodes only", pictV2(40, 20, drawingOnly()), {40, 20}, QColor(255, 255, 255), 0},
        {"after a file header",
         QByteArray(512, '\0') + pictV2(8, 8, directBits32(8, 8, Qt::red)),
         {8, 8},
         QColor(255, 0, 0),
         1},
    };
    for (const PictCase &c : cases) {
        SCOPED_TRACE(c.what);
        const PictDecoder::Outcome outcome = PictDecoder::decode(c.bytes);
        ASSERT_FALSE(outcome.image.isNull());
        EXPECT_EQ(outcome.image.size(), c.size);
        EXPECT_EQ(outcome.bitmapCount, c.bitmaps);
        EXPECT_TRUE(outcome.fault.isEmpty()) << outcome.fault.toStdString();
        // For the one-bit picture this is pixel (12, 3), in its white part; the middle would lie
        // close to the border between black and white.
        const QColor centre = outcome.image.pixelColor(c.size.width() * 3 / 4, c.size.height() / 2);
        EXPECT_TRUE(near(centre, c.centre, 12)) << centre.name().toStdString();
    }
}

TEST(PictDecoder, OneBitBitmapsAreBlackWhereTheBitsAreSet)
{
    const QImage image = PictDecoder::decode(pictV1BitsRect(16, 6)).image;
    // Together the two pixels fix the polarity, as inverted bits would swap them.
    EXPECT_EQ(image.pixelColor(2, 3), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(13, 3), QColor(255, 255, 255));
}

TEST(PictDecoder, ABitmapLandsInItsDestinationInsideTheFrame)
{
    // If the destination were ignored and the bitmap drawn at the origin, (5, 5) would be red and
    // (25, 25) white. The part of the frame it doesn't cover stays white.
    const QByteArray bytes =
        samples::pictV2(40, 40, samples::directBits32(10, 10, Qt::red, QRect(20, 20, 10, 10)));
    const QImage image = PictDecoder::decode(bytes).image;
    EXPECT_EQ(image.pixelColor(25, 25), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(255, 255, 255));
}

TEST(PictDecoder, WhatIsNoPictureIsRefusedWithAReason)
{
    // No bytes, another image format, and 600 zeros, which are long enough to pass the 512-byte
    // file header but contain no picture after it.
    for (const QByteArray &bytes :
         {QByteArray(), QByteArray("GIF89a.........."), QByteArray(600, '\0')}) {
        const PictDecoder::Outcome outcome = PictDecoder::decode(bytes);
        EXPECT_TRUE(outcome.image.isNull());
        EXPECT_FALSE(outcome.fault.isEmpty());
    }
    // A frame past the bound is no picture this system draws.
    EXPECT_FALSE(PictDecoder::isPicture(samples::pictV2(30000, 30000, {})));
}

TEST(PictDecoder, AttachmentsHoldingAPictureDecodeIt)
{
    // The attachment is given only the name and the raw bytes, so a picture of the right size and
    // colour shows that it went through the decoder.
    const platform::TextAttachment attachment(
        QStringLiteral("image1.pict"),
        samples::pictV2(12, 9, samples::directBits32(12, 9, Qt::red)));
    ASSERT_TRUE(attachment.isPicture());
    EXPECT_EQ(attachment.picture().size(), QSize(12, 9));
    EXPECT_EQ(attachment.picture().pixelColor(6, 4), QColor(255, 0, 0));
}
