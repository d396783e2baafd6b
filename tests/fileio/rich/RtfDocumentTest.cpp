// An RTF file opened as the user opens it: its red bold word shows red in the view, an edit
// saved through the Save command is in the file, and the page-break rule holds on rich text.
#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "fileio/DocumentTypes.h"
#include "fileio/Vx5ReadingEngine.h"
#include "fileio/Vx5RichTextReaders.h"
#include "fileio/rich/RichFormatCodec.h"
#include "names/Vx5MenuTags.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/RichTextAttributes.h"
#include "support/EditorFixture.h"
#include "support/FileTestHelpers.h"
#include "support/MenuDriving.h"
#include "support/TextViewInk.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <gtest/gtest.h>

namespace {

constexpr int saveTag = menutag::file::save;

// The word Alarm starts at offset 5, right after "Dear ", and the tests below look up its
// attributes there. \cf1 is red because the colour table opens with an empty entry that takes
// index 0. \fs72 counts half-points, so the first line is set in 36 points.
const QByteArray letter =
    "{\\rtf1\\ansi\\ansicpg1252\\cocoartf1000\\deff0{\\fonttbl\\f0\\fswiss Helvetica;}\n"
    "{\\colortbl;\\red255\\green0\\blue0;}\n"
    "\\pard\\qc\\f0\\fs72 Dear {\\b\\cf1 Alarm} reader\\par\n"
    "\\pard\\fs24 plain words\\par}\n";

// The limits leave room for antialiasing but drop the paler rim of a glyph: pure red passes, while
// red blended halfway into white, about 255, 128, 128, fails on green and blue.
bool isRedPixel(QRgb pixel)
{
    return qRed(pixel) > 180 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

} // namespace

class RtfDocument : public EditorFixture
{
protected:
    // The box of the red pixels of the view's grab.
    static QRect redBox(Vx5TextView *view)
    {
        const QImage shot = textviewink::shotWithoutCaret(view);
        // A default QRect is null, and uniting it with a pixel's box gives just that box. The
        // result therefore grows from the first red pixel found and stays empty when there is
        // none, which the caller checks for.
        QRect box;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (isRedPixel(shot.pixel(x, y)))
                    box = box.united(QRect(x, y, 1, 1));
        return box;
    }
};

// Follows one file through opening, drawing, editing and saving, then reads the saved bytes back
// with the codec, so the last checks rest on what is on disk and not on what the open document
// still holds.
TEST_F(RtfDocument, ShowsTheRedBoldWordAndSavesTheEditAsRtf)
{
    const QString path = makeFile(QStringLiteral("letter.rtf"), letter);
    Vx5Document *document = Vx5Document::openDocumentWithPath(path, nullptr);
    ASSERT_TRUE(document);
    ASSERT_TRUE(waitUntilOpened({document}));
    EXPECT_TRUE(document->isRichText());
    EXPECT_EQ(document->openFileDocumentType(), DocumentTypeRTF);
    // Taken before the edit. Each \par has become one line feed, so the text is 18 + 12 = 30
    // characters long, and that length serves below as the place to insert.
    const platform::AttributedString text = document->textStorage()->attributedString();
    ASSERT_EQ(text.string(), QStringLiteral("Dear Alarm reader\nplain words\n"));
    EXPECT_TRUE(text.attributeAt(platform::FontAttributeName, 5).value<QFont>().bold());

    Vx5TextView *view = document->splitView()->firstTextView();
    // The attribute checks above only show that the file was read correctly. This one shows that
    // the colour also reaches the screen.
    const QRect red = redBox(view);
    ASSERT_FALSE(red.isEmpty()) << "no red ink";
    EXPECT_GT(red.width(), 60); // a 36-point word, not a stray pixel
    EXPECT_GT(red.height(), 20);

    // An empty range at offset 30 puts the caret after the last line feed, so "Added." becomes a
    // third line with no line feed of its own.
    view->setSelectedRange(platform::Range{text.length(), 0});
    view->insertText(QStringLiteral("Added."));
    ASSERT_TRUE(menudriving::choose(document, saveTag));
    // The edited mark going away is the sign that the save is through, so the file must not be
    // read before this. If the save fails, the titles of the alerts shown are printed with the
    // failure.
    ASSERT_TRUE(eventually([&] { return !document->isDocumentEdited(); }))
        << qPrintable(alertTitles().join(QStringLiteral(", ")));

    const QByteArray saved = filetest::readBytes(path);
    // Saving must keep the format the file was opened in. Plain text would hold the same words but
    // lack this opening.
    EXPECT_TRUE(saved.startsWith("{\\rtf1")) << saved.constData();
    const rich::RichReadOutcome back =
        rich::codecForDocumentType(DocumentTypeRTF)->read(saved, {path, -1});
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.document.text.string(),
              QStringLiteral("Dear Alarm reader\nplain words\nAdded."));
    EXPECT_EQ(
        back.document.text.attributeAt(platform::ForegroundColorAttributeName, 5).value<QColor>(),
        QColor(Qt::red));
    EXPECT_TRUE(
        back.document.text.attributeAt(platform::FontAttributeName, 5).value<QFont>().bold());
    // Offset 0 is the D of "Dear", outside the bold red group, so this checks the size set by
    // \fs72 on its own: 72 half-points are 36 points.
    EXPECT_DOUBLE_EQ(
        back.document.text.attributeAt(platform::FontAttributeName, 0).value<QFont>().pointSizeF(),
        36);
}

