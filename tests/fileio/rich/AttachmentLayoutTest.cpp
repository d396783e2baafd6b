// Attachments drawn in the line: a picture takes its own (or its shown) size, its line grows to
// its height, the caret steps over it as over one character, and a file that is no picture
// shows an icon and its name.
#include "fileio/rich/robustness/OldFormatSamples.h"
#include "platform/text/RichTextAttributes.h"
#include "support/BareTextView.h"
#include "support/EditorFixture.h"
#include "support/EventLoopWaits.h"

#include <QTest>
#include <gtest/gtest.h>

using platform::Range;
using platform::TextAttachment;
using samples::pngOf;

namespace {

void putAttachment(BareTextView &bare, qsizetype at, const TextAttachment &attachment)
{
    bare.storage.addAttribute(Range{at, 1}, platform::AttachmentAttributeName,
                              QVariant::fromValue(attachment));
}

QRect boxOf(const QImage &shot, const std::function<bool(QColor)> &matches)
{
    QRect box;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (matches(shot.pixelColor(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

bool isLayoutRed(QColor c)
{
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

qreal advanceAt(BareTextView &bare, qsizetype index)
{
    return bare.layout.insertionPointRectForCharacterIndex(index + 1).x() -
           bare.layout.insertionPointRectForCharacterIndex(index).x();
}

class AttachmentLayout : public EditorFixture
{
};

} // namespace

TEST_F(AttachmentLayout, APictureTakesItsSizeInTheLineAndShowsWhereItsCharacterIs)
{
    BareTextView bare(QStringLiteral("ab\uFFFCcd\nnext"), 14, {400, 200});
    putAttachment(bare, 2, TextAttachment(QStringLiteral("red.png"), pngOf({40, 30}, Qt::red)));
    eventloopwaits::queuedEventsHandled();
    EXPECT_NEAR(advanceAt(bare, 2), 40, 1);
    EXPECT_GE(bare.layout.lineFragmentRectForGlyphAtIndex(2).height(), 30);
    // The next line starts below the picture.
    EXPECT_GE(bare.layout.lineFragmentRectForGlyphAtIndex(7).top(), 30);

    const QImage shot = bare.view.viewport()->grab().toImage();
    const QRect red = boxOf(shot, isLayoutRed);
    EXPECT_NEAR(red.width(), 40, 1);
    EXPECT_NEAR(red.height(), 30, 1);
    const QRectF caret = bare.layout.insertionPointRectForCharacterIndex(2);
    const QRectF after = bare.layout.insertionPointRectForCharacterIndex(3);
    EXPECT_NEAR(red.right() + 1 - red.left(), after.x() - caret.x(), 1);

    // The caret steps over the picture as over one character; selecting it covers its width.
    bare.view.setSelectedRange(Range{2, 0});
    QTest::keyClick(&bare.view, Qt::Key_Right);
    EXPECT_EQ(bare.view.selectedRange(), (Range{3, 0}));
    const QVector<QRectF> selection = bare.layout.rectsForCharacterRange(Range{2, 1});
    ASSERT_EQ(selection.size(), 1);
    EXPECT_NEAR(selection.first().width(), 40, 1);
}

TEST_F(AttachmentLayout, TheShownSizeWinsOverThePicturesOwn)
{
    BareTextView bare(QStringLiteral("a\uFFFCb"), 14, {300, 120});
    putAttachment(
        bare, 1,
        TextAttachment(QStringLiteral("red.png"), pngOf({40, 30}, Qt::red), QSizeF(20, 16)));
    eventloopwaits::queuedEventsHandled();
    EXPECT_NEAR(advanceAt(bare, 1), 20, 1);
    const QRect red = boxOf(bare.view.viewport()->grab().toImage(), isLayoutRed);
    EXPECT_NEAR(red.width(), 20, 1);
    EXPECT_NEAR(red.height(), 16, 1);
}

TEST_F(AttachmentLayout, AFileThatIsNoPictureShowsAnIconAndItsName)
{
    BareTextView bare(QStringLiteral("a\uFFFCb"), 14, {400, 120});
    const qreal plainAdvance = advanceAt(bare, 1);
    putAttachment(bare, 1, TextAttachment(QStringLiteral("notes.txt"), "plain words"));
    eventloopwaits::queuedEventsHandled();
    const qreal advance = advanceAt(bare, 1);
    EXPECT_GT(advance, 16 + 4 + 30);
    EXPECT_GT(advance, plainAdvance);
    EXPECT_GE(bare.layout.lineFragmentRectForGlyphAtIndex(1).height(), 20);
    // Ink inside the attachment's room: the icon's outline and the name.
    const QImage shot = bare.view.viewport()->grab().toImage();
    const qreal left = bare.layout.insertionPointRectForCharacterIndex(1).x();
    const QRect ink = boxOf(shot.copy(int(left) + 2, 0, int(advance) - 4, shot.height()),
                            [](QColor c) { return c.lightness() < 128; });
    EXPECT_GT(ink.width(), int(advance) / 2);
}
