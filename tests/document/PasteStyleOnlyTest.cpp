// Paste Style Only as the user reaches it: Edit ▸ Copy of a bold 24-point word, then Edit ▸
// Paste Style Only over plain 12-point text gives that text the copied character's font, size,
// traits, colour and underline (the characters stay), drawn so, and Undo takes it back.
#include "LayoutFixture.h"

#include "document/Vx5TextStorage.h"
#include "names/Vx5MenuTags.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/RichTextAttributes.h"
#include "support/EventLoopWaits.h"
#include "support/MenuDriving.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

using platform::Range;

namespace {

constexpr int kCopy = menutag::edit::copy;
constexpr int kPasteStyleOnly = menutag::edit::pasteStyleOnly;
constexpr int kUndo = menutag::edit::undo;

struct SourceCase
{
    const char *name;
    bool otherWindow; // the word is copied from another document
};

// GoogleTest finds this function by the argument's namespace, so it must stay in the same one as
// SourceCase. Failures then show the row's name instead of its raw bytes.
void PrintTo(const SourceCase &row, std::ostream *out)
{
    *out << row.name;
}

// The tests copy a word styled by styleHead, select plain text, choose Paste Style Only and then
// look at the result twice: as attributes in the storage and as ink in a picture of the view. The
// parameter says whether the word comes from the same document or from another window. select has
// to come before each menu command, since it brings the right window forward and sets the range,
// and inkOf moves the selection away.
class PasteStyleOnly : public LayoutFixture, public ::testing::WithParamInterface<SourceCase>
{
protected:
    void SetUp() override
    {
        LayoutFixture::SetUp();
        // Must be set before a document is opened, as the checks count on 12 points for text that
        // has no style of its own.
        defaults().setDouble(QStringLiteral("Vx5RichFontSize"), 12.0);
    }

    // The first `length` characters become bold 24-point red underlined text.
    static void styleHead(Vx5Document *document, qsizetype length)
    {
        platform::TextStorage *storage = document->textStorage();
        // Starts from the font already there, so only weight and size change and the family stays.
        QFont big = fontAt(document, 0);
        big.setBold(true);
        big.setPointSizeF(24);
        const Range head{0, length};
        // Groups the three attribute changes, so that the storage handles them as one edit.
        storage->beginEditing();
        storage->addAttribute(head, platform::FontAttributeName, big);
        storage->addAttribute(head, platform::ForegroundColorAttributeName, QColor(Qt::red));
        storage->addAttribute(head, platform::UnderlineStyleAttributeName,
                              int(platform::UnderlineStyleSingle));
        storage->endEditing();
    }

    // The font a character is drawn in: its own, else the layout's.
    static QFont fontAt(Vx5Document *document, qsizetype index)
    {
        const QVariant font =
            document->textStorage()->attributeAt(platform::FontAttributeName, index);
        return font.isValid() ? font.value<QFont>() : textView(document)->layoutManager()->font();
    }

    static void select(Vx5Document *document, Range range)
    {
        // With two documents open, the one opened last may be in front; the window and the focus
        // are set so that the menu command meets the intended text view.
        document->window()->activateWindow();
        textView(document)->setFocus();
        textView(document)->setSelectedRange(range);
    }

    // The ink of the characters of the range, in a grab of the view.
    static QRect inkOf(Vx5Document *document, Range range)
    {
        Vx5TextView *view = textView(document);
        // An empty selection keeps the highlight out of the picture, where it could count as ink.
        // The caller's selection is lost, so select again before the next command.
        view->setSelectedRange(Range{0, 0});
        const QImage image = shot(view);
        const QRectF first = view->insertionPointRect(range.location);
        const QRectF last = view->insertionPointRect(range.end());
        // The area runs from the caret before the first character to the caret after the last, so
        // the range has to lie on one line. One pixel is cut off at each side to keep neighbouring
        // glyphs out, 40 are added above and below for taller letters, and the result is kept
        // within the picture.
        const QRect area = view->geometry()
                               .containerToViewport(QRectF(first.topLeft(), last.bottomRight()))
                               .toAlignedRect()
                               .adjusted(1, -40, -1, 40)
                               .intersected(image.rect());
        return textviewink::inkBox(image.copy(area));
    }
};

const SourceCase sourceCases[] = {{"SameDocument", false}, {"AnotherWindow", true}};

} // namespace

