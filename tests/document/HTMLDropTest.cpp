// Files dropped into HTML and CSS source become the tags that refer to them, with sizes and
// links relative to the document, each drop one undo step; pictures dropped into rich text
// become attachments, scaled down to the text width when the user wants that.
#include "document/Vx5Document.h"
#include "document/Vx5DocumentHooks.h"
#include "document/Vx5TextStorage.h"
#include "names/Vx5MenuTags.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/RichTextAttributes.h"
#include "support/DragDriving.h"
#include "support/EditorFixture.h"
#include "support/LocalHttpServer.h"
#include "support/MenuDriving.h"
#include "support/RowNames.h"
#include "support/TextViewPointer.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QProgressDialog>
#include <QTimer>
#include <QtEndian>

using platform::Range;

namespace {

// A box is a big-endian 32-bit size, a four-character type and the contents. The size counts its
// own eight-byte header, so 8 bytes of contents give a size of 16. The type must have at least
// four characters, as exactly four are copied.
QByteArray dropIsoBox(const char *type, const QByteArray &contents)
{
    QByteArray bytes(4, '\0');
    qToBigEndian<quint32>(quint32(8 + contents.size()), bytes.data());
    return bytes + QByteArray(type, 4) + contents;
}

// A film header of the given size: one video track.
QByteArray droppedMovieBytes(int width, int height)
{
    // Width and height are the last two fields of the 84-byte track header, at offsets 76 and 80,
    // as 16.16 fixed-point numbers. A width of 320 is therefore stored as 320 shifted left by 16,
    // or 0x01400000.
    QByteArray tkhd(84, '\0');
    qToBigEndian<quint32>(quint32(width) << 16, tkhd.data() + 76);
    qToBigEndian<quint32>(quint32(height) << 16, tkhd.data() + 80);
    // The handler type sits at offset 8, after the version, the flags and one unused field. The
    // value put there marks the track as video, so that its size counts as the picture's.
    QByteArray hdlr(24, '\0');
    hdlr.replace(8, 4, "vide");
    // The nesting is what a reader has to walk: moov, then trak, which holds tkhd with the size
    // and mdia with hdlr. The whole film is 164 bytes, all header and no picture data.
    return dropIsoBox("ftyp", QByteArray(8, 'x')) +
           dropIsoBox("moov", dropIsoBox("trak", dropIsoBox("tkhd", tkhd) +
                                                     dropIsoBox("mdia", dropIsoBox("hdlr", hdlr))));
}

// Builds a small site folder for each test. A test opens a document in it, or sets view itself,
// and then drops files at a character position; text() reads whatever view shows.
class HTMLDrop : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // These measurements come back as width 120 and height 40 in the expected tags.
        QImage logo(120, 40, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        // The folder has to exist before the pictures are saved, since saving an image does not
        // create directories.
        QDir().mkpath(QDir(temporaryFolder()).filePath("site/img"));
        logo.save(QDir(temporaryFolder()).filePath("site/img/logo.png"));
        // The format is given explicitly, so both files are the same kind of JPEG and differ only
        // in how the extension is spelled. The rows below show that this spelling alone decides
        // between a picture and a link.
        logo.save(QDir(temporaryFolder()).filePath("site/photo.JPG"), "JPG");
        logo.save(QDir(temporaryFolder()).filePath("site/photo.Jpg"), "JPG");
        makeFile(QStringLiteral("site/style.css"), "p {}\n");
        makeFile(QStringLiteral("site/film.mp4"), droppedMovieBytes(320, 240));
        // The name says film but the contents have no boxes, which leads to the comment used for
        // an unreadable film.
        makeFile(QStringLiteral("site/broken.mp4"), "not a film");
        makeFile(QStringLiteral("site/notes.txt"), "x");
    }
    Vx5Document *open(const QString &name, const QByteArray &text)
    {
        Vx5Document *document = Vx5Document::openDocumentWithPath(makeFile(name, text), nullptr);
        // An ASSERT cannot be used in a function that returns a value, so a failure is recorded
        // here and null is returned, which the callers check.
        EXPECT_TRUE(document && waitUntilOpened({document}));
        if (!document)
            return nullptr;
        m_document = document;
        view = document->splitView()->firstTextView();
        // A drop is aimed at a character's position on screen, so the text must be laid out up to
        // its end first. The byte count serves as the character count because the texts passed in
        // are ASCII.
        view->layoutManager()->ensureLayoutUpToCharacterIndex(text.size());
        settle();
        return document;
    }
    // The file dragged in from the file manager, dropped just left of the character at index.
    bool drop(const QString &relativePath, qsizetype index)
    {
        // The data object belongs to this function and stays alive until the drop has returned;
        // the drop receives a plain pointer to it.
        auto data = dragdriving::filesData({QDir(temporaryFolder()).filePath(relativePath)});
        return dragdriving::dropFromOutside(view->viewport(), data.get(),
                                            textviewpointer::leftOf(view, index));
    }
    // Needs view to be set, either by open() or by the test itself.
    QString text() const { return view->textStorage()->string(); }
    Vx5Document *document() const { return m_document; }
    Vx5TextView *view = nullptr;
    // Set by open() alone. Tests that start from an untitled document use their own local variable
    // instead.
    Vx5Document *m_document = nullptr;
};

