// The RTF and RTFD readers given damaged files: every cut and every flipped copy is read or
// refused with a reason.
#include "ReaderTorture.h"

#include "fileio/DocumentTypes.h"
#include "fileio/rich/RichFormatCodec.h"
#include "platform/text/RichTextAttributes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray pngHex()
{
    QImage image(QSize(6, 4), QImage::Format_RGB32);
    image.fill(Qt::blue);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data().toHex();
}

// A file that reaches every part of the reader: tables, code pages, fields, pictures, info.
QByteArray rtfSample()
{
    return "{\\rtf1\\ansi\\ansicpg1252\\cocoartf1000\\deff0{\\fonttbl\\f0\\fswiss Helvetica;"
           "{\\f1\\fnil\\fcharset128 \\'96\\'be\\'92\\'a9;}}\n"
           "{\\colortbl;\\red255\\green0\\blue0;}{\\info{\\title T}{\\creatim\\yr2026\\mo1\\dy2}}\n"
           "\\paperw11900\\margl1440\\pard\\qc\\li720\\fi-360\\tx720\\tqr\\tx2880\\sl360\\slmult1 "
           "\\b\\cf1 Bold\\b0\\cf0 \\ul u\\ulnone \\super s\\nosupersub \\f1 \\'93\\'fa\\f0 "
           "\\uc2\\u26085\\'93\\'fa\\uc1 \\u-162?\\par\n"
           "{\\field{\\*\\fldinst{HYPERLINK \"https://example.org\"}}{\\fldrslt link}}\\tab\n"
           "\\trowd\\cellx100\\intbl a\\cell b\\cell\\row{\\footnote n}{\\*\\unknown x}\n"
           "{\\pict\\pngblip\\picw6\\pich4\\picwgoal120\\pichgoal80 " +
           pngHex() +
           "}\n"
           "{\\pict\\macpict\\bin4 \x01\x02\x03\x04}\\page end\\par}\n";
}

torture::Reader rtfReader()
{
    const rich::RichFormatCodec *codec = rich::codecForDocumentType(DocumentTypeRTF);
    return [codec](const QByteArray &bytes, QString *fault) {
        const rich::RichReadOutcome outcome = codec->read(bytes, {});
        *fault = outcome.fault;
        return outcome.ok;
    };
}

} // namespace

TEST(RtfRobustness, TheSampleReadsWhole)
{
    const rich::RichReadOutcome outcome =
        rich::codecForDocumentType(DocumentTypeRTF)->read(rtfSample(), {});
    ASSERT_TRUE(outcome.ok) << qPrintable(outcome.fault);
    EXPECT_TRUE(outcome.document.text.string().endsWith(QStringLiteral("\fend\n")));
}

TEST(RtfRobustness, CutAndFlippedFilesAreReadOrRefusedWithAReason)
{
    const torture::Tally cuts = torture::cutAtEveryByte(rtfSample(), rtfReader());
    EXPECT_EQ(cuts.refusedWithoutReason, 0);
    EXPECT_GT(cuts.readable, 0);
    const torture::Tally flips = torture::flipBytes(rtfSample(), rtfReader());
    EXPECT_EQ(flips.refusedWithoutReason, 0);
    EXPECT_GT(flips.readable, 0);
}

TEST(RtfRobustness, DeepNestingIsRefusedWithAMessage)
{
    for (const QByteArray &deep :
         {QByteArray("{\\rtf1 ") + QByteArray(100000, '{'),
          QByteArray("{\\rtf1 ") + QByteArray(5000, '{') + QByteArray(5000, '}')}) {
        QString fault;
        EXPECT_FALSE(rtfReader()(deep, &fault));
        EXPECT_FALSE(fault.isEmpty());
    }
}

// A long run of bytes the code page does not hold reads as each stretch of it reads alone,
// wherever the reader's windows cut it: a character for each good sequence, U+FFFD for each
// bad byte.
TEST(RtfRobustness, RunsOfBadBytesReadAsTheirPiecesDo)
{
    const rich::RichFormatCodec *codec = rich::codecForDocumentType(DocumentTypeRTF);
    const auto textOf = [codec](int codePage, const QByteArray &bytes) {
        const QByteArray rtf =
            "{\\rtf1\\ansi\\ansicpg" + QByteArray::number(codePage) + " " + bytes + "}";
        const rich::RichReadOutcome outcome = codec->read(rtf, {});
        EXPECT_TRUE(outcome.ok) << outcome.fault.toStdString();
        return outcome.document.text.string();
    };
    // Good double-byte characters, lead bytes before bytes that cannot follow them, lone high
    // bytes: seven bytes, so the windows cut the run at every offset within it.
    const QByteArray unit = "\x93\xfa\x85\x40\xff\x81\x7f";
    for (const int codePage : {932, 936, 949, 950, 1252, 65001}) {
        SCOPED_TRACE(codePage);
        const QString one = textOf(codePage, unit);
        EXPECT_FALSE(one.isEmpty());
        EXPECT_EQ(textOf(codePage, unit.repeated(3'000)), one.repeated(3'000));
    }
    EXPECT_TRUE(textOf(932, unit).contains(QChar(QChar::ReplacementCharacter)));
}

TEST(RtfRobustness, DamagedPackagesAreReadOrRefusedWithAReason)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString package = folder.filePath(QStringLiteral("Damaged.rtfd"));
    ASSERT_TRUE(QDir().mkpath(package));
    const QByteArray text =
        "{\\rtf1 a{{\\NeXTGraphic ../x.png \\width20\\height20\n}\\uc0\\u65532 }"
        "{{\\NeXTGraphic /etc/passwd\n}\\uc0\\u65532 }b\\par}";
    const rich::RichFormatCodec *codec = rich::codecForDocumentType(DocumentTypeRTFD);
    const torture::Reader read = [&](const QByteArray &bytes, QString *fault) {
        QFile file(QDir(package).filePath(QStringLiteral("TXT.rtf")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        file.write(bytes);
        file.close();
        const rich::RichReadOutcome outcome = codec->read({}, {package, -1});
        *fault = outcome.fault;
        const platform::AttributedString &text = outcome.document.text;
        text.runs().enumerate(
            {0, text.length()}, [](platform::Range, const platform::Attributes &a) {
                EXPECT_FALSE(a.contains(platform::AttachmentAttributeName)); // nothing from outside
                return true;
            });
        return outcome.ok;
    };
    const torture::Tally cuts = torture::cutAtEveryByte(text, read);
    EXPECT_EQ(cuts.refusedWithoutReason, 0);
    const torture::Tally flips = torture::flipBytes(text, read, 100);
    EXPECT_EQ(flips.refusedWithoutReason, 0);
}
