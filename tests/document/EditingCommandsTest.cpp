// The document's editing commands as the user reaches them: brackets balanced around the caret,
// a page break, colours and markers from the menu items' tags, copying as plain or rich text
// (what lands on the clipboard, and that the document stays untouched), inserting a file and
// moving a line with scrolling.
#include "document/Vx5AttachmentPath.h"
#include "document/Vx5Document.h"
#include "document/Vx5SyntaxColoring.h"
#include "document/Vx5TextStorage.h"
#include "names/Vx5MenuTags.h"
#include "platform/Alert.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "support/EditorFixture.h"
#include "support/EventLoopWaits.h"
#include "support/RowNames.h"
#include "support/TextViewInk.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTest>

using platform::Range;

namespace {

// A language set that paints the first three characters red.
class RedHeadColoring : public Vx5SyntaxColoring
{
public:
    bool isContinous(const QString &) const override { return false; }
    Range doColoring(Vx5Document *document, Range, const QString &) override
    {
        // The red is a temporary attribute of the layout manager and does not enter the text
        // storage. That is why the rich copy test can find red on the clipboard and still no
        // character colour in the document. The range is fixed, so the text needs at least three
        // characters.
        document->splitView()->firstTextView()->layoutManager()->addTemporaryAttribute(
            platform::ForegroundColorAttributeName, QColor(Qt::red), Range{0, 3});
        return Range{0, 3};
    }
    // A long range a slice at a time: each slice as a range of its own.
    Range colorOn(Vx5Document *document, Vx5ColoringUnderWay &, Range rest, qsizetype limit,
                  const QString &syntaxName) override
    {
        // The bounds make no difference to the result here, since doColoring ignores the range it
        // is given and paints the same three characters for each slice.
        return doColoring(document, Range{rest.location, limit - rest.location}, syntaxName);
    }
};

class EditingCommands : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Tests start with a plain document. Those about rich text call open(false) themselves,
        // which points both members at a second document.
        open(true);
    }
    void TearDown() override
    {
        Vx5SyntaxColoring::setShared(nullptr);
        EditorFixture::TearDown();
    }
    void open(bool plain)
    {
        // Must be written before the document is opened, because a new untitled document takes its
        // kind from this preference.
        platform::UserDefaults::standard().setBool(QStringLiteral("Vx5PlainText"), plain);
        document = Vx5Document::openUntitled(false, nullptr);
        ASSERT_TRUE(document && document->splitView());
        // The view is fetched only after opening has finished, and keyboard focus is then given to
        // it as if the user had clicked into the text.
        ASSERT_TRUE(waitUntilOpened({document}));
        view = document->splitView()->firstTextView();
        view->setFocus();
    }
    // Text the user typed before: its own undo step.
    void putText(const QString &text)
    {
        view->insertText(text);
        view->breakUndoCoalescing();
        EditorFixture::settle();
    }
    void runTag(void (Vx5Document::*command)(QAction *), int tag)
    {
        QAction item;
        // The commands read their choice from the data of the sending item, so a bare action with
        // the right tag stands for the menu item.
        item.setData(tag);
        (document->*command)(&item);
    }
    // Saved and clean, so that what a command does to the edited flag shows.
    void markClean() { document->setDocumentEdited(false); }

    Vx5Document *document = nullptr;
    Vx5TextView *view = nullptr;
};

struct BracketCase
{
    // UTF-16, so that carets and ranges count the same units as the document. Each of the Japanese
    // brackets is one unit.
    const char16_t *text;
    qsizetype caret;
    bool html;
    Range selected; // length 0 and location -1: the command beeps
};

class Brackets : public EditingCommands, public ::testing::WithParamInterface<BracketCase>
{
};

TEST_P(Brackets, SelectTheGroupAroundTheCaretOrBeep)
{
    const BracketCase &row = GetParam();
    putText(QString::fromUtf16(row.text));
    // Angle brackets pair only in HTML source, so the type is set before the command runs. The
    // table has the same text and caret both with and without it.
    if (row.html)
        document->setOpenFileDocumentType(-4);
    view->setSelectedRange(Range{row.caret, 0});
    // The counter runs on over the whole program, so only the difference from this value means
    // anything.
    const quint64 beeps = platform::Alert::beepCount();
    document->balanceParentheses(nullptr);
    if (row.selected.location < 0) {
        EXPECT_EQ(platform::Alert::beepCount(), beeps + 1);
        // A failed search must leave the caret where it was, besides beeping.
        EXPECT_EQ(view->selectedRange(), (Range{row.caret, 0}));
    } else {
        EXPECT_EQ(platform::Alert::beepCount(), beeps);
        EXPECT_EQ(view->selectedRange(), row.selected);
    }
}

