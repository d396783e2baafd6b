// Documents that show their pictures many times, opened the way File ▸ Open opens them: each
// package entry is read and decoded once and shared by every use; past the bounds of one
// document's pictures, the rest open as placeholders, the read is lossy and the user is told.
#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "fileio/rich/DocumentPictures.h"
#include "fileio/rich/ZipPackage.h"
#include "platform/UserDefaults.h"
#include "platform/text/RichTextAttributes.h"
#include "support/BinaryPropertyListBuilder.h"
#include "support/EditorFixture.h"
#include "support/FileTestHelpers.h"

#include <QDir>
#include <QSet>

#include "RichTextSamples.h"

using platform::TextAttachment;
using Entry = rich::ZipPackage::Entry;

namespace {

// The name is used as file or entry name and also pasted unescaped into XML, HTML and RTF, so it
// must be free of characters that mean something there.
struct Picture
{
    QString name;
    QByteArray png;
};

// Writes a document in one format showing each picture `uses` times, into folder; its path.
using DocumentMaker = QString (*)(const QString &folder, const QList<Picture> &pictures, int uses);

// Hands the path back so that a maker can write its file and return in one statement.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    filetest::writeBytes(path, bytes);
    return path;
}

// Each use of a picture at its own size, as documents show them: no two uses are one run.
QByteArray images(const QString &name, int uses)
{
    QByteArray htmlWithPictures;
    // Widths run from 1 to uses while the height stays 6, so three uses give 1 by 6, 2 by 6 and 3
    // by 6.
    for (int use = 1; use <= uses; ++use)
        htmlWithPictures += "<img src=\"" + name.toUtf8() + "\" width=\"" +
                            QByteArray::number(use) + "\" height=\"6\">";
    return htmlWithPictures;
}

// A picture is reached in steps: the drawing names a relationship id, the relationship names a
// target, and the target is an entry of the package. The loop builds all three together so that
// they agree, and the parts that hold the collected relationships and body can be added only after
// it.
QString docxWithPictures(const QString &folder, const QList<Picture> &pictures, int uses)
{
    QByteArray body, relationships;
    QList<Entry> entries;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        // The index keeps the ids apart, as in rIdPicture0 and rIdPicture1.
        const QByteArray id = "rIdPicture" + QByteArray::number(i);
        relationships += "<Relationship Id=\"" + id +
                         "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                         "relationships/image\" Target=\"media/" +
                         pictures[i].name.toUtf8() + "\"/>";
        // The relationship's target is relative to the word folder, so media/photo.png there means
        // the entry word/media/photo.png here.
        entries.append(Entry{"word/media/" + pictures[i].name, pictures[i].png});
        body += "<w:p>";
        // Extents are in English Metric Units, 12700 to a point. Use 3 is therefore 38100 wide, or
        // 3 points, and the fixed height of 57150 is 4.5 points.
        for (int use = 1; use <= uses; ++use)
            body += "<w:r><w:drawing><wp:inline><wp:extent cx=\"" +
                    QByteArray::number(use * 12700) +
                    "\" cy=\"57150\"/><a:graphic><a:graphicData><pic:pic><pic:blipFill><a:blip "
                    "r:embed=\"" +
                    id +
                    "\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic>"
                    "</wp:inline></w:drawing></w:r>";
        body += "</w:p>";
    }
    entries.append(Entry{
        "[Content_Types].xml",
        "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
        "content-types\"><Default Extension=\"png\" ContentType=\"image/png\"/><Override "
        "PartName=\"/word/document.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>"});
    entries.append(
        Entry{"_rels/.rels",
              "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats."
              "org/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://"
              "schemas.openxmlformats.org/officeDocument/2006/relationships/"
              "officeDocument\" Target=\"word/document.xml\"/></Relationships>"});
    entries.append(
        Entry{"word/_rels/document.xml.rels",
              "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats."
              "org/package/2006/relationships\">" +
                  relationships + "</Relationships>"});
    entries.append(
        Entry{"word/document.xml",
              "<?xml version=\"1.0\"?><w:document "
              "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
              "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
              "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
              "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
              "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>" +
                  body + "</w:body></w:document>"});
    // If packing fails, an empty file is written and its path is returned all the same, so the
    // failure has to show when the document is opened.
    return writeFile(folder + "/many.docx", rich::ZipPackage::write(entries).value_or(""));
}

