// RTF written from a document's text and read back for its text, alone and through the
// reading engine and the save writer.
#include "fileio/DocumentFileWriter.h"
#include "fileio/DocumentTypes.h"
#include "fileio/RtfReader.h"
#include "fileio/RtfWriter.h"
#include "fileio/Vx5ReadingEngine.h"
#include "fileio/Vx5RichTextReaders.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString rtfText(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TEST(RtfWriter, EscapesTextByteExact)
{
    struct Case
    {
        const char *name;
        QString text;
        QByteArray rtf;
    };
    const Case cases[] = {
        {"empty", QString(), ""},
        {"ASCII", QStringLiteral("Hello, world."), "Hello, world."},
        {"braces and backslash", QStringLiteral("{a\\b}"), "\\{a\\\\b\\}"},
        {"tab", QStringLiteral("a\tb"), "a\\tab b"},
        {"paragraphs", QStringLiteral("one\ntwo\n"), "one\\par\ntwo\\par\n"},
        {"page break", QStringLiteral("a\fb"), "a\\page\nb"},
        {"Latin", rtfText("caf\u00e9"), "caf\\u233?"},
        {"Japanese", rtfText("\u65e5\u672c"), "\\u26085?\\u26412?"},
        {"upper half is negative", QString(QChar(0xFF5E)), "\\u-162?"},
        {"emoji as a surrogate pair", rtfText("\U0001F600"), "\\u-10179?\\u-8704?"},
        {"control character", QString(QChar(0x01)), "\\u1?"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RtfWriter::escapedText(c.text), c.rtf);
    }
}

TEST(RtfWriter, DocumentCarriesFontAndSize)
{
    RtfWriter writer(QStringLiteral("a}"), rtfText("\u30d2\u30e9\u30ae\u30ce;Sans"), 13.5);
    EXPECT_EQ(
        writer.rtfDocument(),
        "{\\rtf1\\ansi\\ansicpg1252\\cocoartf1000\\deff0{\\fonttbl{\\f0 \\u12498?\\u12521?\\u12462?"
        "\\u12494?Sans;}}\n\\uc1\\pard\\plain\\f0\\fs27 a\\}}\n");
    // An empty font name and a size of 0 fall back to Helvetica at 12 points, written as \fs24.
    RtfWriter fallback(QString(), QString(), 0);
    EXPECT_TRUE(fallback.rtfDocument().contains("{\\f0 Helvetica;}"));
    EXPECT_TRUE(fallback.rtfDocument().contains("\\fs24 "));
}

TEST(RtfWriter, WritesOnlyRtf)
{
    RtfWriter writer(QStringLiteral("x"), QStringLiteral("Serif"), 12);
    EXPECT_TRUE(writer.contents(DocumentTypeRTF).has_value());
    // The casts give the list one element type, which the deduced range needs. RTFD is refused as
    // well, although it is related to RTF.
    for (const int type : {int(DocumentTypeRTFD), int(DocumentTypePlainText),
                           int(DocumentTypeHTMLRich), int(DocumentTypeWord)})
        EXPECT_FALSE(writer.contents(type).has_value()) << type;
}

TEST(RtfReader, ReadsBackWhatTheWriterWrote)
{
    // Leading spaces test that the reader eats just one space after a control word, the delimiter.
    // The digit after the tab would read as a parameter, \tab1, if the writer left that delimiter
    // out.
    const QString texts[] = {
        QString(),
        QStringLiteral("plain"),
        QStringLiteral("{braces} \\back\\slash\\ and\ttabs\n\nand paragraphs\n"),
        rtfText("\u65e5\u672c\u8a9e\u306e\u6587\u7ae0\u3002\nsecond line \U0001F600 end"),
        rtfText("  leading spaces, trailing spaces  \n\u00a0nbsp \u2029 separator"),
        QStringLiteral("digits after escapes: \t1 \\2 {3}"),
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        const QByteArray rtf = RtfWriter(text, QStringLiteral("Serif"), 12).rtfDocument();
        // The optional must hold a value even for the empty text; no value would mean the input
        // was not RTF.
        EXPECT_EQ(RtfReader::plainText(rtf), text);
    }
}

