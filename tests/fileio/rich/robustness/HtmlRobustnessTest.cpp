/*
 * Gives the HTML reader damaged copies of a styled page and a set of awkward inputs, and checks
 * that each call returns and that a refusal carries a reason. Both tests go through readHtml,
 * which turns the reader's outcome into the success flag and fault text that the torture helpers
 * expect.
 */
#include "fileio/DocumentTypes.h"
#include "fileio/rich/HtmlReader.h"
#include "fileio/rich/RichFormatCodec.h"

#include "fileio/rich/robustness/ReaderTorture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray styledHtml()
{
    QFile file(QStringLiteral(VX_TEST_DATA_DIR "/rich/html/styled.html"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool readHtml(const QByteArray &bytes, QString *fault)
{
    const rich::RichReadOutcome outcome = HtmlReader::read(bytes, {QString(), -1});
    if (!outcome.ok)
        *fault = outcome.fault;
    return outcome.ok;
}

} // namespace

TEST(HtmlRobustness, CutAndFlippedCopiesAnswer)
{
    const QByteArray good = styledHtml();
    // styledHtml returns an empty array when the file cannot be opened, and damaging nothing would
    // test nothing.
    ASSERT_FALSE(good.isEmpty());
    for (const torture::Tally &tally :
         {torture::cutAtEveryByte(good, readHtml), torture::flipBytes(good, readHtml)}) {
        EXPECT_GT(tally.reads, 0);
        EXPECT_EQ(tally.refusedWithoutReason, 0);
    }
}

TEST(HtmlRobustness, HostileShapesAreReadOrRefusedWithAReason)
{
    // The UTF-16 sample states its length of 8 because it contains zero bytes, at which a plain C
    // string would end.
    const QByteArray shapes[] = {
        QByteArray("<div>").repeated(100000),
        QByteArray("<table><tr><td>").repeated(400),
        QByteArray("<!--").repeated(1000) + "<b>",
        QByteArray(
            "<!DOCTYPE x [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><p>&b;&b;</p>"),
        QByteArray("<p style=\"margin: 1e308px; font-size: -5pt; line-height: 99999999%\">x</p>"),
        QByteArray("<img src=\"/etc/passwd\"><img src=\"file:///etc/passwd\"><img src=\"\">"),
        QByteArray("\xFF\xFE<\0p\0>\0", 8),
        QByteArray("<"),
        QByteArray(),
    };
    for (const QByteArray &shape : shapes) {
        QString fault;
        const bool ok = readHtml(shape, &fault);
        EXPECT_TRUE(ok || !fault.isEmpty());
    }
    // Either answer was accepted in the loop, but 100000 nested div elements must be refused.
    QString fault;
    EXPECT_FALSE(readHtml(shapes[0], &fault));
    EXPECT_FALSE(fault.isEmpty());
}