QString odt(const QString &folder, const QList<Picture> &pictures, int uses)
{
    // OpenDocument wants the mimetype entry first in the package and uncompressed, so it goes in
    // ahead of the pictures.
    QList<Entry> entries{Entry{"mimetype", "application/vnd.oasis.opendocument.text", true}};
    QByteArray body;
    for (const Picture &picture : pictures) {
        entries.append(Entry{"Pictures/" + picture.name, picture.png});
        body += "<text:p>";
        // The sizes are the same as in the docx: 1, 2, 3 points and so on wide, and 4.5 points
        // high.
        for (int use = 1; use <= uses; ++use)
            body += "<draw:frame svg:width=\"" + QByteArray::number(use) +
                    "pt\" svg:height=\"4.5pt\"><draw:image xlink:href=\"Pictures/" +
                    picture.name.toUtf8() + "\"/></draw:frame>";
        body += "</text:p>";
    }
    entries.append(Entry{"content.xml",
                         "<?xml version=\"1.0\"?><office:document-content "
                         "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                         "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
                         "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                         "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\">"
                         "<office:body><office:text>" +
                             body +
                             "</office:text></office:body>"
                             "</office:document-content>"});
    return writeFile(folder + "/many.odt", rich::ZipPackage::write(entries).value_or(""));
}

// The package is a folder with the pictures lying next to TXT.rtf, which refers to them by bare
// file name.
QString rtfd(const QString &folder, const QList<Picture> &pictures, int uses)
{
    const QString package = folder + "/many.rtfd";
    // The folder has to exist before the first picture is written into it.
    QDir().mkpath(package);
    QByteArray rtf = "{\\rtf1\\ansi\\cocoartf1000 ";
    for (const Picture &picture : pictures) {
        writeFile(package + u'/' + picture.name, picture.png);
        for (int use = 1; use <= uses; ++use)
            rtf += "{{\\NeXTGraphic " + picture.name.toUtf8() + " \\width" +
                   QByteArray::number(use * 20) + " \\height90\n}\\uc0\\u65532 }";
        rtf += "\\par\n";
    }
    // The closing brace of the whole document is added only here, after the last paragraph.
    writeFile(package + "/TXT.rtf", rtf + "}");
    return package;
}

QString webArchiveWithPictures(const QString &folder, const QList<Picture> &pictures, int uses)
{
    BinaryPropertyListBuilder plist;
    QByteArray htmlWithPictures = "<html><body>";
    QList<BinaryPropertyListBuilder::Ref> resources;
    for (const Picture &picture : pictures) {
        // The page uses the bare name while the subresource below carries a file URL ending in
        // that name. The reader has to bring the two together to find the picture.
        htmlWithPictures += "<p>" + images(picture.name, uses) + "</p>";
        resources.append(plist.dictionary(
            {{plist.ascii("WebResourceData"), plist.data(picture.png)},
             {plist.ascii("WebResourceMIMEType"), plist.ascii("image/png")},
             {plist.ascii("WebResourceURL"), plist.ascii("file:///" + picture.name.toUtf8())}}));
    }
    // The resources must already be in the builder, since the top dictionary refers to them by the
    // references gathered in the loop.
    const auto top = plist.webArchive(htmlWithPictures + "</body></html>", plist.ascii("UTF-8"),
                                      {{plist.ascii("WebSubresources"), plist.array(resources)}});
    return writeFile(folder + "/many.webarchive", plist.bytes(top));
}

QString htmlWithPictures(const QString &folder, const QList<Picture> &pictures, int uses)
{
    QByteArray htmlWithPictures = "<html><body>";
    for (const Picture &picture : pictures) {
        // The picture is written next to the page, so the bare name in the image tag resolves to
        // it.
        writeFile(folder + u'/' + picture.name, picture.png);
        htmlWithPictures += "<p>" + images(picture.name, uses) + "</p>";
    }
    return writeFile(folder + "/many.html", htmlWithPictures + "</body></html>");
}

struct Format
{
    // Also the last part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char *name;
    DocumentMaker make;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Format.
// Without it, a failing test would print the raw bytes of the struct.
void PrintTo(const Format &format, std::ostream *out)
{
    *out << format.name;
}

// Gives one item for each attachment character, in text order and with repeats kept, so the size
// of the list is the number of uses and not of different pictures.
QList<TextAttachment> attachmentsOf(Vx5Document *document)
{
    QList<TextAttachment> attachments;
    const platform::AttributedString text = document->textStorage()->attributedString();
    for (qsizetype at = 0; at < text.length(); ++at) {
        if (text.characterAt(at) == platform::AttachmentCharacter)
            attachments.append(
                text.attributeAt(platform::AttachmentAttributeName, at).value<TextAttachment>());
    }
    return attachments;
}

class SharedPictures : public EditorFixture, public ::testing::WithParamInterface<Format>
{
protected:
    // The base class sets up first. The setting is needed for the Html format, whose pictures
    // would not be attachments if the page opened as plain source.
    void SetUp() override
    {
        EditorFixture::SetUp();
        platform::UserDefaults::standard().setBool(QStringLiteral("Vx5OpenHTMLAsRichText"), true);
    }
    void TearDown() override
    {
        // The bounds are static and outlive the fixture, so they are put back after each test.
        // Otherwise the tight ones set below would still hold in whatever test runs next.
        rich::DocumentPictures::setBounds({});
        EditorFixture::TearDown();
    }

