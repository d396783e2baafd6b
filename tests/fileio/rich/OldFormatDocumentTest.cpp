// An older-format file opened the way the user opens it: the document is rich, its red word is
// red on screen and its picture shows where the picture's character is.
#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "fileio/DocumentTypes.h"
#include "fileio/rich/OldFormatReader.h"
#include "fileio/rich/robustness/OldFormatSamples.h"
#include "platform/AppleDouble.h"
#include "platform/FinderInfo.h"
#include "platform/ResourceForkStore.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/RichTextAttributes.h"
#include "platform/text/TextViewBase.h"
#include "support/EditorFixture.h"
#include "support/EventLoopWaits.h"
#include "windows/Vx6WindowController.h"

#include <QFile>
#include <QFont>

#include <QImage>
#include <gtest/gtest.h>

using samples::code;

namespace {

// Opens older files as a user would and checks the document and what is drawn. The first test
// writes a text file with its styles and picture in the resource fork and its type and creator in
// the Finder information, opens it, then measures coloured areas in a grab of the view. The other
// tests cover the scaling of wide pictures, and clippings whose content sits in a sidecar file.
// Opening finishes later than the call that starts it, so each opened document is waited for
// before it is looked at.
class OldFormatDocument : public EditorFixture
{
protected:
    // "Red word" and a 60 x 40 blue picture on the second line, centred, in Mac Japanese with CR.
    QString makeOldFormatFile()
    {
        // The blank between the two CRs is character 9, the place that the picture takes.
        const QString path = makeFile(QStringLiteral("older.txt"), "Red word\r \rend");
        platform::FinderInfo info;
        info.setType(code("TEXT"));
        info.setCreator(code("VLQ3"));
        // The write returns a value only when it fails, so an empty result is success.
        EXPECT_FALSE(platform::FinderInfo::write(path, info).has_value());
        platform::ResourceFile fork;
        fork.setResource(code("VSET"), 131, samples::vset(1, 1));
        // The second run starts at character 3 and is black, so just the letters "Red" are drawn
        // in red.
        fork.setResource(code("styl"), 128,
                         samples::styl({{0, 16384, 1, 18, Qt::red}, {3, 16384, 0, 18, Qt::black}}));
        // The record is tied to character 9, the blank on the second line, and the picture is
        // solid blue so that it can be measured on screen.
        fork.setResource(code("SOUP"), 128,
                         samples::soupRecord(
                             9, samples::pictV2(60, 40, samples::directBits32(60, 40, Qt::blue))));
        fork.setResource(code("Para"), 128,
                         samples::para({{0, 1, 254, 0, 0, 0, 0}, {1, 2, 1, 0, 0, 0, 0}}));
        EXPECT_FALSE(platform::ResourceForkStore::write(path, fork).has_value());
        return path;
    }
};

// Counts the matching pixels and widens the box to hold them all. The caller passes an empty box,
// which the first match replaces; without a match it stays empty.
int countPixels(const QImage &shot, const std::function<bool(QColor)> &matches, QRect *box)
{
    int count = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (matches(shot.pixelColor(x, y))) {
                ++count;
                *box |= QRect(x, y, 1, 1);
            }
        }
    }
    return count;
}

} // namespace

TEST_F(OldFormatDocument, OpensStyledWithItsPicture)
{
    Vx5Document *document =
        Vx5Document::openDocumentWithPath(makeOldFormatFile(), windowControllerForOpening());
    ASSERT_TRUE(document);
    // The content is not there until opening has finished, so the checks below would otherwise
    // look at an unfinished document.
    ASSERT_TRUE(waitUntilOpened({document}));
    EXPECT_TRUE(document->isRichText());
    EXPECT_EQ(document->openFileDocumentType(), DocumentTypeOldOwnFormat);
    // Both CRs have become line feeds, and the blank at 9 has become the attachment character.
    EXPECT_EQ(document->string(), QStringLiteral("Red word\n\uFFFC\nend"));

    platform::TextViewBase *view = document->firstTextView();
    ASSERT_TRUE(view);
    // Lets pending layout and painting happen before the view is grabbed.
    eventloopwaits::queuedEventsHandled();
    const QImage shot = view->viewport()->grab().toImage();
    QRect red, blue;
    EXPECT_GT(
        countPixels(
            shot, [](QColor c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; }, &red),
        20);
    // An ASSERT, since the measurements below mean nothing when no blue was found and the box is
    // empty.
    ASSERT_GT(
        countPixels(
            shot, [](QColor c) { return c.blue() > 200 && c.red() < 40 && c.green() < 40; }, &blue),
        0);
    // The picture is solid, so the box around the blue pixels is its size on screen, give or take
    // one pixel for rounding.
    EXPECT_NEAR(blue.width(), 60, 1);
    EXPECT_NEAR(blue.height(), 40, 1);
    // The red word is on the first line, the picture below it, centred in the view.
    EXPECT_LT(red.bottom(), blue.top());
    EXPECT_NEAR(blue.center().x(), view->viewport()->width() / 2, 20);
    const QRectF place = view->layoutManager()->insertionPointRectForCharacterIndex(9);
    // The line has to grow to the height of the picture, or the picture would overlap the line
    // above.
    EXPECT_GE(view->layoutManager()->lineFragmentRectForGlyphAtIndex(9).height(), 40);
    // A picture at the left margin would start near 0, so this confirms by layout that the line is
    // centred, as the pixels did before.
    EXPECT_GT(place.x(), 60);
}

