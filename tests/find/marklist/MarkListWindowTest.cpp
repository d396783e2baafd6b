// The mark list window as the user works it: jumps by double-click and by the Jump button,
// the delete key, the selection of a file row's marks, the font and row height, the
// highlighted excerpt on screen, the shown rows repainted after a recount, a text selection
// dropped on the list, and marks exported as bookmarks.
#include "MarkListTestSupport.h"

#include "document/Vx5Anchor.h"
#include "document/Vx5BookMark.h"
#include "document/Vx5BookmarkPasteboard.h"
#include "document/Vx5Document.h"
#include "platform/UserDefaults.h"
#include "support/EventLoopWaits.h"
#include "views/Vx5FindIndicator.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6WindowController.h"

#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

using platform::Range;

namespace {

// Counts the paint events a widget receives.
struct PaintCounter : QObject
{
    // The filter needs no removal: Qt drops a destroyed filter object by itself.
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        // Returning false passes the event on, so the widget still paints while it is being
        // counted.
        return false;
    }
    int count = 0;
};

} // namespace

class MarkListWindow : public MarkListFixture
{
protected:
    void SetUp() override
    {
        MarkListFixture::SetUp();
        // The tests click at row positions and read pixels, which needs a shown window; the fixed
        // size keeps the layout the same from test to test.
        controller().orderFrontMarkList();
        controller().MarkListPanel()->resize(600, 400);
    }
    QModelIndex fileRow(Vx5Document *document) const
    {
        return model().indexOfFile(model().fileMarkForDocument(document));
    }
    QModelIndex markRow(Vx5Document *document, qsizetype mark) const
    {
        return model().indexOfMark(model().fileMarkForDocument(document), mark);
    }
    void doubleClick(const QModelIndex &index)
    {
        // The click position is taken from the viewport, so the row has to be scrolled into view
        // before its rectangle is asked for.
        outline().scrollTo(index);
        // A double-click arrives as a click and then the double-click event.
        const QPoint at = outline().visualRect(index).center();
        QTest::mouseClick(outline().viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(outline().viewport(), Qt::LeftButton, {}, at);
    }
    void clickButton(const char *name)
    {
        // Finds the button by its object name, not by its title.
        QTest::mouseClick(controller().MarkListPanel()->findChild<QPushButton *>(name),
                          Qt::LeftButton);
    }
    void select(const QModelIndex &index)
    {
        // Replaces the earlier selection and takes the full row, since selectedCount counts whole
        // rows.
        outline().selectionModel()->select(index, QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
    }
    // File rows and mark rows count alike, and a row counts once however many columns it has.
    int selectedCount() const { return int(outline().selectionModel()->selectedRows().size()); }
};

TEST_F(MarkListWindow, JumpsSelectTheRangeWithTheFindIndicator)
{
    const QString path = makeFile(QStringLiteral("jump.txt"), "one two\nthree two\n");
    Vx5Document *open = openFile(path);
    ASSERT_TRUE(open);
    markAll(open, QStringLiteral("two"));

    // A mark row of an open file, by double-click and by the Jump button.
    doubleClick(markRow(open, 1));
    // The first line takes 8 characters with its newline and "three " takes 6 more, so the second
    // "two" starts at 14.
    EXPECT_EQ(viewOf(open)->selectedRange(), Range(14, 3));
    // Stops here without an indicator, because the next line reads through the pointer.
    ASSERT_TRUE(viewOf(open)->findIndicator());
    EXPECT_EQ(viewOf(open)->findIndicator()->range(), Range(14, 3));
    select(markRow(open, 0));
    clickButton("jumpButton");
    EXPECT_EQ(viewOf(open)->selectedRange(), Range(4, 3));

    // The file row of an open file brings its tab forward.
    Vx5Document *other = Vx5Document::openUntitled(false, open->windowController());
    // Opened in the same window and made current, so that the double-click has a tab to switch
    // away from.
    other->makeFirstResponder();
    ASSERT_EQ(open->windowController()->currentDocument(), other);
    doubleClick(fileRow(open));
    EXPECT_EQ(open->windowController()->currentDocument(), open);
    other->close();
    settle();

    // A mark row of a closed file: opened, linked, the range selected.
    open->close();
    settle();
    // The closed document can no longer be used to look up its node, so the node is taken from the
    // model's own list, where it is the only one.
    const QModelIndex closedMark = model().indexOfMark(model().markFiles().front().get(), 1);
    doubleClick(closedMark);
    Vx5Document *reopened = Vx5Document::documentForPath(path);
    ASSERT_TRUE(reopened);
    ASSERT_TRUE(waitUntilOpened({reopened}));
    EXPECT_EQ(model().markFiles().front()->document(), reopened);
    // The selection may come after the file has opened, so it is waited for and not read at once.
    EXPECT_TRUE(eventually([&] { return viewOf(reopened)->selectedRange() == Range(14, 3); }));

    // A file row of a closed file that no longer opens: nothing changes.
    reopened->close();
    settle();
    // Removed only after the close has settled, so the double-click meets a node with no document
    // and a path with nothing behind it.
    QFile::remove(path);
    doubleClick(model().indexOfFile(model().markFiles().front().get()));
    settle();
    // The failed open leaves the node unlinked, with its row and both marks still in the list.
    EXPECT_EQ(model().markFiles().front()->document(), nullptr);
    EXPECT_EQ(model().rowCount(), 1);
    EXPECT_EQ(markListEntries().size(), 2);
}

TEST_F(MarkListWindow, TheDeleteKeyRemovesSelectedRows)
{
    Vx5Document *first = openText(QStringLiteral("a a a"));
    Vx5Document *second = openText(QStringLiteral("b"));
    markAll(first, QStringLiteral("a"));
    markAll(second, QStringLiteral("b"));
    // Starts with nothing selected and the focus on the list, so the first key press tests the
    // empty case.
    outline().clearSelection();
    outline().setFocus();

    QTest::keyClick(&outline(), Qt::Key_Backspace); // nothing selected: a beep
    EXPECT_EQ(sounds, QStringList{"beep"});
    EXPECT_EQ(markListEntries().size(), 4);

    select(fileRow(first)); // a file row goes with all its marks
    QTest::keyClick(&outline(), Qt::Key_Delete);
    EXPECT_EQ(model().rowCount(), 1);
    EXPECT_EQ(markListEntries().size(), 1);
    // The selection goes with the removed rows and does not slide to the next one, where another
    // key press would delete more.
    EXPECT_EQ(selectedCount(), 0);

    select(markRow(second, 0)); // the last mark takes its file row along
    clickButton("deleteButton");
    EXPECT_EQ(model().rowCount(), 0);
}

TEST_F(MarkListWindow, SelectingAFileRowSelectsItsMarks)
{
    Vx5Document *document = openText(QStringLiteral("x x x"));
    Vx5Document *other = openText(QStringLiteral("x"));
    markAll(document, QStringLiteral("x"));
    markAll(other, QStringLiteral("x"));
    // Expanded so that its mark row is on show too, and would be counted if the selection ran on
    // past the first file.
    outline().expand(fileRow(other));
    select(fileRow(document));
    EXPECT_EQ(selectedCount(), 4); // the file row and its three marks
    for (int mark = 0; mark < 3; ++mark)
        EXPECT_TRUE(outline().isItemSelected(markRow(document, mark)));
    EXPECT_FALSE(outline().isItemSelected(markRow(other, 0)));

    // Collapsing hides the three mark rows; once expanded again, they must be selected as before,
    // along with the file row.
    outline().collapse(fileRow(document));
    outline().expand(fileRow(document));
    EXPECT_EQ(selectedCount(), 4);
}

TEST_F(MarkListWindow, TheFontComesFromThePreferencesAndSetsTheRowHeight)
{
    // This function takes the descent as a negative number: (10 - (-3)) * 1.3 = 16.9.
    EXPECT_FLOAT_EQ(Vx5MarkListOutlineView::rowHeightForFont(10, -3), 16.9f);
    const QFont font = outline().displayFont();
    const QString name =
        platform::UserDefaults::standard().stringForKey(QStringLiteral("Vx5FindResultFontName"));
    // The stored name goes through QFont as well, so both sides are compared in the same form.
    EXPECT_EQ(font.family(), QFont(name).family());
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 12.0);

    QFont large = font;
    large.setPointSizeF(24);
    outline().setDisplayFont(large);
    const QFontMetricsF metrics(large);
    // The metrics give the descent as a positive number, so here it is added; the result is
    // rounded up to whole pixels.
    const int expected = int(std::ceil((metrics.ascent() + metrics.descent()) * 1.3));
    EXPECT_EQ(outline().rowHeight(), expected);
    Vx5Document *document = openText(QStringLiteral("a\nb"));
    markAll(document, QStringLiteral("b"));
    // Measures a real mark row, to show that the height reaches the layout and not just the
    // getter.
    EXPECT_EQ(outline().visualRect(markRow(document, 0)).height(), expected);
    EXPECT_EQ(markRow(document, 0).data(Qt::FontRole).value<QFont>().pointSizeF(), 24.0);
    // The outline belongs to the shared controller, so the large font would otherwise carry over
    // into later tests.
    outline().setDisplayFont(font);
}

TEST_F(MarkListWindow, TheMarkedCharactersAreHighlightedOnScreen)
{
    Vx5Document *document = openText(QStringLiteral("plain words MARKED plain words\nnext"));
    markAll(document, QStringLiteral("MARKED"));
    // A selected row is painted in the highlight colour too, which would drown the marked word in
    // the count below.
    outline().clearSelection();
    // Lets the pending layout and painting finish before rectangles and pixels are read.
    eventloopwaits::queuedEventsHandled();
    const QRect row = outline().visualRect(markRow(document, 0));
    const QImage shot = outline().viewport()->grab().toImage();
    const QColor highlight = outline().palette().color(QPalette::Highlight);
    int highlighted = 0;
    int firstHighlighted = -1;
    // Samples one line of pixels through the middle of the row. The row can be wider than the
    // viewport, so the scan stops at the edge of the picture.
    for (int x = row.left(); x <= std::min(row.right(), shot.width() - 1); ++x) {
        // Pixels covered by the word's own letters have other colours and are not counted, hence
        // the low bound of 10 below.
        if (shot.pixelColor(x, row.center().y()) == highlight) {
            ++highlighted;
            firstHighlighted = firstHighlighted < 0 ? x : firstHighlighted;
        }
    }
    EXPECT_GT(highlighted, 10);              // the marked word's background
    EXPECT_LT(highlighted, row.width() / 2); // and not the whole row
    // The unmarked words stand whole in the row's middle, on one line with the marked one.
    int top = row.bottom();
    // The two limits start at opposite ends of the row, so the first dark pixel sets both and
    // later ones widen them.
    int bottom = row.top();
    for (int y = row.top(); y <= row.bottom(); ++y) {
        // Stops before the first highlighted column, so only the unmarked words to its left are
        // measured.
        for (int x = row.left(); x < firstHighlighted; ++x) {
            // Brightness runs from 0 to 255; below 100 it is taken as text, which supposes dark
            // letters on a light background.
            if (shot.pixelColor(x, y).value() < 100) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    EXPECT_GT(top, row.top() + 1);
    EXPECT_LT(bottom, row.bottom() - 1);
    // The middle of the letters may lie up to 3 pixels from the middle of the row, since ascenders
    // and descenders are not of equal height.
    EXPECT_LE(std::abs((top + bottom) / 2 - row.center().y()), 3);
}

// More changed rows than the list shows are repainted as a whole, without a walk over each.
TEST_F(MarkListWindow, ARecountOfManyMarksRepaintsTheShownRowsWithTheirNewNumbers)
{
    // The marks stand in paragraphs 2 to 301, far more rows than a window 400 pixels high can
    // show.
    Vx5Document *document =
        openText(QStringLiteral("top\n") + QStringLiteral("mark\n").repeated(300));
    markAll(document, QStringLiteral("mark"));
    const Vx5FileMark *file = model().fileMarkForDocument(document);
    ASSERT_EQ(file->markCount(), 300);
    // Reads the number as the list displays it, padded with zeros to six digits.
    const auto number = [&](qsizetype mark) {
        return model().indexOfMark(file, mark, Vx5MarkListModel::ParaNumColumn).data().toString();
    };
    ASSERT_EQ(number(0), QStringLiteral("000002"));
    eventloopwaits::queuedEventsHandled();
    // Installed after the queued events have run, so painting caused by filling the list is not
    // counted.
    PaintCounter paints(outline().viewport());
    viewOf(document)->setSelectedRange(Range{0, 0});
    // The new line at the very start moves every mark down by one paragraph.
    QTest::keyClick(viewOf(document), Qt::Key_Return);
    eventloopwaits::queuedEventsHandled();
    ASSERT_EQ(number(0), QStringLiteral("000002")) << "not while typing";
    // Typing may have caused paints of its own; from here only those that come with or after the
    // recount are counted.
    paints.count = 0;
    ASSERT_TRUE(eventually([&] { return number(0) == QStringLiteral("000003"); }));
    // The last of the 300 marks was in paragraph 301 and is now in 302, so the recount has reached
    // rows that are not on show.
    EXPECT_EQ(number(299), QStringLiteral("000302"));
    // A changed row is painted later, from the event loop, so the count is waited for.
    EXPECT_TRUE(eventually([&] { return paints.count > 0; }));
}

TEST_F(MarkListWindow, ADroppedSelectionBecomesOneSelectedMark)
{
    Vx5Document *document = openText(QStringLiteral("drag this word"));
    // Builds a valid record first and then shifts its process number, so a delta of 1 differs from
    // an accepted record in that one field.
    const auto record = [&](Range range, qint64 processDelta) {
        Vx5MarkRecord made = Vx5MarkRecord::forDocument(document, range);
        made.processId += processDelta;
        return made.toBytes();
    };
    // The text has 14 characters: {5, 4} is "this", while {12, 40} would end at 52.
    const struct
    {
        const char *what;
        QByteArray record;
        bool added;
    } rows[] = {
        {"a selection of an open document", record({5, 4}, 0), true},
        {"a range outside the text", record({12, 40}, 0), false},
        {"another process", record({5, 4}, 1), false},
        {"a short record", QByteArray(12, '\0'), false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts from an empty list, so a mark added by the first cannot pass for one
        // added by a later row.
        resetMarkList();
        controller().orderFrontMarkList();
        QMimeData data;
        data.setData(Vx5BookmarkPasteboard::markRecordMimeType(), row.record);
        const QPoint at = outline().viewport()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(outline().viewport(), &enter);
        // The drag is accepted for bad records too; the difference shows at the drop, which adds a
        // mark or leaves the list empty.
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(outline().viewport(), &drop);
        if (!row.added) {
            EXPECT_TRUE(markListEntries().isEmpty());
            continue;
        }
        ASSERT_EQ(marksOf(document), QList<Range>{Range(5, 4)});
        EXPECT_TRUE(outline().isItemSelected(markRow(document, 0)));
        // Exactly one row: the new mark is selected without its file row.
        EXPECT_EQ(selectedCount(), 1);
    }
}

TEST_F(MarkListWindow, ExportStopsAtTheFirstRangeRefusedAnAnchor)
{
    // The four places of "k" are at 0, 3, 6 and 9, each one character long.
    Vx5Document *document = openText(QStringLiteral("k1 k2 k3 k4"));
    markAll(document, QStringLiteral("k"));
    ASSERT_TRUE(document->createAnchorForRange({6, 2})); // over the third mark already
    answerAlerts({1});                                   // Cancel: no second anchor over it
    controller().exportMarksAsBookMarks(document);

    // One alert for the third mark and none after it: cancelling ends the export, so the fourth
    // mark is not tried, although nothing covers it.
    EXPECT_EQ(alertTitles().size(), 1);
    Vx5BookMark *root = document->rootBookMark();
    ASSERT_EQ(root->childCount(), 2); // the bookmarks made before stay
    EXPECT_EQ(root->childAt(0)->range(), Range(0, 1));
    EXPECT_EQ(root->childAt(1)->range(), Range(3, 1));
    // The bookmark's identifier leads to the same range in the document as the bookmark itself
    // gives.
    EXPECT_EQ(document->findRangeOfBookMark(root->childAt(1)->identifier()), Range(3, 1));
    EXPECT_EQ(marksOf(document).size(), 4); // and so do the marks
}
