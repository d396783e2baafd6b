// HTML opened as rich text where the user stands: File ▸ Open shows its styles, File ▸ Save and
// Save As write HTML by the export settings, a lossy read asks before Save overwrites it.
#include "document/SaveRoadFixture.h"

#include "document/SaveFormatTags.h"
#include "names/Vx5MenuTags.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/RichTextAttributes.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QImage>

using filetest::readBytes;

namespace {

// Checks HTML files opened as rich text through the real menu commands. Each test opens a file,
// drives Save or Save As by menu tag and, after settle(), compares what the file on disk, the
// alerts and the document say. Answers for alerts and panels are queued before the command that
// raises them, and the export settings are made before the save that uses them. The last test
// covers input that cannot be read: a broken package is refused, while HTML too deep to read falls
// back to its source.
constexpr int kSaveTag = menutag::file::save;
constexpr int kSaveAsTag = menutag::file::saveAs;

// The tags nest so that the outer 24 point size covers the whole line while the colour covers one
// word. Without its markup the body reads "plain redword under struck x2", which the first test
// expects.
const QByteArray kStyledPage(
    "<html><head><title>Page</title></head><body>"
    "<p style=\"margin: 0px\"><span style=\"font-size: 24pt\">plain "
    "<span style=\"color: #ff0000\">redword</span> <u>under</u> <s>struck</s> x<sup>2</sup>"
    "</span></p></body></html>");

class HtmlDocument : public SaveRoadFixture
{
protected:
    void SetUp() override
    {
        SaveRoadFixture::SetUp();
        // Set for each test before it opens a file; with it the styled page comes up rich rather
        // than as its source.
        defaults().setBool(QStringLiteral("Vx5OpenHTMLAsRichText"), true);
    }

    static Vx5TextView *viewOf(Vx5Document *document)
    {
        return document->splitView()->firstTextView();
    }

    // Pixels of the view's grab inside the box of a word that satisfy the test.
    static int pixelsOfWord(Vx5Document *document, const QString &word,
                            const std::function<bool(QColor)> &test, int extraRows = 0)
    {
        Vx5TextView *view = viewOf(document);
        // Finds the first occurrence. The word has to be in the text, since a miss gives -1 and
        // the range would then start before the text.
        const qsizetype at = document->string().indexOf(word);
        const QImage shot = view->viewport()->grab().toImage();
        int count = 0;
        // A word broken over two lines has more than one box, so the counts of the boxes are added
        // up.
        for (const QRectF &box : view->layoutManager()->rectsForCharacterRange({at, word.size()})) {
            // The box goes from container to viewport coordinates, as the grab shows the viewport,
            // and is widened to whole pixels so that glyph edges are not cut off. extraRows
            // lengthens it downwards.
            const QRect area = view->geometry().containerToViewport(box).toAlignedRect().adjusted(
                0, 0, 0, extraRows);
            // The bottom and right of a QRect lie inside it, hence <= in both loops. Parts of a
            // box scrolled out of the grab are skipped before their colour is read.
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    count += shot.rect().contains(x, y) && test(shot.pixelColor(x, y));
        }
        return count;
    }
    // Pure red passes, but an edge pixel blended half with white, about (255, 128, 128), does not,
    // so the count holds the solid parts of the letters.
    static bool isRed(QColor c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; }
    static bool isDark(QColor c) { return qGray(c.rgb()) < 100; }
};

} // namespace

TEST_F(HtmlDocument, OpensStyledSavesAsHtmlAndRevertsInTheExportEncoding)
{
    // Has to be set before the save: the file's charset, the character references and the revert
    // encoding checked below all follow from it.
    defaults().setInteger(QStringLiteral("Vx5SaveHTMLEncoding"), 5); // ISO Latin 1
    Vx5Document *document = open(QStringLiteral("page.html"), kStyledPage);
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->isRichText());
    EXPECT_TRUE(document->string().startsWith(QStringLiteral("plain redword under struck x2")));
    settle();
    EXPECT_GT(pixelsOfWord(document, QStringLiteral("redword"), isRed), 10);
    // The neighbouring word has no red at all, which shows that the colour stays within its own
    // span.
    EXPECT_EQ(pixelsOfWord(document, QStringLiteral("plain"), isRed), 0);

    // Neither character exists in Latin 1, so the save must write them as numeric references:
    // U+65E5 is 26085 and U+672C is 26412.
    append(document, QStringLiteral(" 日本"));
    ASSERT_TRUE(chooseMenuItem(document, kSaveTag));
    settle();
    // This page loses nothing when read, so Save overwrites it without the question that the table
    // below brings up.
    EXPECT_TRUE(alerts.empty());
    EXPECT_FALSE(document->isDocumentEdited());
    const QByteArray saved = readBytes(path(QStringLiteral("page.html")));
    EXPECT_TRUE(saved.startsWith("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\""));
    EXPECT_TRUE(saved.contains("charset=ISO-8859-1"));
    EXPECT_TRUE(saved.contains("&#26085;&#26412;"));
    EXPECT_TRUE(saved.contains("<title>Page</title>")); // the read information is kept
    // The page said <u>; the writer expresses the underline as a style instead, so the markup is
    // not kept word for word.
    EXPECT_TRUE(saved.contains("text-decoration: underline"));
    // After the save the file is in the export encoding, so a later revert has to read it with
    // that one.
    EXPECT_EQ(platform::numberOf(document->revertEncoding()), 5u);
}