struct TagDropRow
{
    const char *name;
    const char *document; // in site/
    const char *text;
    const char *file; // in site/
    // The drop lands just left of the character with this index, so 4 in "<p>ab</p>" is between a
    // and b.
    qsizetype at;
    // Location and length, so {4, 4} covers characters 4 to 7. {0, 0} is a bare insertion point at
    // the start.
    Range selected;       // before the drop
    const char *expected; // the document's text after it
};

class TagDrops : public HTMLDrop, public ::testing::WithParamInterface<TagDropRow>
{
};

TEST_P(TagDrops, BecomeTheTagOfTheFileAndUndoInOneStep)
{
    const TagDropRow &row = GetParam();
    Vx5Document *document = open(QStringLiteral("site/") + row.document, QByteArray(row.text));
    ASSERT_TRUE(document);
    // Set before the drop, because a drop inside the selection wraps the selected text and one
    // elsewhere inserts a new tag.
    view->setSelectedRange(row.selected);
    ASSERT_TRUE(drop(QStringLiteral("site/") + row.file, row.at));
    EXPECT_EQ(text(), QString::fromUtf8(row.expected));
    // One undo must bring back the whole original text, so the insertion may not be split over
    // several undo steps.
    document->undoManager()->undo();
    EXPECT_EQ(text(), QString::fromUtf8(row.text));
}

// The doctype row uses 59 because the doctype is 57 characters long and its line break is at 57,
// which puts a at 58 and b at 59. In "one word two" the selected word starts at 4: dropping at 6
// is inside it and wraps it, while dropping at 4 is on its edge and leaves an empty anchor.
const TagDropRow tagDropRows[] = {
    {"image in HTML",
     "index.html",
     "<p>ab</p>\n",
     "img/logo.png",
     4,
     {0, 0},
     "<p>a<img src=\"img/logo.png\" width=\"120\" height=\"40\" alt=\"logo.png\">b</p>\n"},
    {"image under an XHTML doctype",
     "x.html",
     "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\">\nab",
     "img/logo.png",
     59,
     {0, 0},
     "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\">\na<img src=\"img/logo.png\" "
     "width=\"120\" height=\"40\" alt=\"logo.png\" />b"},
    {"upper case JPG is an image",
     "index.html",
     "ab",
     "photo.JPG",
     1,
     {0, 0},
     "a<img src=\"photo.JPG\" width=\"120\" height=\"40\" alt=\"photo.JPG\">b"},
    {"mixed case Jpg is an anchor",
     "index.html",
     "ab",
     "photo.Jpg",
     1,
     {0, 0},
     "a<a href=\"photo.Jpg\"></a>b"},
    {"onto the middle of a selected word wraps it",
     "index.html",
     "one word two",
     "notes.txt",
     6,
     {4, 4},
     "one <a href=\"notes.txt\">word</a> two"},
    {"at the selection's first character an empty anchor",
     "index.html",
     "one word two",
     "notes.txt",
     4,
     {4, 4},
     "one <a href=\"notes.txt\"></a>word two"},
    {"style sheet into a style sheet",
     "main.css",
     "body {}\n",
     "style.css",
     0,
     {0, 0},
     "@import url(\"style.css\");\nbody {}\n"},
    {"picture into a style sheet",
     "main.css",
     "a{}",
     "img/logo.png",
     2,
     {0, 0},
     "a{url(\"img/logo.png\")}"},
    {"unreadable film",
     "index.html",
     "ab",
     "broken.mp4",
     1,
     {0, 0},
     "a<!-- Broken QuickTime Movie -->b"},
};

