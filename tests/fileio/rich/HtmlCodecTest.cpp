/*
 * Writes attributed text as HTML and reads it back through one codec, comparing the two, and reads
 * HTML made to test pictures, flattening and nesting. Attributes and control characters are first
 * turned into words, so both sides compare by meaning and failures can be read. The write options
 * are built from the same list of excluded elements that the tests then search the output for. A
 * path is handed to the reader only where pictures are to be found beside the page. The tests
 * share no state and can run in any order.
 */
#include "fileio/DocumentTypes.h"
#include "fileio/rich/HtmlExportOptions.h"
#include "fileio/rich/HtmlWriter.h"
#include "fileio/rich/RichFormatCodec.h"
#include "platform/Encodings.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/RichTextAttributes.h"

#include "support/FileTestHelpers.h"
#include "support/LocalHttpServer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using platform::AttributedString;
using platform::Attributes;
using platform::Range;
using namespace filetest;

namespace {

const rich::RichFormatCodec &htmlCodec()
{
    const rich::RichFormatCodec *codec = rich::codecForDocumentType(DocumentTypeHTMLRich);
    // Records a missing codec but does not stop, as a function returning a reference has no way to
    // leave early; the next line still needs the pointer.
    EXPECT_NE(codec, nullptr);
    return *codec;
}

// Encodes in memory, so one result can be written to disk and later compared byte for byte with
// what the reader kept.
QByteArray pngBytes(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// What a character's attributes say, in words, so texts read back can be compared without
// depending on how a font or colour value was built.
QString described(const Attributes &attributes)
{
    // Words are added in a fixed order, whatever order the attributes are stored in, so equal
    // attributes give equal strings.
    QStringList words;
    if (attributes.contains(platform::FontAttributeName)) {
        const QFont font = attributes.value(platform::FontAttributeName).value<QFont>();
        words << font.family() << QString::number(font.pointSizeF());
        if (font.bold())
            words << QStringLiteral("bold");
        if (font.italic())
            words << QStringLiteral("italic");
    }
    for (const QString &name :
         {platform::ForegroundColorAttributeName, platform::BackgroundColorAttributeName}) {
        // name() gives the colour as #rrggbb, so pure red reads "#ff0000" and a difference in
        // opacity alone would not show.
        if (attributes.contains(name))
            words << name + QLatin1Char('=') + attributes.value(name).value<QColor>().name();
    }
    for (const QString &name :
         {platform::UnderlineStyleAttributeName, platform::StrikethroughStyleAttributeName,
          platform::SuperscriptAttributeName}) {
        // A value of 0 is treated like a missing attribute: text read back need not carry an
        // explicit "no underline" to count as the same.
        if (attributes.value(name).toInt() != 0)
            words << name + QLatin1Char('=') + attributes.value(name).toString();
    }
    if (attributes.contains(platform::LinkAttributeName))
        words << attributes.value(platform::LinkAttributeName).toUrl().toString();
    if (attributes.contains(platform::ParagraphStyleAttributeName)) {
        const auto style = attributes.value(platform::ParagraphStyleAttributeName)
                               .value<platform::ParagraphStyle>();
        // The second style of sampleText() gives "first=54 head=36 tail=-12 before=4 after=0"
        // after its alignment. A text with no paragraph style adds no such words, so it differs
        // even from one with a default style.
        words << QStringLiteral("align=%1 first=%2 head=%3 tail=%4 before=%5 after=%6")
                     .arg(int(style.alignment))
                     .arg(style.firstLineHeadIndent)
                     .arg(style.headIndent)
                     .arg(style.tailIndent)
                     .arg(style.paragraphSpacingBefore)
                     .arg(style.paragraphSpacing);
    }
    return words.join(QLatin1Char(' '));
}

// Describes the first character of the first place the word occurs; a word that also stands inside
// an earlier one needs more context from the caller. A missing word is recorded and gives an empty
// string.
QString describedAt(const AttributedString &text, const QString &word)
{
    const qsizetype at = text.string().indexOf(word);
    EXPECT_GE(at, 0) << word.toStdString();
    return at < 0 ? QString() : described(text.attributesAt(at));
}

// The head indent comes before the first-line indent here, the reverse of the order in which
// described() prints them.
platform::ParagraphStyle paragraphStyle(platform::TextAlignment alignment, double head,
                                        double first, double before, double after)
{
    platform::ParagraphStyle style;
    style.alignment = alignment;
    style.headIndent = head;
    style.firstLineHeadIndent = first;
    // The same for each style, so the round trip also has to carry a tail indent that is not zero.
    style.tailIndent = -12;
    style.paragraphSpacingBefore = before;
    style.paragraphSpacing = after;
    return style;
}

// A text with every attribute HTML holds, and the characters that must survive.
AttributedString sampleText()
{
    QFont body(QStringLiteral("Helvetica"));
    body.setPointSizeF(12);
    QFont bold = body;
    bold.setBold(true);
    bold.setPointSizeF(18);
    QFont italic(QStringLiteral("Courier"));
    italic.setPointSizeF(10);
    italic.setItalic(true);
    // Gives each piece without a font the body font. Every character then has a family and a size
    // to compare after the round trip.
    const auto with = [&](Attributes attributes) {
        if (!attributes.contains(platform::FontAttributeName))
            attributes.insert(platform::FontAttributeName, body);
        return attributes;
    };
    AttributedString text;
    const auto add = [&](const QString &string, const Attributes &attributes) {
        // Replacing the empty range at the end appends the piece, and its attributes cover just
        // its own characters.
        text.replaceCharacters(Range{text.length(), 0}, AttributedString(string, with(attributes)));
    };
    add(QStringLiteral("Title line\n"), {{platform::FontAttributeName, bold}});
    add(QStringLiteral("plain "), {});
    add(QStringLiteral("underlined"), {{platform::UnderlineStyleAttributeName, 1}});
    add(QStringLiteral(" "), {});
    add(QStringLiteral("struck"), {{platform::StrikethroughStyleAttributeName, 1}});
    add(QStringLiteral(" x"), {});
    add(QStringLiteral("up"), {{platform::SuperscriptAttributeName, 1}});
    add(QStringLiteral("down"), {{platform::SuperscriptAttributeName, -1}});
    add(QStringLiteral(" "), {});
    add(QStringLiteral("redword"), {{platform::ForegroundColorAttributeName, QColor(Qt::red)}});
    add(QStringLiteral(" "), {});
    add(QStringLiteral("marked"), {{platform::BackgroundColorAttributeName, QColor(255, 255, 0)}});
    add(QStringLiteral(" "), {});
    add(QStringLiteral("slanted"), {{platform::FontAttributeName, italic}});
    add(QStringLiteral("\n"), {});
    // The address holds an '&', which HTML must escape inside an attribute and the reader must
    // turn back.
    add(QStringLiteral("linked"),
        {{platform::LinkAttributeName, QUrl(QStringLiteral("https://example.org/a?b=1&c=2"))}});
    // Beyond the Japanese, these are characters that HTML folds together or has no plain form for:
    // a tab, two spaces in a row, a line separator, a form feed and a paragraph separator.
    add(QStringLiteral(" 日本語\tafter tab  two spaces\u2028next line\fpage\u2029after"), {});
    // "Title line" is ten characters, 0 to 9. The line end at 10 gets no paragraph style, and the
    // second style starts at 11, after it.
    text.addAttribute(
        Range{0, 10}, platform::ParagraphStyleAttributeName,
        QVariant::fromValue(paragraphStyle(platform::TextAlignment::Center, 0, 0, 0, 6)));
    text.addAttribute(
        Range{11, text.length() - 11}, platform::ParagraphStyleAttributeName,
        QVariant::fromValue(paragraphStyle(platform::TextAlignment::Left, 36, 54, 4, 0)));
    return text;
}

// Controls and separators spelled out, for messages.
std::string visible(const QString &text)
{
    // A line end becomes "<a>", a tab "<9>" and U+2028 "<2028>". Other characters stay as they
    // are, so a comparison of two results prints on one line.
    QString out;
    for (const QChar c : text)
        out += c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
                   ? QStringLiteral("<%1>").arg(c.unicode(), 0, 16)
                   : QString(c);
    return out.toStdString();
}

// Most callers have only bytes and leave the path empty. The fixture test passes one because its
// pictures are looked for beside the page.
rich::RichReadOutcome readBack(const QByteArray &bytes, const QString &path = {})
{
    return htmlCodec().read(bytes, {path, -1});
}

// The two numbers choose the excluded elements: the document type picks plain HTML or XHTML and
// strict or transitional, the styling type how much CSS may be used. With spacing false the
// classes that keep special white space are excluded too.
QVariantMap optionsFor(int documentType, int stylingType, bool spacing = true,
                       platform::StringEncoding encoding = platform::StringEncodings::UTF8)
{
    return {{HtmlExportOptions::ExcludedElementsKey,
             HtmlExportOptions::excludedElements(documentType, stylingType, spacing)},
            {HtmlExportOptions::CharacterEncodingKey, platform::numberOf(encoding)},
            {HtmlExportOptions::PrefixSpacesKey, 2}};
}

// The element names an HTML text uses, upper-cased, with the class names of its spans.
QStringList elementsIn(const QByteArray &bytes)
{
    QStringList names;
    // Latin-1 turns each byte into one character, so the ASCII tag names are found in output of
    // any ASCII-based encoding.
    const QString text = QString::fromLatin1(bytes);
    // A letter must follow the '<', which leaves out closing tags, comments, the document type and
    // the XML declaration.
    static const QRegularExpression tag(QStringLiteral("<([A-Za-z][A-Za-z0-9]*)"));
    for (const auto &match : tag.globalMatch(text))
        names << match.captured(1).toUpper();
    // Excluded lists name these classes beside the elements, so they are collected under the same
    // names.
    static const QRegularExpression spacing(QStringLiteral("class=\"(Apple-[a-z-]+)\""));
    for (const auto &match : spacing.globalMatch(text))
        names << match.captured(1);
    // The declaration is no element and the pattern above passes it by, but the excluded lists
    // call it "XML".
    if (text.startsWith(QLatin1String("<?xml")))
        names << QStringLiteral("XML");
    names.removeDuplicates();
    return names;
}

} // namespace

// Lays out a small site: the page and dot.png in one folder, outside.png in the folder above, and
// a remote picture on a local server. Only the picture in the page's own folder may be read.
TEST(HtmlCodec, ReadsTheStyledFixtureWithPicturesFromItsFolderOnly)
{
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("site"));
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/styled.html");
    QByteArray source = readBytes(QStringLiteral(VX_TEST_DATA_DIR "/rich/html/styled.html"));
    LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    // Points the remote picture at a server that would answer and count the request, so an attempt
    // to fetch it cannot go unseen.
    source.replace("http://127.0.0.1:9/remote.png",
                   server.url(QStringLiteral("/remote.png")).toString().toUtf8());
    writeBytes(path, source);
    const QByteArray dot = pngBytes(QSize(4, 2), Qt::blue);
    writeBytes(folder + QStringLiteral("/dot.png"), dot);
    writeBytes(root.filePath(QStringLiteral("outside.png")), pngBytes(QSize(3, 3), Qt::red));