TEST_F(OldFormatDocument, PicturesWiderThanTheDocumentAreShownAtItsWidth)
{
    platform::AttributedString text(QStringLiteral("a\uFFFC"));
    // The picture is the second character, so the attribute covers position 1 alone.
    text.addAttribute({1, 1}, platform::AttachmentAttributeName,
                      QVariant::fromValue(platform::TextAttachment(QStringLiteral("image1.pict"),
                                                                   samples::pictV2(400, 100, {}),
                                                                   QSizeF(400, 100))));
    // 400 wide into 200 is a factor of one half, and the height follows: 100 becomes 50.
    OldFormatReader::fitPicturesToWidth(text, 200);
    EXPECT_EQ(text.attributeAt(platform::AttachmentAttributeName, 1)
                  .value<platform::TextAttachment>()
                  .shownSize(),
              QSizeF(200, 50));
    // The shown size is already 200 x 50, so a limit of 300 neither changes it nor brings back the
    // first width.
    OldFormatReader::fitPicturesToWidth(text, 300); // narrower ones stay
    EXPECT_EQ(text.attributeAt(platform::AttachmentAttributeName, 1)
                  .value<platform::TextAttachment>()
                  .shownSize(),
              QSizeF(200, 50));
}

// A clipping copied from a volume that keeps no attributes: its data empty, its type, creator
// and fork in the "._" sidecar beside it. It opens with its words, as a clipping.
TEST_F(OldFormatDocument, AClippingKeptInItsSidecarOpensWithItsText)
{
    struct Row
    {
        const char *what;
        platform::FourCharCode type;
        QByteArray data;
        QString text;
        bool rich;
    };
    // The UTF-16 row leaves data and text empty, as both are made from one string in the loop.
    const Row rows[] = {
        {"UTF-16", code("utxt"), {}, {}, false},
        {"RTF", code("RTF "), "{\\rtf1\\ansi{\\fonttbl\\f0 Times;}\\f0 Clipped {\\b bold}\\par}",
         QStringLiteral("Clipped bold"), true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        QByteArray data = row.data;
        QString expected = row.text;
        if (row.type == code("utxt")) { // little-endian without a mark, as clippings keep it
            const QString words = QStringLiteral("Clipped 日本");
            // Two bytes for each UTF-16 unit: the 10 units of the words give 20 bytes, in the byte
            // order of the machine.
            data = QByteArray(reinterpret_cast<const char *>(words.utf16()), words.size() * 2);
            expected = words;
        }
        // The clipping itself has no bytes, so whatever text appears must come from the sidecar.
        const QString path =
            makeFile(QStringLiteral("%1.textClipping").arg(row.what), QByteArray());
        platform::FinderInfo info;
        info.setType(code("clpt"));
        info.setCreator(code("MACS"));
        platform::ResourceFile fork;
        // The type of the resource tells the reader which kind of text the clipping holds.
        fork.setResource(row.type, 256, data);
        platform::AppleDouble sidecar;
        sidecar.finderInfo = info.bytes();
        sidecar.resourceFork = fork.toBytes().value();
        QFile file(platform::AppleDouble::sidecarPath(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(sidecar.toBytes());
        // Closed before the document is opened, so that the sidecar is complete on disk when it is
        // read.
        file.close();

        Vx5Document *document =
            Vx5Document::openDocumentWithPath(path, windowControllerForOpening());
        ASSERT_TRUE(document);
        ASSERT_TRUE(waitUntilOpened({document}));
        EXPECT_EQ(document->openFileDocumentType(), DocumentTypeTextClipping);
        // Compares the beginning only, which leaves room for a line break from the \par at the end
        // of the RTF.
        EXPECT_TRUE(document->string().startsWith(expected)) << document->string().toStdString();
        EXPECT_EQ(document->isRichText(), row.rich);
        // Character 8 is the "b" of "bold", after the seven letters of "Clipped" and a blank, so
        // the bold must start there.
        if (row.rich)
            EXPECT_TRUE(document->textStorage()
                            ->attributedString()
                            .attributeAt(platform::FontAttributeName, 8)
                            .value<QFont>()
                            .bold());
    }
}
