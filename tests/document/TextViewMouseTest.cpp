// The pointer in a document's text view, driven by real mouse events: Ctrl+click on saved find
// results, addresses and plain words; Ctrl+Alt+drag; Alt+drag (a block); a double click on a
// bracket; a click below the last line; link clicks, pointers and tool tips; the caret shapes as
// drawn; the context menu.
#include "document/Vx5Document.h"
#include "document/Vx5LinkBookMark.h"
#include "document/Vx5TextStorage.h"
#include "platform/SafeOpener.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "support/EditorFixture.h"
#include "support/TextViewPointer.h"
#include "views/LinkDescription.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QHelpEvent>
#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

using platform::Range;

namespace {

// Each test starts with an empty untitled document whose view has the focus. Addresses the view
// wants opened are collected in opened, so that tests can check them without starting another
// program.
class TextViewMouse : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Returning true reports the address as opened. The function holds a pointer to this
        // fixture, so TearDown has to take it out again.
        platform::SafeOpener::setOpener([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
        document = Vx5Document::openUntitled(false, nullptr);
        ASSERT_TRUE(document && document->splitView());
        ASSERT_TRUE(waitUntilOpened({document}));
        view = document->splitView()->firstTextView();
        view->setFocus();
    }
    void TearDown() override
    {
        platform::SafeOpener::setOpener(nullptr);
        // Defaults outlive a test, so the two that tests here change are removed for the next one.
        for (const char *key : {"Vx5CursorShape", "Vx5ShowDefaultContextMenu"})
            platform::UserDefaults::standard().removeObject(QString::fromLatin1(key));
        EditorFixture::TearDown();
    }
    void putText(const QString &text)
    {
        view->replaceCharacters(Range{0, view->string().size()}, text);
        // Back to the start, so that a test can tell whether a click changed the selection: the
        // ignored click on a plain word expects {0, 0}.
        view->setSelectedRange(Range{});
        view->layoutManager()->ensureLayoutUpToCharacterIndex(text.size());
        settle();
    }
    QPoint pointOf(qsizetype index) { return textviewpointer::pointOf(view, index); }
    void click(qsizetype index, Qt::KeyboardModifiers keys)
    {
        textviewpointer::click(view, index, keys);
        settle();
    }
    void move(QPoint to, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys)
    {
        // A move has no button that caused it, hence NoButton; the buttons held down during a drag
        // are passed separately.
        QMouseEvent event(QEvent::MouseMove, to, view->viewport()->mapToGlobal(to), Qt::NoButton,
                          buttons, keys);
        QApplication::sendEvent(view->viewport(), &event);
    }
    // Draws the caret in the given shape before the second character and returns the picture. The
    // pure red lets redBox tell it from text and background.
    QImage caretShot(int shape)
    {
        platform::UserDefaults::standard().setInteger(QStringLiteral("Vx5CursorShape"), shape);
        view->setInsertionPointColor(QColor(255, 0, 0));
        view->setSelectedRange(Range{1, 0});
        return view->viewport()->grab().toImage();
    }

    QList<QUrl> opened;
    Vx5Document *document = nullptr;
    Vx5TextView *view = nullptr;
};

// The box of the caret's pure red pixels.
QRect redBox(const QImage &shot)
{
    // Starts as a null rectangle, which united ignores, so the first red pixel sets the box.
    // Without a red pixel the result has width and height 0.
    QRect box;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            if (pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60)
                box = box.united(QRect(x, y, 1, 1));
        }
    }
    return box;
}

} // namespace

TEST_F(TextViewMouse, CtrlClickOnASavedResultOpensTheFileAndSelectsTheFoundRange)
{
    const QString path = makeFile(QStringLiteral("found.txt"), "0123456789abcdefghij\n");
    // The first line takes 11 characters, so the path begins at 11 and a click at 15 lands inside
    // it. The location in braces counts from 1: loc:11 means index 10 in the file.
    putText(QStringLiteral("first line\n") + path + QStringLiteral(" {loc:11,len:3}\nlast\n"));
    click(15, Qt::ControlModifier);
    // The whole line is selected: the path, 15 characters for the blank and the braces, and 1 for
    // the line feed.
    EXPECT_EQ(view->selectedRange(), (Range{11, path.size() + 16}));
    Vx5Document *target = nullptr;
    // The file may open some time after the click, so the lookup is repeated until it finds a
    // document.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (target = Vx5Document::documentForPath(path)); }));
    // The document can be found before it has a window or the selection, so the split view is
    // tested before it is used.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return target->splitView() &&
               target->splitView()->firstTextView()->selectedRange() == Range{10, 3};
    }));
    EXPECT_EQ(target->splitView()->firstTextView()->string().mid(10, 3), "abc");
}