    const rich::RichReadOutcome outcome = readBack(source, path);
    // A request the reader had started would reach the server only through the event loop, so it
    // gets a turn before the requests are counted.
    QCoreApplication::processEvents();
    ASSERT_TRUE(outcome.ok) << outcome.fault.toStdString();
    EXPECT_TRUE(server.requests().isEmpty());
    const AttributedString &text = outcome.document.text;
    EXPECT_TRUE(text.string().startsWith(QStringLiteral("A centred heading\nPlain underlined")));
    EXPECT_TRUE(text.string().contains(QStringLiteral("日本語のテキスト")));
    // Takes the style at the first place the word occurs, so the words used must first appear in
    // the paragraph that is meant.
    const auto paragraph = [&](const QString &word) {
        return text.attributeAt(platform::ParagraphStyleAttributeName, text.string().indexOf(word))
            .value<platform::ParagraphStyle>();
    };
    EXPECT_EQ(paragraph(QStringLiteral("centred")).alignment, platform::TextAlignment::Center);
    EXPECT_EQ(paragraph(QStringLiteral("Plain")).headIndent, 36);
    EXPECT_TRUE(describedAt(text, QStringLiteral("underlined"))
                    .contains(QLatin1String("underlineStyle=1")));
    // The neighbour in the same paragraph is checked too, as an underline spread over the whole
    // paragraph would pass the line above.
    EXPECT_FALSE(describedAt(text, QStringLiteral("Plain")).contains(QLatin1String("underline")));
    EXPECT_TRUE(describedAt(text, QStringLiteral("struck"))
                    .contains(QLatin1String("strikethroughStyle=1")));
    // One past the 'x' is the raised "2" itself; the same step from "H2O" below lands on the
    // lowered one.
    const qsizetype squared = text.string().indexOf(QStringLiteral("x2")) + 1;
    EXPECT_EQ(text.attributeAt(platform::SuperscriptAttributeName, squared).toInt(), 1);
    const qsizetype water = text.string().indexOf(QStringLiteral("H2O")) + 1;
    EXPECT_EQ(text.attributeAt(platform::SuperscriptAttributeName, water).toInt(), -1);
    // The full stop is needed: "red" alone would be found first inside "centred" in the heading.
    const QString red = describedAt(text, QStringLiteral("red."));
    EXPECT_TRUE(red.contains(QLatin1String("foregroundColor=#ff0000"))) << red.toStdString();
    EXPECT_TRUE(red.contains(QLatin1String("bold")));
    EXPECT_EQ(text.attributeAt(platform::LinkAttributeName,
                               text.string().indexOf(QStringLiteral("a link")))
                  .toUrl(),
              QUrl(QStringLiteral("https://example.org/page")));

