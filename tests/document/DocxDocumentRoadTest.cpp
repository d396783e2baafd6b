// The docx fixture goes the user's whole road: opened from its file, seen in the view (centred
// heading, red word, indented paragraph, picture), typed into, saved as docx, RTF and RTFD
// through Save As with the format chosen, and opened again with the same text and formatting.
#include "SaveRoadFixture.h"

#include "app/Vx5MainMenu.h"
#include "fileio/DocumentTypes.h"
#include "fileio/rich/robustness/OfficeFixtures.h"
#include "names/Vx5MenuTags.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/RichTextAttributes.h"
#include "support/TextViewInk.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QTest>

using filetest::readBytes;
using platform::Range;

namespace {
constexpr int kDocxSaveAsTag = menutag::file::saveAs;
// Handed to saveAs() as the format to choose in the panel; the other tests keep their own tags
// beside their code.
constexpr int kRichTagDocx = 6;

// The part of a grab of the view's viewport where characters [from, from + length) lie.
QImage shotOf(Vx5TextView *view, const QImage &shot, qsizetype from, qsizetype length)
{
    // The rectangle of characters that are not laid out yet would be wrong or empty, so the layout
    // is brought up to the end of the range first.
    view->layoutManager()->ensureLayoutUpToCharacterIndex(from + length);
    const QRectF box = view->layoutManager()->boundingRectForGlyphRange(Range{from, length});
    // The rectangle is in viewport coordinates, so it fits the grab only if the view has not
    // scrolled or been laid out anew since. Rounding goes outwards to keep the edge pixels of the
    // glyphs.
    return shot.copy(view->geometry().containerToViewport(box).toAlignedRect());
}

// Stops at the first match. An empty image gives false, so a check that expects no match would
// also pass on an empty cut.
bool hasPixels(const QImage &image, const std::function<bool(QColor)> &test)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixelColor(x, y)))
                return true;
    return false;
}

// The leftmost column of ink on the rows of characters [from, from + length).
int inkLeft(Vx5TextView *view, const QImage &shot, qsizetype from, qsizetype length)
{
    view->layoutManager()->ensureLayoutUpToCharacterIndex(from + length);
    const QRectF box = view->layoutManager()->boundingRectForGlyphRange(Range{from, length});
    const QRect rows = view->geometry().containerToViewport(box).toAlignedRect();
    // The band runs over the full width from column 0, so the result is a viewport column that can
    // be compared between paragraphs. Any ink on those rows counts, not only that of the given
    // characters.
    const QImage band = shot.copy(0, rows.top(), shot.width(), rows.height());
    return textviewink::inkBox(band).left();
}

// High red with low green and blue, so black text, white paper and pale blended edges all fail.
bool isRed(QColor c)
{
    return c.red() > 190 && c.green() < 90 && c.blue() < 90;
}
} // namespace

class DocxDocumentRoad : public SaveRoadFixture
{
protected:
    // Runs the menu's Save As with name and format prepared, then waits for the file. A failed
    // assertion leaves only this helper, so the tests go on to check the result themselves.
    void saveAs(Vx5Document *document, const QString &name, int formatTag)
    {
        // Prepared before the trigger, because the panel asks for its answer while the command is
        // running.
        answerPanelWithFormat(name, formatTag);
        QAction *item = Vx5MainMenu::actionWithTag(document->window()->menuBar(), kDocxSaveAsTag);
        ASSERT_TRUE(item);
        item->trigger();
        // Existence is enough for all formats here, as it holds for the RTFD folder as well as for
        // single files.
        ASSERT_TRUE(eventually([&] { return QFileInfo::exists(path(name)); }));
        settle();
    }

    Vx5Document *reopen(const QString &file)
    {
        Vx5Document *document =
            Vx5DocumentController::sharedDocumentController()->openFile(file, nullptr);
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        // The caller gets null on failure and has to check for it.
        EXPECT_TRUE(document);
        if (document)
            EXPECT_TRUE(waitUntilOpened({document}));
        return document;
    }
};

