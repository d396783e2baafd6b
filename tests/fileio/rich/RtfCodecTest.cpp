// RTF and RTFD written and read back, the hand-written fixtures read, damaged packages refused.
#include "RichTextBuilding.h"

#include "fileio/DocumentTypes.h"
#include "fileio/rich/RichFormatCodec.h"
#include "fileio/rich/RtfdCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace richtext;
using platform::Attributes;
using platform::ParagraphStyle;
using platform::Range;
using platform::TextAlignment;

namespace {

// Checks the RTF and RTFD codecs in both directions: attributed texts built here are written and
// read back, and RTF from fixtures or literal strings is read and compared with the expected text
// and attributes. Codecs are looked up by document type through codec(). readRtf() hands over
// bytes, while throughPackage() first lays the package out as files, because an RTFD read starts
// from a folder path. A read can succeed and still lose something: ok and fault tell whether it
// worked, and the document attribute "Converted" marks a loss.
QString fromUtf8(const char *text)
{
    return QString::fromUtf8(text);
}

// The macro has to be a string literal, since it is joined to the rest of the path at compile
// time.
QString rtfFixturePath(const QString &name)
{
    return QStringLiteral(VX_TEST_DATA_DIR "/rich/rtf/") + name;
}

// A file that cannot be opened gives an empty array, so a missing fixture reaches the reader as
// empty input.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lookup gives null for a type without a codec. These tests need the codec, so that counts as
// a failure here. EXPECT is used because a function returning a reference cannot use ASSERT.
const rich::RichFormatCodec &codec(int type)
{
    const rich::RichFormatCodec *found = rich::codecForDocumentType(type);
    EXPECT_NE(found, nullptr);
    return *found;
}

rich::RichReadOutcome readRtf(const QByteArray &bytes)
{
    return codec(DocumentTypeRTF).read(bytes, {});
}

// Writes the package's files into the folder and reads the folder back.
rich::RichReadOutcome throughPackage(const rich::RichWriteOutcome &written, const QString &folder)
{
    QDir().mkpath(folder);
    for (const auto &[name, bytes] : written.packageFiles) {
        // The file is local to the loop body, so its destructor flushes and closes it before the
        // folder is read back.
        QFile file(QDir(folder).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(name);
        file.write(bytes);
    }
    // The bytes stay empty, since a package is read from its folder.
    return codec(DocumentTypeRTFD).read({}, {folder, -1});
}

ParagraphStyle aligned(TextAlignment alignment)
{
    ParagraphStyle style;
    style.alignment = alignment;
    return style;
}

// One text that has to come back equal. The name goes into the failure trace.
struct RoundTrip
{
    const char *name;
    platform::AttributedString text;
};

QList<RoundTrip> roundTrips()
{
    ParagraphStyle indented;
    // RTF stores the first line relative to the left indent, in twentieths of a point. 36 and 18
    // therefore become a left indent of 720 and a first-line offset of (18 - 36) * 20 = -360, and
    // the reader has to add the two again.
    indented.headIndent = 36;
    indented.firstLineHeadIndent = 18;
    indented.tailIndent = -24;
    indented.paragraphSpacingBefore = 6;
    indented.paragraphSpacing = 12;
    indented.lineSpacing = 3;
    ParagraphStyle tabbed;
    tabbed.tabStops = {
        {72, TextAlignment::Left}, {216, TextAlignment::Center}, {360, TextAlignment::Right}};
    tabbed.lineHeightMultiple = 1.5;
    ParagraphStyle rightToLeft = aligned(TextAlignment::Right);
    rightToLeft.baseWritingDirection = platform::WritingDirection::RightToLeft;

    // Several cases sit where RTF's units or syntax could lose something. Font sizes count in half
    // points, so 9.5 becomes 19. Braces and backslashes are syntax and need escaping, in text as
    // well as in a link. A character beyond U+FFFF takes two 16-bit units. An object character
    // without an attachment has to stay ordinary text and not turn into a picture.
    QList<RoundTrip> cases = {
        {"empty", styled({})},
        {"plain", styled({{QStringLiteral("one line")}})},
        {"fonts and sizes",
         styled({{QStringLiteral("Times "), {}, font(QStringLiteral("Times New Roman"), 14)},
                 {QStringLiteral("missing "), {}, font(QStringLiteral("Imaginary Sans"), 9.5)},
                 {fromUtf8("\u660e\u671d"), {}, font(fromUtf8("\u660e\u671d Sample"), 30)}})},
        {"bold and italic",
         styled({{QStringLiteral("b"), {}, font(QStringLiteral("Helvetica"), 12, true)},
                 {QStringLiteral("i"), {}, font(QStringLiteral("Helvetica"), 12, false, true)},
                 {QStringLiteral("bi"), {}, font(QStringLiteral("Helvetica"), 12, true, true)}})},
        {"underline and strike",
         styled({{QStringLiteral("single "), {{platform::UnderlineStyleAttributeName, 1}}},
                 {QStringLiteral("double "), {{platform::UnderlineStyleAttributeName, 9}}},
                 {QStringLiteral("thick "), {{platform::UnderlineStyleAttributeName, 2}}},
                 {QStringLiteral("struck "), {{platform::StrikethroughStyleAttributeName, 1}}},
                 {QStringLiteral("twice"), {{platform::StrikethroughStyleAttributeName, 9}}}})},
        {"super, sub and offsets",
         styled({{QStringLiteral("x")},
                 {QStringLiteral("2"), {{platform::SuperscriptAttributeName, 1}}},
                 {QStringLiteral("i"), {{platform::SuperscriptAttributeName, -1}}},
                 {QStringLiteral("up"), {{platform::BaselineOffsetAttributeName, 3.0}}},
                 {QStringLiteral("down"), {{platform::BaselineOffsetAttributeName, -1.5}}}})},
        {"colours", styled({{QStringLiteral("red "),
                             {{platform::ForegroundColorAttributeName, QColor(Qt::red)}}},
                            {QStringLiteral("on yellow "),
                             {{platform::BackgroundColorAttributeName, QColor(255, 255, 0)}}},
                            {QStringLiteral("both"),
                             {{platform::ForegroundColorAttributeName, QColor(0, 0, 255)},
                              {platform::BackgroundColorAttributeName, QColor(255, 0, 0)}}}})},
        {"links", styled({{QStringLiteral("see ")},
                          {QStringLiteral("the docs"),
                           {{platform::LinkAttributeName,
                             QUrl(QStringLiteral("https://example.org/a b?q=\"x\"&r={y}"))}}},
                          {
                              QStringLiteral(" and "),
                          },
                          {QStringLiteral("a file"),
                           {{platform::LinkAttributeName,
                             QUrl::fromLocalFile(QStringLiteral("/tmp/notes.txt"))},
                            {platform::ForegroundColorAttributeName, QColor(Qt::blue)}}},
                          {QStringLiteral("\n")}})},
        {"characters that survive",
         styled({{fromUtf8("\u65e5\u672c\u8a9e\ttab\u2028line\u2029para\fpage {\\} \U0001F600\n")},
                 {QStringLiteral("A\n\fB")}})},
        {"object character without an attachment", styled({{fromUtf8("a\uFFFCb")}})},
    };

    // Seven lines for six styles. The last line, "natural", gets none, so the style of "left" must
    // not run on into it.
    const QString lines =
        QStringLiteral("centred\nindented\ntabs\tat\tstops\nrtl\njustified\nleft\nnatural");
    platform::AttributedString paragraphs = styled({{lines}});
    const QList<ParagraphStyle> styles = {aligned(TextAlignment::Center),
                                          indented,
                                          tabbed,
                                          rightToLeft,
                                          aligned(TextAlignment::Justified),
                                          aligned(TextAlignment::Left)};
    qsizetype start = 0;
    for (const ParagraphStyle &style : styles) {
        // The range includes the line feed, as a paragraph style covers its whole paragraph:
        // "centred\n" is {0, 8} and "indented\n" is {8, 9}. Each style needs a line feed of its
        // own in the text; without one, indexOf() gives -1 and end falls back to 0.
        const qsizetype end = lines.indexOf(QLatin1Char('\n'), start) + 1;
        setParagraphStyle(paragraphs, Range{start, end - start}, style);
        start = end;
    }
    cases.append({"paragraph styles", paragraphs});
    return cases;
}

} // namespace

TEST(RtfCodec, WritesAndReadsBackTheSameAttributedText)
{
    for (const RoundTrip &c : roundTrips()) {
        SCOPED_TRACE(c.name);
        rich::RichDocument document;
        document.text = c.text;
        const rich::RichWriteOutcome written = codec(DocumentTypeRTF).write(document, {});
        ASSERT_TRUE(written.ok);
        EXPECT_FALSE(written.isPackage);
        const rich::RichReadOutcome read = readRtf(written.contents);
        ASSERT_TRUE(read.ok) << qPrintable(read.fault);
        // The strings are compared first, so that a failure shows whether characters or only
        // attributes differ. The comparison of the whole text then prints the RTF that was
        // written.
        EXPECT_EQ(read.document.text.string(), c.text.string());
        EXPECT_TRUE(read.document.text == c.text) << written.contents.constData();
        // The attribute is absent when the read lost nothing, which must hold for every case here.
        EXPECT_FALSE(read.document.documentAttributes.contains(QStringLiteral("Converted")));
        EXPECT_GT(read.document.documentAttributes.value(QStringLiteral("CocoaRTFVersion")).toInt(),
                  102);

        // The same text goes through a package too. The folder lasts for one pass of the loop, so
        // no case finds files of the one before.
        QTemporaryDir folder;
        const rich::RichReadOutcome package = throughPackage(
            codec(DocumentTypeRTFD).write(document, {}), folder.filePath(QStringLiteral("t.rtfd")));
        ASSERT_TRUE(package.ok) << qPrintable(package.fault);
        EXPECT_TRUE(package.document.text == c.text);
    }
}

TEST(RtfCodec, DocumentAttributesSurvive)
{
    rich::RichDocument document;
    document.text = styled({{QStringLiteral("x")}});
    // The values cover the different types the header has to carry: text with braces, a backslash
    // and Japanese, times with seconds, a size, and numbers both whole and fractional in type.
    // Comparing QVariants means that the type has to come back fitting, not just the printed
    // value.
    const QVariantMap attributes = {
        {QStringLiteral("Title"), fromUtf8("A title {with} \\ \u65e5\u672c")},
        {QStringLiteral("Author"), QStringLiteral("Mika Example")},
        {QStringLiteral("Subject"), QStringLiteral("Tests")},
        {QStringLiteral("Keywords"), QStringLiteral("rich, text")},
        {QStringLiteral("Comment"), QStringLiteral("A comment")},
        {QStringLiteral("Company"), QStringLiteral("Vellox Testing")},
        {QStringLiteral("Copyright"), QStringLiteral("2026")},
        {QStringLiteral("CreationTime"), QDateTime(QDate(2026, 12, 17), QTime(4, 5, 6))},
        {QStringLiteral("ModificationTime"), QDateTime(QDate(2026, 12, 18), QTime(7, 8, 9))},
        {QStringLiteral("PaperSize"), QSizeF(595, 842)},
        {QStringLiteral("LeftMargin"), 72.0},
        {QStringLiteral("RightMargin"), 54.0},
        {QStringLiteral("TopMargin"), 36.0},
        {QStringLiteral("BottomMargin"), 18.0},
        {QStringLiteral("ViewMode"), 1},
        {QStringLiteral("ViewZoom"), 150},
        {QStringLiteral("DefaultTabInterval"), 36.0},
    };
    document.documentAttributes = attributes;
    const rich::RichReadOutcome read = readRtf(codec(DocumentTypeRTF).write(document, {}).contents);
    ASSERT_TRUE(read.ok);
    // Goes through the written keys only, because the reader adds some of its own, such as
    // DocumentType below.
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        EXPECT_EQ(read.document.documentAttributes.value(it.key()), it.value())
            << qPrintable(it.key());
    EXPECT_EQ(read.document.documentAttributes.value(QStringLiteral("DocumentType")),
              DocumentFormat::RTF);
}

TEST(RtfCodec, PicturesInRtfAndInPackages)
{
    // The PNG has 10 by 6 pixels but is shown at 40 by 24, so a reader that took the size from the
    // pixels would fail below.
    const platform::TextAttachment green(QStringLiteral("green.png"), png({10, 6}, Qt::green),
                                         QSizeF(40, 24));
    const platform::TextAttachment tiff(QStringLiteral("image1.tiff"), "II*\0 not really", {});
    const platform::TextAttachment other(QStringLiteral("image1.tiff"), "II*\0 another one", {});
    // Each attachment hangs on one object character in the text. With "a " in front, the green
    // picture is at index 2.
    const QString object = QString(QChar(platform::AttachmentCharacter));
    rich::RichDocument document;
    document.text = styled({{QStringLiteral("a ")},
                            {object, attachmentAttributes(green)},
                            {QStringLiteral(" b ")},
                            {object, attachmentAttributes(tiff)},
                            {object, attachmentAttributes(other)}});

    // RTF holds the PNG; pictures of other formats need a package.
    const rich::RichWriteOutcome rtf = codec(DocumentTypeRTF).write(document, {});
    EXPECT_TRUE(rtf.contents.contains("\\pngblip"));
    const rich::RichReadOutcome fromRtf = readRtf(rtf.contents);
    ASSERT_TRUE(fromRtf.ok);
    // The object characters of the pictures that RTF cannot hold go too, so the text ends after "
    // b " with no empty placeholder.
    EXPECT_EQ(fromRtf.document.text.string(),
              QStringLiteral("a ") + object + QStringLiteral(" b "));
    const auto picture = fromRtf.document.text.attributeAt(platform::AttachmentAttributeName, 2)
                             .value<platform::TextAttachment>();
    // The PNG bytes must come back unchanged, so they are embedded as they are and not encoded
    // anew.
    EXPECT_EQ(picture.contents(), green.contents());
    EXPECT_EQ(picture.shownSize(), QSizeF(40, 24));
    EXPECT_EQ(picture.picture().pixelColor(3, 3), QColor(Qt::green));

    // Every attachment of a package gets a file of its own, even under one name.
    const rich::RichWriteOutcome package = codec(DocumentTypeRTFD).write(document, {});
    ASSERT_TRUE(package.isPackage);
    QStringList names;
    for (const auto &file : package.packageFiles)
        names << file.first;
    // The order is part of the check: the text comes first, the attachments follow in text order,
    // and PkgInfo is last. The second file of the same name gets " 2" before its extension.
    EXPECT_EQ(names, (QStringList{QStringLiteral("TXT.rtf"), QStringLiteral("green.png"),
                                  QStringLiteral("image1.tiff"), QStringLiteral("image1 2.tiff"),
                                  QStringLiteral("PkgInfo")}));
    EXPECT_EQ(package.packageFiles.last().second, QByteArray("RTFDVLXQ"));
    QTemporaryDir folder;
    const rich::RichReadOutcome back =
        throughPackage(package, folder.filePath(QStringLiteral("p.rtfd")));
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.document.text.string(), document.text.string());
    EXPECT_EQ(back.document.text.attributeAt(platform::AttachmentAttributeName, 6)
                  .value<platform::TextAttachment>()
                  .contents(),
              other.contents());
    // A package has to give back an attachment equal to the one written, where the RTF read above
    // is compared by contents, size and one pixel.
    EXPECT_EQ(back.document.text.attributeAt(platform::AttachmentAttributeName, 2)
                  .value<platform::TextAttachment>(),
              green);
    EXPECT_EQ(back.document.documentAttributes.value(QStringLiteral("DocumentType")),
              DocumentFormat::RTFD);
}

