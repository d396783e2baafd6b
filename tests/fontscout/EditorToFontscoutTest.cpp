// End to end: styled text copied from a rich document in the editor (Edit ▸ Copy) is read by
// Fontscout's "Get Style from Clipboard": its font, size and colour, from the RTF the copy
// offers and, for programs that keep only HTML, from the copy's HTML.
#include "FontscoutFixture.h"

#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "names/Vx5MenuTags.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "support/EditorFixture.h"
#include "support/MenuDriving.h"
#include "support/OtherPrograms.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QApplication>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>

// Joins the editor's fixture with the driver of the Fontscout window, so one process plays both
// programs and the system clipboard is the only link between them.
class EditorToFontscout : public EditorFixture, protected FontscoutDriver
{
protected:
    // The Fontscout window and the clipboard go first, while the editor is still up. The default
    // set by one of the tests is removed so that later tests do not inherit it.
    void TearDown() override
    {
        closeFontscout();
        platform::UserDefaults::standard().removeObject(QStringLiteral("Vx5PlainText"));
        EditorFixture::TearDown();
    }
    // Selects the range in the document's view and chooses Edit ▸ Copy.
    static void copy(Vx5Document *document, platform::Range range)
    {
        document->splitView()->firstTextView()->setSelectedRange(range);
        // A failed assertion leaves just this helper, not the test that called it; the test goes
        // on with the old clipboard and fails again further down.
        ASSERT_TRUE(menudriving::choose(document, menutag::edit::copy));
        settle();
    }
    // The window is created and started at the first call, then kept until TearDown.
    FontscoutWindow &fontscout() { return window(); }
    void getStyleFromClipboard() { click(fontscout().clipboardButton()); }
    void expectStyle(const QString &family, double size, const QVariantList &color)
    {
        EXPECT_EQ(fontscout().fontName(), family);
        // Stops here when no row is chosen, since the next line would follow a null pointer. The
        // chosen row shows that the font was found among the installed ones, not merely named.
        ASSERT_TRUE(fontscout().fontList()->currentItem());
        EXPECT_EQ(fontscout().fontList()->currentItem()->text(), family);
        EXPECT_EQ(fontscout().sizeField()->value(), size);
        EXPECT_EQ(fontscout().color(), color);
        EXPECT_TRUE(fontscout().report()->text().contains(family))
            << fontscout().report()->text().toStdString();
    }
};

namespace {

// Keeps only the copy's HTML and plain text, as a program that offers nothing else.
void keepOnlyHtml()
{
    // This object belongs to the clipboard and is deleted when new data is set, so everything
    // needed is copied out of it before setMimeData. With the RTF gone, the next reading has to
    // use the HTML.
    const QMimeData *copied = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied->hasFormat(QStringLiteral("text/html")));
    auto *html = new QMimeData;
    html->setData(QStringLiteral("text/html"), copied->data(QStringLiteral("text/html")));
    html->setText(copied->text());
    QApplication::clipboard()->setMimeData(html);
}

} // namespace

TEST_F(EditorToFontscout, ReadsTheStyleOfTextCopiedFromAWordProcessorsFileInTheEditor)
{
    if (otherprograms::officePath().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    const QString html =
        makeFile(QStringLiteral("letter.html"),
                 "<html><body><p><span style=\"font-family:'DejaVu Serif'; font-size:15pt; "
                 "color:#0000ff\">Blue</span> <span style=\"font-family:'DejaVu Sans'; "
                 "font-size:22pt; color:#ff0000\">Red</span> words</p></body></html>");
    QString error;
    const QString rtf = otherprograms::convertWithOffice(
        html, QStringLiteral("rtf:Rich Text Format"), temporaryFolder(), &error);
    ASSERT_FALSE(rtf.isEmpty()) << error.toStdString();
    Vx5Document *document = Vx5Document::openDocumentWithPath(rtf, nullptr);
    ASSERT_TRUE(document);
    // Opening may go on after the call returns, so the text and its kind are examined only after
    // this wait.
    ASSERT_TRUE(waitUntilOpened({document}));
    ASSERT_TRUE(document->isRichText());
    const QString text = document->string();
    // The place is searched for instead of counted, as the converter decides what stands between
    // the words.
    const qsizetype red = text.indexOf(QStringLiteral("Red"));
    ASSERT_GE(red, 0) << text.toStdString();

    copy(document, platform::Range{red, 3});
    ASSERT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("text/rtf")));
    getStyleFromClipboard();
    expectStyle(QStringLiteral("DejaVu Sans"), 22, {65535, 0, 0});

    // Everything before "Red" is copied, so the first character is the "B" of "Blue": 15 points,
    // serif and blue. The values differ from those of the first copy, so a reading that changed
    // nothing would fail.
    copy(document, platform::Range{0, red});
    keepOnlyHtml();
    getStyleFromClipboard();
    expectStyle(QStringLiteral("DejaVu Serif"), 15, {0, 0, 65535});
}

TEST_F(EditorToFontscout, ReadsTheStyleOfTextStyledInTheEditor)
{
    // Asks for rich text in new documents; the attributes set below would mean nothing in a plain
    // one.
    platform::UserDefaults::standard().setBool(QStringLiteral("Vx5PlainText"), false);
    Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
    ASSERT_TRUE(document);
    ASSERT_TRUE(waitUntilOpened({document}));
    Vx5TextView *view = document->splitView()->firstTextView();
    view->replaceCharacters(platform::Range{0, 0}, QStringLiteral("plain Styled rest"));
    settle();
    ASSERT_TRUE(document->isRichText());
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSizeF(19.5);
    // "plain" and the space take 0 to 5, so {6, 6} is exactly "Styled". The text on both sides
    // stays unstyled, and a copy that began one character early would report the wrong font.
    document->textStorage()->addAttribute(platform::Range{6, 6}, platform::FontAttributeName, font);
    document->textStorage()->addAttribute(
        platform::Range{6, 6}, platform::ForegroundColorAttributeName, QColor(255, 0, 0));
    copy(document, platform::Range{6, 6});
    getStyleFromClipboard();
    // 19.5 points are read as 19 from the RTF, and the HTML of the same copy has to give the same
    // whole number.
    expectStyle(QStringLiteral("DejaVu Serif"), 19, {65535, 0, 0});
    keepOnlyHtml();
    getStyleFromClipboard();
    expectStyle(QStringLiteral("DejaVu Serif"), 19, {65535, 0, 0});
}
