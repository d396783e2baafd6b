/*
 * Checks TextAttachment as a value: whether its bytes decode to a picture, how an added decoder
 * gets its turn, and what makes two attachments equal. The pictures are built in memory by pngOf,
 * so no data file has to be found. Equality is tested through attributed strings that carry an
 * attachment as an attribute, since that is where a comparison after reading meets it.
 */
#include "fileio/rich/robustness/SampleAttributedText.h"
#include "platform/text/AttributedString.h"
#include "platform/text/RichTextAttributes.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

using platform::TextAttachment;

using sample::pngOf;

TEST(TextAttachment, PicturesDecodeAndOtherFilesDoNot)
{
    const TextAttachment picture(QStringLiteral("a.png"), pngOf({12, 7}, Qt::red));
    EXPECT_TRUE(picture.isPicture());
    EXPECT_EQ(picture.picture().size(), QSize(12, 7));
    const TextAttachment file(QStringLiteral("notes.txt"), "plain words");
    EXPECT_FALSE(file.isPicture());
    EXPECT_TRUE(TextAttachment().picture().isNull());
}

TEST(TextAttachment, ForeignPictureFormatsGoToTheAddedDecoders)
{
    // The decoder declines by answering a null image, so "other" ends with no picture while bytes
    // led by TESTPIC become 3 by 4.
    TextAttachment::addPictureDecoder([](const QByteArray &bytes, const QString &) {
        return bytes.startsWith("TESTPIC") ? QImage(3, 4, QImage::Format_RGB32) : QImage();
    });
    EXPECT_EQ(TextAttachment(QStringLiteral("x.pict"), "TESTPIC....").picture().size(),
              QSize(3, 4));
    EXPECT_TRUE(TextAttachment(QStringLiteral("y.pict"), "other").picture().isNull());
}

// Attributed strings read from two files compare equal when their attachments hold the same
// file, though each read made its own attachment.
TEST(TextAttachment, EqualByContentsSoReadBackTextsCompare)
{
    const QByteArray png = pngOf({2, 2}, Qt::blue);
    const auto textWith = [&](const TextAttachment &attachment) {
        // The attachment covers the single U+FFFC at index 1, so two such texts can differ only in
        // their attachment.
        platform::AttributedString text(QStringLiteral("a\uFFFCb"));
        text.addAttribute({1, 1}, platform::AttachmentAttributeName,
                          QVariant::fromValue(attachment));
        return text;
    };
    EXPECT_EQ(textWith(TextAttachment(QStringLiteral("p.png"), png)),
              textWith(TextAttachment(QStringLiteral("p.png"), png)));
    EXPECT_FALSE(textWith(TextAttachment(QStringLiteral("p.png"), png)) ==
                 textWith(TextAttachment(QStringLiteral("q.png"), png)));
    TextAttachment resized(QStringLiteral("p.png"), png);
    const TextAttachment shared = resized;
    // The copy was taken before this change, so the texts now differ in the shown size alone.
    resized.setShownSize({40, 40});
    EXPECT_TRUE(shared.shownSize().isEmpty()); // copies share bytes, not later changes
    EXPECT_FALSE(textWith(resized) == textWith(shared));
}