TEST_F(TextViewMouse, CtrlClickOpensAddressesThroughTheSafeOpenerAndIgnoresPlainWords)
{
    putText(QStringLiteral("see http://example.org/x here\nwrite user@example.org now\n"
                           "plain words only\n"));
    click(1, Qt::ControlModifier); // "see": a word beside an address does nothing
    EXPECT_TRUE(opened.isEmpty());
    // The caret was not moved either: a plain click at 1 could have left it elsewhere.
    EXPECT_EQ(view->selectedRanges(), (QVector<Range>{Range{0, 0}}));
    click(10, Qt::ControlModifier);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.last(), QUrl(QStringLiteral("http://example.org/x")));
    // "see " takes 4 characters and the address 20, without the blanks around it.
    EXPECT_EQ(view->selectedRange(), (Range{4, 20}));
    click(40, Qt::ControlModifier);
    ASSERT_EQ(opened.size(), 2);
    // A bare mail address is given the mailto scheme. It starts at 36, 6 characters into a line
    // that begins at 30.
    EXPECT_EQ(opened.last(), QUrl(QStringLiteral("mailto:user@example.org")));
    EXPECT_EQ(view->selectedRange(), (Range{36, 16}));
}

TEST_F(TextViewMouse, CtrlClickOnAStyleSheetUrlOpensItBesideTheSheet)
{
    const QString image = makeFile(QStringLiteral("a.png"), "png");
    // The capital extension checks that a style sheet is recognised whatever the case of its
    // ending.
    const QString sheet = makeFile(QStringLiteral("style.CSS"), "");
    // Gives the untitled document the path of the sheet, so that the relative address a.png has a
    // folder to start from.
    document->setDocumentName(sheet);
    putText(QStringLiteral("b { background: url('a.png') }\n"));
    click(22, Qt::ControlModifier);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.last(), QUrl::fromLocalFile(image));
    // Just a.png is selected, from 21, without its quotes.
    EXPECT_EQ(view->selectedRange(), (Range{21, 5}));
}

TEST_F(TextViewMouse, CtrlAltDragMovesTheTextLikePaperAndSelectsNothing)
{
    QString text;
    // Enough lines for the scroll bar to reach 500 and still have room to move.
    for (int line = 0; line < 300; ++line)
        text += QStringLiteral("line %1\n").arg(line);
    putText(text);
    view->setSelectedRange(Range{3, 2});
    view->verticalScrollBar()->setValue(500);
    const Qt::KeyboardModifiers keys = Qt::ControlModifier | Qt::AltModifier;
    QTest::mousePress(view->viewport(), Qt::LeftButton, keys, QPoint(100, 100));
    move(QPoint(100, 160), Qt::LeftButton, keys); // downward: the text follows the pointer
    move(QPoint(90, 170), Qt::LeftButton, keys);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, keys, QPoint(90, 170));
    // The pointer went from y 100 to 170, in steps of 60 and 10. The text follows it downward, so
    // the value falls by 70, from 500 to 430.
    EXPECT_EQ(view->verticalScrollBar()->value(), 430);
    EXPECT_EQ(view->selectedRanges(), (QVector<Range>{Range{3, 2}}));
}

// Alt+drag selects a block: on each line it crosses, the characters between its sides; a line
// too short to reach the block gives what it has of it, one without any an empty range.
TEST_F(TextViewMouse, AltDragSelectsTheColumnsOfEachLineItCrosses)
{
    putText(QStringLiteral("abcdef\nab\n\nabcdef\n"));
    textviewpointer::dragSelect(view, 1, 15, Qt::AltModifier);
    // Index 15 is column 4 of the last line, which begins at 11, so the block spans columns 1 to
    // 4. "ab" has one character there, the empty line none, and its range stands at 10 with length
    // 0.
    const QVector<Range> expected{{1, 3}, {8, 1}, {10, 0}, {12, 3}};
    EXPECT_EQ(view->selectedRanges(), expected);

    // Typing replaces the piece on each line, and the empty range gets the dash as well.
    view->insertText(QStringLiteral("-"));
    EXPECT_EQ(view->string(), QStringLiteral("a-ef\na-\n-\na-ef\n"));

    SCOPED_TRACE("without Alt the drag selects one stretch of text again");
    textviewpointer::dragSelect(view, 1, 7, {});
    // The same start with no modifier runs on across the line feed, from 1 up to 7.
    EXPECT_EQ(view->selectedRanges(), (QVector<Range>{{1, 6}}));
}

