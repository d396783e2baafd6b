// Drops into a document's text view, as drag events sent to it: the insertion marker, no
// operation over the view's own selection, and what each kind of dropped data becomes.
#include "document/Vx5BookmarkPasteboard.h"
#include "document/Vx5Document.h"
#include "document/Vx5LinkBookMark.h"
#include "document/Vx5TextStorage.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "support/DragDriving.h"
#include "support/EditorFixture.h"
#include "support/TextViewPointer.h"
#include "views/LinkDescription.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <functional>

using platform::Range;

namespace {

// Each test calls open for its starting text, then asks the view about a drag or drops data on it.
// Calling open again points document and view at a new document, and the helpers follow.
class TextViewDrop : public EditorFixture
{
protected:
    void TearDown() override
    {
        // Each open leaves this default set, so it is removed before it can decide the kind of
        // document in a later test.
        platform::UserDefaults::standard().removeObject(QStringLiteral("Vx5PlainText"));
        EditorFixture::TearDown();
    }
    void open(bool plain, const QString &text)
    {
        // Written before the document is opened, because the rows that compare plain and rich text
        // depend on the new document following it.
        platform::UserDefaults::standard().setBool(QStringLiteral("Vx5PlainText"), plain);
        document = Vx5Document::openUntitled(false, nullptr);
        ASSERT_TRUE(document && document->splitView());
        ASSERT_TRUE(waitUntilOpened({document}));
        view = document->splitView()->firstTextView();
        view->setFocus();
        view->replaceCharacters(Range{0, 0}, text);
        // Closes the undo step of the starting text, so that a single undo after a drop returns to
        // that text and not to an empty document.
        view->breakUndoCoalescing();
        // The points used for drops are worked out from laid-out characters, so the layout has to
        // reach the end of the text first.
        view->layoutManager()->ensureLayoutUpToCharacterIndex(text.size());
        settle();
    }
    QPoint pointOf(qsizetype index) { return textviewpointer::pointOf(view, index); }
    // Just inside the left edge of a character: a drop there lands before it.
    QPoint leftOf(qsizetype index) { return textviewpointer::leftOf(view, index); }
    // A drag from another application entering the text and dropped; whether it was taken.
    bool dropFromOutside(const QMimeData *data, QPoint at, Qt::KeyboardModifiers keys)
    {
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        // The enter event goes first, as in a real drag, and to the viewport, which receives the
        // pointer events of a scroll area.
        QDragEnterEvent enter(at, actions, data, Qt::LeftButton, keys);
        QApplication::sendEvent(view->viewport(), &enter);
        // A refused enter ends the drag here, just as no drop would follow on the desktop.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), actions, data, Qt::LeftButton, keys);
        QApplication::sendEvent(view->viewport(), &drop);
        settle();
        return drop.isAccepted();
    }
    Vx5Document *document = nullptr;
    Vx5TextView *view = nullptr;
};

std::unique_ptr<QMimeData> files(const QStringList &paths)
{
    return dragdriving::filesData(paths);
}

std::unique_ptr<QMimeData> text(const QString &string)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(string);
    return data;
}

// Builds the browser format text/x-moz-url: the address, a line feed and the title, in UTF-16.
std::unique_ptr<QMimeData> urlWithTitle(const QString &url, const QString &title)
{
    auto data = std::make_unique<QMimeData>();
    const QString lines = url + u'\n' + title;
    // The size of a QString counts 16-bit units, so the byte length is twice that. QByteArray
    // copies the bytes, and lines may go away afterwards.
    data->setData(QStringLiteral("text/x-moz-url"),
                  QByteArray(reinterpret_cast<const char *>(lines.utf16()), lines.size() * 2));
    return data;
}

} // namespace

