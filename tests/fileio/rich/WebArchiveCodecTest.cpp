// Web archives: written and read back with their formatting and pictures; pictures come from
// the archive's subresources only.
#include "fileio/DocumentTypes.h"
#include "fileio/rich/RichFormatCodec.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/RichTextAttributes.h"

#include <QBuffer>
#include <QImage>
#include <QUrl>

#include <plist/plist.h>

#include <gtest/gtest.h>

#include "RichTextSamples.h"

using namespace platform;
using samples::fontOf;

namespace {
// The lookup's result is dereferenced unchecked, so the document type must have a codec
// registered.
const rich::RichFormatCodec &webArchive()
{
    return *rich::codecForDocumentType(DocumentTypeWebArchive);
}

// An archive of the given HTML and (url, bytes) subresources.
QByteArray webArchiveOf(const QByteArray &html, const QList<QPair<QString, QByteArray>> &resources)
{
    // Each node belongs to the dictionary or array it is put into, so only the root is freed at
    // the end, and that frees the whole tree.
    plist_t root = plist_new_dict();
    plist_t main = plist_new_dict();
    plist_dict_set_item(main, "WebResourceData", plist_new_data(html.constData(), html.size()));
    plist_dict_set_item(main, "WebResourceMIMEType", plist_new_string("text/html"));
    plist_dict_set_item(main, "WebResourceTextEncodingName", plist_new_string("UTF-8"));
    // The address of the page is the base for relative picture names: pics/a.png is looked for
    // below the page folder.
    plist_dict_set_item(main, "WebResourceURL", plist_new_string("https://example.com/page/"));
    plist_dict_set_item(root, "WebMainResource", main);
    plist_t array = plist_new_array();
    for (const auto &[url, bytes] : resources) {
        plist_t item = plist_new_dict();
        plist_dict_set_item(item, "WebResourceData",
                            plist_new_data(bytes.constData(), bytes.size()));
        plist_dict_set_item(item, "WebResourceMIMEType", plist_new_string("image/png"));
        plist_dict_set_item(item, "WebResourceURL", plist_new_string(url.toUtf8().constData()));
        plist_array_append_item(array, item);
    }
    plist_dict_set_item(root, "WebSubresources", array);
    char *data = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &data, &length);
    // This constructor copies the bytes, so the buffer allocated by plist_to_bin can be released
    // right after it, and only with the matching free function.
    const QByteArray bytes(data, length);
    plist_to_bin_free(data);
    plist_free(root);
    return bytes;
}
} // namespace

