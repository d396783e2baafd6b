// The picture decoder given damaged pictures: every prefix and flipped bytes of pictures with
// each bitmap opcode. Each answers an image or a fault, within the size bound.
#include "fileio/rich/PictDecoder.h"
#include "fileio/rich/robustness/OldFormatSamples.h"
#include "fileio/rich/robustness/ReaderTorture.h"

#include <gtest/gtest.h>

namespace {

bool decodes(const QByteArray &bytes, QString *fault)
{
    const PictDecoder::Outcome outcome = PictDecoder::decode(bytes);
    if (outcome.image.isNull()) {
        *fault = outcome.fault;
        return false;
    }
    EXPECT_LE(qint64(outcome.image.width()) * outcome.image.height(), PictDecoder::MaximumPixels);
    return true;
}

} // namespace

TEST(PictRobustness, DamagedPicturesDecodeOrAreRefusedWithAReason)
{
    using namespace samples;
    const QByteArray pictures[] = {
        pictV2(20, 10, packBitsIndexed(20, 10, Qt::blue)),
        pictV2(30, 12, directBits32(30, 12, Qt::red)),
        pictV2(16, 8, directBits16(16, 8, 31, 0, 0)),
        pictV2(16, 6, bitsRect1(16, 6)),
        pictV2(16, 16, quickTimeJpeg(16, 16, Qt::green)),
        pictV2(40, 20, drawingOnly()),
    };
    for (const QByteArray &good : pictures) {
        for (const torture::Tally &tally :
             {torture::cutAtEveryByte(good, decodes), torture::flipBytes(good, decodes)}) {
            EXPECT_GT(tally.reads, 0);
            EXPECT_EQ(tally.refusedWithoutReason, 0);
        }
    }
}

TEST(PictRobustness, HugeBoundsAndRowsAreRefused)
{
    using namespace samples;
    // A bitmap claiming 8000 x 8000 pixels inside a small frame, and rows wider than their bytes.
    QByteArray huge = directBits32(8000, 8000, Qt::red).left(60);
    const PictDecoder::Outcome outcome = PictDecoder::decode(pictV2(10, 10, huge));
    EXPECT_FALSE(outcome.fault.isEmpty());
    QByteArray narrow = packBitsIndexed(20, 2, Qt::red);
    narrow[3] = char(4); // four row bytes for twenty 8-bit pixels
    EXPECT_FALSE(PictDecoder::decode(pictV2(20, 2, narrow)).fault.isEmpty());
}
