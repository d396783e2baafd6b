// docx, odt, Word XML and web archive readers given damaged, hostile and oversized files: every
// read answers, and every refusal says why.
#include "fileio/DocumentTypes.h"
#include "fileio/rich/RichFormatCodec.h"
#include "fileio/rich/ZipPackage.h"
#include "fileio/rich/robustness/OfficeFixtures.h"
#include "fileio/rich/robustness/ReaderTorture.h"
#include "platform/text/RichTextAttributes.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {
// The type is captured by value, so the returned reader stays usable after this call. The fault is
// copied on success as well as on failure.
torture::Reader readerFor(int type)
{
    return [type](const QByteArray &bytes, QString *fault) {
        const rich::RichReadOutcome outcome = rich::codecForDocumentType(type)->read(bytes, {});
        *fault = outcome.fault;
        return outcome.ok;
    };
}

QByteArray wordXmlFixture()
{
    QFile file(QStringLiteral(VX_TEST_DATA_DIR "/rich/wordxml/fixture.xml"));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// A web archive of a short styled text with a picture, as our writer makes it.
QByteArray webArchiveSample()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    // The buffer writes straight into png, which therefore holds the encoded picture once save
    // returns.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    platform::AttributedString text(QStringLiteral("Web \uFFFC archive\nsecond line"));
    // "Web " takes indices 0 to 3, so the placeholder character that carries the picture is at
    // index 4.
    text.addAttribute({4, 1}, platform::AttachmentAttributeName,
                      QVariant::fromValue(platform::TextAttachment("dot.png", png)));
    return rich::codecForDocumentType(DocumentTypeWebArchive)->write({text, {}}, {}).contents;
}

// One format under test. The sample is a function and not a byte array, so it is built when a test
// runs and not while the tests are being registered. The name becomes part of the test's name,
// where GoogleTest allows only letters, digits and underscores.
struct DamageCase
{
    const char *name;
    int type;
    std::function<QByteArray()> good;
};

class OfficeDamage : public testing::TestWithParam<DamageCase>
{
};

// A docx package of the given document part (and more parts), otherwise minimal.
QByteArray docxWith(const QByteArray &document, QList<rich::ZipPackage::Entry> more = {})
{
    QList<rich::ZipPackage::Entry> entries{{"[Content_Types].xml", "<Types/>"},
                                           {"word/document.xml", document}};
    entries += more;
    return rich::ZipPackage::write(entries).value_or(QByteArray());
}

rich::RichReadOutcome readDocx(const QByteArray &bytes)
{
    return rich::codecForDocumentType(DocumentTypeOfficeOpenXML)->read(bytes, {});
}

// Opens the document and body elements and leaves them open; each user has to append the closing
// tags.
const QByteArray body = "<w:document xmlns:w=\"w\" xmlns:r=\"r\"><w:body>";
} // namespace

TEST_P(OfficeDamage, CutAtEveryByte)
{
    const QByteArray good = GetParam().good();
    ASSERT_FALSE(good.isEmpty());
    const torture::Tally tally = torture::cutAtEveryByte(good, readerFor(GetParam().type), 600);
    EXPECT_EQ(tally.refusedWithoutReason, 0);
    // Without this check the test would also pass if no damaged copy had been read at all.
    EXPECT_GT(tally.reads, 0);
}

TEST_P(OfficeDamage, FlippedBytes)
{
    const torture::Tally tally =
        torture::flipBytes(GetParam().good(), readerFor(GetParam().type), 300);
    EXPECT_EQ(tally.refusedWithoutReason, 0);
    // Ties the tally to the 300 requested above, so each requested copy must have reached the
    // reader.
    EXPECT_EQ(tally.reads, 300);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, OfficeDamage,
    testing::Values(DamageCase{"docx", DocumentTypeOfficeOpenXML,
                               [] { return fixtures::officeFixture("docx"); }},
                    DamageCase{"odt", DocumentTypeOpenDocument,
                               [] { return fixtures::officeFixture("odt"); }},
                    DamageCase{"WordXml", DocumentTypeWordXML, wordXmlFixture},
                    DamageCase{"WebArchive", DocumentTypeWebArchive, webArchiveSample}),
    [](const testing::TestParamInfo<DamageCase> &info) { return std::string(info.param.name); });

// The 4 MiB of spaces (4 << 20 is 4194304 bytes) shrink to a few kilobytes in the zip. The package
// itself is small, and only the unpacked size can give the part away.
TEST(OfficeHostile, OverlyCompressedPartIsRefused)
{
    const QByteArray padded = body + QByteArray(4 << 20, ' ') + "</w:body></w:document>";
    const rich::RichReadOutcome outcome = readDocx(docxWith(padded));
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.fault.contains("too large")) << outcome.fault.toStdString();
}