    // One picture from the folder; the network one and the one outside are left out.
    EXPECT_EQ(text.string().count(QChar(platform::AttachmentCharacter)), 1);
    const auto attachment =
        text.attributeAt(platform::AttachmentAttributeName,
                         text.string().indexOf(QChar(platform::AttachmentCharacter)))
            .value<platform::TextAttachment>();
    EXPECT_EQ(attachment.fileName(), QStringLiteral("dot.png"));
    // The file's bytes are kept as they were, not decoded and encoded again.
    EXPECT_EQ(attachment.contents(), dot);
    // The picture itself is 4 by 2, so the shown size comes from the page: five times as large in
    // each direction.
    EXPECT_EQ(attachment.shownSize(), QSizeF(20, 10));
    EXPECT_EQ(outcome.document.documentAttributes.value(QStringLiteral("Converted")).toInt(), -1);
    EXPECT_EQ(outcome.document.documentAttributes.value(QStringLiteral("Title")).toString(),
              QStringLiteral("Styled sample"));
}

TEST(HtmlCodec, ListsAndTablesAreFlattenedAndMarkTheReadLossy)
{
    const rich::RichReadOutcome outcome =
        readBack("<html><body><ul><li>one</li><li>two</li></ul>"
                 "<table><tr><td>a</td><td>b</td></tr></table></body></html>");
    ASSERT_TRUE(outcome.ok);
    const QString string = outcome.document.text.string();
    // Checks just that no cell or item loses its text; how they are separated is left open.
    for (const char *word : {"one", "two", "a", "b"})
        EXPECT_TRUE(string.contains(QLatin1String(word))) << word;
    EXPECT_EQ(outcome.document.documentAttributes.value(QStringLiteral("Converted")).toInt(), -1);
    // A read that loses nothing leaves the key out altogether instead of setting it to 0.
    EXPECT_FALSE(
        readBack("<p>plain</p>").document.documentAttributes.contains(QStringLiteral("Converted")));
}

