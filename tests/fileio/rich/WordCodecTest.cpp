/*
 * Checks the Word codec from three sides. The writing tests build a RichDocument, send it through
 * write and read in memory and compare the result with what went in. One test hands the written
 * bytes to the external antiword program, and the last two read stored .doc fixtures and look up
 * attributes by the words they cover. The helpers that return a document or an index record a
 * failure and carry on, so one fault can show up as several failures in the same test.
 */
#include "fileio/DocumentTypes.h"
#include "fileio/rich/RichFormatCodec.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/RichTextAttributes.h"

#include <QFile>
#include <QFont>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using platform::AttributedString;
using platform::Attributes;

namespace {
// Precondition for the tests here: a codec is registered for DocumentTypeWord, since the looked-up
// pointer is dereferenced directly.
const rich::RichFormatCodec &wordCodec()
{
    return *rich::codecForDocumentType(DocumentTypeWord);
}

// Round-trip comparison looks at whole attribute values, so the font that comes back must equal
// one built this way, including the properties left at their defaults.
QFont font(const QString &family, double size, bool bold = false, bool italic = false)
{
    QFont font;
    font.setFamily(family);
    font.setPointSizeF(size);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Even an unstyled run names its font. Otherwise a font supplied by the reader would count as a
// difference in expectSameWordRuns.
Attributes plain(double size = 12)
{
    return {{platform::FontAttributeName, font(QStringLiteral("Times New Roman"), size)}};
}

Attributes with(Attributes attributes, const QString &name, const QVariant &value)
{
    attributes.insert(name, value);
    return attributes;
}

// Gives each kind of formatting its own run, so the index of a mismatch points at one feature. The
// antiword test searches for phrases that span several runs, so changing the order or the wording
// here can break it too.
AttributedString styledText()
{
    AttributedString text;
    // A zero-length range at the end makes the replacement an append.
    const auto add = [&text](const QString &string, const Attributes &attributes) {
        text.replaceCharacters({text.length(), 0}, AttributedString(string, attributes));
    };
    platform::ParagraphStyle centred;
    centred.alignment = platform::TextAlignment::Center;
    // The indents, spacings and tab positions all have different values, so two fields swapped on
    // the way through would show. The first line starts 18 further in than the rest (54 - 36).
    platform::ParagraphStyle indented;
    indented.headIndent = 36;
    indented.firstLineHeadIndent = 54;
    indented.tailIndent = -18;
    indented.paragraphSpacingBefore = 6;
    indented.paragraphSpacing = 12;
    indented.lineHeightMultiple = 1.5;
    indented.addTabStop({72, platform::TextAlignment::Left});
    indented.addTabStop({144, platform::TextAlignment::Center});
    indented.addTabStop({216, platform::TextAlignment::Right});
    const QVariant centre = QVariant::fromValue(centred), indent = QVariant::fromValue(indented);
    add(QStringLiteral("Heading\n"),
        with({{platform::FontAttributeName, font(QStringLiteral("Arial"), 18, true)}},
             platform::ParagraphStyleAttributeName, centre));
    add(QStringLiteral("plain "), plain());
    add(QStringLiteral("bold italic "),
        {{platform::FontAttributeName, font(QStringLiteral("Times New Roman"), 12, true, true)}});
    add(QStringLiteral("red "),
        with(plain(), platform::ForegroundColorAttributeName, QColor(255, 0, 0)));
    // Pure red is in Word's fixed sixteen-colour palette, but this teal is not, so it comes back
    // exactly only if its full RGB value is stored.
    add(QStringLiteral("teal "),
        with(plain(), platform::ForegroundColorAttributeName, QColor(0x33, 0x99, 0x88)));
    add(QStringLiteral("marked "),
        with(plain(), platform::BackgroundColorAttributeName, QColor(255, 255, 0)));
    add(QStringLiteral("under "), with(plain(), platform::UnderlineStyleAttributeName, 1));
    add(QStringLiteral("double "), with(plain(), platform::UnderlineStyleAttributeName, 9));
    add(QStringLiteral("struck "), with(plain(), platform::StrikethroughStyleAttributeName, 1));
    // No space separates the superscript, subscript and raised runs, so the boundaries fall
    // between adjacent letters. The raised run uses a baseline offset, which must not come back as
    // a superscript.
    add(QStringLiteral("up"), with(plain(), platform::SuperscriptAttributeName, 1));
    add(QStringLiteral("down"), with(plain(), platform::SuperscriptAttributeName, -1));
    add(QStringLiteral("raised"), with(plain(), platform::BaselineOffsetAttributeName, 3.0));
    // A Word hyperlink is a field whose instruction holds the address between double quotes, so an
    // address with a space and quotes of its own tests the quoting. The next run is a second link
    // directly after it, and the two must stay separate.
    add(QStringLiteral(" a link"), with(plain(), platform::LinkAttributeName,
                                        QUrl(QStringLiteral("https://example.com/a b?q=\"x\""))));
    add(QStringLiteral(" another"),
        with(plain(), platform::LinkAttributeName, QUrl(QStringLiteral("file:///tmp/notes.txt"))));
    // Word stores font sizes in half-points, so 10.5 is kept as 21; a reader or writer that
    // rounded to whole points would fail here.
    add(QStringLiteral(" Courier 10.5\n"),
        {{platform::FontAttributeName, font(QStringLiteral("Courier New"), 10.5)}});
    add(QStringLiteral("indented\tA\tB\tC\n"),
        with(plain(), platform::ParagraphStyleAttributeName, indent));
    // The text ends without a newline and mixes Japanese with a line separator, a paragraph
    // separator and a form feed. The escape \f takes one letter only, so "\ffeed" is a form feed
    // followed by "feed".
    add(QStringLiteral("日本語のテキスト\u2028line\u2029para\ffeed é€ \u4E00"), plain(14));
    return text;
}

// Uses EXPECT because the fatal assertions of GoogleTest need a function that returns void. After
// a failed write the read still runs on whatever contents there are.
rich::RichDocument roundTrip(const rich::RichDocument &document)
{
    const rich::RichWriteOutcome written = wordCodec().write(document, {});
    EXPECT_TRUE(written.ok) << written.fault.toStdString();
    EXPECT_FALSE(written.isPackage);
    const rich::RichReadOutcome read = wordCodec().read(written.contents, {});
    EXPECT_TRUE(read.ok) << read.fault.toStdString();
    return read.document;
}

// Compares character by character, so text split into runs at other places still passes if each
// character has the same attributes. The strings must match first, or the indices would not line
// up. A fatal failure here leaves only this helper, not the calling test.
void expectSameWordRuns(const AttributedString &expected, const AttributedString &actual)
{
    ASSERT_EQ(expected.string(), actual.string());
    for (qsizetype i = 0; i < expected.length(); ++i) {
        const Attributes want = expected.attributesAt(i), got = actual.attributesAt(i);
        if (want != got) {
            // Only attribute names are printed. When both lists are the same, the difference lies
            // in a value. Stopping at the first mismatch keeps one bad run from flooding the log.
            ADD_FAILURE() << "attributes differ at " << i << " ('"
                          << QString(expected.characterAt(i)).toStdString() << "'): want "
                          << QStringList(want.keys()).join(u',').toStdString() << " got "
                          << QStringList(got.keys()).join(u',').toStdString();
            return;
        }
    }
}
} // namespace

TEST(WordCodec, WritesWhatItReadsBack)
{
    rich::RichDocument document{styledText(), {}};
    const rich::RichDocument read = roundTrip(document);
    expectSameWordRuns(document.text, read.text);
    EXPECT_EQ(read.documentAttributes.value(QStringLiteral("DocumentType")).toString(),
              DocumentFormat::Word);
    // The lossy fixture test below expects this key to be set when content was dropped, so its
    // absence means the reader found nothing to drop in the codec's own output.
    EXPECT_FALSE(read.documentAttributes.contains(QStringLiteral("Converted")));
}

// The main text of a Word document ends with a paragraph mark whether or not the source text did.
// "no mark" and "ends with a mark\n" must still come back as different strings, and the empty
// string as empty.
TEST(WordCodec, TextEdgesSurvive)
{
    for (const QString &string :
         {QString(), QStringLiteral("\n"), QStringLiteral("ends with a mark\n"),
          QStringLiteral("\n\nleading marks"), QStringLiteral("no mark")}) {
        rich::RichDocument document{AttributedString(string, plain()), {}};
        EXPECT_EQ(roundTrip(document).text.string(), string);
    }
}

// Word keeps character formatting in 512-byte pages, and 3000 distinct runs need far more than one
// of them.
TEST(WordCodec, ManyRunsFillManyPropertyPages)
{
    AttributedString text;
    for (int i = 0; i < 3000; ++i) {
        // Neighbouring runs differ in both size (8 to 27) and colour, so they cannot merge. The
        // mask drops the overflow: i = 255 gives 0x10100FD, which becomes 0x0100FD.
        const Attributes attributes =
            with(plain(8 + i % 20), platform::ForegroundColorAttributeName,
                 QColor::fromRgb(QRgb(0x10203 * i) & 0xFFFFFF));
        text.replaceCharacters(
            {text.length(), 0},
            AttributedString(QStringLiteral("run %1%2").arg(i).arg(i % 7 ? u' ' : u'\n'),
                             attributes));
    }
    rich::RichDocument document{text, {}};
    expectSameWordRuns(text, roundTrip(document).text);
}

TEST(WordCodec, InformationTravelsInTheSummary)
{
    // The title mixes accented Latin with Japanese, so a single-byte code page could not hold it.
    rich::RichDocument document{AttributedString(QStringLiteral("x"), plain()),
                                {{QStringLiteral("Title"), QStringLiteral("Résumé 日本")},
                                 {QStringLiteral("Author"), QStringLiteral("Ann Author")},
                                 {QStringLiteral("Subject"), QStringLiteral("Things")}}};
    const rich::RichDocument read = roundTrip(document);
    for (const QString &key :
         {QStringLiteral("Title"), QStringLiteral("Author"), QStringLiteral("Subject")})
        EXPECT_EQ(read.documentAttributes.value(key), document.documentAttributes.value(key))
            << key.toStdString();
}

// The attachment sits on the placeholder character at index 1. The writer must refuse the whole
// document and give a reason, rather than drop the attachment silently.
TEST(WordCodec, TextWithAttachmentsIsRefusedWithAReason)
{
    AttributedString text(QStringLiteral("a\uFFFCb"), plain());
    text.addAttribute({1, 1}, platform::AttachmentAttributeName,
                      QVariant::fromValue(platform::TextAttachment(QStringLiteral("a.txt"), "x")));
    const rich::RichWriteOutcome written = wordCodec().write({text, {}}, {});
    EXPECT_FALSE(written.ok);
    EXPECT_FALSE(written.fault.isEmpty());
}

// An independent reader catches mistakes that write and read share and that would cancel out in a
// round trip.
TEST(WordCodec, OurFilesAreReadByAntiword)
{
    const QString antiword = QStandardPaths::findExecutable(QStringLiteral("antiword"));
    if (antiword.isEmpty())
        GTEST_SKIP() << "antiword is not installed";
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ours.doc"));
    rich::RichDocument document{styledText(), {}};
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(wordCodec().write(document, {}).contents);
    // Closing flushes QFile's buffer, so antiword sees the complete file.
    file.close();
    QProcess process;
    process.start(antiword, {QStringLiteral("-m"), QStringLiteral("UTF-8.txt"), path});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // Short phrases are searched for because antiword lays out and wraps the text itself. "bold
    // italic red teal" covers three runs and so also checks their order.
    for (const QString &words :
         {QStringLiteral("Heading"), QStringLiteral("bold italic red teal"),
          QStringLiteral("a link"), QStringLiteral("indented"), QStringLiteral("日本語のテキスト")})
        EXPECT_TRUE(output.contains(words)) << words.toStdString() << " missing from:\n"
                                            << output.toStdString();
}

namespace {
rich::RichDocument readFixture(const char *name)
{
    QFile file(QStringLiteral(VX_TEST_DATA_DIR "/rich/word/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const rich::RichReadOutcome read = wordCodec().read(file.readAll(), {});
    EXPECT_TRUE(read.ok) << read.fault.toStdString();
    return read.document;
}

// Finds the first occurrence only. Missing words fail the test but give index 0, so the attribute
// lookups that follow do not receive -1.
qsizetype at(const rich::RichDocument &document, const QString &words)
{
    const qsizetype index = document.text.string().indexOf(words);
    EXPECT_GE(index, 0) << words.toStdString();
    return std::max<qsizetype>(index, 0);
}

QFont wordFontAt(const rich::RichDocument &document, const QString &words)
{
    return document.text.attributeAt(platform::FontAttributeName, at(document, words))
        .value<QFont>();
}

// Without a paragraph style at that place, value() gives a default-constructed one, and the
// caller's comparisons then run against defaults.
platform::ParagraphStyle paragraphAt(const rich::RichDocument &document, const QString &words)
{
    return document.text.attributeAt(platform::ParagraphStyleAttributeName, at(document, words))
        .value<platform::ParagraphStyle>();
}
} // namespace

TEST(WordCodec, ReadsAFileOfTwoKindsOfPiecesWithStylesAndInformation)
{
    const rich::RichDocument document = readFixture("styled.doc");
    // Word text pieces hold either one byte per character in Windows-1252, which covers é and €,
    // or two bytes, which the Japanese needs.
    EXPECT_EQ(
        document.text.string(),
        QStringLiteral("Centred Heading\nPlain text with a bold word, a red word and a teal one, "
                       "marked and café €.\nAn indented paragraph in Courier\twith a tab.\n"
                       "日本語のテキスト and Unicode"));
    const QFont heading = wordFontAt(document, QStringLiteral("Centred"));
    EXPECT_EQ(heading.family(), QStringLiteral("Arial"));
    EXPECT_EQ(heading.pointSizeF(), 16);
    EXPECT_TRUE(heading.bold());
    EXPECT_EQ(paragraphAt(document, QStringLiteral("Centred")).alignment,
              platform::TextAlignment::Center);
    EXPECT_TRUE(wordFontAt(document, QStringLiteral("bold")).bold());
    EXPECT_FALSE(wordFontAt(document, QStringLiteral("Plain")).bold());
    EXPECT_EQ(wordFontAt(document, QStringLiteral("Plain")).pointSizeF(), 12);
    EXPECT_EQ(document.text.attributeAt(platform::ForegroundColorAttributeName,
                                        at(document, QStringLiteral("red word"))),
              QVariant(QColor(255, 0, 0)));
    EXPECT_EQ(document.text.attributeAt(platform::ForegroundColorAttributeName,
                                        at(document, QStringLiteral("teal"))),
              QVariant(QColor(0x33, 0x99, 0x88)));
    EXPECT_EQ(document.text.attributeAt(platform::BackgroundColorAttributeName,
                                        at(document, QStringLiteral("marked"))),
              QVariant(QColor(255, 255, 0)));
    EXPECT_EQ(wordFontAt(document, QStringLiteral("Courier")).family(),
              QStringLiteral("Courier New"));
    EXPECT_EQ(wordFontAt(document, QStringLiteral("Courier")).pointSizeF(), 10);
    const platform::ParagraphStyle indented = paragraphAt(document, QStringLiteral("indented"));
    EXPECT_EQ(indented.headIndent, 36);
    EXPECT_EQ(indented.firstLineHeadIndent, 54);
    EXPECT_EQ(indented.tailIndent, -18);
    EXPECT_EQ(indented.paragraphSpacingBefore, 6);
    EXPECT_EQ(indented.paragraphSpacing, 12);
    EXPECT_EQ(indented.tabStops,
              (QList<platform::TabStop>{{144, platform::TextAlignment::Center}}));
    EXPECT_EQ(document.documentAttributes.value(QStringLiteral("Title")),
              QStringLiteral("Word Fixture"));
    EXPECT_EQ(document.documentAttributes.value(QStringLiteral("Author")),
              QStringLiteral("Vellox Tests"));
    EXPECT_FALSE(document.documentAttributes.contains(QStringLiteral("Converted")));
}

TEST(WordCodec, FieldsTablesAndPicturesAreDroppedAndTheReadIsLossy)
{
    const rich::RichDocument document = readFixture("lossy.doc");
    // Only the field's visible result remains, each table cell ends in a tab and the row in a
    // newline, and the picture leaves nothing between the two spaces before "end."
    EXPECT_EQ(document.text.string(),
              QStringLiteral("See the site.\ncell one\tcell two\t\nPicture:  end."));
    EXPECT_EQ(document.documentAttributes.value(QStringLiteral("Converted")), QVariant(-1));
    EXPECT_EQ(document.text.attributeAt(platform::UnderlineStyleAttributeName,
                                        at(document, QStringLiteral("site"))),
              QVariant(1));
    // The lookup starts inside the link, at "site", and must report the link's whole extent: "the
    // site" begins at index 4 and has 8 characters, so the full stop stays outside.
    platform::Range link;
    EXPECT_EQ(document.text.attributeAt(platform::LinkAttributeName,
                                        at(document, QStringLiteral("site")), &link),
              QVariant(QUrl(QStringLiteral("http://example.com/"))));
    EXPECT_EQ(link, (platform::Range{at(document, QStringLiteral("the site")), 8}));
}
