// docx, Word XML and odt: what is written reads back as the same attributed text and document
// attributes.
#include "fileio/DocumentTypes.h"
#include "fileio/rich/RichFormatCodec.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/RichTextAttributes.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QUrl>

#include <gtest/gtest.h>

#include "RichTextSamples.h"

using namespace platform;
using samples::fontOf;

namespace {

// Builds attributed text in memory, writes it with the codec of a format, reads the bytes back and
// compares. Sample collects the text piece by piece, richSample() uses it to make one document
// with many attributes, and roundTrip() does the writing and reading for whichever format the test
// runs with. The comparison goes character by character and in both directions, so an attribute
// that is lost and one that is added both fail. Where the formats differ by nature, as with
// background colours, a test of its own says what each should give.
struct Sample
{
    AttributedString text;
    Attributes base;

    Sample() { base.insert(FontAttributeName, fontOf("Liberation Serif", 12)); }

    // Appends a piece and returns where it starts, so that the caller can later style the
    // paragraph from there.
    qsizetype add(const QString &string, Attributes extra = {})
    {
        const qsizetype start = text.length();
        Attributes attributes = base;
        // Extra attributes replace those of the base with the same key, so a piece with its own
        // font loses the base font and the others keep it.
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            attributes.insert(it.key(), it.value());
        // An empty range at the end of the text makes the replacement an insertion.
        text.replaceCharacters({start, 0}, AttributedString(string, attributes));
        return start;
    }
    // Styles from the given place to the present end of the text. It has to be called after the
    // paragraph's line break is added and before the next paragraph begins, or the style would
    // miss the one or spill into the other.
    void paragraph(qsizetype from, const ParagraphStyle &style)
    {
        text.addAttribute({from, text.length() - from}, ParagraphStyleAttributeName,
                          QVariant::fromValue(style));
    }
};

// Every attribute the three formats hold, and the characters that must survive.
rich::RichDocument richSample()
{
    Sample s;
    ParagraphStyle centred;
    centred.alignment = TextAlignment::Center;
    centred.paragraphSpacing = 6;
    centred.paragraphSpacingBefore = 12;
    qsizetype from =
        s.add("Title line", {{FontAttributeName, fontOf("Liberation Sans", 20, true)}});
    // The line break has the base font, not the title's, so the font of a paragraph's end must
    // survive separately from that of its words.
    s.add("\n");
    s.paragraph(from, centred);

    from = s.add("Bold ", {{FontAttributeName, fontOf("Liberation Serif", 12, true)}});
    s.add("italic ", {{FontAttributeName, fontOf("Liberation Serif", 12, false, true)}});
    s.add("red", {{ForegroundColorAttributeName, QColor(Qt::red)}});
    s.add(" under", {{UnderlineStyleAttributeName, int(UnderlineStyleSingle)}});
    s.add(" double", {{UnderlineStyleAttributeName, int(UnderlineStyleDouble)}});
    s.add(" struck", {{StrikethroughStyleAttributeName, int(UnderlineStyleSingle)}});
    s.add(" x");
    // Raised and lowered digits and a baseline offset are three different attributes, and none may
    // come back as another.
    s.add("2", {{SuperscriptAttributeName, 1}});
    s.add(" H");
    s.add("2", {{SuperscriptAttributeName, -1}});
    s.add("O raised", {{BaselineOffsetAttributeName, 3.0}});
    s.add(" marked", {{BackgroundColorAttributeName, QColor(Qt::yellow)}});
    // The address contains an ampersand, which has to be escaped in XML and restored on reading.
    s.add(" link", {{LinkAttributeName, QUrl("https://example.com/a?b=c&d")}});
    s.add(" end\n");
    ParagraphStyle indented;
    // The first line stands at 54, which is 18 beyond the other lines at 36. Both values must
    // return as they were, even where a format stores the difference.
    indented.headIndent = 36;
    indented.firstLineHeadIndent = 54;
    indented.tailIndent = -18;
    indented.lineHeightMultiple = 1.5;
    indented.alignment = TextAlignment::Justified;
    indented.tabStops = {
        {72, TextAlignment::Left}, {144, TextAlignment::Center}, {216, TextAlignment::Right}};
    s.paragraph(from, indented);

    // Characters that XML formats tend to lose: a tab, a line separator, a paragraph separator
    // within the stretch, and double blanks that would collapse to one. The size of 10.5 points is
    // 21 in the half points that Word counts in.
    from = s.add(QString::fromUtf8("日本語のテキスト\tタブ\u2028行\u2029段落  two  blanks"),
                 {{FontAttributeName, fontOf("Noto Sans CJK JP", 10.5)}});
    s.add("\n");
    ParagraphStyle rightToLeft;
    rightToLeft.alignment = TextAlignment::Right;
    rightToLeft.baseWritingDirection = WritingDirection::RightToLeft;
    s.paragraph(from, rightToLeft);

    // From here on no paragraph style is set, and the reader may not invent one, as the comparison
    // rejects extra attributes. The text also has an empty paragraph and ends without a line
    // break.
    s.add("\fAfter the page break ");
    s.add(
        QString(QChar(AttachmentCharacter)),
        {{AttachmentAttributeName, QVariant::fromValue(TextAttachment(
                                       "dot.png", samples::pngBytes(Qt::green), QSizeF(24, 18)))}});
    s.add(" picture\n\nlast");

    rich::RichDocument document;
    document.text = s.text;
    // The four margins all differ, so a mix-up of two sides shows. The dates are whole seconds and
    // the paper whole points, because the values are compared for equality.
    document.documentAttributes = {
        {"Title", "Round trip"},
        {"Author", "Ken Ito"},
        {"Subject", "Formats"},
        {"Keywords", "office, test"},
        {"Comment", "Written and read back"},
        {"CreationTime", QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC)},
        {"ModificationTime", QDateTime(QDate(2026, 6, 7), QTime(8, 9, 10), Qt::UTC)},
        {"PaperSize", QSizeF(595, 842)},
        {"LeftMargin", 72.0},
        {"RightMargin", 54.0},
        {"TopMargin", 36.0},
        {"BottomMargin", 48.0},
    };
    return document;
}