TEST(HtmlCodec, RoundTripKeepsWhatHtmlHolds)
{
    const AttributedString original = sampleText();
    const rich::RichWriteOutcome written = htmlCodec().write({original, {}}, optionsFor(0, 0));
    ASSERT_TRUE(written.ok);
    const rich::RichReadOutcome read = readBack(written.contents);
    ASSERT_TRUE(read.ok) << read.fault.toStdString();
    const AttributedString &back = read.document.text;
    // Has to hold before the loop below, which compares the two texts at the same offsets. The
    // written HTML is printed when it fails.
    ASSERT_EQ(visible(back.string()), visible(original.string()))
        << QString::fromUtf8(written.contents).toStdString();
    for (qsizetype at = 0; at < original.length(); ++at) {
        // Line ends are passed over because the sample gives the one after the title no paragraph
        // style, while the characters around it have one.
        if (original.characterAt(at) == u'\n')
            continue;
        // Stops at the first difference, since one wrong run would otherwise be reported again for
        // each of its characters.
        ASSERT_EQ(described(back.attributesAt(at)).toStdString(),
                  described(original.attributesAt(at)).toStdString())
            << "at " << at << " '" << QString(original.characterAt(at)).toStdString() << "'";
    }
}

// Runs all 24 combinations: four document types, three styling types, and the spacing classes
// allowed or not.
TEST(HtmlCodec, EachDocumentAndStylingTypeHoldsNoExcludedElement)
{
    const AttributedString original = sampleText();
    for (int documentType = 0; documentType <= 3; ++documentType) {
        for (int stylingType = 0; stylingType <= 2; ++stylingType) {
            for (const bool spacing : {true, false}) {
                SCOPED_TRACE(testing::Message() << "document type " << documentType << ", styling "
                                                << stylingType << ", spacing " << spacing);
                // Built from the same three values as the write options below, so the output is
                // searched for exactly what the writer was told to leave out.
                const QStringList excluded =
                    HtmlExportOptions::excludedElements(documentType, stylingType, spacing);
                const rich::RichWriteOutcome written = htmlCodec().write(
                    {original, {}}, optionsFor(documentType, stylingType, spacing));
                ASSERT_TRUE(written.ok);
                const QStringList used = elementsIn(written.contents);
                for (const QString &element : excluded)
                    EXPECT_FALSE(used.contains(element)) << element.toStdString();
                // Types 2 and 3 are XHTML, and the odd types 1 and 3 are transitional: type 3 is
                // both, type 0 neither.
                const bool xhtml = documentType >= 2;
                EXPECT_EQ(written.contents.contains("<html xmlns="), xhtml);
                EXPECT_EQ(written.contents.contains("Transitional"), documentType % 2 == 1);

                // Underline and strike come back unless every way to say them is excluded.
                const AttributedString back = readBack(written.contents).document.text;
                // Styling below 2 can say both in CSS. With styling 2 only the elements are left,
                // and the strict types 0 and 2 exclude those as well: type 1 with styling 2 keeps
                // the underline, type 0 with styling 2 loses it.
                const bool decorations = stylingType < 2 || documentType % 2 == 1;
                EXPECT_EQ(back.attributeAt(platform::UnderlineStyleAttributeName,
                                           back.string().indexOf(QStringLiteral("underlined")))
                                  .toInt() == 1,
                          decorations);
                EXPECT_EQ(back.attributeAt(platform::StrikethroughStyleAttributeName,
                                           back.string().indexOf(QStringLiteral("struck")))
                                  .toInt() == 1,
                          decorations);
                // Styles may be lost to the exclusions, characters may not: tabs, double spaces
                // and separators come back even when the classes for them are excluded.
                EXPECT_EQ(visible(back.string()), visible(original.string()));
            }
        }
    }
}