TEST(WebArchiveCodec, RoundTripKeepsFormattingLinksAndPictures)
{
    const Attributes base{{FontAttributeName, fontOf("Liberation Serif", 12)}};
    AttributedString text(QStringLiteral("Plain "), base);
    // Appends a run with the base attributes plus the extra ones. Inserting under an existing key
    // replaces it, so the bold run has the bold font instead of the base font, while the red run
    // keeps the base font and gains a colour.
    const auto add = [&text, &base](const QString &string, const Attributes &extra) {
        Attributes attributes = base;
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            attributes.insert(it.key(), it.value());
        text.replaceCharacters({text.length(), 0}, AttributedString(string, attributes));
    };
    add("bold ", {{FontAttributeName, fontOf("Liberation Serif", 12, true)}});
    add("red ", {{ForegroundColorAttributeName, QColor(Qt::red)}});
    add("big ", {{FontAttributeName, fontOf("Liberation Sans", 18, false, true)}});
    add("under ", {{UnderlineStyleAttributeName, int(UnderlineStyleSingle)}});
    add("struck ", {{StrikethroughStyleAttributeName, int(UnderlineStyleSingle)}});
    add("up", {{SuperscriptAttributeName, 1}});
    add(" link", {{LinkAttributeName, QUrl("https://example.com/x")}});
    add(QString::fromUtf8("\n日本語\t"), {});
    add(QString(QChar(AttachmentCharacter)),
        {{AttachmentAttributeName,
          QVariant::fromValue(
              TextAttachment("photo.png", samples::pngBytes(Qt::green), QSizeF(30, 20)))}});
    ParagraphStyle centred;
    centred.alignment = TextAlignment::Center;
    // Includes the line feed, so the style covers the whole first paragraph: the line feed is at
    // offset 39 and the range is 40 long.
    const qsizetype firstEnd = text.string().indexOf(QLatin1Char('\n')) + 1;
    text.addAttribute({0, firstEnd}, ParagraphStyleAttributeName, QVariant::fromValue(centred));

    const rich::RichWriteOutcome written = webArchive().write({text, {}}, {});
    ASSERT_TRUE(written.ok);
    // The written bytes must be recognisable by themselves, without a file name or a stated type.
    EXPECT_EQ(documentFormatOfContents(written.contents), DocumentFormat::WebArchive);
    const rich::RichReadOutcome read = webArchive().read(written.contents, {});
    ASSERT_TRUE(read.ok) << read.fault.toStdString();
    const AttributedString &back = read.document.text;
    ASSERT_EQ(back.string(), text.string());
    // Comparing every offset also catches formatting that has spread: where the original has no
    // link, for example, the copy must have none either.
    for (const QString &name :
         {FontAttributeName, ForegroundColorAttributeName, UnderlineStyleAttributeName,
          StrikethroughStyleAttributeName, SuperscriptAttributeName, LinkAttributeName}) {
        // Stops before the last character, the attachment, which is compared on its own below.
        for (qsizetype i = 0; i + 1 < text.length(); ++i)
            ASSERT_EQ(back.attributeAt(name, i), text.attributeAt(name, i))
                << name.toStdString() << " at " << i;
    }
    EXPECT_EQ(back.attributeAt(ParagraphStyleAttributeName, 0).value<ParagraphStyle>().alignment,
              TextAlignment::Center);
    EXPECT_EQ(back.attributeAt(AttachmentAttributeName, text.length() - 1),
              text.attributeAt(AttachmentAttributeName, text.length() - 1));
    EXPECT_EQ(read.document.documentAttributes.value("DocumentType").toString(),
              DocumentFormat::WebArchive);
}

TEST(WebArchiveCodec, PicturesComeOnlyFromTheArchive)
{
    // Three kinds of source: a relative one that the archive holds, one on another host, and one
    // on the local disk. The last two are not among the subresources.
    const QByteArray html = "<html><head><title>Shop</title></head><body><p>A<img "
                            "src=\"pics/a.png\" width=\"6\" height=\"4\">B<img "
                            "src=\"https://elsewhere.invalid/b.png\">C<img src=\"file:///etc/"
                            "hostname\"></p></body></html>";
    const rich::RichReadOutcome read = webArchive().read(
        webArchiveOf(html, {{"https://example.com/page/pics/a.png", samples::pngBytes(Qt::red)}}),
        {});
    ASSERT_TRUE(read.ok) << read.fault.toStdString();
    // Only the picture found in the archive leaves an attachment character; the others leave
    // nothing between the letters. The escape takes exactly four hex digits, so the B and C after
    // it are letters of the text.
    EXPECT_EQ(read.document.text.string(), QStringLiteral("A\uFFFCBC"));
    const auto picture =
        read.document.text.attributeAt(AttachmentAttributeName, 1).value<TextAttachment>();
    // The name is the last part of the address, without the pics folder.
    EXPECT_EQ(picture.fileName(), QStringLiteral("a.png"));
    EXPECT_EQ(picture.picture().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(read.document.documentAttributes.value("Title").toString(), QStringLiteral("Shop"));
    EXPECT_EQ(read.document.documentAttributes.value("Converted").toInt(), -1);
}

TEST(WebArchiveCodec, DamagedArchivesAreRefusedWithAReason)
{
    const QByteArray good =
        webArchiveOf("<p>x</p>", {{"https://example.com/page/a.png", samples::pngBytes(Qt::red)}});
    // Cuts the archive at every third length, beginning with no bytes at all and never reaching
    // the whole. A cut archive may still be read, but one that is refused must give a reason.
    for (qsizetype cut = 0; cut < good.size(); cut += 3) {
        const rich::RichReadOutcome read = webArchive().read(good.left(cut), {});
        EXPECT_TRUE(read.ok || !read.fault.isEmpty()) << cut;
    }
    // A property list without a main resource is not a web archive, even though its opening looks
    // like one.
    EXPECT_FALSE(webArchive().read("<plist/>", {}).ok);
}