INSTANTIATE_TEST_SUITE_P(Rows, TagDrops, ::testing::ValuesIn(tagDropRows), vxtest::RowNameField());

TEST_F(HTMLDrop, AFilmGetsItsSizeAndTheControllersHeight)
{
    ASSERT_TRUE(open(QStringLiteral("site/index.html"), "ab"));
    ASSERT_TRUE(drop(QStringLiteral("site/film.mp4"), 1));
    // The film's own size appears as 320 by 240, while the embed tag asks for 260: the controller
    // below the picture takes 20 more.
    EXPECT_TRUE(text().contains("width=\"320\" height=\"240\""));
    EXPECT_TRUE(text().contains("<embed src=\"film.mp4\" width=\"320\" height=\"260\""));
}

TEST_F(HTMLDrop, InTheHeadStyleSheetsAreLinkedAndOtherFilesGoToTheTagEditor)
{
    // Filled by the hooks below: which element was asked about and where the selection stood at
    // that moment, and where it stood when the tag editor was called.
    std::vector<std::pair<QString, qsizetype>> asked;
    std::vector<qsizetype> edited;
    auto &hooks = Vx5DocumentHooks::shared();
    // Answers yes for every element, so the drop is treated as being in the head without real
    // parsing of the document.
    hooks.htmlIsInElement = [&](Vx5Document *document, const QString &element) {
        asked.emplace_back(element, document->selectedRange().location);
        return true;
    };
    hooks.htmlEditSelectedTag = [&](Vx5Document *document) {
        edited.push_back(document->selectedRange().location);
    };
    Vx5Document *document = open(QStringLiteral("site/head.html"), "<head>\n</head>");
    ASSERT_TRUE(document);
    // The line break is character 6, so index 7 is the start of the closing head tag and the new
    // link gets a line of its own.
    ASSERT_TRUE(drop(QStringLiteral("site/style.css"), 7));
    EXPECT_EQ(text(), "<head>\n<link rel=\"stylesheet\" href=\"style.css\" type=\"text/css\">\n"
                      "</head>");
    // Position 7 is now the start of the first link, so the new line goes in above it. That is why
    // only the beginning of the text is compared.
    ASSERT_TRUE(drop(QStringLiteral("site/notes.txt"), 7));
    EXPECT_TRUE(text().startsWith("<head>\n<link rel=\"?????\" href=\"notes.txt\" "
                                  "type=\"text/html\">\n"));
    // A single entry shows that the style sheet did not call the tag editor. The tag begins at 7
    // and the selection starts at 8, just after its opening bracket.
    EXPECT_EQ(edited, std::vector<qsizetype>({8}));
    // The hooks object is shared by the whole program and its functions refer to locals of this
    // test, so they must be cleared before those locals disappear.
    hooks.htmlIsInElement = nullptr;
    hooks.htmlEditSelectedTag = nullptr;
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), std::make_pair(QStringLiteral("head"), qsizetype(7)));
}