TEST(RtfReader, ExtractsTheText)
{
    struct Case
    {
        const char *name;
        QByteArray rtf;
        QString text;
    };
    const Case cases[] = {
        {"cp1252 by default", "{\\rtf1\\ansi caf\\'e9 \\'80\\'93x\\'94}",
         rtfText("caf\u00e9 \u20ac\u201cx\u201d")},
        {"cp932 double bytes", "{\\rtf1\\ansi\\ansicpg932 \\'93\\'fa\\'96\\'7b}",
         rtfText("\u65e5\u672c")},
        {"cp932 trail byte written as an escaped backslash", "{\\rtf1\\ansicpg932 \\'83\\\\}",
         rtfText("\u30bd")},
        {"unknown code page reads as cp1252", "{\\rtf1\\ansicpg99999 \\'e9}", rtfText("\u00e9")},
        {"\\u with \\uc1 skips the fallback", "{\\rtf1\\uc1 \\u26085?\\u26412 ?x}",
         rtfText("\u65e5\u672cx")},
        {"\\u with \\uc2 skips two escaped bytes", "{\\rtf1\\ansicpg932\\uc2 \\u26085\\'93\\'fa!}",
         rtfText("\u65e5!")},
        {"\\u with \\uc0 skips nothing", "{\\rtf1\\uc0 \\u26085\\u26412 x}",
         rtfText("\u65e5\u672cx")},
        {"\\uc is scoped to its group", "{\\rtf1{\\uc0 \\u26085 a}\\u26412?b}",
         rtfText("\u65e5a\u672cb")},
        {"negative \\u", "{\\rtf1\\u-10179?\\u-8704?}", rtfText("\U0001F600")},
        {"skipped destinations",
         "{\\rtf1{\\fonttbl{\\f0\\fswiss Helvetica;}}{\\colortbl;\\red255\\green0\\blue0;}"
         "{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author A}}{\\*\\generator W;}"
         "{\\header head}{\\footer foot}{\\*\\unknowndest secret}"
         "{\\pict\\pngblip 89504e47}body}",
         QStringLiteral("body")},
        {"field keeps its result",
         "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}", QStringLiteral("link")},
        {"paragraphs and lines", "{\\rtf1 a\\par b\\line c\\\nd\\page e}",
         QStringLiteral("a\nb\nc\nd\fe")},
        {"source line breaks are not text", "{\\rtf1 a\r\nb\nc}", QStringLiteral("abc")},
        {"tabs and symbols", "{\\rtf1 a\\tab b\\~c\\-d\\_e\\emdash\\bullet}",
         rtfText("a\tb\u00a0cd\u2011e\u2014\u2022")},
        {"nested groups", "{\\rtf1 a{\\b b{\\i c}d}e}", QStringLiteral("abcde")},
        {"control word parameters and delimiters", "{\\rtf1\\fs24 x\\f0  y\\li-360 z}",
         QStringLiteral("x yz")},
        {"binary data is skipped", "{\\rtf1 a{\\*\\blob\\bin3 }}}}b}", QStringLiteral("ab")},
        {"text after the document ends", "{\\rtf1 a}b{c}", QStringLiteral("a")},
        {"leading BOM and space", "\xEF\xBB\xBF \n{\\rtf1 a}", QStringLiteral("a")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RtfReader::plainText(c.rtf), c.text);
    }
}