TEST(RtfCodec, ReadsTheStyledFixture)
{
    const rich::RichReadOutcome read =
        readRtf(bytesOf(rtfFixturePath(QStringLiteral("styled.rtf"))));
    ASSERT_TRUE(read.ok) << qPrintable(read.fault);
    const platform::AttributedString &text = read.document.text;
    const QString string = text.string();
    EXPECT_TRUE(string.startsWith(QStringLiteral("Centred heading\nA bold red word, italic, ")));

    // Where no paragraph style is set, this gives a default one, so a missing style shows up as
    // wrong values in the checks.
    const auto styleAt = [&](qsizetype at) {
        return text.attributeAt(platform::ParagraphStyleAttributeName, at).value<ParagraphStyle>();
    };
    // Takes the font at the first place the word occurs, so each word passed in has to occur first
    // where its style is.
    const auto fontAt = [&](const QString &word) {
        return text.attributeAt(platform::FontAttributeName, string.indexOf(word)).value<QFont>();
    };
    EXPECT_EQ(styleAt(0).alignment, TextAlignment::Center);
    EXPECT_DOUBLE_EQ(styleAt(0).paragraphSpacing, 12);
    EXPECT_EQ(fontAt(QStringLiteral("Centred")), font(QStringLiteral("Times New Roman"), 24, true));
    const qsizetype red = string.indexOf(QStringLiteral("bold red"));
    EXPECT_EQ(text.attributeAt(platform::ForegroundColorAttributeName, red).value<QColor>(),
              QColor(Qt::red));
    EXPECT_TRUE(fontAt(QStringLiteral("bold red")).bold());
    EXPECT_TRUE(fontAt(QStringLiteral("italic")).italic());
    EXPECT_EQ(text.attributeAt(platform::UnderlineStyleAttributeName,
                               string.indexOf(QStringLiteral("underlined"))),
              1);
    EXPECT_EQ(text.attributeAt(platform::StrikethroughStyleAttributeName,
                               string.indexOf(QStringLiteral("struck"))),
              1);
    // The letters after the digit tell the two 2s of the fixture apart: this one is raised, the
    // one in "2O" lowered. The index is that of the digit itself.
    EXPECT_EQ(text.attributeAt(platform::SuperscriptAttributeName,
                               string.indexOf(QStringLiteral("2 and"))),
              1);
    EXPECT_EQ(
        text.attributeAt(platform::SuperscriptAttributeName, string.indexOf(QStringLiteral("2O"))),
        -1);
    EXPECT_EQ(fontAt(QStringLiteral("Imaginary Sans")).family(), QStringLiteral("Imaginary Sans"));
    EXPECT_EQ(fontAt(QStringLiteral("Courier.")).family(), QStringLiteral("Courier"));

    const ParagraphStyle indented = styleAt(string.indexOf(QStringLiteral("An indented")));
    // Both indents count from the margin, so a first line at 18 under a head indent of 36 hangs
    // out by 18. The tail indent is negative because it counts inwards from the right.
    EXPECT_DOUBLE_EQ(indented.headIndent, 36);
    EXPECT_DOUBLE_EQ(indented.firstLineHeadIndent, 18);
    EXPECT_DOUBLE_EQ(indented.tailIndent, -18);
    EXPECT_DOUBLE_EQ(indented.paragraphSpacingBefore, 6);
    const ParagraphStyle tabs = styleAt(string.indexOf(QStringLiteral("left\tright")));
    EXPECT_EQ(tabs.tabStops,
              (QList<platform::TabStop>{{72, TextAlignment::Left}, {288, TextAlignment::Right}}));

    const qsizetype docs = string.indexOf(QStringLiteral("the docs"));
    EXPECT_EQ(text.attributeAt(platform::LinkAttributeName, docs).toUrl(),
              QUrl(QStringLiteral("https://example.org/docs")));
    // "the docs" is 8 characters long, so docs + 9 lies past its end, where the link must have
    // stopped.
    EXPECT_FALSE(text.attributeAt(platform::LinkAttributeName, docs + 9).isValid());

    const qsizetype object = string.indexOf(QChar(platform::AttachmentCharacter));
    // Stops here when there is no picture, since an index of -1 would make the lookups below
    // meaningless.
    ASSERT_GE(object, 0);
    const auto picture = text.attributeAt(platform::AttachmentAttributeName, object)
                             .value<platform::TextAttachment>();
    EXPECT_EQ(picture.shownSize(), QSizeF(24, 24));
    EXPECT_EQ(picture.picture().pixelColor(5, 5), QColor(0, 160, 0));
    // The picture is a character of its paragraph and has to carry the paragraph's style like any
    // other.
    EXPECT_EQ(styleAt(object).alignment, TextAlignment::Center);

    const QVariantMap &attributes = read.document.documentAttributes;
    EXPECT_EQ(attributes.value(QStringLiteral("Title")), QStringLiteral("Styled sample"));
    EXPECT_EQ(attributes.value(QStringLiteral("Author")), QStringLiteral("Mika Example"));
    EXPECT_EQ(attributes.value(QStringLiteral("Company")), QStringLiteral("Vellox Testing"));
    // The expected time has no seconds, so they have to come back as zero.
    EXPECT_EQ(attributes.value(QStringLiteral("CreationTime")),
              QDateTime(QDate(2026, 12, 17), QTime(4, 5)));
    EXPECT_EQ(attributes.value(QStringLiteral("PaperSize")), QSizeF(595, 842));
    EXPECT_EQ(attributes.value(QStringLiteral("LeftMargin")), 72.0);
    EXPECT_EQ(attributes.value(QStringLiteral("TopMargin")), 54.0);
    EXPECT_EQ(attributes.value(QStringLiteral("CocoaRTFVersion")), 1000);
    // Everything in this fixture can be held by the text, so the read must not be marked as lossy.
    EXPECT_FALSE(attributes.contains(QStringLiteral("Converted")));
}

