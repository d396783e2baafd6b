// The sizes of dropped pictures and films, read from their headers only: MP4 and QuickTime from
// the first video track, MPEG from its sequence header, Flash from its frame, pictures without
// decoding; broken files answer nothing and no reader goes past 64 KB.
#include "fileio/MediaDimensions.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// The size field is big-endian and counts its own eight header bytes: 100 bytes of contents are
// written as 108. The type must have four characters, since exactly four are copied.
QByteArray mediaBox(const char *type, const QByteArray &contents)
{
    QByteArray bytes(4, '\0');
    qToBigEndian<quint32>(quint32(8 + contents.size()), bytes.data());
    return bytes + QByteArray(type, 4) + contents;
}

// Width and height fill the last eight bytes of the payload. Version 1 stores longer time fields
// ahead of them, so they move from offset 76 of 84 bytes to offset 88 of 96.
QByteArray mediaTrackHeader(int width, int height, int version = 0)
{
    QByteArray payload(version == 1 ? 96 : 84, '\0');
    payload[0] = char(version);
    const int offset = version == 1 ? 88 : 76;
    // Sizes are 16.16 fixed point. The width carries an extra half, so 320 is stored as 320.5, and
    // the tests still expect 320: the reader has to drop the fraction.
    qToBigEndian<quint32>(quint32(width) << 16 | 0x8000, payload.data() + offset);
    qToBigEndian<quint32>(quint32(height) << 16, payload.data() + offset + 4);
    return mediaBox("tkhd", payload);
}

// The header with the size comes before the handler that tells video from sound, so a reader must
// hold on to the size until it knows the kind of track.
QByteArray mediaTrack(const char *handler, int width, int height, int version = 0)
{
    QByteArray hdlr(24, '\0');
    // The handler type sits eight bytes into the payload. Four bytes replace four, so the length
    // stays 24.
    hdlr.replace(8, 4, QByteArray(handler, 4));
    return mediaBox("trak", mediaTrackHeader(width, height, version) +
                                mediaBox("mdia", mediaBox("hdlr", hdlr)));
}

// Wraps the bytes in a seekable in-memory device, which has to be open before the reader gets it.
std::optional<QSize> isoMovieSizeOf(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return MediaDimensions::isoMovieSize(buffer);
}

TEST(MediaDimensions, MP4TakesTheFirstVideoTrackWithASize)
{
    const QByteArray movie =
        mediaBox("ftyp", QByteArray("isom\0\0\0\0", 8)) +
        mediaBox("moov", mediaBox("mvhd", QByteArray(100, '\0')) + mediaTrack("soun", 0, 0) +
                             mediaTrack("vide", 0, 0) + mediaTrack("vide", 320, 240) +
                             mediaTrack("vide", 640, 480));
    // The sound track and the video track of size zero are passed over, and the later 640 x 480
    // track does not displace the first usable one.
    EXPECT_EQ(isoMovieSizeOf(movie), QSize(320, 240));
    // The film data may come first: the reader steps over it without reading it.
    const QByteArray large = mediaBox("ftyp", QByteArray(8, 'x')) +
                             mediaBox("mdat", QByteArray(3 * 1024 * 1024, '\0')) +
                             mediaBox("moov", mediaTrack("vide", 1920, 1080, 1));
    EXPECT_EQ(isoMovieSizeOf(large), QSize(1920, 1080));
    // The film holds over 3 MB, so a count below 1024 shows that the mdat contents were skipped.
    // The counter belongs to the latest read, so ask for it before reading anything else.
    EXPECT_LT(MediaDimensions::lastBytesRead(), 1024);
}