TEST_F(TextViewMouse, DoubleClickOnABracketSelectsTheGroup)
{
    putText(QStringLiteral("a(bc)d x<b>y\n"));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(4));
    // The click was on the closing bracket at 4; the selection reaches back to the opening one at
    // 1 and includes both.
    EXPECT_EQ(view->selectedRange(), (Range{1, 4}));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(8));
    EXPECT_NE(view->selectedRange(), (Range{8, 3})); // "<" is no bracket outside HTML source
    document->setRichText(false);                    // HTML source is plain text
    document->setOpenFileDocumentType(-4);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(8));
    // The same click now takes "<b>", signs included, because the document type has changed.
    EXPECT_EQ(view->selectedRange(), (Range{8, 3}));
}

TEST_F(TextViewMouse, AClickBelowAFinalLineFeedPutsTheCaretAtTheEnd)
{
    putText(QStringLiteral("abc\ndef\n"));
    // Near the bottom of the viewport, far below the two short lines.
    const QPoint below(40, view->viewport()->height() - 10);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, below);
    // The text ends in a line feed, so the end, 8, is on an empty line of its own.
    EXPECT_EQ(view->selectedRanges(), (QVector<Range>{Range{8, 0}}));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(1));
    // A click on the character at 1 may put the caret before or after it, so the check allows up
    // to 2.
    EXPECT_LE(view->selectedRange().location, 2);
}

TEST_F(TextViewMouse, ClickingALinkFollowsItThroughTheSafeOpener)
{
    putText(QStringLiteral("go there now\n"));
    document->textStorage()->addAttribute(Range{3, 5}, views::LinkAttributeName,
                                          QUrl(QStringLiteral("https://example.org/t")));
    // The link covers "there", 3 to 7. Index 5 is inside it, while 10 is in "now", where the
    // pointing hand has to go away again.
    move(pointOf(5), Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::PointingHandCursor);
    move(pointOf(10), Qt::NoButton, Qt::NoModifier);
    EXPECT_NE(view->viewport()->cursor().shape(), Qt::PointingHandCursor);
    // The click beside the link comes first, while opened is still empty, so an address opened by
    // mistake would show.
    click(10, Qt::NoModifier);
    EXPECT_TRUE(opened.isEmpty());
    click(5, Qt::NoModifier);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl(QStringLiteral("https://example.org/t")));
}

TEST_F(TextViewMouse, LinksShowWhereTheyLeadAsToolTips)
{
    putText(QStringLiteral("web file mark plain\n"));
    // The tip is made from the two names in the link; this test opens no document called Notes.
    Vx5LinkBookMark mark;
    mark.documentName = QStringLiteral("Notes");
    mark.markName = QStringLiteral("Chapter");
    platform::TextStorage *storage = document->textStorage();
    storage->addAttribute(Range{0, 3}, views::LinkAttributeName,
                          QUrl(QStringLiteral("https://example.org")));
    storage->addAttribute(Range{4, 4}, views::LinkAttributeName,
                          QUrl::fromLocalFile(QStringLiteral("/tmp/x.txt")));
    // Attribute values are variants, so the bookmark is packed into one, while the two addresses
    // are stored as QUrl.
    storage->addAttribute(Range{9, 4}, views::LinkAttributeName, mark.toVariant());
    settle();
    EXPECT_EQ(view->toolTipAtPoint(pointOf(1)), "Link to URL\nhttps://example.org");
    EXPECT_EQ(view->toolTipAtPoint(pointOf(7)), "Link to File\n/tmp/x.txt");
    EXPECT_EQ(view->toolTipAtPoint(pointOf(12)), "Link to Bookmark\nNotes: Chapter");
    EXPECT_EQ(view->toolTipAtPoint(pointOf(15)), "");
    // The way the desktop asks: a tool-tip event on the viewport.
    QHelpEvent help(QEvent::ToolTip, pointOf(1), view->viewport()->mapToGlobal(pointOf(1)));
    QApplication::sendEvent(view->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), "Link to URL\nhttps://example.org");
    // Qt keeps one tool tip for the whole application, so it is hidden before another test asks
    // for its text.
    QToolTip::hideText();
}