TEST_F(HtmlDocument, ALossyReadAsksBeforeSaveOverwritesIt)
{
    // The table is what makes this read lossy. It starts with <html> and has no doctype, so a
    // rewritten file can be told from the untouched one by its first bytes.
    const QByteArray table(
        "<html><body><table><tr><td>a</td><td>b</td></tr></table></body></html>");
    Vx5Document *document = open(QStringLiteral("table.html"), table);
    ASSERT_TRUE(document);
    append(document, QStringLiteral("c"));
    // Queued before the command, because the alert takes its answer while the save is running.
    alertAnswers = {1}; // Cancel
    ASSERT_TRUE(chooseMenuItem(document, kSaveTag));
    settle();
    ASSERT_EQ(alertTitles(),
              QStringList{QStringLiteral("Are you sure you want to overwrite the document?")});
    // Cancel must leave the file byte for byte as it was, although the document has been changed.
    EXPECT_EQ(readBytes(path(QStringLiteral("table.html"))), table);

    // Cancelling does not settle the matter: the same document is saved again, and this time the
    // answer lets the write go ahead.
    alertAnswers = {2}; // Overwrite
    ASSERT_TRUE(chooseMenuItem(document, kSaveTag));
    settle();
    EXPECT_TRUE(readBytes(path(QStringLiteral("table.html"))).startsWith("<!DOCTYPE"));
    EXPECT_FALSE(document->isDocumentEdited());
}

TEST_F(HtmlDocument, SaveAsWithTheHtmlFormatChosenWritesHtml)
{
    Vx5Document *document = open(QStringLiteral("page.html"), kStyledPage);
    ASSERT_TRUE(document);
    // This choice leads to the XHTML 1.0 Transitional doctype and the XML declaration checked
    // below. No encoding is set here, and the declaration says UTF-8.
    defaults().setInteger(QStringLiteral("Vx5SaveHTMLDocumentType"), 3);
    answerPanelWithFormat(QStringLiteral("copy.xhtml"), SaveFormatTags::RichHTML);
    ASSERT_TRUE(chooseMenuItem(document, kSaveAsTag));
    settle();
    // Save As must ask for the place once; a second panel would mean that the command ran twice or
    // asked again.
    ASSERT_EQ(panels.size(), 1u);
    const QByteArray saved = readBytes(path(QStringLiteral("copy.xhtml")));
    EXPECT_TRUE(saved.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"))
        << saved.left(80).constData();
    EXPECT_TRUE(saved.contains("XHTML 1.0 Transitional"));
    EXPECT_TRUE(saved.contains("redword"));
    EXPECT_TRUE(alerts.empty());
}

TEST_F(HtmlDocument, ADamagedBinaryFileIsNotOpenedAsText)
{
    // The first bytes of a docx: a zip entry header naming the package's content types.
    QByteArray truncated("PK\x03\x04\x14\x00\x06\x00\x08\x00", 10);
    // Zero bytes are part of the header, so the pieces are added with their lengths; a plain C
    // string would end at the first zero.
    truncated += QByteArray(16, '\0');
    // These bytes follow at offset 26, where a zip entry keeps the length of its name: 0x13 is 19,
    // the length of "[Content_Types].xml". The data breaks off just after the name.
    truncated += QByteArray("\x13\x00\x00\x00", 4);
    truncated += "[Content_Types].xml\xAD\x92";
    const QString file = makeFile(QStringLiteral("broken.docx"), truncated);
    EXPECT_FALSE(Vx5DocumentController::sharedDocumentController()->openFile(file, nullptr));
    // The alert may come after openFile() has returned, so it is waited for before the alerts are
    // counted.
    EXPECT_TRUE(eventually([&] { return !alerts.empty(); }));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts.front().message.contains(QLatin1String("The file could not be read.")))
        << alerts.front().message.toStdString();
    // The refused file must stay as it was on disk.
    EXPECT_EQ(readBytes(file), truncated);

    // Unreadable HTML still opens, as its source.
    defaults().setBool(QStringLiteral("Vx5OpenHTMLAsRichText"), true);
    // Drops the alert of the broken package, so that it does not linger into the second half.
    alerts.clear();
    // 300 nested elements, none of them closed, are more than the HTML reader accepts. The
    // document then opens as plain text beginning with the tags themselves.
    const QByteArray deep = "<html><body>" + QByteArray("<div>").repeated(300) + "x</body></html>";
    Vx5Document *source = open(QStringLiteral("deep.html"), deep);
    ASSERT_TRUE(source);
    EXPECT_FALSE(source->isRichText());
    EXPECT_TRUE(source->string().startsWith(QStringLiteral("<html><body><div>")));
}
