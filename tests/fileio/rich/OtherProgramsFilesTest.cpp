// Rich files that other programs made while the test runs (LibreOffice, pandoc), opened the way
// File ▸ Open opens them (HTML as rich text, as the Open preference allows): their pictures show,
// list items keep their bullets and numbers, links and indents stay, and the Word files this editor
// writes read cleanly in LibreOffice.
#include "RichTextBuilding.h"

#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "fileio/DocumentTypes.h"
#include "fileio/rich/RichFormatCodec.h"
#include "platform/UserDefaults.h"
#include "platform/text/AttributedString.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/RichTextAttributes.h"
#include "platform/text/TextViewBase.h"
#include "support/EditorFixture.h"
#include "support/EventLoopWaits.h"
#include "support/OtherPrograms.h"
#include "windows/Vx6TabbedWindow.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Words the user wrote, as the markdown every fixture starts from says them: a 40 x 30 red
// picture shown an inch wide, a bulleted and a numbered list, a link and a quotation.
const QByteArray source = "Before picture\n"
                          "\n"
                          "![](red.png){width=1in}\n"
                          "\n"
                          "- apple\n"
                          "- banana\n"
                          "\n"
                          "1. first\n"
                          "2. second\n"
                          "\n"
                          "See [linkword](https://example.com/x) here.\n"
                          "\n"
                          "> Quoted words\n";

// The bounds accept red that scaling has changed slightly but not a pixel blended half with white:
// (255, 128, 128) fails on green and blue. Soft edges therefore fall outside the measured box.
bool isMostlyRed(QColor c)
{
    return c.red() > 180 && c.green() < 90 && c.blue() < 90;
}

