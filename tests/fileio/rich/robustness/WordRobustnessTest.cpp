/*
 * Feeds the Word codec good, damaged and foreign files and checks that a refusal comes with a
 * reason. Good input is two stored files and one the codec writes itself. Every read goes through
 * readWord, whose signature lets the torture helpers call it on each damaged copy.
 */
#include "fileio/DocumentTypes.h"
#include "fileio/rich/RichFormatCodec.h"
#include "platform/text/LayoutManager.h"

#include "fileio/rich/robustness/ReaderTorture.h"

#include <QFile>
#include <QFont>

#include <gtest/gtest.h>

namespace {
const rich::RichFormatCodec &word()
{
    return *rich::codecForDocumentType(DocumentTypeWord);
}

QByteArray wordFixture(const char *name)
{
    QFile file(QStringLiteral(VX_TEST_DATA_DIR "/rich/word/") + QString::fromLatin1(name));
    // A file that cannot be opened gives empty bytes, which the damage test turns into a failure
    // before reading.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool readWord(const QByteArray &bytes, QString *fault)
{
    // The fault is overwritten on success too, so a caller may use one string for several reads.
    const rich::RichReadOutcome outcome = word().read(bytes, {});
    *fault = outcome.fault;
    return outcome.ok;
}

QByteArray ourFile()
{
    QFont font;
    font.setFamily(QStringLiteral("Arial"));
    font.setPointSize(11);
    platform::AttributedString text(QStringLiteral("One\nTwo bold\n"),
                                    {{platform::FontAttributeName, font}});
    // The text holds its own copy of the font, so only "Two", at 4 to 6, turns bold.
    font.setBold(true);
    text.addAttribute({4, 3}, platform::FontAttributeName, font);
    return word().write({text, {}}, {}).contents;
}

// Little-endian 32-bit value at a place of a copy.
QByteArray withU32(QByteArray bytes, qsizetype at, quint32 value)
{
    // Lowest byte first: 0x00FFFFF0 is stored as F0 FF FF 00.
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (8 * i));
    return bytes;
}
} // namespace

TEST(WordRobustness, DamagedCopiesAnswerWithAReason)
{
    for (const QByteArray &good :
         {wordFixture("styled.doc"), wordFixture("lossy.doc"), ourFile()}) {
        ASSERT_FALSE(good.isEmpty());
        QString fault;
        ASSERT_TRUE(readWord(good, &fault)) << fault.toStdString();
        const torture::Tally cut = torture::cutAtEveryByte(good, readWord, 512);
        EXPECT_EQ(cut.refusedWithoutReason, 0);
        EXPECT_GT(cut.reads, 0);
        const torture::Tally flipped = torture::flipBytes(good, readWord, 300);
        // Flipped bytes must leave some copies readable, or the run would only exercise early
        // refusals.
        EXPECT_EQ(flipped.refusedWithoutReason, 0);
        EXPECT_GT(flipped.readable, 0);
    }
}

TEST(WordRobustness, ChainsThatLoopOrLeaveTheFileAreRefused)
{
    const QByteArray good = ourFile();
    // The first sector of the allocation table (its number at 0x4C) names where each chain goes:
    // the directory's first sector pointing at itself loops; a far sector leaves the file.
    const quint32 fatSector = quint32(uchar(good[0x4C])) | quint32(uchar(good[0x4D])) << 8;
    // The low 16 bits of a sector number are enough for a file this small.
    const quint32 directory = quint32(uchar(good[0x30])) | quint32(uchar(good[0x31])) << 8;
    // The 512-byte header comes before sector 0, hence the + 1, and each table entry takes 4
    // bytes. With the table in sector 0 and the directory in sector 1 the entry is at 512 + 4 =
    // 516.
    const qsizetype entry = 512 * (qsizetype(fatSector) + 1) + 4 * qsizetype(directory);
    // The third copy leaves the table alone and spoils the header's directory number, so the
    // chain's very first step leaves the file.
    for (const QByteArray &bad : {withU32(good, entry, directory), withU32(good, entry, 0x00FFFFF0),
                                  withU32(good, 0x30, 0x00FFFFF0)}) {
        QString fault;
        EXPECT_FALSE(readWord(bad, &fault));
        EXPECT_FALSE(fault.isEmpty());
    }
}

TEST(WordRobustness, WrongFilesAreNamedForWhatTheyAre)
{
    QString fault;
    EXPECT_FALSE(readWord(QByteArray("plain words, not a compound file"), &fault));
    EXPECT_TRUE(fault.contains(QStringLiteral("not an OLE2"))) << fault.toStdString();
    EXPECT_FALSE(readWord(wordFixture("word95.doc"), &fault));
    EXPECT_TRUE(fault.contains(QStringLiteral("Word 95"))) << fault.toStdString();
    EXPECT_FALSE(readWord(wordFixture("encrypted.doc"), &fault));
    EXPECT_TRUE(fault.contains(QStringLiteral("encrypted"))) << fault.toStdString();
}