// A line feed before a page break is the older writers' own and goes; newer files keep it.
TEST_F(RtfDocument, PageBreakCleanUpFollowsTheWriterVersion)
{
    // One file and the text expected from it on each way of reading, so that a difference between
    // the ways can be written down case by case.
    struct Case
    {
        const char *name;
        QByteArray rtf;
        QString document;  // the document's read
        QString withoutUi; // the read without a window
    };
    // Versions 102 and 103 sit on either side of the limit: up to 102 the line feed made by \par
    // before \page is dropped, from 103 on it stays. A file that names no version counts as old.
    const Case cases[] = {
        {"older writer", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Helvetica;}}\\pard A\\par\\page B}",
         QStringLiteral("A\fB"), QStringLiteral("A\fB")},
        {"version 102", "{\\rtf1\\ansi\\cocoartf102 A\\par\\page B}", QStringLiteral("A\fB"),
         QStringLiteral("A\fB")},
        {"newer writer", "{\\rtf1\\ansi\\cocoartf103 A\\par\\page B}", QStringLiteral("A\n\fB"),
         QStringLiteral("A\n\fB")},
    };
    // Declared before the engine that is given its address, so that it is destroyed after the
    // engine.
    Vx5RichTextReaders readers;
    const Vx5ReadingEngine engine(ReadingSettings{}, nullptr, &readers);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = makeFile(QStringLiteral("page.rtf"), c.rtf);
        const ReadResult loaded = engine.loadFromPath(path);
        ASSERT_TRUE(loaded.ok);
        // The plain and the attributed text of one result must agree. If the clean-up touched only
        // one of them, offsets into the other would be wrong.
        EXPECT_EQ(loaded.text, c.document);
        EXPECT_EQ(loaded.attributedText.string(), c.document);
        const ReadResult read = engine.readFromPath(path, false, 0);
        EXPECT_EQ(read.attributedText.string(), c.withoutUi);

        Vx5Document *document = Vx5Document::openDocumentWithPath(path, nullptr);
        ASSERT_TRUE(document);
        ASSERT_TRUE(waitUntilOpened({document}));
        EXPECT_EQ(document->textStorage()->attributedString().string(), c.document);
        // Dropping the line feed while reading changes the text but must not count as an edit by
        // the user.
        EXPECT_FALSE(document->isDocumentEdited());
        // The next case writes the same page.rtf, so this document is closed and pending work is
        // allowed to finish first.
        document->close();
        settle();
    }
}

TEST_F(RtfDocument, OpensAPackageAndRefusesOneWithoutItsText)
{
    // The macro has to expand to a string literal, since it is joined to the path at compile time.
    // The package is opened where it lies in the test data and not from a copy, so this test must
    // not save it.
    const QString package = QStringLiteral(VX_TEST_DATA_DIR "/rich/rtf/Sample.rtfd");
    Vx5Document *document = Vx5Document::openDocumentWithPath(package, nullptr);
    ASSERT_TRUE(document);
    ASSERT_TRUE(waitUntilOpened({document}));
    EXPECT_TRUE(document->isRichText());
    EXPECT_EQ(document->openFileDocumentType(), DocumentTypeRTFD);
    EXPECT_TRUE(document->isLossy()); // two attachments could not be had
    const platform::AttributedString text = document->textStorage()->attributedString();
    EXPECT_EQ(text.attributeAt(platform::AttachmentAttributeName, 7)
                  .value<platform::TextAttachment>()
                  .fileName(),
              QStringLiteral("picture.png"));

    // A folder with the right extension but no TXT.rtf in it, which is the part that holds a
    // package's text.
    const QString empty = temporaryFolder() + QStringLiteral("/Empty.rtfd");
    ASSERT_TRUE(QDir().mkpath(empty));
    // The refusal is known at once from the null result, but the alert may come later, hence the
    // wait before its message is read.
    EXPECT_EQ(Vx5DocumentController::sharedDocumentController()->openFile(empty, nullptr), nullptr);
    ASSERT_TRUE(eventually([this] { return !alertMessages().isEmpty(); }));
    EXPECT_TRUE(alertMessages().join(QLatin1Char(' ')).contains(QStringLiteral("TXT.rtf")))
        << qPrintable(alertTitles().join(QStringLiteral(", ")) + QStringLiteral(" / ") +
                      alertMessages().join(QStringLiteral(", ")));
}

