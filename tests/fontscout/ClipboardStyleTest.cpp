// "Get Style from Clipboard": the font, size and colour of the first character of the rich
// text another program copied, read from its RTF or, without RTF, its HTML; the script sees
// 0, nothing and "" when there is none.
#include "FontscoutFixture.h"

#include "fontscout/FontscoutPasteboard.h"
#include "support/OtherPrograms.h"
#include "support/RowNames.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QJSEngine>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>

// One clipboard content and the style expected from it, run through both the script and the
// window. A row without readable rich text has size 0, an empty font name and an invalid colour
// together; the tests tell the two cases apart by the colour alone.
struct ClipboardRow
{
    // Becomes part of the test's name, so it must be unique among the rows and made of letters,
    // digits or underscores.
    const char *name;
    const char *type; // the MIME type the copy offers beside plain text; empty: plain text only
    QByteArray contents;
    // Whole points, rounded down: 12.5 points are expected as 12.
    int size;
    QString fontName;
    // Three components from 0 to 65535, so a full 255 in RTF or HTML is 65535 here.
    QVariant color; // invalid: nothing (no rich text)
};

namespace {

// The caller gets a new object and hands it to putOnClipboard, where the clipboard becomes its
// owner. Plain text is offered in every row, so the rows without style also show that plain text
// alone does not count as styled.
QMimeData *copied(const ClipboardRow &row)
{
    auto *data = new QMimeData;
    data->setText(QStringLiteral("Red text"));
    // An empty type starts with the terminating zero and adds no second format.
    if (*row.type)
        data->setData(QString::fromLatin1(row.type), row.contents);
    return data;
}

// What the script gets from the clipboard object, as it gets it.
struct ScriptAnswers
{
    // The order matters: askedByScript fills these by position.
    QJSValue size, color, fontName;
};

// The engine and the clipboard object are static and serve all the rows, so the returned values
// stay valid after the call. They are built on the first call, when the application object that
// the engine needs already exists.
ScriptAnswers askedByScript()
{
    static QJSEngine engine;
    static FontscoutPasteboard pasteboard(nullptr);
    // An object without a parent would otherwise belong to the script engine, whose garbage
    // collector could then delete this static object.
    QJSEngine::setObjectOwnership(&pasteboard, QJSEngine::CppOwnership);
    engine.globalObject().setProperty(QStringLiteral("clipboard"), engine.newQObject(&pasteboard));
    return {engine.evaluate(QStringLiteral("clipboard.characterSize()")),
            engine.evaluate(QStringLiteral("clipboard.characterColor()")),
            engine.evaluate(QStringLiteral("clipboard.fontName()"))};
}

// The outer group is left open, so a row has to add its text and the closing brace. Font \f0 is
// DejaVu Serif; the colour table's first entry is empty, the default colour, which makes \cf1 pure
// red. Sizes after \fs are in half points, so \fs36 is 18 points.
const QByteArray kRtfHead =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Serif;}}"
    "{\\colortbl;\\red255\\green0\\blue0;}";

} // namespace

class ClipboardStyle : public FontscoutFixture, public ::testing::WithParamInterface<ClipboardRow>
{
};

TEST_P(ClipboardStyle, TheScriptReadsTheFirstCharacter)
{
    const ClipboardRow &row = GetParam();
    putOnClipboard(copied(row));
    const ScriptAnswers answers = askedByScript();
    EXPECT_EQ(answers.size.toInt(), row.size);
    EXPECT_EQ(answers.fontName.toString(), row.fontName);
    if (!row.color.isValid()) {
        // Without rich text the script must get undefined, not an empty array or black, since
        // black is a real answer in other rows.
        EXPECT_TRUE(answers.color.isUndefined()) << answers.color.toString().toStdString();
    } else {
        ASSERT_TRUE(answers.color.isArray());
        EXPECT_EQ(answers.color.toVariant().toList(), row.color.toList());
    }
}

TEST_P(ClipboardStyle, TheWindowShowsWhatItRead)
{
    const ClipboardRow &row = GetParam();
    FontscoutWindow &shown = window();
    // Read before the click, because a clipboard without style must leave the size field as it
    // was, whatever it held.
    const double sizeBefore = shown.sizeField()->value();
    putOnClipboard(copied(row));
    click(shown.clipboardButton());
    if (!row.color.isValid()) {
        EXPECT_EQ(shown.report()->text(), QStringLiteral("The clipboard holds no styled text."));
        EXPECT_EQ(shown.sizeField()->value(), sizeBefore);
        return;
    }
    EXPECT_EQ(shown.color(), row.color.toList());
    // A size of 0 stands for no size found; a row with a colour but no size would leave the field
    // unchecked.
    if (row.size > 0) {
        EXPECT_EQ(shown.sizeField()->value(), row.size);
    }
    EXPECT_EQ(shown.fontName(), row.fontName);
    // A font that is not installed gets no row in the list, so the rows with a style need DejaVu
    // Serif on the machine.
    ASSERT_TRUE(shown.fontList()->currentItem());
    EXPECT_EQ(shown.fontList()->currentItem()->text(), row.fontName);
    const QVariantList color = row.color.toList();
    // The report names the components on the 65535 scale, so pure red reads "red 65535, green 0,
    // blue 0".
    EXPECT_TRUE(shown.report()->text().contains(QStringLiteral("red %1, green %2, blue %3")
                                                    .arg(color[0].toInt())
                                                    .arg(color[1].toInt())
                                                    .arg(color[2].toInt())))
        << shown.report()->text().toStdString();
}