// The expected ranges include both brackets. In "(a[b(c)d]e)" the closers stand at 6, 8 and 10,
// and a caret before each selects one level further out: {4, 3}, then {2, 7}, then {0, 11}, which
// is the whole text. The rows expecting a beep have a bracket without a partner, or angle brackets
// outside HTML.
INSTANTIATE_TEST_SUITE_P(
    Carets, Brackets,
    ::testing::Values(BracketCase{u"a(bc)d", 4, false, {1, 4}},      // before a closer
                      BracketCase{u"a(bc)d", 1, false, {1, 4}},      // before an opener
                      BracketCase{u"(a[b(c)d]e)", 6, false, {4, 3}}, // nested: innermost
                      BracketCase{u"(a[b(c)d]e)", 8, false, {2, 7}},
                      BracketCase{u"(a[b(c)d]e)", 10, false, {0, 11}},
                      BracketCase{u"「かぎ」です", 2, false, {0, 4}},
                      BracketCase{u"(ab", 2, false, {-1, 0}}, // unbalanced
                      BracketCase{u"ab)", 1, false, {-1, 0}},
                      BracketCase{u")(ab)", 0, false, {-1, 0}}, // closer at 0: no read before
                      BracketCase{u"(ab)", 4, false, {0, 4}},   // caret at the very end
                      BracketCase{u"x(ab", 4, false, {-1, 0}},
                      BracketCase{u"<p>x</p>", 1, true, {0, 3}}, // HTML source pairs <>
                      BracketCase{u"<p>x</p>", 1, false, {-1, 0}}),
    [](const ::testing::TestParamInfo<BracketCase> &info) {
        // The text alone would not be unique, since several rows share it. The caret tells them
        // apart, and the suffix separates the two "<p>x</p>" rows that have the same caret.
        return vxtest::testName(QString::fromUtf16(info.param.text)) + "_caret" +
               std::to_string(info.param.caret) + (info.param.html ? "_html" : "");
    });

TEST_F(EditingCommands, PageBreakIsOneUndoableFormFeed)
{
    putText(QStringLiteral("ab"));
    view->setSelectedRange(Range{1, 0});
    document->insertPageBreak(nullptr);
    EXPECT_EQ(document->string(), QStringLiteral("a\fb"));
    // The caret ends up behind the form feed, at 2, so typing would go on after the break.
    EXPECT_EQ(view->selectedRange(), (Range{2, 0}));
    view->undo();
    EXPECT_EQ(document->string(), QStringLiteral("ab"));
}

TEST_F(EditingCommands, RedFromTheMenuColoursAPlainDocumentAndShows)
{
    putText(QStringLiteral("MMMMMMMM"));
    // Nothing is selected, yet the colour reaches index 3 below: in a plain document the command
    // colours the text as a whole and sets the document's fore colour too.
    view->setSelectedRange(Range{0, 0});
    markClean();
    runTag(&Vx5Document::setCharColorFromMenu, menutag::format::firstTextColor + 5); // red
    EXPECT_EQ(document->characterColorForRange(Range{3, 0}), QColor(255, 0, 0));
    EXPECT_EQ(document->foreColor(), QColor(255, 0, 0));
    EXPECT_TRUE(document->isDocumentEdited());
    // Queued events are handled first so that the view can catch up with the new colour before it
    // is grabbed. The pixel count is a lower bound, since the exact number depends on how the font
    // is drawn.
    eventloopwaits::queuedEventsHandled();
    EXPECT_GT(textviewink::redPixels(view->viewport()->grab().toImage()), 20);
    view->undo();
    // After the undo the colour is invalid, meaning that none is set, which is different from
    // black.
    EXPECT_FALSE(document->characterColorForRange(Range{3, 0}).isValid());
}