class OfficeRoundTrip : public testing::TestWithParam<int>
{
protected:
    // Goes through memory only; the bytes the codec writes are the ones it reads. Faults are
    // reported with EXPECT, since a function returning a document cannot use ASSERT.
    rich::RichDocument roundTrip(const rich::RichDocument &document)
    {
        const rich::RichFormatCodec *codec = rich::codecForDocumentType(GetParam());
        EXPECT_NE(codec, nullptr);
        const rich::RichWriteOutcome written = codec->write(document, {});
        EXPECT_TRUE(written.ok) << written.fault.toStdString();
        const rich::RichReadOutcome read = codec->read(written.contents, {});
        EXPECT_TRUE(read.ok) << read.fault.toStdString();
        return read.document;
    }
};

void expectSameOfficeRuns(const AttributedString &expected, const AttributedString &actual)
{
    // Differing strings end the comparison here, as positions in the two texts would no longer
    // match.
    ASSERT_EQ(actual.string(), expected.string());
    for (qsizetype i = 0; i < expected.length(); ++i) {
        const Attributes want = expected.attributesAt(i);
        const Attributes got = actual.attributesAt(i);
        // A lost attribute comes back as an invalid value and so differs from the one wanted.
        for (auto it = want.cbegin(); it != want.cend(); ++it)
            EXPECT_EQ(got.value(it.key()), it.value())
                << "attribute " << it.key().toStdString() << " at " << i;
        // The other direction: the reader may not add attributes that were never written, such as
        // defaults of the format.
        for (auto it = got.cbegin(); it != got.cend(); ++it)
            EXPECT_TRUE(want.contains(it.key()))
                << "extra attribute " << it.key().toStdString() << " at " << i;
        // One wrong run would otherwise repeat its message for each of its characters, so the
        // first bad position ends the loop.
        if (testing::Test::HasFailure())
            return;
    }
}
} // namespace

TEST_P(OfficeRoundTrip, TextAndAttributesSurvive)
{
    const rich::RichDocument document = richSample();
    expectSameOfficeRuns(document.text, roundTrip(document).text);
}

TEST_P(OfficeRoundTrip, InformationAndPageSurvive)
{
    const rich::RichDocument document = richSample();
    const QVariantMap read = roundTrip(document).documentAttributes;
    // Goes by the keys that were written. The reader may add others, for example the document
    // type.
    for (auto it = document.documentAttributes.cbegin(); it != document.documentAttributes.cend();
         ++it)
        EXPECT_EQ(read.value(it.key()), it.value()) << it.key().toStdString();
    // All that the sample holds fits each format, so the read must not be marked as one that lost
    // something.
    EXPECT_FALSE(read.contains("Converted"));
}

TEST_P(OfficeRoundTrip, EmptyAndSingleLineTexts)
{
    // Edge cases for paragraph breaks and blanks: no text at all, a line without a break, a break
    // alone, and blanks at both ends that XML reading could strip.
    for (const QString &string : {QString(), QStringLiteral("one"), QStringLiteral("\n"),
                                  QStringLiteral("  lead and trail  ")}) {
        rich::RichDocument document;
        document.text =
            AttributedString(string, {{FontAttributeName, fontOf("Liberation Mono", 9)}});
        // Compares the strings alone, as an empty text has no character to carry the font.
        EXPECT_EQ(roundTrip(document).text.string(), string);
    }
}

TEST_P(OfficeRoundTrip, BackgroundBecomesNearestHighlightInWordFormats)
{
    rich::RichDocument document;
    // A colour close to yellow but not equal to it: (250, 240, 10) against (255, 255, 0).
    document.text =
        AttributedString("shade", {{FontAttributeName, fontOf("Liberation Serif", 12)},
                                   {BackgroundColorAttributeName, QColor(250, 240, 10)}});
    const QColor read =
        roundTrip(document).text.attributeAt(BackgroundColorAttributeName, 0).value<QColor>();
    // odt stores any background colour, while a Word highlight comes from a fixed set, so there
    // the nearest one is read back.
    if (GetParam() == DocumentTypeOpenDocument)
        EXPECT_EQ(read, QColor(250, 240, 10));
    else
        EXPECT_EQ(read, QColor(Qt::yellow));
}

// The document types are cast to int because the fixture's parameter is a plain int.
INSTANTIATE_TEST_SUITE_P(Formats, OfficeRoundTrip,
                         testing::Values(int(DocumentTypeOfficeOpenXML), int(DocumentTypeWordXML),
                                         int(DocumentTypeOpenDocument)),
                         [](const testing::TestParamInfo<int> &info) {
                             switch (info.param) {
                             case DocumentTypeOfficeOpenXML:
                                 return std::string("docx");
                             case DocumentTypeWordXML:
                                 return std::string("WordXml");
                             // Serves the odt, the one type in the list above without a case of
                             // its own.
                             default:
                                 return std::string("odt");
                             }
                         });