// Grows the box by one pixel at a time. United with a null rectangle, the first red pixel gives
// just itself, and an image without red returns an empty box, which callers use to tell that no
// picture was drawn.
QRect redBox(const QImage &shot)
{
    QRect box;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (isMostlyRed(shot.pixelColor(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Counts characters that carry an attachment, not distinct attachments: one spread over two
// characters counts as 2, so the test that expects 1 catches that too.
int attachmentCount(const platform::AttributedString &text)
{
    int count = 0;
    for (qsizetype i = 0; i < text.length(); ++i)
        count += text.attributeAt(platform::AttachmentAttributeName, i).isValid();
    return count;
}

// OfficeFromOdt takes two steps, pandoc to OpenDocument and then LibreOffice to the target, so
// those cases need both programs.
enum class Maker { OfficeFromOdt, Pandoc };

struct Made
{
    const char *name;
    Maker maker;
    const char *format; // LibreOffice's target, or pandoc's output file
    // False skips the picture checks at the end of the story test; the list and link checks still
    // run.
    bool withPicture;
    double pictureWidth; // as shown, in points; 0: its own
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Made. Without it, failure messages would show the struct's raw bytes.
void PrintTo(const Made &made, std::ostream *os)
{
    *os << made.name;
}

class OtherProgramsFiles : public EditorFixture
{
protected:
    // The preference has to be set before a test opens HTML, or the page would not arrive as rich
    // text. The skip comes before any file is made and also keeps the test body from running.
    void SetUp() override
    {
        EditorFixture::SetUp();
        platform::UserDefaults::standard().setBool(QStringLiteral("Vx5OpenHTMLAsRichText"), true);
        if (otherprograms::pandocPath().isEmpty() || otherprograms::officePath().isEmpty())
            GTEST_SKIP() << "LibreOffice or pandoc is not installed";
        // The picture has to lie beside the markdown under exactly this name, because the source
        // refers to it by relative path and pandoc runs in that folder.
        makeFile(QStringLiteral("red.png"), richtext::png({40, 30}, Qt::red));
        m_markdown = makeFile(QStringLiteral("story.md"), source);
    }

    // Derived from m_markdown, so it is only meaningful once SetUp has made the story.
    QString folder() const { return QFileInfo(m_markdown).absolutePath(); }

    // pandoc's file of the story in the format its name's extension says.
    QString pandoc(const QString &name)
    {
        QString error;
        // The output name is relative to the folder pandoc runs in, which is why the returned path
        // is joined from the same folder. The -s option asks for a complete document and not a
        // fragment.
        EXPECT_TRUE(otherprograms::runPandoc(
            {QStringLiteral("-s"), m_markdown, QStringLiteral("-o"), name}, folder(), &error))
            << error.toStdString();
        return QDir(folder()).filePath(name);
    }

    // LibreOffice's file of the story, converted from pandoc's OpenDocument text.
    QString office(const QString &format)
    {
        const QString odt = pandoc(QStringLiteral("story.odt"));
        // A folder of its own keeps LibreOffice's results apart from pandoc's, which have the same
        // base name, story.
        const QString out = QDir(folder()).filePath(QStringLiteral("office"));
        QDir().mkpath(out);
        QString error;
        const QString made = otherprograms::convertWithOffice(odt, format, out, &error);
        EXPECT_FALSE(made.isEmpty()) << error.toStdString();
        return made;
    }

    // The format field changes its meaning with the maker: a file name such as "story.odt" for
    // pandoc, but a bare target such as "rtf" for LibreOffice.
    QString make(const Made &made)
    {
        return made.maker == Maker::Pandoc ? pandoc(QString::fromLatin1(made.format))
                                           : office(QString::fromLatin1(made.format));
    }

    Vx5Document *open(const QString &path)
    {
        Vx5Document *document =
            Vx5DocumentController::sharedDocumentController()->openFile(path, nullptr);
        // openFile can return before the document is ready, so its content may only be read after
        // this wait. The null test comes first and guards the wait. The failure isn't fatal and
        // null may be returned, so callers assert on the result.
        EXPECT_TRUE(document && waitUntilOpened({document})) << path.toStdString();
        return document;
    }

    // The order matters: the window must be shown and exposed, and the queued events handled,
    // before the grab. Otherwise the image could be taken before the text and picture are laid
    // out.
    static QImage shotOf(Vx5Document *document)
    {
        platform::TextViewBase *view = document->firstTextView();
        document->window()->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(document->window()));
        eventloopwaits::queuedEventsHandled();
        return view->viewport()->grab().toImage();
    }

    QString m_markdown;
};

class OtherProgramsStory : public OtherProgramsFiles, public ::testing::WithParamInterface<Made>
{
};

} // namespace

TEST_P(OtherProgramsStory, OpensWithItsPictureListMarkersAndLink)
{
    // The file is made anew for each case, so the result depends on the installed versions of the
    // two programs.
    const QString path = make(GetParam());
    ASSERT_FALSE(path.isEmpty());
    Vx5Document *document = open(path);
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->isRichText());
    const platform::AttributedString text = document->textStorage()->attributedString();
    // Each item leads with its marker, then a space (or the tab the file itself has there).
    QString items = text.string();
    // Turns "1.\tfirst" into "1. first", so that one list of expected strings serves all formats.
    // The multiline option makes ^ match at the start of every line and not only of the whole
    // text.
    items.replace(
        QRegularExpression(QStringLiteral("^([•\\d.]+)\t"), QRegularExpression::MultilineOption),
        QStringLiteral("\\1 "));
    QStringList paragraphs = items.split(u'\n');
    for (QString &paragraph : paragraphs) // HTML's white space between elements
        paragraph = paragraph.trimmed();
    // The whole paragraph must match, so a marker that was read twice, as in "• • apple", fails as
    // surely as a missing one.
    for (const char *item : {"• apple", "• banana", "1. first", "2. second"})
        EXPECT_TRUE(paragraphs.contains(QString::fromUtf8(item)))
            << item << " in " << text.string().toStdString();

    const qsizetype link = text.string().indexOf(QStringLiteral("linkword"));
    ASSERT_GE(link, 0);
    platform::Range linked;
    // Asks two characters into the word, so that the returned range has to extend both ways to
    // cover it. The next check then fails if the link spills over onto its neighbours or covers
    // only a part.
    EXPECT_EQ(text.attributeAt(platform::LinkAttributeName, link + 2, &linked).toUrl(),
              QUrl(QStringLiteral("https://example.com/x")));
    EXPECT_EQ(text.string().mid(linked.location, linked.length), QStringLiteral("linkword"));
    // HYPERLINK is the field instruction behind links in RTF and Word files. It must be consumed
    // by the reader and not appear among the words.
    EXPECT_FALSE(text.string().contains(QStringLiteral("HYPERLINK")));

    if (!GetParam().withPicture)
        return;
    ASSERT_EQ(attachmentCount(text), 1) << text.string().toStdString();
    const qsizetype at = text.string().indexOf(QChar(platform::AttachmentCharacter));
    const auto picture =
        text.attributeAt(platform::AttachmentAttributeName, at).value<platform::TextAttachment>();
    ASSERT_TRUE(picture.isPicture()) << picture.fileName().toStdString();
    // The stored pixels stay 40 by 30 however large the picture is shown; the shown size is
    // measured on screen below.
    EXPECT_EQ(picture.picture().size(), QSize(40, 30));
    // Shown an inch wide, in the picture's proportions, below the first line.
    const QRect red = redBox(shotOf(document));
    ASSERT_FALSE(red.isEmpty()) << "no picture on screen";
    // A width of 0 in the table means the picture's own 40 pixels. The margin of 8 still keeps the
    // three expected widths, 40, 72 and 96, apart.
    EXPECT_NEAR(red.width(), GetParam().pictureWidth > 0 ? GetParam().pictureWidth : 40, 8);
    // An inch wide gives 72 by 54, a ratio of 1.33. A reader that applied the width but left the
    // height at 30 would give 2.4.
    EXPECT_NEAR(double(red.width()) / red.height(), 4.0 / 3.0, 0.1);
}

// Most cases show the inch as 72 points. LibreOffice's HTML expects 96, the number of CSS pixels
// in an inch, since a pixel there counts as one unit on screen. The names end up in the test
// names, so they may contain only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    MadeWhileTesting, OtherProgramsStory,
    ::testing::Values(Made{"LibreOfficeRtf", Maker::OfficeFromOdt, "rtf", true, 72},
                      Made{"LibreOfficeWord97", Maker::OfficeFromOdt, "doc", true, 72},
                      Made{"LibreOfficeDocx", Maker::OfficeFromOdt, "docx", true, 72},
                      Made{"PandocOdt", Maker::Pandoc, "story.odt", true, 72},
                      Made{"PandocRtf", Maker::Pandoc, "story.rtf", false, 0},
                      Made{"PandocDocx", Maker::Pandoc, "story.docx", true, 72},
                      // Qt sizes a picture by its attributes only, and pandoc gives a style.
                      Made{"PandocHtml", Maker::Pandoc, "story.html", true, 0},
                      Made{"LibreOfficeHtml", Maker::OfficeFromOdt, "html", true, 96}),
    [](const ::testing::TestParamInfo<Made> &info) { return std::string(info.param.name); });

TEST_F(OtherProgramsFiles, LibreOfficeRtfPictureIsReadWithoutLoss)
{
    // pandoc's Word file has no footer, which would be lost.
    makeFile(QStringLiteral("picture.md"), "Picture: ![](red.png){width=1in} end.\n");
    // pandoc is run directly, because the fixture's helper always converts story.md. The picture
    // is the red.png that SetUp made.
    QString error;
    ASSERT_TRUE(otherprograms::runPandoc(
        {QStringLiteral("picture.md"), QStringLiteral("-o"), QStringLiteral("picture.docx")},
        folder(), &error))
        << error.toStdString();
    const QString rtf = otherprograms::convertWithOffice(QDir(folder()).filePath("picture.docx"),
                                                         QStringLiteral("rtf"), folder(), &error);
    ASSERT_FALSE(rtf.isEmpty()) << error.toStdString();
    Vx5Document *document = open(rtf);
    ASSERT_TRUE(document);
    // The object replacement character stands between the words exactly where the picture was, so
    // its place in the sentence is checked as well.
    EXPECT_EQ(document->string().trimmed(), QStringLiteral("Picture: \uFFFC end."));
    EXPECT_FALSE(document->isLossy());
    // Being free of loss isn't enough: the picture must also appear on screen.
    EXPECT_FALSE(redBox(shotOf(document)).isEmpty());
}

TEST_F(OtherProgramsFiles, LibreOfficeHtmlKeepsTheQuotationsIndent)
{
    Vx5Document *document = open(office(QStringLiteral("html")));
    ASSERT_TRUE(document);
    const platform::AttributedString text = document->textStorage()->attributedString();
    const qsizetype quoted = text.string().indexOf(QStringLiteral("Quoted words"));
    ASSERT_GE(quoted, 0);
    const auto style = text.attributeAt(platform::ParagraphStyleAttributeName, quoted)
                           .value<platform::ParagraphStyle>();
    // 0.4 in is 28.8 points, so the bound of 20 leaves room for rounding but still fails if the
    // indent is lost.
    EXPECT_GT(style.headIndent, 20) << "pandoc's quotation is indented about 0.4 in";
}

struct CssLength
{
    const char *css;
    double points;
};

// Based on EditorFixture directly, so these cases also run where pandoc and LibreOffice are
// missing.
class CssLengths : public EditorFixture, public ::testing::WithParamInterface<CssLength>
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        platform::UserDefaults::standard().setBool(QStringLiteral("Vx5OpenHTMLAsRichText"), true);
    }
};