TEST_F(EditingCommands, TheLastMarkerItemRemovesTheMarker)
{
    open(false);
    putText(QStringLiteral("marked text"));
    view->setSelectedRange(Range{0, 6});
    runTag(&Vx5Document::setMarkerColorFromMenu, menutag::format::firstMarkerColor);
    // Given in 16-bit channels because the comparison is exact: QColor(255, 192, 192) would store
    // 0xC0C0 and not equal 0xC000. Index 2 lies inside "marked" and index 8, checked next, lies
    // beyond the six marked characters.
    EXPECT_EQ(document->backColorForRange(Range{2, 0}), QColor::fromRgba64(0xFFFF, 0xC000, 0xC000));
    EXPECT_FALSE(document->backColorForRange(Range{8, 0}).isValid());
    EXPECT_EQ(view->selectedRange(), (Range{0, 6}));
    runTag(&Vx5Document::setMarkerColorFromMenu, menutag::format::clearMarker);
    EXPECT_FALSE(document->backColorForRange(Range{2, 0}).isValid());
}

TEST_F(EditingCommands, RichTextRecoloursEachRangeAsItsOwnUndoStep)
{
    open(false);
    putText(QStringLiteral("one two three"));
    // Selects "one" and "three". Index 5, checked below, falls in "two" between them and must stay
    // without a colour.
    view->setSelectedRanges({Range{0, 3}, Range{8, 5}});
    runTag(&Vx5Document::setCharColorFromMenu, menutag::format::firstTextColor + 13); // blue
    EXPECT_EQ(document->characterColorForRange(Range{0, 3}), QColor(0, 0, 255));
    EXPECT_FALSE(document->characterColorForRange(Range{5, 1}).isValid());
    EXPECT_EQ(document->characterColorForRange(Range{9, 1}), QColor(0, 0, 255));
    EXPECT_EQ(view->selectedRanges(), (QVector<Range>{Range{0, 3}, Range{8, 5}}));
    view->undo(); // one command, one step for the user
    EXPECT_FALSE(document->characterColorForRange(Range{0, 3}).isValid());
    EXPECT_FALSE(document->characterColorForRange(Range{9, 1}).isValid());
    EXPECT_EQ(document->string(), QStringLiteral("one two three"));
}

TEST_F(EditingCommands, RichCopyOfAPlainDocumentCarriesItsColoursAndTouchesNothing)
{
    // The set has to be in the shared slot before the command below chooses it by name.
    Vx5SyntaxColoring::setShared(std::make_unique<RedHeadColoring>());
    putText(QStringLiteral("red rest"));
    QAction set(QStringLiteral("Test"));
    document->setSyntaxColoring(&set);
    markClean();
    // Counted after the typing and the choice of the set, so any increase would come from the copy
    // alone.
    const int undoSteps = document->undoManager()->undoCount();
    view->selectAll();
    // The command copies as the opposite kind: a plain document gives rich text along with its
    // plain text, and a rich one gives plain text only.
    document->copyAsPlainText(nullptr);

    const QMimeData *copied = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->text(), QStringLiteral("red rest"));
    const QByteArray rtf = copied->data(QStringLiteral("text/rtf"));
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.contains("\\red255\\green0\\blue0"));
    // In RTF \cf1 picks the first entry of the colour table, the red checked above, and \cf0 is
    // the default colour. One space after a control word only ends it, so the second run shows
    // two: the delimiter and the real space before "rest".
    EXPECT_TRUE(rtf.contains("\\cf1\\cb0 red"));
    EXPECT_TRUE(rtf.contains("\\cf0\\cb0  rest"));
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(document->undoManager()->undoCount(), undoSteps);
    // The colour was only read for the copy. It must not have been written into the document's own
    // attributes on the way.
    EXPECT_FALSE(document->characterColorForRange(Range{1, 0}).isValid());
}

TEST_F(EditingCommands, SeveralRangesEachEndInALineFeed)
{
    putText(QStringLiteral("alpha\nbeta gamma"));
    // The first range already takes in the line feed after "alpha" and gets no second one. "beta"
    // and "gamma" end without one and each have one added.
    view->setSelectedRanges({Range{0, 6}, Range{6, 4}, Range{11, 5}});
    document->copyAsPlainText(nullptr);
    EXPECT_EQ(QApplication::clipboard()->mimeData()->text(),
              QStringLiteral("alpha\nbeta\ngamma\n"));
}

TEST_F(EditingCommands, PlainCopyOfARichDocumentIsTextOnly)
{
    open(false);
    putText(QStringLiteral("rich words"));
    view->setSelectedRange(Range{5, 5});
    document->copyAsPlainText(nullptr);
    const QMimeData *copied = QApplication::clipboard()->mimeData();
    EXPECT_EQ(copied->text(), QStringLiteral("words"));
    EXPECT_FALSE(copied->hasFormat(QStringLiteral("text/rtf")));
}