// One text covers three cases: é, which Latin-1 holds, two characters it does not, and one beyond
// U+FFFF that QString keeps as two units.
TEST(HtmlCodec, CharactersTheEncodingCannotHoldBecomeReferences)
{
    AttributedString text(QStringLiteral("café 日本 \U0001F600"));
    const rich::RichWriteOutcome written =
        htmlCodec().write({text, {}}, optionsFor(0, 0, true, platform::StringEncodings::ISOLatin1));
    ASSERT_TRUE(written.ok);
    EXPECT_TRUE(written.contents.contains("charset=ISO-8859-1"));
    // é stays the single byte E9. The others become decimal references to whole code points:
    // U+65E5 is 26085, and U+1F600 is the one number 128512, not a reference for each half of its
    // pair.
    EXPECT_TRUE(written.contents.contains("caf\xE9 &#26085;&#26412; &#128512;"));
    // No encoding is named here, so the lone byte E9 can come back as é only if the reader settles
    // on Latin-1 from the bytes.
    const rich::RichReadOutcome back = readBack(written.contents);
    EXPECT_EQ(back.document.text.string(), text.string());
}

// The lists are compared in order as well as in content, so changing the order of the exclusions
// fails here.
TEST(HtmlCodec, ExportOptionsComeFromTheUserDefaultsKeys)
{
    EXPECT_EQ(HtmlExportOptions::excludedElements(3, 0, true), QStringList());
    // Shows the three sources of a list at once: plain HTML excludes the XML declaration, styling
    // 2 the STYLE and SPAN elements, and spacing false the three classes. The parentheses around
    // the list keep the macro from splitting it at its commas.
    EXPECT_EQ(
        HtmlExportOptions::excludedElements(1, 2, false),
        (QStringList{QStringLiteral("XML"), QStringLiteral("STYLE"), QStringLiteral("SPAN"),
                     QStringLiteral("Apple-converted-space"), QStringLiteral("Apple-converted-tab"),
                     QStringLiteral("Apple-interchange-newline")}));
    // Strict XHTML drops the old presentation elements but keeps the XML declaration. Styling 1
    // adds just STYLE, so inline CSS on a SPAN is still possible.
    EXPECT_EQ(
        HtmlExportOptions::excludedElements(2, 1, true),
        (QStringList{QStringLiteral("APPLET"), QStringLiteral("BASEFONT"), QStringLiteral("CENTER"),
                     QStringLiteral("DIR"), QStringLiteral("FONT"), QStringLiteral("ISINDEX"),
                     QStringLiteral("MENU"), QStringLiteral("S"), QStringLiteral("STRIKE"),
                     QStringLiteral("U"), QStringLiteral("STYLE")}));
}