void PrintTo(const CssLength &length, std::ostream *os)
{
    *os << length.css;
}

// A hand-written page: the indent in each unit CSS offers arrives in points, and the text is
// drawn that far in.
TEST_P(CssLengths, MarginsAndIndentsKeepTheirLength)
{
    const QString css = QString::fromLatin1(GetParam().css);
    // The one length goes in by two routes: as a text-indent from a style sheet class and as a
    // margin-left in a style attribute. The first paragraph has neither and serves as the zero
    // point for the drawn position.
    const QString path =
        makeFile(QStringLiteral("indent.html"),
                 QStringLiteral("<html><head><style>p.note { text-indent: %1 }</style></head><body>"
                                "<p>Flush</p><p style=\"margin-left: %1\">Indented</p>"
                                "<p class=\"note\">Note</p></body></html>")
                     .arg(css)
                     .toUtf8());
    Vx5Document *document =
        Vx5DocumentController::sharedDocumentController()->openFile(path, nullptr);
    ASSERT_TRUE(document && waitUntilOpened({document}));
    const platform::AttributedString text = document->textStorage()->attributedString();
    // A margin is checked as the head indent of "Indented", and a text-indent as the first line
    // indent of "Note".
    const auto styleOf = [&text](const QString &word) {
        return text.attributeAt(platform::ParagraphStyleAttributeName, text.string().indexOf(word))
            .value<platform::ParagraphStyle>();
    };
    // Qt keeps whole pixels.
    EXPECT_NEAR(styleOf(QStringLiteral("Indented")).headIndent, GetParam().points, 0.5);
    // Half a point is just what rounding to whole numbers needs: 10mm is 28.3465, which is kept as
    // 28 and is off by about 0.35.
    EXPECT_NEAR(styleOf(QStringLiteral("Note")).firstLineHeadIndent, GetParam().points, 0.5);

    platform::LayoutManager *layout = document->firstTextView()->layoutManager();
    // Measuring from the flush paragraph cancels the view's own inset, so the difference is the
    // indent alone.
    const double flush = layout->insertionPointRectForCharacterIndex(0).x();
    const double indented =
        layout
            ->insertionPointRectForCharacterIndex(text.string().indexOf(QStringLiteral("Indented")))
            .x();
    // Checks the drawing and not just the attribute: a style that is stored but ignored by the
    // layout would give a difference near 0.
    EXPECT_NEAR(indented - flush, GetParam().points, 1.5);
}