TEST_F(EditingCommands, AnEmptyFileInsertsNothing)
{
    putText(QStringLiteral("abc"));
    const QString empty = makeFile(QStringLiteral("empty.txt"), QByteArray());
    // Nothing to insert counts as failure, so the result is false. The caret still goes to the
    // requested position 1, although typing "abc" had left it at the end.
    EXPECT_FALSE(document->insertContentOfFile(empty, 1));
    EXPECT_EQ(document->string(), QStringLiteral("abc"));
    EXPECT_EQ(view->selectedRange(), (Range{1, 0}));
}

TEST_F(EditingCommands, AnRtfFileGoesIntoAPlainDocumentAsItsText)
{
    putText(QStringLiteral("[]"));
    // The font table, the size and the bold switch are markup and must not show up in the text.
    // The space after \b ends the control word, while the one after "Hello" is part of the text.
    const QString rtf =
        makeFile(QStringLiteral("note.rtf"),
                 "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}\\f0\\fs40 Hello \\b world}\n");
    EXPECT_TRUE(document->insertContentOfFile(rtf, 1));
    EXPECT_EQ(document->string(), QStringLiteral("[Hello world]"));
    // The inserted text is left selected: 11 characters from position 1, with the closing bracket
    // pushed to 12.
    EXPECT_EQ(view->selectedRange(), (Range{1, 11}));
    // A plain document takes the characters without their attributes, so the file's font, size and
    // bold do not arrive.
    EXPECT_FALSE(document->textStorage()->attributeAt(platform::FontAttributeName, 3).isValid());
    view->undo();
    EXPECT_EQ(document->string(), QStringLiteral("[]"));
}

TEST_F(EditingCommands, MoveDownAndScrollMovesTheCaretAndTheViewOneLine)
{
    QString text;
    for (int line = 0; line < 200; ++line)
        text += QStringLiteral("line %1\n").arg(line);
    putText(text);
    view->setSelectedRange(Range{0, 0});
    view->scrollToContainerPoint(QPointF(0, 0));
    const qreal top = view->visibleContainerRect().top();
    document->moveDownAndScroll(nullptr);
    EXPECT_EQ(view->selectedRange(), (Range{7, 0}));
    const qreal down = view->visibleContainerRect().top();
    // The line height depends on the font, so only a clear movement of more than 5 units is asked
    // for.
    EXPECT_GT(down, top + 5);
    document->moveUpAndScroll(nullptr);
    EXPECT_EQ(view->selectedRange(), (Range{0, 0}));
    EXPECT_LE(view->visibleContainerRect().top(), top);
}

TEST(AttachmentPath, NamesOnlyAFileInsideThePackage)
{
    QTemporaryDir folder;
    const QString package = folder.filePath(QStringLiteral("doc.rtfd"));
    ASSERT_TRUE(QDir().mkpath(package));
    // Opening for writing creates the empty file, and the temporary object closes it at the end of
    // the statement.
    QFile(package + QStringLiteral("/pic.png")).open(QIODevice::WriteOnly);
    QFile(folder.filePath(QStringLiteral("secret"))).open(QIODevice::WriteOnly);
    // A link that lies in the package but leads to a file beside it. Its name looks harmless, so
    // only resolving it shows that it points outside.
    QFile::link(folder.filePath(QStringLiteral("secret")), package + QStringLiteral("/out"));

    // The result is a resolved path, so the expectation resolves the package too. The temporary
    // folder may itself be reached through a link.
    EXPECT_EQ(attachmentPathInPackage(package, QStringLiteral("pic.png")),
              QDir(package).canonicalPath() + QStringLiteral("/pic.png"));
    // The file need not exist yet: a plain name is accepted, so a path can be had for an
    // attachment before it is written.
    EXPECT_TRUE(attachmentPathInPackage(package, QStringLiteral("not yet saved.tiff")));
    // Accepted is a single name that stays within the package. Refused are the empty name, the two
    // dot entries, names with a separator, absolute paths and the link that leads out.
    for (const QString &bad :
         {QString(), QStringLiteral(".."), QStringLiteral("."), QStringLiteral("../secret"),
          QStringLiteral("a/b"), QStringLiteral("/etc/passwd"), QStringLiteral("out")})
        EXPECT_FALSE(attachmentPathInPackage(package, bad)) << bad.toStdString();
    // Without a package there is no folder to be inside of, so even a good name gives no path.
    EXPECT_FALSE(attachmentPathInPackage(QString(), QStringLiteral("pic.png")));
}

} // namespace