TEST_F(RtfDocument, RightToLeftJustifiedParagraphsBecomeRightAlignedWhenAsked)
{
    const QByteArray rtf = "{\\rtf1\\ansi\\cocoartf1000 \\pard\\rtlpar\\qj \\u1575?\\u1604?\\par"
                           "\\pard\\qj justified\\par}";
    for (const bool workaround : {false, true}) {
        SCOPED_TRACE(workaround);
        // Set before the file is opened, because the alignment is checked as the document has it
        // after loading.
        platform::UserDefaults::standard().setBool(QStringLiteral("Vx5WorkaroundArabicBug"),
                                                   workaround);
        // Each pass gets a file of its own, arabic0.rtf and arabic1.rtf, since the document of the
        // first pass is not closed before the second opens.
        const QString path = makeFile(QStringLiteral("arabic%1.rtf").arg(int(workaround)), rtf);
        Vx5Document *document = Vx5Document::openDocumentWithPath(path, nullptr);
        ASSERT_TRUE(document);
        ASSERT_TRUE(waitUntilOpened({document}));
        const platform::AttributedString text = document->textStorage()->attributedString();
        const auto alignmentAt = [&](qsizetype at) {
            return text.attributeAt(platform::ParagraphStyleAttributeName, at)
                .value<platform::ParagraphStyle>()
                .alignment;
        };
        // Offset 0 lies in the right-to-left paragraph, the only one whose alignment depends on
        // the setting.
        EXPECT_EQ(alignmentAt(0),
                  workaround ? platform::TextAlignment::Right : platform::TextAlignment::Justified);
        EXPECT_EQ(alignmentAt(4), platform::TextAlignment::Justified); // left to right: kept
        EXPECT_FALSE(document->isDocumentEdited());
    }
}

// The package road: opened, edited, saved through Save; each attachment keeps a file of its own.
TEST_F(RtfDocument, SavesAnEditedPackageWithEveryAttachmentInItsOwnFile)
{
    const QString object = QString(QChar(platform::AttachmentCharacter));
    // Both attachments carry the same file name on purpose, so that writing the package has to
    // find a second name.
    const platform::TextAttachment first(QStringLiteral("image1.tiff"), "II*\0 first", {});
    const platform::TextAttachment second(QStringLiteral("image1.tiff"), "II*\0 second", {});
    rich::RichDocument written;
    written.text = platform::AttributedString(QStringLiteral("pictures: "));
    // Each round inserts at the current end, so the two attachment characters land at offsets 10
    // and 11, after "pictures: ".
    for (const platform::TextAttachment &attachment : {first, second})
        written.text.replaceCharacters(
            platform::Range{written.text.length(), 0},
            platform::AttributedString(
                object, {{platform::AttachmentAttributeName, QVariant::fromValue(attachment)}}));
    const QString package = temporaryFolder() + QStringLiteral("/Album.rtfd");
    ASSERT_TRUE(QDir().mkpath(package));
    // The codec only returns the names and bytes of the package, and the test puts them on disk.
    // packageFiles is a data member of the returned temporary, so the loop keeps the whole result
    // alive; a getter returning a reference would not promise that.
    for (const auto &[name, bytes] :
         rich::codecForDocumentType(DocumentTypeRTFD)->write(written, {}).packageFiles) {
        QFile file(package + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    Vx5Document *document = Vx5Document::openDocumentWithPath(package, nullptr);
    ASSERT_TRUE(document);
    ASSERT_TRUE(waitUntilOpened({document}));
    ASSERT_EQ(document->openFileDocumentType(), DocumentTypeRTFD);
    Vx5TextView *view = document->splitView()->firstTextView();
    // Inserting at the very start moves both attachments by four characters, to 14 and 15, so they
    // must travel with the text to be saved correctly.
    view->setSelectedRange(platform::Range{0, 0});
    view->insertText(QStringLiteral("Two "));
    ASSERT_TRUE(menudriving::choose(document, saveTag));
    ASSERT_TRUE(eventually([&] { return !document->isDocumentEdited(); }))
        << qPrintable(alertTitles().join(QStringLiteral(", ")) + QStringLiteral(" / ") +
                      alertMessages().join(QStringLiteral(", ")));

    const QStringList files = QDir(package).entryList(QDir::Files, QDir::Name);
    // The whole list is compared, so a leftover file fails the test as much as a lost one. The
    // second picture gets " 2" before its extension and sorts first, as a space comes before a
    // full stop.
    EXPECT_EQ(files, (QStringList{QStringLiteral("PkgInfo"), QStringLiteral("TXT.rtf"),
                                  QStringLiteral("image1 2.tiff"), QStringLiteral("image1.tiff")}));
    EXPECT_EQ(filetest::readBytes(package + QStringLiteral("/PkgInfo")), QByteArray("RTFDVLXQ"));
    EXPECT_EQ(filetest::readBytes(package + QStringLiteral("/image1 2.tiff")), second.contents());
    // No bytes are passed for a package: the codec gets the folder's path and finds the contents
    // there.
    const rich::RichReadOutcome back =
        rich::codecForDocumentType(DocumentTypeRTFD)->read({}, {package, -1});
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.document.text.string(), QStringLiteral("Two pictures: ") + object + object);
}