TEST(HtmlCodec, NestingBeyondTheBoundIsRefusedBeforeParsing)
{
    const auto nested = [](int depth) {
        return QByteArray("<html><body>") + QByteArray("<div>").repeated(depth) + "deep" +
               QByteArray("</div>").repeated(depth) + "</body></html>";
    };
    // html and body count as two levels, so MaximumNestingDepth - 2 divs reach the bound exactly
    // and are still read. The refused page below goes three levels beyond it.
    EXPECT_TRUE(readBack(nested(rich::MaximumNestingDepth - 2)).ok);
    const rich::RichReadOutcome refused = readBack(nested(rich::MaximumNestingDepth + 1));
    EXPECT_FALSE(refused.ok);
    // The reason must speak of nesting, so a refusal for some other cause does not pass.
    EXPECT_TRUE(refused.fault.contains(QLatin1String("nests")));
    // Paragraphs and list items closed by their siblings are no nesting.
    EXPECT_TRUE(readBack(QByteArray("<p>para").repeated(rich::MaximumNestingDepth * 2)).ok);
}

TEST(HtmlCodec, EmptyParagraphsAndTheLastLineEndSurvive)
{
    // The strings hold an empty paragraph in the middle, a line end alone, a last line without an
    // end, and an empty paragraph at the end. HTML shows paragraphs, not line ends, so "one" and
    // "one\n" are easily confused.
    for (const QString &string : {QStringLiteral("a\n\nb\n"), QStringLiteral("\n"),
                                  QStringLiteral("one"), QStringLiteral("x\n\n")}) {
        // With spacing false the class that marks the last line end is excluded, and the reader
        // still has to tell whether there was one.
        for (const bool spacing : {true, false}) {
            const rich::RichWriteOutcome written =
                htmlCodec().write({AttributedString(string), {}}, optionsFor(0, 0, spacing));
            EXPECT_EQ(visible(readBack(written.contents).document.text.string()), visible(string))
                << written.contents.constData();
        }
    }
}

// Text that took a picture's attachment attribute (typed beside it in an older session) is
// written as text, and the picture once.
TEST(HtmlCodec, TextCarryingAPicturesAttachmentIsWrittenAsText)
{
    AttributedString text(QStringLiteral("\uFFFCabc\n"));
    // The range covers the picture's character and "abc" but not the line end. Only the character
    // U+FFFC stands for the picture, whatever the letters after it carry.
    text.addAttribute(Range{0, 4}, platform::AttachmentAttributeName,
                      QVariant::fromValue(platform::TextAttachment(
                          QStringLiteral("dot.png"), pngBytes(QSize(4, 2), Qt::blue))));
    const rich::RichWriteOutcome written = htmlCodec().write({text, {}}, optionsFor(0, 0));
    ASSERT_TRUE(written.ok);
    const QString source = QString::fromUtf8(written.contents);
    // Counting the elements catches both errors: a picture repeated for the letters, or none at
    // all. The check below then shows that the letters were not swallowed.
    EXPECT_EQ(source.count(QStringLiteral("<img")), 1) << source.toStdString();
    EXPECT_TRUE(source.contains(QStringLiteral("abc"))) << source.toStdString();
}