TEST_F(TextViewDrop, TheMarkerStandsWhereTheDropWouldGo)
{
    open(true, QString());
    auto data = text(QStringLiteral("x"));
    const QSizeF inset = view->textContainerInset();
    // With no text there is no line to measure, yet the marker still appears, 3 wide and 12 high
    // at the container's origin.
    EXPECT_EQ(view->dragOperationAt(data.get(), QPointF(30, 30), Qt::NoModifier, false),
              Qt::CopyAction);
    EXPECT_TRUE(view->drawsDropInserter());
    // The marker's rectangle includes the container inset, which is taken off here to compare it
    // with layout coordinates.
    EXPECT_EQ(view->dropInserterRect().translated(-inset.width(), -inset.height()),
              QRectF(0, 0, 3, 12));

    view->replaceCharacters(Range{0, 0}, QStringLiteral("ab\n"));
    settle();
    // Index 2 is the line feed, so this is the first line. A point 5 below its bottom falls on the
    // empty line after it, where the marker takes the same height at x 0.
    const QRectF line = view->layoutManager()->lineFragmentRectForGlyphAtIndex(2);
    // The layout answers in container coordinates while dragOperationAt takes a viewport point, so
    // the point is converted.
    const QPointF below = view->geometry().containerToViewport(QPointF(20, line.bottom() + 5));
    view->dragOperationAt(data.get(), below, Qt::NoModifier, false);
    EXPECT_EQ(view->dropInserterRect().translated(-inset.width(), -inset.height()),
              QRectF(0, line.bottom(), 3, line.height()));
    // Over the right half of "a" the marker stands before "b".
    const QRectF b = view->layoutManager()->insertionPointRectForCharacterIndex(1);
    view->dragOperationAt(data.get(), pointOf(0) + QPoint(2, 0), Qt::NoModifier, false);
    EXPECT_EQ(view->dropInserterRect().translated(-inset.width(), -inset.height()),
              QRectF(b.x(), b.y(), 3, b.height()));
}

TEST_F(TextViewDrop, OverItsOwnSelectionThereIsNoMarkerAndNoOperation)
{
    open(true, QStringLiteral("abc def ghi\n"));
    // {4, 3} is "def". Index 5 lies inside it, where a drop would change nothing; index 9 lies in
    // "ghi", where the same drag without modifiers is a move.
    view->setSelectedRange(Range{4, 3});
    auto data = view->mimeDataForSelection();
    EXPECT_EQ(view->dragOperationAt(data, pointOf(5), Qt::NoModifier, true), Qt::IgnoreAction);
    EXPECT_FALSE(view->drawsDropInserter());
    EXPECT_EQ(view->dragOperationAt(data, pointOf(9), Qt::NoModifier, true), Qt::MoveAction);
    EXPECT_TRUE(view->drawsDropInserter());
    // The data from mimeDataForSelection belongs to the caller.
    delete data;
}