TEST_F(DocxDocumentRoad, OpenSeeEditSaveAsDocxAndReopen)
{
    Vx5Document *document = open(QStringLiteral("report.docx"), fixtures::officeFixture("docx"));
    ASSERT_TRUE(document);
    ASSERT_TRUE(document->isRichText());
    EXPECT_EQ(document->openFileDocumentType(), int(DocumentTypeOfficeOpenXML));
    const QString text = document->string();
    // Besides the text itself, this secures the "The " before "urgent", which the character
    // offsets below count on.
    ASSERT_TRUE(text.startsWith(QStringLiteral("Quarterly Report\nThe urgent items")));

    Vx5TextView *view = document->splitView()->firstTextView();
    document->window()->resize(900, 600);
    document->window()->show();
    settle();
    // One grab, taken after resizing and settling and before typing, serves all the pixel checks
    // below, so the positions worked out for them must belong to this same layout.
    const QImage shot = view->viewport()->grab().toImage();

    // The heading is centred: as much room left of its ink as right of it, in its line.
    const QRect line =
        view->geometry()
            .containerToViewport(view->layoutManager()->lineFragmentRectForGlyphAtIndex(0))
            .toAlignedRect();
    // Cutting out the line makes the ink positions relative to it, whatever the margin of the
    // view.
    const QRect headingInk = textviewink::inkBox(shot.copy(line));
    // Guards the next check: ink filling the whole line would have equal room on both sides
    // without being centred.
    EXPECT_GT(headingInk.left(), 60);
    EXPECT_NEAR(headingInk.left(), line.width() - 1 - headingInk.right(), 24);

    // The bold red word is drawn red, its neighbours are not.
    const qsizetype urgent = text.indexOf(QStringLiteral("urgent"));
    EXPECT_TRUE(hasPixels(shotOf(view, shot, urgent, 6), isRed));
    // Four characters back and three long is the word "The", without the space after it.
    EXPECT_FALSE(hasPixels(shotOf(view, shot, urgent - 4, 3), isRed));

    // The indented paragraph starts an inch further right than the one above it.
    const qsizetype indented = text.indexOf(QStringLiteral("This paragraph"));
    // An inch is 72 points; asking for 60 pixels leaves some room for the different shapes of the
    // first letters.
    EXPECT_GT(inkLeft(view, shot, indented, 4), inkLeft(view, shot, urgent - 4, 3) + 60);

    // The picture is in the text as an attachment.
    const qsizetype picture = text.indexOf(QChar(platform::AttachmentCharacter));
    // The character only marks the place; the picture itself is held in the attribute at that
    // position.
    const auto attachment = document->textStorage()
                                ->attributeAt(platform::AttachmentAttributeName, picture)
                                .value<platform::TextAttachment>();
    ASSERT_FALSE(attachment.isNull());
    EXPECT_TRUE(attachment.isPicture());

    // Typed at the end of the text.
    view->setFocus();
    // Typing at the very end leaves the positions found above valid for the edited text too.
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(view, QStringLiteral(" Checked"));
    ASSERT_TRUE(eventually([&] { return document->string().endsWith(QStringLiteral("Checked")); }));
    const QString edited = document->string();
    // Text and formatting are kept before the document is closed, as the standard for the reopened
    // one.
    const platform::AttributedString styled = document->textStorage()->attributedString();

    saveAs(document, QStringLiteral("saved.docx"), kRichTagDocx);
    EXPECT_TRUE(alertTitles().isEmpty()) << alertTitles().join(u'|').toStdString();
    // These four bytes open a ZIP archive, which is the container of a docx file.
    EXPECT_TRUE(readBytes(path(QStringLiteral("saved.docx"))).startsWith("PK\x03\x04"));
    EXPECT_FALSE(document->isDocumentEdited());
    document->close();
    settle();

    Vx5Document *reopened = reopen(path(QStringLiteral("saved.docx")));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->openFileDocumentType(), int(DocumentTypeOfficeOpenXML));
    EXPECT_EQ(reopened->string(), edited);
    const platform::AttributedString read = reopened->textStorage()->attributedString();
    // One place for each kind of formatting: heading, red word, indented paragraph, picture, and
    // the second last character, which lies in the typed "Checked" and shows what new text took
    // on.
    for (const qsizetype at : {qsizetype(0), urgent, indented, picture, edited.size() - 2}) {
        SCOPED_TRACE(at);
        for (const QString &name :
             {platform::FontAttributeName, platform::ForegroundColorAttributeName,
              platform::ParagraphStyleAttributeName, platform::AttachmentAttributeName,
              platform::LinkAttributeName}) {
            const QVariant want = styled.attributeAt(name, at);
            const QVariant got = read.attributeAt(name, at);
            // Attachments are compared by their contents. Where none was expected the plain
            // comparison below applies, so an attachment that turned up in the wrong place would
            // fail there.
            if (name == platform::AttachmentAttributeName && want.isValid()) {
                EXPECT_EQ(got.value<platform::TextAttachment>().contents(),
                          want.value<platform::TextAttachment>().contents());
                continue;
            }
            EXPECT_EQ(got, want) << name.toStdString();
        }
    }
    reopened->close();
    settle();
}

TEST_F(DocxDocumentRoad, OdtIsOpenedTypedIntoSavedAsOdtAndReopened)
{
    constexpr int kRichTagOdt = 7;
    Vx5Document *document = open(QStringLiteral("report.odt"), fixtures::officeFixture("odt"));
    ASSERT_TRUE(document);
    EXPECT_EQ(document->openFileDocumentType(), int(DocumentTypeOpenDocument));
    Vx5TextView *view = document->splitView()->firstTextView();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(view, QStringLiteral(" Done"));
    ASSERT_TRUE(eventually([&] { return document->string().endsWith(QStringLiteral("Done")); }));
    const QString edited = document->string();
    // Searched in the edited text, and usable in the reopened document because the two strings are
    // compared first.
    const qsizetype urgent = edited.indexOf(QStringLiteral("urgent"));

    // Read with loss (the table was flattened): a plain Save would ask, Save As asks nothing.
    saveAs(document, QStringLiteral("saved.odt"), kRichTagOdt);
    const QByteArray bytes = readBytes(path(QStringLiteral("saved.odt")));
    // A ZIP entry starts with a header of 30 bytes followed by its name, so this reads the name of
    // the first entry. OpenDocument wants mimetype to come first.
    EXPECT_EQ(bytes.mid(30, 8), QByteArray("mimetype"));
    // The type can be found in the raw bytes because that entry is stored without compression.
    EXPECT_TRUE(bytes.contains("application/vnd.oasis.opendocument.text"));
    document->close();
    settle();

    Vx5Document *reopened = reopen(path(QStringLiteral("saved.odt")));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->string(), edited);
    // One attribute stands for the formatting here: the colour of the red word has to survive
    // being read, written and read again.
    EXPECT_EQ(reopened->textStorage()
                  ->attributeAt(platform::ForegroundColorAttributeName, urgent)
                  .value<QColor>(),
              QColor(Qt::red));
    reopened->close();
    settle();
}