TEST_F(TextViewMouse, CodeToolTipsShowTheCharacterCodes)
{
    // The fourth character lies beyond U+FFFF and takes two units, 3 and 4, which puts U+0100 at
    // index 5.
    const QString text = QStringLiteral("A\uFF71\u3042") + QString::fromUcs4(U"\U0001F600") +
                         QStringLiteral("\u0100\n");
    putText(text);
    EXPECT_EQ(view->toolTipAtPoint(pointOf(0)), ""); // only once asked for
    // Leaves out the final line feed, so the codes are asked for the five visible characters.
    view->setSelectedRange(Range{0, text.size() - 1});
    view->showCodeWithToolTip(nullptr);
    struct Row
    {
        qsizetype index;
        QString codes;
    };
    // The pair for 1F600 comes from F600, what remains after taking off 10000: its upper ten bits,
    // 3D, give D83D and its lower ten, 200, give DE00. Rows without a Shift_JIS code leave that
    // line out altogether.
    const Row rows[] = {
        {0, "char: 'A'\nunicode: 0041\nshift-JIS: 0041"},
        {1, "char: '\uFF71'\nunicode: FF71\nshift-JIS: 00B1"},
        {2, "char: '\u3042'\nunicode: 3042\nshift-JIS: 82A0"},
        {3, "char: '" + QString::fromUcs4(U"\U0001F600") + "'\nunicode: 1F600(D83D+DE00)"},
        {5, "char: '\u0100'\nunicode: 0100"}, // Shift_JIS has no such character
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.index);
        // The glyph number depends on the font in use, so it is asked for here and not written
        // into the table. Glyph 0 stands for a missing character, hence the check above 0.
        const int glyph = view->layoutManager()->fontGlyphIdForCharacterAtIndex(row.index);
        EXPECT_GT(glyph, 0);
        EXPECT_EQ(view->toolTipAtPoint(pointOf(row.index)),
                  row.codes + QStringLiteral("\nCID: %1").arg(glyph));
    }
}

TEST_F(TextViewMouse, ALoneHighSurrogateShowsItsOwnCode)
{
    // A high surrogate followed by a letter, not by its low half.
    QString text = QStringLiteral("xAy\n");
    text[1] = QChar(0xD83D);
    putText(text);
    view->setSelectedRange(Range{0, 3});
    view->showCodeWithToolTip(nullptr);
    // Just the beginning is compared, since what follows can depend on the font. The line feed
    // right after D83D shows that the "y" was not taken for a low half.
    EXPECT_TRUE(view->codeToolTipForCharacterAt(1).startsWith(
        QStringLiteral("char: '") + QChar(0xD83D) + QStringLiteral("'\nunicode: D83D\n")))
        << view->codeToolTipForCharacterAt(1).toStdString();
}

TEST_F(TextViewMouse, CaretShapesAsDrawn)
{
    putText(QStringLiteral("MMMM\n"));
    // The pictures are taken once the view has the focus, as a text view without it may not show
    // its caret.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->hasFocus(); }));
    // The caret's rectangle is scaled with the view, so the scale is divided out.
    const qreal lineHeight = view->insertionPointRect(1).height() / view->scaleFactor();
    const qreal glyphWidth = view->layoutManager()->boundingRectForGlyphRange(Range{1, 1}).width();
    const QRect platformCaret = redBox(caretShot(0));
    EXPECT_LE(platformCaret.width(), 2);
    EXPECT_GE(platformCaret.height(), lineHeight - 2);
    const QRect block = redBox(caretShot(1));
    EXPECT_GE(block.width(), 3);
    // The block is as wide as the smaller of half the line height and the glyph, with 1 pixel for
    // rounding: a line of 16 and a glyph of 12 would allow 9. At least 3 sets it apart from the
    // thin caret.
    EXPECT_LE(block.width(), std::min(lineHeight / 2, glyphWidth) + 1);
    EXPECT_GE(block.height(), lineHeight - 2);
    const QRect cross = redBox(caretShot(2));
    // The cross runs over the whole viewport in both directions, so its box nearly fills the
    // picture.
    EXPECT_GE(cross.width(), view->viewport()->width() - 2);
    EXPECT_GE(cross.height(), view->viewport()->height() - 2);
    const QRect marker = redBox(caretShot(3));
    EXPECT_LE(marker.width(), 2);
}

TEST_F(TextViewMouse, TheContextMenuHoldsTheEditingItemsOnlyWhenAskedFor)
{
    putText(QStringLiteral("abc\n"));
    // Set before defaultMenu is called, since each call builds a menu by the value it finds.
    platform::UserDefaults::standard().setBool(QStringLiteral("Vx5ShowDefaultContextMenu"), true);
    // The caller owns the menu; the reset below deletes this one when it takes the second.
    std::unique_ptr<QMenu> menu(view->defaultMenu());
    QStringList titles;
    for (QAction *action : menu->actions())
        titles.append(action->text());
    // The empty title is the separator, which is an action without text.
    EXPECT_EQ(titles, (QStringList{"Cut", "Copy", "Paste", "", "Select All"}));
    platform::UserDefaults::standard().setBool(QStringLiteral("Vx5ShowDefaultContextMenu"), false);
    menu.reset(view->defaultMenu());
    EXPECT_TRUE(menu->isEmpty());
}
