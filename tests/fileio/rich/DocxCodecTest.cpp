// docx: the fixture's heading, bold red word, indent, picture, link and information read as
// the text's attributes.
#include "fileio/DocumentTypes.h"
#include "fileio/rich/RichFormatCodec.h"
#include "fileio/rich/robustness/OfficeFixtures.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/RichTextAttributes.h"

#include <QDateTime>
#include <QUrl>

#include <gtest/gtest.h>

using namespace platform;

namespace {
// The result is dereferenced as it comes, so these tests rely on a codec being registered for the
// docx type.
const rich::RichFormatCodec &docxCodec()
{
    return *rich::codecForDocumentType(DocumentTypeOfficeOpenXML);
}

// A failed read is recorded with its fault, and the test goes on with whatever document came back:
// ASSERT_TRUE cannot be used in a function that returns a value.
rich::RichDocument readFixture()
{
    const rich::RichReadOutcome outcome = docxCodec().read(fixtures::officeFixture("docx"), {});
    EXPECT_TRUE(outcome.ok) << outcome.fault.toStdString();
    return outcome.document;
}

// Gives -1 when the words are missing. The bytes are decoded as UTF-8, which lets a caller search
// for U+FFFC as well.
qsizetype docxIndexOf(const AttributedString &text, const char *what)
{
    return text.string().indexOf(QString::fromUtf8(what));
}

// Where no paragraph style is set this gives a default one, so an expected value that equals the
// default would not prove that the attribute is there.
ParagraphStyle paragraphStyleAt(const AttributedString &text, qsizetype index)
{
    return text.attributeAt(ParagraphStyleAttributeName, index).value<ParagraphStyle>();
}
} // namespace

TEST(DocxCodec, FixtureIsRecognisedByItsBytes)
{
    EXPECT_EQ(documentFormatOfContents(fixtures::officeFixture("docx")),
              DocumentFormat::OfficeOpenXML);
}

TEST(DocxCodec, FixtureReadsItsTextInParagraphs)
{
    const rich::RichDocument document = readFixture();
    // The picture takes one character, U+FFFC, in a paragraph of its own, and no line end follows
    // the last paragraph.
    EXPECT_EQ(document.text.string(),
              QStringLiteral("Quarterly Report\nThe urgent items follow.\nThis paragraph is "
                             "indented by one inch.\n\uFFFC\nSee the full report."));
    EXPECT_EQ(document.documentAttributes.value("DocumentType").toString(),
              DocumentFormat::OfficeOpenXML);
    // The HTML tests look for this key as the mark of a lossy read; the fixture must read without
    // it.
    EXPECT_FALSE(document.documentAttributes.contains("Converted"));
}

TEST(DocxCodec, HeadingTakesItsStyleChain)
{
    const rich::RichDocument document = readFixture();
    const QFont heading = document.text.attributeAt(FontAttributeName, 0).value<QFont>();
    EXPECT_EQ(heading.family(), QStringLiteral("Liberation Sans")); // from the base style
    EXPECT_EQ(heading.pointSizeF(), 20);
    EXPECT_TRUE(heading.bold());
    EXPECT_EQ(paragraphStyleAt(document.text, 0).alignment, TextAlignment::Center);
    EXPECT_EQ(paragraphStyleAt(document.text, 0).paragraphSpacing, 6); // document defaults
}

TEST(DocxCodec, BoldRedWordAndPlainNeighbours)
{
    const rich::RichDocument document = readFixture();
    const qsizetype urgent = docxIndexOf(document.text, "urgent");
    const QFont font = document.text.attributeAt(FontAttributeName, urgent).value<QFont>();
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(font.family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(document.text.attributeAt(ForegroundColorAttributeName, urgent).value<QColor>(),
              QColor(Qt::red));
    // Two characters before "urgent" is the last letter of "The"; one before would be the space
    // between the words.
    EXPECT_FALSE(document.text.attributeAt(FontAttributeName, urgent - 2).value<QFont>().bold());
    // Plain text carries no colour attribute at all, rather than an explicit black.
    EXPECT_FALSE(document.text.attributeAt(ForegroundColorAttributeName, urgent - 2).isValid());
}

TEST(DocxCodec, IndentPictureAndLink)
{
    const rich::RichDocument document = readFixture();
    const ParagraphStyle indented =
        paragraphStyleAt(document.text, docxIndexOf(document.text, "This paragraph"));
    // One inch is 72 points, which docx writes as 1440 twentieths of a point. Both values are
    // measured from the margin, so indenting the whole paragraph gives the first line the same 72
    // as the rest.
    EXPECT_EQ(indented.headIndent, 72);
    EXPECT_EQ(indented.firstLineHeadIndent, 72);

    const auto attachment =
        document.text.attributeAt(AttachmentAttributeName, docxIndexOf(document.text, "\uFFFC"))
            .value<TextAttachment>();
    // Stops here when there is no attachment, since the lines below ask it for its picture.
    ASSERT_FALSE(attachment.isNull());
    EXPECT_EQ(attachment.fileName(), QStringLiteral("picture.png"));
    EXPECT_EQ(attachment.shownSize(), QSizeF(48, 48));
    // A pixel of the right colour shows that the image was decoded, not just its name and size
    // carried over.
    EXPECT_EQ(attachment.picture().pixelColor(10, 10), QColor(Qt::blue));

    const qsizetype link = docxIndexOf(document.text, "full report");
    EXPECT_EQ(document.text.attributeAt(LinkAttributeName, link).toUrl(),
              QUrl("https://example.com/report"));
    EXPECT_EQ(document.text.attributeAt(UnderlineStyleAttributeName, link).toInt(),
              UnderlineStyleSingle);
    // "See" stands in the same paragraph just before the link, so the attribute must cover the
    // link's own words and not the paragraph.
    EXPECT_FALSE(
        document.text.attributeAt(LinkAttributeName, docxIndexOf(document.text, "See")).isValid());
}

TEST(DocxCodec, InformationAndPage)
{
    const QVariantMap attributes = readFixture().documentAttributes;
    EXPECT_EQ(attributes.value("Title").toString(), QStringLiteral("Quarterly Report"));
    EXPECT_EQ(attributes.value("Author").toString(), QStringLiteral("Hana Sato"));
    // Both sides are compared as moments in time, so a result in local time passes too if it means
    // 9:30 UTC.
    EXPECT_EQ(attributes.value("CreationTime").toDateTime(),
              QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC));
    // A4 in points: docx gives page sizes in twentieths of a point, and 11906 / 20 = 595.3 and
    // 16838 / 20 = 841.9.
    EXPECT_EQ(attributes.value("PaperSize").toSizeF(), QSizeF(595.3, 841.9));
    EXPECT_EQ(attributes.value("LeftMargin").toDouble(), 72);
}