// The sizes follow from the half points: \fs25 is 12.5 and gives 12, \fs20 gives 10. In
// OnlyTheFirstCharacterCounts the "b" comes before \cf1 and \fs48, so the red 24 points after it
// must not show. RichTextWithoutCharacters sets a font and size but has no character to carry
// them, so it counts as no style.
INSTANTIATE_TEST_SUITE_P(
    Rows, ClipboardStyle,
    ::testing::Values(
        ClipboardRow{"NoRichText", "", {}, 0, QString(), QVariant()},
        ClipboardRow{"RichTextWithoutCharacters", "text/rtf", kRtfHead + "\\f0\\fs24 }", 0,
                     QString(), QVariant()},
        ClipboardRow{"TwelveAndAHalfPointsGiveTwelve", "text/rtf", kRtfHead + "\\f0\\fs25 Half}",
                     12, QStringLiteral("DejaVu Serif"), QVariantList{0, 0, 0}},
        ClipboardRow{"PureRedFirstCharacter", "text/rtf", kRtfHead + "\\f0\\fs36\\cf1 R\\cf0 est}",
                     18, QStringLiteral("DejaVu Serif"), QVariantList{65535, 0, 0}},
        ClipboardRow{"OnlyTheFirstCharacterCounts", "text/rtf",
                     kRtfHead + "\\f0\\fs20 b\\cf1\\fs48 RED}", 10, QStringLiteral("DejaVu Serif"),
                     QVariantList{0, 0, 0}},
        ClipboardRow{"ApplicationRtf", "application/rtf", kRtfHead + "\\f0\\fs28\\cf1 A}", 14,
                     QStringLiteral("DejaVu Serif"), QVariantList{65535, 0, 0}},
        ClipboardRow{"HtmlWhenThereIsNoRtf", "text/html",
                     "<html><body><p><span style=\"font-family:'DejaVu Serif'; font-size:15pt; "
                     "color:#ff0000\">Red</span> plain</p></body></html>",
                     15, QStringLiteral("DejaVu Serif"), QVariantList{65535, 0, 0}},
        ClipboardRow{"HtmlWithoutCharacters", "text/html", "<html><body></body></html>", 0,
                     QString(), QVariant()},
        ClipboardRow{"DamagedRtfIsNoRichText", "text/rtf", "{\\rtf1 {{{{", 0, QString(),
                     QVariant()}),
    vxtest::RowNameField());

// Rich text as a word processor copies it: LibreOffice writes the RTF at test time.
using WordProcessorClipboard = FontscoutFixture;

TEST_F(WordProcessorClipboard, ReadsTheStyleOfRtfAWordProcessorWrote)
{
    if (otherprograms::officePath().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir folder;
    const QString html = folder.filePath(QStringLiteral("styled.html"));
    QFile file(html);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body><p><span style=\"font-family:'DejaVu Serif'; font-size:12.5pt; "
               "color:#ff0000\">Red</span> and plain</p></body></html>");
    // Closed before the conversion so that the buffered bytes are on disk when the other program
    // opens the file.
    file.close();
    QString error;
    const QString rtf = otherprograms::convertWithOffice(
        html, QStringLiteral("rtf:Rich Text Format"), folder.path(), &error);
    ASSERT_FALSE(rtf.isEmpty()) << error.toStdString();
    QFile made(rtf);
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    auto *data = new QMimeData;
    // Here the RTF is offered alone, without the plain text that the table's rows put beside it.
    // The bytes are copied in, so the clipboard does not need the temporary folder.
    data->setData(QStringLiteral("text/rtf"), made.readAll());
    putOnClipboard(data);

    FontscoutWindow &shown = window();
    click(shown.clipboardButton());
    EXPECT_EQ(shown.fontName(), QStringLiteral("DejaVu Serif"));
    // The page asks for 12.5 points; the half is dropped, as with \fs25 in the table.
    EXPECT_EQ(shown.sizeField()->value(), 12);
    EXPECT_EQ(shown.color(), (QVariantList{65535, 0, 0}));
}

using ClipboardFontNotInstalled = FontscoutFixture;

// A copy from a machine with other fonts: the name is reported, nothing in the list is chosen,
// and what the user types keeps the sample's font while the size and colour apply.
TEST_F(ClipboardFontNotInstalled, IsNamedWhileTypingKeepsTheSamplesFont)
{
    FontscoutWindow &shown = window();
    const QString family = shown.sample()->document()->defaultFont().family();
    auto *data = new QMimeData;
    // \fs44 is 22 points and \cf1 the blue entry; the font table names a family that should not
    // exist on any machine.
    data->setData(QStringLiteral("text/rtf"),
                  "{\\rtf1\\ansi{\\fonttbl{\\f0 Quite Unheard Of Grotesk;}}"
                  "{\\colortbl;\\red0\\green0\\blue255;}\\f0\\fs44\\cf1 Blue}");
    putOnClipboard(data);
    // The caret goes to the end before the click, because moving it afterwards would make the text
    // edit take up the format at the new place and lose the style just read.
    placeSampleCaretAtEnd();
    click(shown.clipboardButton());
    EXPECT_EQ(shown.fontName(), QStringLiteral("Quite Unheard Of Grotesk"));
    EXPECT_FALSE(shown.fontList()->currentItem());
    EXPECT_TRUE(shown.report()->text().contains(QStringLiteral("Quite Unheard Of Grotesk")));
    typeIntoSample(QStringLiteral("q"));
    const QTextCharFormat typed = sampleFormatAt(shown.sample()->toPlainText().size() - 1);
    // The typed character may carry no family of its own; resolving against the document's default
    // font gives the one really used.
    EXPECT_EQ(typed.font().resolve(shown.sample()->document()->defaultFont()).family(), family);
    EXPECT_DOUBLE_EQ(typed.font().pointSizeF(), 22);
    EXPECT_EQ(typed.foreground().color(), QColor(0, 0, 255));
}