TEST(RtfCodec, CodePagesAndUnicode)
{
    // One fixture with its whole expected text and the font family of its first character.
    struct Case
    {
        const char *file;
        QString text;
        QString firstFont;
    };
    // The first row expects Japanese in the font name as well as in the text, so names in the font
    // table have to be decoded too.
    const Case cases[] = {
        {"japanese.rtf", fromUtf8("\u65e5\u672c\u8a9e and \u65e5\u672c \u8a9e.\n"),
         fromUtf8("\u660e\u671d Sample")},
        {"codepages.rtf", fromUtf8("caf\u00e9 \u3042\n"), QStringLiteral("Plain Roman")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const rich::RichReadOutcome read =
            readRtf(bytesOf(rtfFixturePath(QString::fromLatin1(c.file))));
        ASSERT_TRUE(read.ok);
        EXPECT_EQ(read.document.text.string(), c.text);
        EXPECT_EQ(
            read.document.text.attributeAt(platform::FontAttributeName, 0).value<QFont>().family(),
            c.firstFont);
    }
}

TEST(RtfCodec, WhatTheTextCannotHoldMakesTheReadLossy)
{
    const rich::RichReadOutcome read =
        readRtf(bytesOf(rtfFixturePath(QStringLiteral("lossy.rtf"))));
    // A loss does not fail the read: ok stays true, and only the "Converted" value of -1 below
    // tells of it.
    ASSERT_TRUE(read.ok);
    // The table comes through as text, with a tab after each cell and a line feed after the row,
    // so "one" and "two" give "one\ttwo\t\n".
    EXPECT_EQ(read.document.text.string(),
              QStringLiteral("Text before the table.\none\ttwo\t\n7 pages.\n"));
    EXPECT_EQ(read.document.documentAttributes.value(QStringLiteral("Converted")), -1);

    // Optional destinations the reader does not know, or finds out of place, hold no text.
    const rich::RichReadOutcome optional = readRtf("{\\rtf1 a{\\*\\unknown x}{\\*\\company y}b}");
    ASSERT_TRUE(optional.ok);
    EXPECT_EQ(optional.document.text.string(), QStringLiteral("ab"));
}

// Word processors write a picture twice: as a shape's picture, then a fallback copy for older
// readers. The shape's copy is read once; a picture found only where it cannot be read makes
// the read lossy.
TEST(RtfCodec, ShapePicturesAreReadAndNoPictureIsDroppedQuietly)
{
    // RTF carries picture data as hex digits unless told otherwise.
    const QByteArray hex = png({4, 3}, Qt::red).toHex();
    // The goal size is in twentieths of a point: 60 by 45 is 3 by 2.25 points. Scaled by 200
    // percent, that makes the 6 by 4.5 expected below.
    const QByteArray shape = "{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn wzName}{\\sv }}}"
                             "\\picscalex200\\picscaley200\\picwgoal60\\pichgoal45\\pngblip\n" +
                             hex + "}}";
    // Has the same goal size as the shape but no scaling, so the shown size also tells which of
    // the two copies was read.
    const QByteArray fallback = "{\\nonshppict{\\pict\\wmetafile8\\picwgoal60\\pichgoal45 0100}}";
    struct Row
    {
        const char *what;
        QByteArray rtf;
        int pictures;
        bool lossy;
    };
    // The rows differ in where the unread picture stands. A metafile inside the fallback group is
    // skipped without a mark, even with no shape beside it, while the same kind of picture in the
    // open text counts as a loss. A readable PNG inside a destination that is skipped counts as
    // one too.
    const Row rows[] = {
        {"shape picture and fallback", "{\\rtf1 a" + shape + fallback + "b}", 1, false},
        {"fallback alone", "{\\rtf1 a" + fallback + "b}", 0, false},
        {"picture in an unknown destination",
         "{\\rtf1 a{\\*\\unknownpicture{\\pict\\pngblip " + hex + "}}b}", 0, true},
        {"metafile picture", "{\\rtf1 a{\\pict\\wmetafile8 0100}b}", 0, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        const rich::RichReadOutcome read = readRtf(row.rtf);
        ASSERT_TRUE(read.ok);
        const platform::AttributedString &text = read.document.text;
        // A count of 0 repeats the object character no times, so the expected text is then just
        // "ab".
        EXPECT_EQ(text.string(), QStringLiteral("a") +
                                     QString(row.pictures, QChar(platform::AttachmentCharacter)) +
                                     QStringLiteral("b"));
        EXPECT_EQ(read.document.documentAttributes.contains(QStringLiteral("Converted")),
                  row.lossy);
        // Without a picture, index 1 is already the "b", and there is nothing to look at.
        if (row.pictures == 0)
            continue;
        const auto picture = text.attributeAt(platform::AttachmentAttributeName, 1)
                                 .value<platform::TextAttachment>();
        EXPECT_EQ(picture.picture().pixelColor(1, 1), QColor(Qt::red));
        EXPECT_EQ(picture.shownSize(), QSizeF(6, 4.5)); // the goal size, scaled
    }
}

TEST(RtfCodec, ListItemsKeepTheirMarkersAsText)
{
    // Four ways to write a marker. The first gives the bullet as Unicode 8226 followed by a
    // substitute byte for old readers, which has to be skipped or the bullet would appear twice.
    // The second is byte b7 in a font with the Symbol character set, where it means a bullet. The
    // third is a number as text, and the fourth uses the older \pn and \pntext form.
    const rich::RichReadOutcome read =
        readRtf("{\\rtf1\\ansi{\\fonttbl\\f0 Times;\\f3\\fcharset2 Symbol;}"
                "\\pard{\\listtext\\pard\\plain \\u8226\\'95\\tab}\\ls1\\li720\\fi-360 apple\\par"
                "\\pard{\\listtext\\pard\\plain\\f3 \\'b7\\tab}\\ls1\\li720\\fi-360 banana\\par"
                "\\pard{\\listtext\\pard\\plain  1.\\tab}\\ls2 first\\par"
                "\\pard{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}{\\pntext 2.\\tab}second\\par}");
    ASSERT_TRUE(read.ok);
    // The tab that ends a marker becomes one space, and the extra space in front of "1." is gone.
    // The numbers come from the marker text, so the item of the second list keeps its "2.".
    EXPECT_EQ(read.document.text.string(), fromUtf8("• apple\n• banana\n1. first\n2. second\n"));
}

TEST(RtfCodec, RefusesWhatIsNoRtfAndNestingTooDeep)
{
    const rich::RichReadOutcome notRtf = readRtf("just words");
    EXPECT_FALSE(notRtf.ok);
    EXPECT_TRUE(notRtf.fault.contains(QStringLiteral("not RTF")));

    // The outer group counts as the first level: a depth of 3 gives "{\rtf1 {{deep}}}", with two
    // more opening braces and three closing ones.
    const auto nested = [](int depth) {
        return "{\\rtf1 " + QByteArray(depth - 1, '{') + "deep" + QByteArray(depth, '}');
    };
    // Tests both sides of the limit: the deepest allowed nesting still gives its text, and one
    // level more is refused with a message.
    const rich::RichReadOutcome deepest = readRtf(nested(rich::MaximumNestingDepth));
    ASSERT_TRUE(deepest.ok);
    EXPECT_EQ(deepest.document.text.string(), QStringLiteral("deep"));
    const rich::RichReadOutcome tooDeep = readRtf(nested(rich::MaximumNestingDepth + 1));
    EXPECT_FALSE(tooDeep.ok);
    EXPECT_TRUE(tooDeep.fault.contains(QStringLiteral("nest"))) << qPrintable(tooDeep.fault);
}

TEST(RtfdCodec, TakesOnlyFilesInsideThePackage)
{
    const rich::RichReadOutcome read =
        codec(DocumentTypeRTFD).read({}, {rtfFixturePath(QStringLiteral("Sample.rtfd")), -1});
    ASSERT_TRUE(read.ok) << qPrintable(read.fault);
    const QString object = QString(QChar(platform::AttachmentCharacter));
    // "Before " is 7 characters long, so the picture is at index 7. The attachments that were not
    // taken leave no object character behind, which explains the two spaces after "missing" and
    // the one before the full stop.
    EXPECT_EQ(read.document.text.string(), QStringLiteral("Before ") + object +
                                               QStringLiteral(" after; missing  and escaping .\n"));
    const auto picture = read.document.text.attributeAt(platform::AttachmentAttributeName, 7)
                             .value<platform::TextAttachment>();
    EXPECT_EQ(picture.fileName(), QStringLiteral("picture.png"));
    EXPECT_EQ(picture.shownSize(), QSizeF(24, 24));
    EXPECT_TRUE(picture.isPicture());
    // Leaving attachments out counts as a loss, though the read itself succeeds.
    EXPECT_EQ(read.document.documentAttributes.value(QStringLiteral("Converted")), -1);

    // A link to a file outside is not followed, however the name looks.
    QTemporaryDir folder;
    const QString package = folder.filePath(QStringLiteral("Linked.rtfd"));
    QDir().mkpath(package);
    const QString outside = folder.filePath(QStringLiteral("secret.png"));
    QFile secret(outside);
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    // The file outside is a real PNG, so if it is left out, the reason is where it lies and not
    // what it contains.
    secret.write(png({4, 4}, Qt::red));
    // Closing flushes the bytes to disk, so the link leads to a complete picture when the package
    // is read.
    secret.close();
    ASSERT_TRUE(QFile::link(outside, QDir(package).filePath(QStringLiteral("image.png"))));
    QFile text(QDir(package).filePath(QStringLiteral("TXT.rtf")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("{\\rtf1 x{{\\NeXTGraphic image.png\n}\\uc0\\u65532 }y}");
    text.close();
    const rich::RichReadOutcome linked = codec(DocumentTypeRTFD).read({}, {package, -1});
    ASSERT_TRUE(linked.ok);
    // With the picture refused, its file name and its object character both have to go, so that
    // only "xy" is left.
    EXPECT_EQ(linked.document.text.string(), QStringLiteral("xy"));
    EXPECT_EQ(linked.document.documentAttributes.value(QStringLiteral("Converted")), -1);

    // Without its text the package is refused with a message.
    ASSERT_TRUE(QFile::remove(QDir(package).filePath(QStringLiteral("TXT.rtf"))));
    const rich::RichReadOutcome empty = codec(DocumentTypeRTFD).read({}, {package, -1});
    EXPECT_FALSE(empty.ok);
    // The message has to name the missing file, so that whoever sees it can tell what the package
    // lacks.
    EXPECT_TRUE(empty.fault.contains(QStringLiteral("TXT.rtf")));
}