TEST_P(PasteStyleOnly, GivesTheSelectionTheCopiedStyleAndUndoesInOneStep)
{
    const SourceCase &row = GetParam();
    Vx5Document *target = openDocument(QStringLiteral("BIG small text\n"), true);
    Vx5Document *source = row.otherWindow ? openDocument(QStringLiteral("BIG\n"), true) : target;
    styleHead(source, 3);
    select(source, Range{0, 3});
    ASSERT_TRUE(menudriving::choose(source, kCopy));

    // Offsets 4 to 8 are "small", as "BIG " takes 0 to 3. Offset 10, checked later, is the first
    // letter of "text", just beyond the selection.
    const Range small{4, 5};
    // Measured after styleHead: when source and target are the same document, the big word already
    // affects the line, and the undo must lead back to exactly this state.
    const QRect before = inkOf(target, small);
    ASSERT_FALSE(before.isEmpty());
    select(target, small);
    ASSERT_TRUE(menudriving::choose(target, kPasteStyleOnly));
    // Handles what the paste has queued, so that the picture taken below shows the new style.
    eventloopwaits::queuedEventsHandled();

    platform::TextStorage *storage = target->textStorage();
    EXPECT_EQ(storage->string(), QStringLiteral("BIG small text\n"));
    for (qsizetype i = small.location; i < small.end(); ++i) {
        const QFont font = fontAt(target, i);
        EXPECT_TRUE(font.bold()) << i;
        EXPECT_DOUBLE_EQ(font.pointSizeF(), 24) << i;
        EXPECT_EQ(storage->attributeAt(platform::ForegroundColorAttributeName, i).value<QColor>(),
                  QColor(Qt::red))
            << i;
        EXPECT_EQ(storage->attributeAt(platform::UnderlineStyleAttributeName, i).toInt(), 1) << i;
    }
    const QFont rest = fontAt(target, 10);
    EXPECT_FALSE(rest.bold()) << "text outside the selection keeps its style";
    EXPECT_DOUBLE_EQ(rest.pointSizeF(), 12);

    const QRect after = inkOf(target, Range{4, 5});
    // Doubling the size should about double the ink. The limits of 6 pixels more height and one
    // and a half times the width leave room for font differences.
    EXPECT_GT(after.height(), before.height() + 6) << "24 points drawn taller than 12";
    EXPECT_GT(after.width(), before.width() * 3 / 2);
    EXPECT_GT(textviewink::redPixels(shot(textView(target))), 50);

    select(target, Range{0, 0});
    ASSERT_TRUE(menudriving::choose(target, kUndo));
    eventloopwaits::queuedEventsHandled();
    const QFont undone = fontAt(target, 5);
    EXPECT_FALSE(undone.bold());
    EXPECT_DOUBLE_EQ(undone.pointSizeF(), 12);
    // The underline attribute must be gone altogether and not merely set to none, as the text had
    // none before.
    EXPECT_FALSE(storage->attributeAt(platform::UnderlineStyleAttributeName, 5).isValid());
    // Font, colour and underline must all be back after one undo for the ink to fill the same box
    // as before the paste.
    EXPECT_EQ(inkOf(target, small), before);
}

// The row's name becomes part of the test's name, where GoogleTest allows only letters, digits and
// underscores; a new row needs a name without spaces.
INSTANTIATE_TEST_SUITE_P(CopiedWord, PasteStyleOnly, ::testing::ValuesIn(sourceCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Being a TEST_F, this runs once and without a parameter, so GetParam must not be called here.
TEST_F(PasteStyleOnly, PlainTextTakesTheColourButKeepsItsOneFont)
{
    Vx5Document *source = openDocument(QStringLiteral("BIG\n"), true);
    styleHead(source, 3);
    select(source, Range{0, 3});
    ASSERT_TRUE(menudriving::choose(source, kCopy));

    Vx5Document *target = openDocument(QStringLiteral("small text\n"), false);
    const QVariant fontBefore = target->textStorage()->attributeAt(platform::FontAttributeName, 0);
    select(target, Range{0, 5});
    ASSERT_TRUE(menudriving::choose(target, kPasteStyleOnly));
    eventloopwaits::queuedEventsHandled();
    platform::TextStorage *storage = target->textStorage();
    EXPECT_EQ(storage->attributeAt(platform::ForegroundColorAttributeName, 0).value<QColor>(),
              QColor(Qt::red));
    // Compared as QVariant, so the check also holds if the plain text had no font attribute: then
    // the paste must not have added one.
    EXPECT_EQ(storage->attributeAt(platform::FontAttributeName, 0), fontBefore);
}
