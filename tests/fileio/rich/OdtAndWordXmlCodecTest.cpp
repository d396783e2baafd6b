// odt and Word XML: the fixtures' heading, bold red word, indent, picture, link, information
// and page read as the text's attributes; what the text cannot hold marks the read converted.
#include "fileio/DocumentTypes.h"
#include "fileio/rich/RichFormatCodec.h"
#include "fileio/rich/robustness/OfficeFixtures.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/RichTextAttributes.h"

#include <QDateTime>
#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

using namespace platform;

namespace {
// Reads one odt and one Word XML fixture of the same content and checks the text, attributes and
// document information that come out. A FixtureCase carries what differs between the two, such as
// sizes and the text of a table, so the tests themselves are shared. Each test reads the fixture
// afresh through the codec for its document type, and positions are found by searching the text
// rather than by fixed numbers.
struct FixtureCase
{
    const char *name;
    int type;
    QString format;
    QString extraText; // what a flattened table adds
    QSizeF pictureSize;
    QSizeF paperSize;
};

QByteArray fixtureBytes(const FixtureCase &c)
{
    if (c.type == DocumentTypeOpenDocument)
        return fixtures::officeFixture("odt");
    // The literals are joined at compile time, so VX_TEST_DATA_DIR must be defined as a quoted
    // string.
    QFile file(QStringLiteral(VX_TEST_DATA_DIR "/rich/wordxml/fixture.xml"));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

class OfficeFixture : public testing::TestWithParam<FixtureCase>
{
protected:
    // Uses EXPECT and not ASSERT because a function that returns a value cannot be left by ASSERT.
    // After a failed read the test goes on with whatever document came back, and the fault text is
    // in the report.
    rich::RichDocument read()
    {
        const rich::RichReadOutcome outcome =
            rich::codecForDocumentType(GetParam().type)->read(fixtureBytes(GetParam()), {});
        EXPECT_TRUE(outcome.ok) << outcome.fault.toStdString();
        return outcome.document;
    }
};

// Gives the first match, case sensitive, or -1 when there is none. The text is taken as UTF-8, so
// the picture's character U+FFFC can be searched for too.
qsizetype indexOf(const AttributedString &text, const char *what)
{
    return text.string().indexOf(QString::fromUtf8(what));
}
} // namespace

TEST_P(OfficeFixture, RecognisedByItsBytes)
{
    // Recognition gets the bytes alone, with no file name or extension to help it.
    EXPECT_EQ(documentFormatOfContents(fixtureBytes(GetParam())), GetParam().format);
}

TEST_P(OfficeFixture, TextHeadingAndRedWord)
{
    const rich::RichDocument document = read();
    const AttributedString &text = document.text;
    // Pins the whole string, so a stray or missing paragraph break shows here. The picture takes
    // one character, U+FFFC, on a line of its own, and the cells of the odt table follow as lines
    // at the end.
    EXPECT_EQ(text.string(), QStringLiteral("Quarterly Report\nThe urgent items follow.\nThis "
                                            "paragraph is indented by one inch.\n\uFFFC\nSee the "
                                            "full report.") +
                                 GetParam().extraText);
    // Position 0 lies in the heading, whose font, size and alignment differ from the body's.
    const QFont heading = text.attributeAt(FontAttributeName, 0).value<QFont>();
    EXPECT_EQ(heading.family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(heading.pointSizeF(), 20);
    EXPECT_TRUE(heading.bold());
    EXPECT_EQ(text.attributeAt(ParagraphStyleAttributeName, 0).value<ParagraphStyle>().alignment,
              TextAlignment::Center);
    const qsizetype urgent = indexOf(text, "urgent");
    EXPECT_TRUE(text.attributeAt(FontAttributeName, urgent).value<QFont>().bold());
    EXPECT_EQ(text.attributeAt(FontAttributeName, urgent).value<QFont>().family(),
              QStringLiteral("Liberation Serif"));
    EXPECT_EQ(text.attributeAt(ForegroundColorAttributeName, urgent).value<QColor>(),
              QColor(Qt::red));
    // Two characters before "urgent" is the last letter of "The", past the blank between them. It
    // must not be bold, so the bold run may not begin too early.
    EXPECT_FALSE(text.attributeAt(FontAttributeName, urgent - 2).value<QFont>().bold());
}

TEST_P(OfficeFixture, IndentPictureLinkAndPage)
{
    const rich::RichDocument document = read();
    const AttributedString &text = document.text;
    const auto indented = text.attributeAt(ParagraphStyleAttributeName, indexOf(text, "This"))
                              .value<ParagraphStyle>();
    // The indent of one inch is 72 points.
    EXPECT_EQ(indented.headIndent, 72);
    const auto picture =
        text.attributeAt(AttachmentAttributeName, indexOf(text, "\uFFFC")).value<TextAttachment>();
    // Stops here when there is no picture, as the checks below would say nothing about an empty
    // one.
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.fileName(), QStringLiteral("picture.png"));
    // The size at which the text shows the picture, which differs between the two fixtures.
    EXPECT_EQ(picture.shownSize(), GetParam().pictureSize);
    // Reading a pixel proves that the picture's data came through and can be decoded, not just its
    // name.
    EXPECT_EQ(picture.picture().pixelColor(1, 1), QColor(Qt::blue));
    const qsizetype link = indexOf(text, "full report");
    EXPECT_EQ(text.attributeAt(LinkAttributeName, link).toUrl(),
              QUrl("https://example.com/report"));
    // The underline is an attribute of its own beside the link, so both have to be there.
    EXPECT_EQ(text.attributeAt(UnderlineStyleAttributeName, link).toInt(), UnderlineStyleSingle);

    const QVariantMap &attributes = document.documentAttributes;
    EXPECT_EQ(attributes.value("Title").toString(), QStringLiteral("Quarterly Report"));
    EXPECT_EQ(attributes.value("Author").toString(), QStringLiteral("Hana Sato"));
    EXPECT_EQ(attributes.value("CreationTime").toDateTime(),
              QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC));
    const QSizeF paper = attributes.value("PaperSize").toSizeF();
    // Paper sizes may be stored in other units, so rounding is allowed for. A4 is 210 x 297 mm,
    // which gives 595.28 x 841.89 points; Letter gives 612 x 792 exactly.
    EXPECT_NEAR(paper.width(), GetParam().paperSize.width(), 0.05);
    EXPECT_NEAR(paper.height(), GetParam().paperSize.height(), 0.05);
    EXPECT_EQ(attributes.value("LeftMargin").toDouble(), 72);
    EXPECT_EQ(attributes.value("DocumentType").toString(), GetParam().format);
    // The mark must be there exactly when something was flattened: the odt has a table and carries
    // it, the Word XML fixture has none and must not.
    EXPECT_EQ(attributes.contains("Converted"), !GetParam().extraText.isEmpty());
}

// The name of each case becomes part of the test's name, for which GoogleTest accepts letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, OfficeFixture,
    testing::Values(FixtureCase{"odt", DocumentTypeOpenDocument, DocumentFormat::OpenDocument,
                                QStringLiteral("\nCell one\nCell two"), QSizeF(48, 48),
                                QSizeF(595.28, 841.89)},
                    FixtureCase{"WordXml", DocumentTypeWordXML, DocumentFormat::WordXML, QString(),
                                QSizeF(24, 24), QSizeF(612, 792)}),
    [](const testing::TestParamInfo<FixtureCase> &info) { return std::string(info.param.name); });