class RichImageDrop : public HTMLDrop, public ::testing::WithParamInterface<bool>
{
protected:
    void TearDown() override
    {
        // Done here and not at the end of the test, so that the settings are also removed when an
        // ASSERT ends the test early.
        platform::UserDefaults::standard().removeObject(settingskey::insertResizedImage);
        platform::UserDefaults::standard().removeObject(QStringLiteral("Vx5PlainText"));
        HTMLDrop::TearDown();
    }
};

TEST_P(RichImageDrop, AWidePictureIsScaledToTheTextWidthWhenAsked)
{
    const bool resize = GetParam();
    platform::UserDefaults::standard().setBool(settingskey::insertResizedImage, resize);
    // Must be off before the untitled document is opened, since the new document takes its kind
    // from this setting and pictures become attachments in rich text.
    platform::UserDefaults::standard().setBool(QStringLiteral("Vx5PlainText"), false);
    QImage wide(1600, 200, QImage::Format_RGB32);
    wide.fill(Qt::green);
    const QString path = QDir(temporaryFolder()).filePath("wide.png");
    ASSERT_TRUE(wide.save(path));
    QImage small(50, 20, QImage::Format_RGB32);
    small.fill(Qt::red);
    const QString smallPath = QDir(temporaryFolder()).filePath("small.png");
    ASSERT_TRUE(small.save(smallPath));

    Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
    ASSERT_TRUE(document && waitUntilOpened({document}));
    ASSERT_TRUE(document->isRichText());
    view = document->splitView()->firstTextView();
    view->resize(600, 400);
    view->replaceCharacters(Range{0, 0}, QStringLiteral("ab"));
    settle();
    auto data = dragdriving::filesData({path});
    ASSERT_TRUE(dragdriving::dropFromOutside(view->viewport(), data.get(),
                                             textviewpointer::leftOf(view, 1)));
    // An attachment takes the place of one character, so its attributes are read at index 1,
    // between the two letters.
    ASSERT_EQ(text(), QString("a") + QChar(platform::AttachmentCharacter) + "b");
    const auto attachment = qvariant_cast<platform::TextAttachment>(
        view->textStorage()->attributesAt(1).value(platform::AttachmentAttributeName));
    // The wide picture is stored under a .tiff name whether or not it is scaled.
    EXPECT_EQ(attachment.fileName(), "wide.tiff");
    // Five units are left free on each side of the text. With a viewport 600 wide the limit is
    // 590, and the height becomes 200 * 590 / 1600 = 73.75, rounded to 74.
    const qreal limit = view->viewport()->width() - 2 * 5.0;
    if (resize)
        EXPECT_EQ(attachment.picture().size(), QSizeF(limit, 200 * limit / 1600).toSize());
    else
        EXPECT_EQ(attachment.picture().size(), QSize(1600, 200));
    document->undoManager()->undo();
    EXPECT_EQ(text(), "ab");

    // A picture narrower than the text goes in as the file itself.
    auto smallData = dragdriving::filesData({smallPath});
    // Being only 50 wide, this picture keeps its own name and .png extension under both values of
    // the parameter.
    ASSERT_TRUE(dragdriving::dropFromOutside(view->viewport(), smallData.get(),
                                             textviewpointer::leftOf(view, 1)));
    const auto file = qvariant_cast<platform::TextAttachment>(
        view->textStorage()->attributesAt(1).value(platform::AttachmentAttributeName));
    EXPECT_EQ(file.fileName(), "small.png");
}