TEST_F(TextViewDrop, EachKindOfDataBecomesItsEdit)
{
    // The contents tell the outcomes apart: "FILE" in the text means the file was read in, its
    // path means it was not. The song's "ID3" must not turn up.
    const QString file = makeFile(QStringLiteral("in.txt"), "FILE");
    const QString song = makeFile(QStringLiteral("song.mp3"), "ID3");
    struct Row
    {
        const char *what;
        bool plain;
        Qt::KeyboardModifiers keys;
        // A function rather than the data itself, so that each row builds fresh data when its turn
        // comes.
        std::function<std::unique_ptr<QMimeData>()> data;
        QString expected; // the text after the drop into "ab\n" before "b"
        QVariant link;    // the link over the inserted name, if any
    };
    const QUrl site(QStringLiteral("https://example.org/x"));
    // Without modifiers a text file gives its contents, with Ctrl or Alt its path. In rich text a
    // file or address dropped with Ctrl, and an address with a title, become a link with a blank
    // on either side; plain text gets the bare path or address and no link. Ctrl over text that is
    // more than an address inserts it unchanged.
    const Row rows[] = {
        {"Ctrl file, plain",
         true,
         Qt::ControlModifier,
         [&] { return files({file}); },
         "a" + file + "b\n",
         {}},
        {"Ctrl file, rich", false, Qt::ControlModifier, [&] { return files({file}); },
         "a " + file + " b\n", QUrl::fromLocalFile(file)},
        {"file", true, Qt::NoModifier, [&] { return files({file}); }, "aFILEb\n", {}},
        {"two files",
         true,
         Qt::NoModifier,
         [&] {
             // The same file twice: the contents follow one another with nothing between them.
             return files({file, file});
         },
         "aFILEFILEb\n",
         {}},
        {"Alt skips files",
         true,
         Qt::AltModifier,
         [&] { return files({file}); },
         "a" + file + "b\n",
         {}},
        {"mp3 handed on",
         true,
         Qt::NoModifier,
         [&] { return files({song}); },
         "a" + song + "b\n",
         {}},
        {"URL with title, plain",
         true,
         Qt::NoModifier,
         [&] { return urlWithTitle(site.toString(), "Example"); },
         "a" + site.toString() + "b\n",
         {}},
        {"URL with title, rich", false, Qt::NoModifier,
         [&] { return urlWithTitle(site.toString(), "Example"); }, "a Example b\n", site},
        {"Ctrl URL text, plain",
         true,
         Qt::ControlModifier,
         [&] { return text(site.toString()); },
         "a" + site.toString() + "b\n",
         {}},
        {"Ctrl URL text, rich", false, Qt::ControlModifier, [&] { return text(site.toString()); },
         "a " + site.toString() + " b\n", site},
        {"Ctrl text with words, rich",
         false,
         Qt::ControlModifier,
         [&] { return text("see " + site.toString()); },
         "asee " + site.toString() + "b\n",
         {}},
        {"text with CR LF", true, Qt::NoModifier, [&] { return text("1\r\n2"); }, "a1\n2b\n", {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        open(row.plain, QStringLiteral("ab\n"));
        const auto data = row.data();
        // Just left of index 1, so the drop lands between "a" and "b".
        EXPECT_TRUE(dropFromOutside(data.get(), leftOf(1), row.keys));
        EXPECT_EQ(view->string(), row.expected);
        // In the linked rows "a" and the added blank take 0 and 1, so index 2 is the first
        // character of the link. Elsewhere an invalid QVariant is expected.
        const QVariant link = document->textStorage()->attributeAt(views::LinkAttributeName, 2);
        EXPECT_EQ(link, row.link);
        // One undo has to take back the whole drop, the added blanks included.
        document->undoManager()->undo();
        EXPECT_EQ(view->string(), "ab\n");
    }
}

TEST_F(TextViewDrop, AMultipleSelectionIsCopiedOrMovedPieceByPiece)
{
    const QString original = QStringLiteral("one\ntwo\nthree\nfour\n");
    open(true, original);
    // The pieces are "one" and "three", without their line feeds.
    view->setSelectedRanges({Range{0, 3}, Range{8, 5}});
    std::unique_ptr<QMimeData> data(view->mimeDataForSelection());
    EXPECT_TRUE(
        view->velloxDragOperation(data.get(), leftOf(14), Qt::NoModifier, true, Qt::CopyAction));
    // The pieces are not joined but go on successive lines at the column of the drop: "one" before
    // "four" at 14, "three" on the empty last line, which gets a line feed of its own.
    EXPECT_EQ(view->string(), "one\ntwo\nthree\nonefour\nthree\n");
    document->undoManager()->undo();
    EXPECT_EQ(view->string(), original);

    view->setSelectedRanges({Range{0, 3}, Range{8, 5}});
    // With copy and move both offered and no modifier the pieces move. Their line feeds were not
    // selected, so empty lines stay where they stood.
    EXPECT_TRUE(view->velloxDragOperation(data.get(), leftOf(14), Qt::NoModifier, true,
                                          Qt::CopyAction | Qt::MoveAction));
    EXPECT_EQ(view->string(), "\ntwo\n\nonefour\nthree\n");
    // The removal and the insertion form a single undo step.
    document->undoManager()->undo();
    EXPECT_EQ(view->string(), original);
}

TEST_F(TextViewDrop, BookmarksBecomeLinksOnlyFromASavedOrTheSameDocument)
{
    open(false, QStringLiteral("Chapter one\nbody\n"));
    // Kept because the next open points document and view at another document.
    Vx5Document *source = document;
    Vx5TextView *sourceView = view;
    sourceView->setSelectedRange(Range{0, 7});
    source->bookMarkSelection();
    ASSERT_EQ(source->rootBookMark()->childCount(), 1);
    QMimeData data;
    Vx5BookmarkPasteboard::writeBookmarks(&data, {source->rootBookMark()->childAt(0)}, source);

    open(false, QStringLiteral("ab\n"));
    // Counted before the drop, so that alerts from earlier steps do not matter.
    const qsizetype alerts = alertTitles().size();
    // The drop counts as taken although nothing is inserted: the alert is the answer, since the
    // bookmark's document has no file yet.
    EXPECT_TRUE(dropFromOutside(&data, leftOf(1), Qt::NoModifier));
    ASSERT_EQ(alertTitles().size(), alerts + 1);
    EXPECT_EQ(alertTitles().last(), "Bookmark data are not saved yet.");
    EXPECT_EQ(view->string(), "ab\n");

    // The helpers work through these members, so they are turned back to the source, where the
    // unsaved bookmark can be linked. Index 12 is the "b" of "body".
    document = source;
    view = sourceView;
    EXPECT_TRUE(dropFromOutside(&data, leftOf(12), Qt::NoModifier));
    EXPECT_EQ(view->string(), "Chapter one\n Chapter body\n");
    // The added blank stands at 12, so the link begins at 13.
    const auto link = Vx5LinkBookMark::fromVariant(
        document->textStorage()->attributeAt(views::LinkAttributeName, 13));
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(link->markName, "Chapter");
}