// The same text saved on as RTF and then RTFD reads back the same in each.
TEST_F(DocxDocumentRoad, DocxSavedAsRtfAndRtfdReadsBackTheSame)
{
    // Both tags are 1 but count in different lists: this one among the rich text formats, the next
    // among the package formats.
    constexpr int kRichTagRtf = 1;
    constexpr int kPackageTagRtfd = 1;
    Vx5Document *document = open(QStringLiteral("report.docx"), fixtures::officeFixture("docx"));
    ASSERT_TRUE(document);
    Vx5TextView *view = document->splitView()->firstTextView();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(view, QStringLiteral(" Checked"));
    ASSERT_TRUE(eventually([&] { return document->string().endsWith(QStringLiteral("Checked")); }));
    const QString edited = document->string();
    const platform::AttributedString styled = document->textStorage()->attributedString();
    // The three positions are found once and used for both files read back, which holds only while
    // their strings equal the edited text.
    const qsizetype urgent = edited.indexOf(QStringLiteral("urgent"));
    const qsizetype indented = edited.indexOf(QStringLiteral("This paragraph"));
    const qsizetype picture = edited.indexOf(QChar(platform::AttachmentCharacter));

    // Used for both formats, always against the text and picture of the docx. Its assertion leaves
    // only the lambda, so the test has to check the pointer again before using it.
    const auto expectSame = [&](Vx5Document *read, int type) {
        ASSERT_TRUE(read);
        EXPECT_EQ(read->openFileDocumentType(), type);
        EXPECT_EQ(read->string(), edited);
        const platform::AttributedString text = read->textStorage()->attributedString();
        // The formatting is checked against fixed values rather than the saved attributes: a bold,
        // centred heading, a bold red word and an indent of 72 points, one inch.
        const QFont heading = text.attributeAt(platform::FontAttributeName, 0).value<QFont>();
        EXPECT_EQ(heading.family(), QStringLiteral("Liberation Sans"));
        EXPECT_TRUE(heading.bold());
        EXPECT_EQ(text.attributeAt(platform::ParagraphStyleAttributeName, 0)
                      .value<platform::ParagraphStyle>()
                      .alignment,
                  platform::TextAlignment::Center);
        EXPECT_EQ(text.attributeAt(platform::ForegroundColorAttributeName, urgent).value<QColor>(),
                  QColor(Qt::red));
        EXPECT_TRUE(text.attributeAt(platform::FontAttributeName, urgent).value<QFont>().bold());
        EXPECT_EQ(text.attributeAt(platform::ParagraphStyleAttributeName, indented)
                      .value<platform::ParagraphStyle>()
                      .headIndent,
                  72);
        EXPECT_EQ(text.attributeAt(platform::AttachmentAttributeName, picture)
                      .value<platform::TextAttachment>()
                      .contents(),
                  styled.attributeAt(platform::AttachmentAttributeName, picture)
                      .value<platform::TextAttachment>()
                      .contents());
    };

    saveAs(document, QStringLiteral("saved.rtf"), kRichTagRtf);
    // The opening group that starts an RTF file, so the format was really changed and not just the
    // file name.
    EXPECT_TRUE(readBytes(path(QStringLiteral("saved.rtf"))).startsWith("{\\rtf1"));
    document->close();
    settle();
    Vx5Document *rtf = reopen(path(QStringLiteral("saved.rtf")));
    expectSame(rtf, DocumentTypeRTF);
    ASSERT_TRUE(rtf);

    // A text with pictures read from RTF is offered the package formats.
    saveAs(rtf, QStringLiteral("saved.rtfd"), kPackageTagRtfd);
    // RTFD is a folder with the text in TXT.rtf. It is written from the document read from RTF, so
    // a loss in the first conversion would show up here as well.
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("saved.rtfd/TXT.rtf"))));
    rtf->close();
    settle();
    Vx5Document *rtfd = reopen(path(QStringLiteral("saved.rtfd")));
    expectSame(rtfd, DocumentTypeRTFD);
    // A failure inside expectSame() does not end the test, so the document may still be null here.
    if (rtfd)
        rtfd->close();
    settle();
}
