// Large hostile RTF files opened the way File ▸ Open opens them: groups nested 200,000 deep are
// more than the RTF reader takes, so the file opens as its plain source text (one line of
// 400,000 braces); a megabyte of bytes its code page does not hold opens as rich text with the
// text each byte gives on its own, a replacement character for each bad one.
#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "fileio/DocumentTypes.h"
#include "fileio/rich/RichFormatCodec.h"
#include "support/EditorFixture.h"
#include "support/FileTestHelpers.h"

#include <functional>

namespace {

const QByteArray Japanese =
    "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fcharset128 Gothic;}}\\f0 ";

// 日, a lead byte whose row cp932 leaves empty before '@', and a byte no character starts with:
// five bytes, so the file's stretches start at every offset within them.
const QByteArray BadUnit = "\x93\xfa\x85\x40\xff";

QByteArray hexEscaped(const QByteArray &bytes)
{
    QByteArray escaped;
    for (const char byte : bytes)
        escaped += "\\'" + QByteArray(1, byte).toHex();
    return escaped;
}

struct HostileRtf
{
    const char *name;
    std::function<QByteArray()> bytes;
    QByteArray unit = {}; // rich text of one unit, repeated; empty: the source as plain text
    int units = 0;
};

void PrintTo(const HostileRtf &file, std::ostream *out)
{
    *out << file.name;
}

QByteArray rtfNestedDeep()
{
    const int depth = 200'000;
    return "{\\rtf1\\ansi " + QByteArray(depth, '{') + "deep" + QByteArray(depth, '}') + "}";
}

// The text the reader gives for the unit alone, where no stretch of bytes is cut.
QString textOfOneUnit(const QByteArray &unit)
{
    const rich::RichReadOutcome outcome =
        rich::codecForDocumentType(DocumentTypeRTF)->read(Japanese + unit + "}", {});
    EXPECT_TRUE(outcome.ok) << outcome.fault.toStdString();
    return outcome.document.text.string();
}

class HostileRtfFile : public EditorFixture, public ::testing::WithParamInterface<HostileRtf>
{
};

} // namespace

TEST_P(HostileRtfFile, OpensWithItsText)
{
    const QByteArray bytes = GetParam().bytes();
    const QString file = makeFile(QStringLiteral("hostile.rtf"), bytes);
    Vx5Document *document =
        Vx5DocumentController::sharedDocumentController()->openFile(file, nullptr);
    ASSERT_TRUE(document);
    ASSERT_TRUE(waitUntilOpened({document}));
    if (GetParam().unit.isEmpty()) {
        EXPECT_FALSE(document->isRichText());
        EXPECT_TRUE(document->string() == QString::fromLatin1(bytes));
    } else {
        EXPECT_TRUE(document->isRichText());
        const QString unit = textOfOneUnit(GetParam().unit);
        EXPECT_TRUE(unit.startsWith(QStringLiteral("日\uFFFD@"))) << unit.toStdString();
        EXPECT_TRUE(document->string() == unit.repeated(GetParam().units))
            << "length " << document->string().size() << ", expected "
            << unit.size() * GetParam().units;
    }
    EXPECT_TRUE(alertMessages().isEmpty()) << alertMessages().join(u'\n').toStdString();
    EXPECT_EQ(filetest::readBytes(file), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    LargeFiles, HostileRtfFile,
    ::testing::Values(
        HostileRtf{"GroupsNested200000Deep", rtfNestedDeep},
        HostileRtf{"AMegabyteOfBadCp932Bytes",
                   [] { return Japanese + BadUnit.repeated(200'000) + "}"; }, BadUnit, 200'000},
        HostileRtf{"AMegabyteOfBadCp932Escapes",
                   [] { return Japanese + hexEscaped(BadUnit).repeated(50'000) + "}"; }, BadUnit,
                   50'000}),
    [](const auto &info) { return std::string(info.param.name); });