// Covers both ways in: a bare Word XML file with an entity that points at a local file, and a docx
// part with an entity defined inline. Refusing at the DOCTYPE means that neither entity is ever
// expanded.
TEST(OfficeHostile, DoctypeIsRefusedAndNoEntityResolved)
{
    const QByteArray xml = "<?xml version=\"1.0\"?><!DOCTYPE w:wordDocument [<!ENTITY x "
                           "SYSTEM \"file:///etc/passwd\">]><w:wordDocument xmlns:w=\"w\">"
                           "<w:body><w:p><w:r><w:t>&x;</w:t></w:r></w:p></w:body></w:wordDocument>";
    const rich::RichReadOutcome outcome =
        rich::codecForDocumentType(DocumentTypeWordXML)->read(xml, {});
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.fault.contains("DOCTYPE")) << outcome.fault.toStdString();
    const rich::RichReadOutcome packaged =
        readDocx(docxWith("<!DOCTYPE d [<!ENTITY x \"boom\">]>" + body + "</w:body></w:document>"));
    EXPECT_FALSE(packaged.ok);
    EXPECT_TRUE(packaged.fault.contains("DOCTYPE"));
}

TEST(OfficeHostile, NestingBeyondTheBoundIsRefused)
{
    // Opening and closing tags are balanced, so the XML is well formed and depth is the only
    // ground for refusal. Both loops must use the same count to keep it so.
    QByteArray deep = body;
    for (int i = 0; i < rich::MaximumNestingDepth + 10; ++i)
        deep += "<w:sdt>";
    for (int i = 0; i < rich::MaximumNestingDepth + 10; ++i)
        deep += "</w:sdt>";
    deep += "</w:body></w:document>";
    const rich::RichReadOutcome outcome = readDocx(docxWith(deep));
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.fault.contains("deeper")) << outcome.fault.toStdString();
}

TEST(OfficeHostile, NamesThatClimbOutAreNotFollowed)
{
    const QByteArray document = body + "<w:p><w:r><w:t>before</w:t></w:r><w:r><w:drawing><a:blip "
                                       "xmlns:a=\"a\" r:embed=\"rId9\"/></w:drawing></w:r></w:p>"
                                       "</w:body></w:document>";
    // Relative to the word folder, the target resolves to "../secret.png", one level above the
    // package root. An entry with exactly that name is added below, so a reader that merely looked
    // up the resolved path would find it.
    const QByteArray relationships = "<Relationships><Relationship Id=\"rId9\" Type=\"x/image\" "
                                     "Target=\"../../secret.png\"/></Relationships>";
    const rich::RichReadOutcome outcome =
        readDocx(docxWith(document, {{"word/_rels/document.xml.rels", relationships},
                                     {"../secret.png", "not for reading"}}));
    ASSERT_TRUE(outcome.ok) << outcome.fault.toStdString();
    EXPECT_EQ(outcome.document.text.string(), QStringLiteral("before"));
    // The picture that was not followed counts as lost content, so the read succeeds but is marked
    // as lossy.
    EXPECT_EQ(outcome.document.documentAttributes.value("Converted").toInt(), -1);

    // The same rule at package level: a name that climbs out and an absolute name are left out of
    // the listing, while the package still opens and keeps its ordinary entry.
    QString fault;
    const auto package = rich::ZipPackage::open(
        rich::ZipPackage::write({{"../evil.xml", "x"}, {"/abs.xml", "y"}, {"ok.xml", "z"}})
            .value_or(QByteArray()),
        &fault);
    ASSERT_TRUE(package);
    EXPECT_EQ(package->names(), QList<QString>{"ok.xml"});
}

TEST(OfficeHostile, StyleChainsThatLoopEnd)
{
    // Style A is based on B and B on A, so following the chain without a stop would never end.
    // Only the text is checked; which formatting results from the loop is left open.
    const QByteArray styles =
        "<w:styles xmlns:w=\"w\"><w:style w:type=\"paragraph\" w:styleId=\"A\"><w:basedOn "
        "w:val=\"B\"/></w:style><w:style w:type=\"paragraph\" w:styleId=\"B\"><w:basedOn "
        "w:val=\"A\"/><w:rPr><w:b/></w:rPr></w:style></w:styles>";
    const QByteArray document = body + "<w:p><w:pPr><w:pStyle w:val=\"A\"/></w:pPr><w:r><w:t>loop"
                                       "</w:t></w:r></w:p></w:body></w:document>";
    const rich::RichReadOutcome outcome =
        readDocx(docxWith(document, {{"word/styles.xml", styles}}));
    ASSERT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.document.text.string(), QStringLiteral("loop"));
}

TEST(OfficeHostile, NoZipAndNoBodyAreNamed)
{
    // Three stages of failure: no bytes at all, a zip signature followed by garbage, and a valid
    // package whose document part has no body.
    for (const QByteArray &bytes :
         {QByteArray(), QByteArray("PK\x03\x04garbage"), docxWith("<w:document xmlns:w=\"w\"/>")}) {
        const rich::RichReadOutcome outcome = readDocx(bytes);
        EXPECT_FALSE(outcome.ok);
        EXPECT_FALSE(outcome.fault.isEmpty());
    }
}