    Vx5Document *open(const QList<Picture> &pictures, int uses)
    {
        const QString path = GetParam().make(temporaryFolder(), pictures, uses);
        Vx5Document *document =
            Vx5DocumentController::sharedDocumentController()->openFile(path, nullptr);
        // A null document fails here without being waited for. A fatal assertion cannot be used in
        // a function that returns a value, so callers check the pointer again before using it.
        EXPECT_TRUE(document && waitUntilOpened({document}));
        return document;
    }
};

} // namespace

TEST_P(SharedPictures, APictureShownManyTimesIsReadAndDecodedOnce)
{
    Vx5Document *document = open({{"photo.png", samples::pngBytes(Qt::red)}}, 300);
    ASSERT_TRUE(document);
    const QList<TextAttachment> uses = attachmentsOf(document);
    ASSERT_EQ(uses.size(), 300);
    // Holds addresses and not contents: equal bytes read twice would give two entries, while
    // implicitly shared copies give one. The list of uses keeps every buffer alive meanwhile, so
    // no address can be used again for another one.
    QSet<const char *> bytes;
    QSet<qint64> pictures;
    for (const TextAttachment &use : uses) {
        bytes.insert(use.contents().constData());
        // Copies of a QImage share its cache key, and a second decoding of the same bytes would
        // get a new one.
        pictures.insert(use.picture().cacheKey());
    }
    EXPECT_EQ(bytes.size(), 1) << "the entry was read once";
    EXPECT_EQ(pictures.size(), 1) << "the picture was decoded once";
    // Guards against the counts above holding merely because all uses share one empty picture.
    EXPECT_EQ(uses.first().picture().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_FALSE(document->isLossy());
    EXPECT_TRUE(alertTitles().isEmpty()) << alertTitles().join(u'\n').toStdString();
}

TEST_P(SharedPictures, PicturesPastTheBoundsArePlaceholdersAndTheUserIsTold)
{
    // Room for the first picture's pixels, not for the second's.
    rich::DocumentPictures::setBounds({1 << 20, 8 * 6 + 10});
    // The bound of 58 pixels takes one picture of 8 by 6, which is 48, while two need 96. Shown 20
    // times the first alone would come to 960, so the test also requires that a shared picture is
    // counted once.
    Vx5Document *document = open(
        {{"first.png", samples::pngBytes(Qt::red)}, {"second.png", samples::pngBytes(Qt::green)}},
        20);
    ASSERT_TRUE(document);
    const QList<TextAttachment> uses = attachmentsOf(document);
    ASSERT_EQ(uses.size(), 40);
    for (const TextAttachment &use : uses) {
        if (use.fileName() == QStringLiteral("first.png")) {
            EXPECT_EQ(use.picture().pixelColor(0, 0), QColor(Qt::red));
        } else {
            // A placeholder keeps its file name and its place in the text. Only the bytes and the
            // decoded picture are left out.
            EXPECT_EQ(use.fileName(), QStringLiteral("second.png"));
            EXPECT_TRUE(use.contents().isEmpty());
            EXPECT_TRUE(use.picture().isNull());
        }
    }
    EXPECT_TRUE(document->isLossy());
    // Counts pictures and not uses: second.png is shown 20 times but is one picture left out, and
    // the alert gives the same number.
    EXPECT_EQ(document->picturesLeftOut(), 1);
    // The alert may come after the document has opened, so it is waited for before its texts are
    // read.
    ASSERT_TRUE(eventually([&] { return !alertTitles().isEmpty(); }));
    EXPECT_EQ(alertTitles().first(), QStringLiteral("Some pictures are not shown."));
    EXPECT_TRUE(alertMessages().first().contains(QLatin1String("1 of them")));
}

// Each test above runs once for each of the five formats, ten runs in all, and the format's name
// ends the test's name. A new format needs only a maker and an entry here.
INSTANTIATE_TEST_SUITE_P(Formats, SharedPictures,
                         ::testing::Values(Format{"Docx", docxWithPictures}, Format{"Odt", odt},
                                           Format{"Rtfd", rtfd},
                                           Format{"WebArchive", webArchiveWithPictures},
                                           Format{"Html", htmlWithPictures}),
                         [](const auto &info) { return std::string(info.param.name); });