TEST_F(HTMLDrop, APastedPictureBecomesAnAttachmentOfRichText)
{
    platform::UserDefaults::standard().setBool(QStringLiteral("Vx5PlainText"), false);
    Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
    // The setting matters only while the document is opened. It is removed before the next ASSERT,
    // so a failure there cannot leave it behind for other tests.
    platform::UserDefaults::standard().removeObject(QStringLiteral("Vx5PlainText"));
    ASSERT_TRUE(document && waitUntilOpened({document}));
    view = document->splitView()->firstTextView();
    view->setFocus();
    QImage picture(30, 10, QImage::Format_RGB32);
    picture.fill(Qt::cyan);
    QApplication::clipboard()->setImage(picture);
    ASSERT_TRUE(menudriving::choose(document, menutag::edit::paste));
    ASSERT_EQ(text(), QString(QChar(platform::AttachmentCharacter)));
    const auto attachment = qvariant_cast<platform::TextAttachment>(
        view->textStorage()->attributesAt(0).value(platform::AttachmentAttributeName));
    // The clipboard holds a bare image without a file name, so the attachment gets a made-up one.
    EXPECT_EQ(attachment.fileName(), "Pasted Graphic.tiff");
    EXPECT_EQ(attachment.picture().size(), QSize(30, 10));
}

// Addresses dropped from a browser: the header is read over the network behind a progress
// dialog, at most 64 KB of it; a stalled server is cancelled and the drop falls back.
TEST_F(HTMLDrop, RemotePicturesAndFilmsAreMeasuredFromTheirFirstBytes)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    QImage logo(64, 32, QImage::Format_RGB32);
    logo.fill(Qt::yellow);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    // The picture's size stands at the very start of a PNG, so the 300 KB of filler behind it must
    // neither be needed nor disturb the measuring.
    server.setResponse("/logo.png", {200, "image/png", png + QByteArray(300 * 1024, 'x')});
    // The filler box takes 8 + 102400 bytes, so the film's header starts at offset 102408, beyond
    // the 65536 bytes that are read.
    server.setResponse("/late.mp4", {200, "video/mp4",
                                     dropIsoBox("mdat", QByteArray(100 * 1024, '\0')) +
                                         droppedMovieBytes(320, 240)});
    server.setResponse("/film.mp4", {200, "video/mp4", droppedMovieBytes(320, 240)});
    server.setResponse("/stall.png", {200, "image/png", {}, true});
    ASSERT_TRUE(open(QStringLiteral("site/remote.html"), "ab"));
    const auto dropAddress = [&](const QString &path) {
        auto data = std::make_unique<QMimeData>();
        data->setUrls({server.url(path)});
        // Each round starts from the text "ab" again, restored by the undo before it, with the
        // insertion point placed between the letters.
        view->setSelectedRange(Range{1, 0});
        return dragdriving::dropFromOutside(view->viewport(), data.get(),
                                            textviewpointer::leftOf(view, 1));
    };
    const QString base = server.url("/").toString(QUrl::FullyEncoded);

    ASSERT_TRUE(dropAddress("/logo.png"));
    EXPECT_EQ(text(), "a<img src=\"" + base +
                          "logo.png\" width=\"64\" height=\"32\" "
                          "alt=\"logo.png\">b");
    document()->undoManager()->undo();

    ASSERT_TRUE(dropAddress("/film.mp4"));
    EXPECT_TRUE(text().contains("width=\"320\" height=\"260\""));
    document()->undoManager()->undo();

    ASSERT_TRUE(dropAddress("/late.mp4")); // its header lies past the first 64 KB
    EXPECT_EQ(text(), "a<!-- Broken QuickTime Movie -->b");
    document()->undoManager()->undo();

    // Started before the drop, because dropAddress does not return until the progress dialog has
    // ended. The timer fires while that dialog runs, searches the top-level windows for it by name
    // and cancels it as the user would.
    QTimer::singleShot(200, [] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *progress = widget->findChild<QProgressDialog *>("remoteHeaderProgress"))
                progress->cancel();
    });
    ASSERT_TRUE(dropAddress("/stall.png"));
    // Without a size the address is still not lost: the drop falls back to an empty anchor,
    // although the name ends in .png.
    EXPECT_EQ(text(), "a<a href=\"" + base + "stall.png\"></a>b");
}

// Runs the test once with the setting off and once with it on, and names the two runs accordingly.
INSTANTIATE_TEST_SUITE_P(Resizing, RichImageDrop, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "On" : "Off"; });

} // namespace