// The expected points follow from 72 to the inch: 2.54cm is 72, and 10mm is 10 / 25.4 * 72 =
// 28.3465. 2em gives 24 with a 12-point font. A pixel counts as one point here, so 30px stays 30.
INSTANTIATE_TEST_SUITE_P(Units, CssLengths,
                         ::testing::Values(CssLength{"1in", 72}, CssLength{"36pt", 36},
                                           CssLength{"2.54cm", 72}, CssLength{"10mm", 28.3465},
                                           CssLength{"2em", 24}, CssLength{"30px", 30}),
                         [](const ::testing::TestParamInfo<CssLength> &info) {
                             std::string name = info.param.css;
                             // Test names can't contain a dot, so "2.54cm" becomes "2_54cm".
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

// A link written by this editor's Word writer is a field LibreOffice understands: its text
// alone in plain text, a link in LibreOffice's own HTML.
TEST_F(OtherProgramsFiles, OurWordLinksReadCleanlyInLibreOffice)
{
    rich::RichDocument document;
    document.text = platform::AttributedString(QStringLiteral("See linkword here.\nNext line"));
    // "See " takes four characters and "linkword" eight, which gives the range {4, 8}.
    document.text.addAttribute({4, 8}, platform::LinkAttributeName,
                               QUrl(QStringLiteral("https://example.com/x")));
    // The writer is called directly, without a window or a save, so a failure points to the Word
    // codec.
    const rich::RichWriteOutcome written =
        rich::codecForDocumentType(DocumentTypeWord)->write(document, {});
    ASSERT_TRUE(written.ok) << written.fault.toStdString();
    const QString doc = makeFile(QStringLiteral("ours.doc"), written.contents);

    QString error;
    const QString text =
        otherprograms::convertWithOffice(doc, QStringLiteral("txt:Text"), folder(), &error);
    ASSERT_FALSE(text.isEmpty()) << error.toStdString();
    QFile plain(text);
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    QString words = QString::fromUtf8(plain.readAll());
    // A byte order mark at the start would make the comparison fail, and trimmed() doesn't remove
    // it because it isn't white space.
    words.remove(QChar(0xFEFF));
    // The full text is compared, so any trace of the field's instruction in the output fails.
    EXPECT_EQ(words.trimmed(), QStringLiteral("See linkword here.\nNext line"));

    // The second conversion is needed because the plain text would look the same if the link had
    // been lost altogether.
    const QString html =
        otherprograms::convertWithOffice(doc, QStringLiteral("html"), folder(), &error);
    ASSERT_FALSE(html.isEmpty()) << error.toStdString();
    QFile page(html);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString markup = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(markup.contains(QStringLiteral("href=\"https://example.com/x\"")))
        << markup.toStdString();
}