TEST(RtfReader, MalformedInputGivesTheTextReadSoFar)
{
    struct Case
    {
        const char *name;
        QByteArray rtf;
        // A null text means the exact result is left open and only the presence of a value is
        // checked.
        QString text;
    };
    const Case cases[] = {
        {"truncated", "{\\rtf1\\ansi hello wor", QStringLiteral("hello wor")},
        {"truncated in a control word", "{\\rtf1 a\\pa", QStringLiteral("a")},
        {"truncated in a hex escape", "{\\rtf1 a\\'e", QStringLiteral("a")},
        {"trailing backslash", "{\\rtf1 a\\", QStringLiteral("a")},
        {"bad hex escape", "{\\rtf1 a\\'zzb}", QStringLiteral("azzb")},
        {"too many closing braces", "{\\rtf1 a}}}b", QStringLiteral("a")},
        {"unclosed groups", "{\\rtf1 a{b{c", QStringLiteral("abc")},
        {"huge \\bin", "{\\rtf1 a\\bin999999999999 b}", QStringLiteral("a")},
        {"huge \\u", "{\\rtf1 a\\u99999999999 ?b}", QStringLiteral("a") + QChar(0xFFFF) + u'b'},
        {"huge \\uc", "{\\rtf1\\uc999999999 \\u65 bcd}", QStringLiteral("A")},
        {"invalid cp932 bytes", "{\\rtf1\\ansicpg932 a\\'81b\\'ff}", QString()},
        {"control word too long", "{\\rtf1 \\" + QByteArray(100, 'x') + " y}", QStringLiteral("y")},
        {"parameter too long", "{\\rtf1 \\f" + QByteArray(100, '7') + " y}", QStringLiteral("y")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QString> text = RtfReader::plainText(c.rtf);
        ASSERT_TRUE(text.has_value());
        if (!c.text.isNull()) {
            EXPECT_EQ(*text, c.text);
        }
    }

    // A reader that recursed once per group could exhaust the stack at 100000 levels. The y after
    // the closing braces shows that the outer group is still open once all inner ones have been
    // left.
    const QByteArray deep =
        "{\\rtf1 " + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "y}";
    EXPECT_EQ(RtfReader::plainText(deep), QStringLiteral("xy"));
    EXPECT_EQ(RtfReader::plainText("{\\rtf1 " + QByteArray(100000, '{') + "x"),
              QStringLiteral("x"));
}

TEST(RtfReader, RejectsWhatIsNotRtf)
{
    // The signature has to open the input: text before the brace or a space after it disqualifies
    // it. Rejection is an empty optional, distinct from a valid document with no text.
    for (const QByteArray &bytes :
         {QByteArray(), QByteArray("plain text"), QByteArray("{\\rtx1 a}"), QByteArray("x{\\rtf1}"),
          QByteArray("<html>{\\rtf1}</html>"), QByteArray("{ \\rtf1 a}")}) {
        SCOPED_TRACE(bytes.toStdString());
        EXPECT_FALSE(RtfReader::plainText(bytes).has_value());
    }
}

// Also: a line feed before a page break survives the round trip.
TEST(RtfReader, ReadersHandRtfToTheEngineAndLeaveOtherFormats)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString rtfPath = folder.filePath(QStringLiteral("letter.rtf"));
    RtfWriter writer(rtfText("Dear \u4f50\u85e4,\n{ok}\n\fpage two\n"), QStringLiteral("Serif"),
                     12);
    // The save request carries no text; the content is pulled through this pointer, so the RTF
    // writer must outlive the save.
    DocumentFileWriter fileWriter(&writer);
    SaveRequest request;
    request.path = rtfPath;
    request.documentType = DocumentTypeRTF;
    const SaveResult saved = fileWriter.saveToPath(request);
    // Stops here on a failed save, since the reads below need the file, and prints the message to
    // show the cause.
    ASSERT_EQ(saved.code, SaveResultSaved) << saved.message.toStdString();
    EXPECT_FALSE(saved.digest.isEmpty());

    Vx5RichTextReaders readers;
    const Vx5ReadingEngine engine(ReadingSettings{}, nullptr, &readers);
    const ReadResult loaded = engine.loadFromPath(rtfPath);
    ASSERT_TRUE(loaded.ok);
    EXPECT_TRUE(loaded.format.isRichText);
    EXPECT_EQ(loaded.documentTypeCode, DocumentTypeRTF);
    EXPECT_EQ(loaded.fileType, DocumentFormat::RTF);
    EXPECT_EQ(loaded.text, rtfText("Dear \u4f50\u85e4,\n{ok}\n\fpage two\n"));
    // Both entry points of the engine must extract the same text from the file.
    EXPECT_EQ(engine.readFromPath(rtfPath, false, 0).text, loaded.text);

    // Input that is not rich text is no error: the result is ok and names plain text as the
    // format.
    const RichTextRead plain = readers.readRichText(QString(), "just text", -1);
    EXPECT_TRUE(plain.ok);
    EXPECT_EQ(plain.format, DocumentFormat::PlainText);
    // These eight bytes are the signature of an OLE compound file, the container of old Word
    // documents. The format is recognised but the text is not read, so the result reports Word
    // together with a failure.
    const RichTextRead word =
        readers.readRichText(QString(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 rest", -1);
    EXPECT_FALSE(word.ok);
    EXPECT_EQ(word.format, DocumentFormat::Word);
}