TEST(MediaDimensions, BrokenFilmsAnswerNothing)
{
    EXPECT_FALSE(isoMovieSizeOf(QByteArray()));
    // The sound track has a usable size here; its handler alone rules it out.
    EXPECT_FALSE(isoMovieSizeOf(mediaBox("moov", mediaTrack("soun", 320, 240))));
    QByteArray lying = mediaBox("moov", mediaTrack("vide", 320, 240));
    qToBigEndian<quint32>(0x7FFFFFFF, lying.data()); // a size beyond the file
    EXPECT_FALSE(isoMovieSizeOf(lying));
    // A reader that moved on by the stated size of zero would stay at this child for ever.
    QByteArray looping =
        mediaBox("moov", QByteArray(16, '\0')); // a child of size zero runs to the end
    EXPECT_FALSE(isoMovieSizeOf(looping));
    // The start code is followed by one byte, while the two 12-bit sizes need three.
    EXPECT_FALSE(MediaDimensions::mpegSize(QByteArray("\x00\x00\x01\xB3\x00", 5)));
    EXPECT_FALSE(MediaDimensions::flashSize(QByteArray("FWS")));
    EXPECT_FALSE(MediaDimensions::flashSize(QByteArray("CWS\x09\xff\xff\x00\x00garbage")));
}

TEST(MediaDimensions, MpegSequenceHeaderGivesTheSize)
{
    // The bytes 14 00 F0 hold two 12-bit numbers, 0x140 = 320 and 0x0F0 = 240. The filler in front
    // makes the reader search for the start code.
    const QByteArray head =
        QByteArray(100, '\x55') + QByteArray("\x00\x00\x01\xB3\x14\x00\xF0\x13", 8); // 320 x 240
    EXPECT_EQ(MediaDimensions::mpegSize(head), QSize(320, 240));
}

QByteArray flashFrameBytes(int width, int height)
{
    // RECT with 16-bit fields in twips: xMin 0, xMax w*20, yMin 0, yMax h*20.
    const int bits = 16;
    QByteArray out;
    quint64 accumulator = 0;
    int used = 0;
    // Writes the lowest count bits of value, highest bit first. Fields need not start on a byte
    // boundary, so bits gather in the accumulator until eight are there.
    auto put = [&](quint64 value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            accumulator = accumulator << 1 | ((value >> i) & 1);
            if (++used == 8) {
                out.append(char(accumulator));
                accumulator = 0;
                used = 0;
            }
        }
    };
    put(bits, 5);
    put(0, bits);
    put(quint64(width * 20), bits);
    put(0, bits);
    put(quint64(height * 20), bits);
    // 5 + 4 * 16 = 69 bits, so three zero bits fill up the ninth byte; without them the last bits
    // would never be appended.
    if (used)
        put(0, 8 - used);
    return out + QByteArray("\x00\x18\x01\x00", 4);
}

TEST(MediaDimensions, FlashFrameGivesTheSizePlainOrCompressed)
{
    const QByteArray body = flashFrameBytes(550, 400);
    QByteArray length(4, '\0');
    // The length is little-endian, unlike the movie boxes, and covers the eight header bytes plus
    // the body before compression, so both forms share it.
    qToLittleEndian<quint32>(quint32(8 + body.size()), length.data());
    EXPECT_EQ(MediaDimensions::flashSize("FWS\x06" + length + body), QSize(550, 400));
    const QByteArray compressed = qCompress(body).mid(4); // the zlib stream alone
    EXPECT_EQ(MediaDimensions::flashSize("CWS\x06" + length + compressed), QSize(550, 400));
}

TEST(MediaDimensions, PicturesAreMeasuredAndOtherFilesAreNot)
{
    QTemporaryDir folder;
    const QString png = folder.filePath("logo.png");
    QImage image(120, 40, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(png));
    EXPECT_EQ(MediaDimensions::imageSize(png), QSize(120, 40));
    // The name promises a PNG but the contents are text, so a reader trusting the extension would
    // be caught here.
    QFile text(folder.filePath("fake.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    EXPECT_FALSE(MediaDimensions::imageSize(text.fileName()));
    EXPECT_FALSE(MediaDimensions::movieSize(folder.filePath("missing.mov")));
}

} // namespace
