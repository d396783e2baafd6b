// The mark list's model as find all and the documents feed it: excerpts, the insertion rule,
// marks following the user's edits, paragraph numbers recounted after a pause, and nodes that
// outlive their documents.
#include "MarkListTestSupport.h"

#include "document/SavePanelRequest.h"
#include "document/Vx5Document.h"
#include "fileio/PathHelpers.h"
#include "find/marklist/LineFeedCount.h"
#include "find/marklist/MarkExcerpt.h"
#include "views/Vx5TextView.h"

#include <QSignalSpy>
#include <QTest>

using platform::Range;

// Adds to the fixture a reader for the paragraph column. It goes through the model's data, so the
// tests see the six-digit text that the list shows, such as "000003".
class MarkListModel : public MarkListFixture
{
protected:
    // The paragraph column of the document's first mark, as the list shows it.
    QString paragraphColumn(Vx5Document *document, qsizetype mark = 0) const
    {
        const QModelIndex index = model().indexOfMark(model().fileMarkForDocument(document), mark,
                                                      Vx5MarkListModel::ParaNumColumn);
        return index.data().toString();
    }
};

TEST_F(MarkListModel, ExcerptsShowTheMarksLine)
{
    // Each row gives a text, a mark in it, the excerpt expected and where the mark lies in that
    // excerpt. The two ranges differ as the excerpt is cut and rewritten. A tab becomes the two
    // characters \t, so the mark {0, 3} over "p\tq" is highlighted as {0, 4}. Opening form feeds
    // are dropped up to the mark. A mark 30 characters into its line keeps 24 before it, so the
    // excerpt starts at 6. A mark running over the line's end is cut after the line feed: {1, 5}
    // becomes {1, 3}.
    const struct
    {
        const char *what;
        QString text;
        Range mark;
        QString excerpt;
        Range highlight;
    } rows[] = {
        {"form feeds open the line, a tab inside",
         QStringLiteral("x\n\f\fab\tcd\ny"),
         {7, 2},
         QStringLiteral("ab\\tcd\n"),
         {4, 2}},
        {"30 characters into a line",
         QString(30, u'a') + QStringLiteral("MARK and on\n"),
         {30, 4},
         QString(24, u'a') + QStringLiteral("MARK and on\n"),
         {24, 4}},
        {"a range past the line's end",
         QStringLiteral("abc\ndef"),
         {1, 5},
         QStringLiteral("abc\n"),
         {1, 3}},
        {"form feeds inside become spaces",
         QStringLiteral("a\fb\fc"),
         {2, 1},
         QStringLiteral("a b c"),
         {2, 1}},
        {"a tab inside the mark",
         QStringLiteral("p\tq\n"),
         {0, 3},
         QStringLiteral("p\\tq\n"),
         {0, 4}},
        {"a mark among the opening form feeds",
         QStringLiteral("\f\fab"),
         {1, 1},
         QStringLiteral(" ab"),
         {0, 1}},
        {"CR LF ends the line",
         QStringLiteral("ab\r\ncd"),
         {0, 1},
         QStringLiteral("ab\r\n"),
         {0, 1}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        Vx5Document *document = openText(row.text);
        ASSERT_TRUE(controller().addMarkWithDocument(document, row.mark, QString(), row.text));
        // Adding marks and showing them are separate steps: the outline is reloaded after the add,
        // before the model is asked for the row.
        controller().reloadOutLineViewWithDocument(document, QString());
        const QModelIndex index = model().indexOfMark(model().fileMarkForDocument(document), 0);
        EXPECT_EQ(index.data().toString(), row.excerpt);
        // The highlight travels as a QPoint that is really a range: x is the location and y the
        // length.
        const QPoint highlight = index.data(Vx5MarkListModel::HighlightRole).toPoint();
        EXPECT_EQ(Range(highlight.x(), highlight.y()), row.highlight);
        // Empties the list so that the next row starts without this one's marks.
        resetMarkList();
    }
}

TEST_F(MarkListModel, InsertionKeepsOrderAndRefusesARangeHeldTwice)
{
    Vx5Document *document = openText(QString(3000, u'x'));
    const QString text = textOf(document);
    // The result tells whether the mark was taken. The document is not edited in this test, so one
    // copy of its text serves all the calls.
    const auto add = [&](Range range) {
        return controller().addMarkWithDocument(document, range, QString(), text);
    };
    EXPECT_TRUE(add({5, 1}));
    EXPECT_TRUE(add({9, 1}));
    EXPECT_TRUE(add({7, 1}));
    EXPECT_TRUE(add({5, 2})); // the same location, another length: after the first
    EXPECT_EQ(marksOf(document), (QList<Range>{{5, 1}, {5, 2}, {7, 1}, {9, 1}}));
    // Six more marks bring the four to ten, a list still short enough for the duplicate check that
    // follows.
    for (int i = 0; i < 6; ++i)
        add({100 + i, 1});
    EXPECT_EQ(marksOf(document).size(), 10);
    EXPECT_FALSE(add({7, 1})); // refused: the list is unchanged
    EXPECT_EQ(marksOf(document).size(), 10);

    // Adds 990 marks at 1010 to 1999, which makes exactly 1000 with the ten before. The text has
    // 3000 characters, so all of them lie inside it.
    for (int i = 10; i < 1000; ++i)
        add({1000 + i, 1});
    ASSERT_EQ(marksOf(document).size(), 1000);
    EXPECT_TRUE(add({7, 1})); // from 1000 marks on: appended, unchecked
    EXPECT_EQ(marksOf(document).size(), 1001);
    // The mark {7, 1} is now held twice, and the second one stands after marks with far higher
    // locations. Code that walks a long list therefore cannot rely on sorted or unique marks.
    EXPECT_EQ(marksOf(document).last(), Range(7, 1));
}

TEST_F(MarkListModel, MarksFollowTheUsersEdits)
{
    const QString text = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // The mark is {10, 5} in every row, so it ends at 15. Two characters typed at 12 arrive one by
    // one, each ends inside the mark and each stretches it, giving 7. Four pasted at 12 end at 16,
    // past the mark, so it keeps its length. Deleting characters of the mark removes it. Deleting
    // two right at its end, from 15, takes 2 off its length, and deleting six there would make it
    // -1, so the mark goes.
    const struct
    {
        const char *what;
        std::function<void(Vx5TextView *)> edit;
        std::optional<Range> after; // nullopt: the mark is gone
    } rows[] = {
        {"one character typed at 3",
         [](Vx5TextView *v) {
             v->setSelectedRange({3, 0});
             QTest::keyClicks(v, "a");
         },
         Range{11, 5}},
        {"two typed at 12",
         [](Vx5TextView *v) {
             v->setSelectedRange({12, 0});
             QTest::keyClicks(v, "ab");
         },
         Range{10, 7}},
        {"four pasted at 12",
         [](Vx5TextView *v) {
             v->replaceCharacters({12, 0}, "wxyz");
         },
         Range{10, 5}},
        {"characters 12 to 13 deleted",
         [](Vx5TextView *v) {
             v->setSelectedRange({12, 2});
             QTest::keyClick(v, Qt::Key_Delete);
         },
         std::nullopt},
        {"two deleted at 15",
         [](Vx5TextView *v) {
             v->setSelectedRange({15, 2});
             QTest::keyClick(v, Qt::Key_Delete);
         },
         Range{10, 3}},
        {"typing at 20",
         [](Vx5TextView *v) {
             v->setSelectedRange({20, 0});
             QTest::keyClicks(v, "q");
         },
         Range{10, 5}},
        {"a deletion at the end longer than the mark",
         [](Vx5TextView *v) {
             v->replaceCharacters({15, 6}, QString());
         },
         std::nullopt},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        Vx5Document *document = openText(text);
        // Puts the text view in charge of the keyboard before the rows that type or press Delete.
        document->makeFirstResponder();
        ASSERT_TRUE(controller().addMarkWithDocument(document, {10, 5}, QString(), text));
        controller().reloadOutLineViewWithDocument(document, QString());
        row.edit(viewOf(document));
        const QList<Range> marks = marksOf(document);
        if (row.after)
            EXPECT_EQ(marks, QList<Range>{*row.after});
        else
            EXPECT_TRUE(marks.isEmpty()); // the node went with its last mark
        // A node exists exactly as long as it has marks: losing the last one must remove the
        // document's row too.
        EXPECT_EQ(model().fileMarkForDocument(document) != nullptr, !marks.isEmpty());
        resetMarkList();
    }
}

// A long list looks only at the marks near an edit; it must end where following each mark alone
// ends, also when a long mark reaches the edit from far before it and when marks were appended
// out of order.
TEST_F(MarkListModel, ALongListFollowsAnEditAsEachMarkWouldAlone)
{
    // The rule for a single mark, written out plainly as the measure for the long list. "edited"
    // is the range the new text takes, "change" the difference in length and "length" the size of
    // the text afterwards.
    const auto followAlone = [](Range mark, Range edited, qsizetype change,
                                qsizetype length) -> std::optional<Range> {
        // The end of the replaced range, counted in the old text as the mark is. Replacing {0, 3}
        // by "x" gives edited {0, 1} and change -2, so the end is 1 + 2 = 3.
        const qsizetype replacedEnd = edited.end() - change;
        // A mark that shares a character with the replaced range is dropped. Merely touching it is
        // no overlap, and an insertion replaces nothing, so it never drops a mark here.
        if (std::max(mark.location, edited.location) < std::min(mark.end(), replacedEnd))
            return std::nullopt;
        // A mark that starts after the edit moves with the text. One that starts exactly at an
        // insertion stays and may stretch instead: "ab" put in at 2000 turns {2000, 2} into {2000,
        // 4}.
        if (edited.location < mark.location ||
            (mark.location > edited.location && mark.location >= replacedEnd))
            mark.location += change;
        else if (edited.end() <= mark.end())
            mark.length += change;
        // Taking away more than the mark's length drops it. Deleting 25 characters at 2990 touches
        // the end of {2988, 2}, and 2 - 25 is below zero. A length of exactly zero is kept.
        if (mark.length < 0 || mark.end() > length)
            return std::nullopt;
        return mark;
    };
    const struct
    {
        const char *what;
        Range replaced;
        QString with;
    } edits[] = {
        {"typing inside the long mark", {2000, 0}, QStringLiteral("ab")},
        {"deleting across marks", {2990, 25}, QString()},
        {"replacing at the start", {0, 3}, QStringLiteral("x")},
        {"typing at the end", {6000, 0}, QStringLiteral("z")},
    };
    // Every edit runs twice, on a list sorted by location and on one with a stray mark at its end,
    // since a search for the marks near the edit may not count on the order.
    for (const bool appendOutOfOrder : {false, true}) {
        for (const auto &edit : edits) {
            SCOPED_TRACE(std::string(edit.what) + (appendOutOfOrder ? ", unordered" : ""));
            const QString text(6000, u'x');
            Vx5Document *document = openText(text);
            const auto add = [&](Range range) {
                controller().addMarkWithDocument(document, range, QString(), text);
            };
            add({1500, 1000}); // long: reaches the edit at 2000 from far before it
            // With the long mark this makes 1501, so the last ones are appended without being
            // sorted in. They come in rising order, so the list is still sorted. The mark {1500,
            // 2} shares its location with the long one but not its length, so both stay.
            for (qsizetype i = 0; i < 1500; ++i)
                add({4 * i, 2});
            // By now the list is past 1000 marks, so this one lands behind {5996, 2} and not near
            // the start where its location belongs.
            if (appendOutOfOrder)
                add({7, 1});
            QList<std::optional<Range>> expected;
            const qsizetype change = edit.with.size() - edit.replaced.length;
            const Range edited{edit.replaced.location, edit.with.size()};
            // Worked out before the edit, while marksOf still gives the old ranges. The order of
            // the list is kept, so the comparison below also checks that following an edit does
            // not reorder marks.
            for (const Range mark : marksOf(document))
                expected.append(followAlone(mark, edited, change, text.size() + change));
            expected.removeAll(std::nullopt);

            viewOf(document)->replaceCharacters(edit.replaced, edit.with);
            // Copied into optionals so that both lists have the same type and can be compared
            // directly.
            QList<std::optional<Range>> marks;
            for (const Range mark : marksOf(document))
                marks.append(mark);
            EXPECT_EQ(marks, expected);
            resetMarkList();
        }
    }
}

TEST_F(MarkListModel, ParagraphNumbersFollowHalfASecondAfterTheLastKeystroke)
{
    Vx5Document *document = openText(QStringLiteral("one\ntwo\nthree four\n"));
    document->makeFirstResponder();
    // Finds the o of "one", "two" and "four", one in each line, so marks 0, 1 and 2 start in
    // paragraphs 1, 2 and 3.
    markAll(document, QStringLiteral("o"));
    EXPECT_EQ(paragraphColumn(document, 0), QStringLiteral("000001"));
    EXPECT_EQ(paragraphColumn(document, 2), QStringLiteral("000003")); // after two line feeds

    viewOf(document)->setSelectedRange({0, 0});
    // The new line feed at the start pushes "two" and "three four" down one paragraph, and the
    // letters typed after it keep the edits coming.
    QTest::keyClick(viewOf(document), Qt::Key_Return);
    QTest::keyClicks(viewOf(document), "ab");
    // Not while typing: the column still shows the numbers of before. (The first mark, at the
    // insertion point, stretched and stays in the first paragraph.)
    EXPECT_EQ(paragraphColumn(document, 1), QStringLiteral("000002"));
    // The recount waits on a timer of the document's own node. It must be running now with its 500
    // milliseconds, or the old number seen above could just as well mean that no recount was
    // planned.
    const QTimer &pending = model().fileMarkForDocument(document)->recountTimer();
    EXPECT_TRUE(pending.isActive());
    EXPECT_EQ(pending.interval(), 500);
    EXPECT_TRUE(eventually([&] { return paragraphColumn(document, 1) == "000003"; }));
    EXPECT_EQ(paragraphColumn(document, 0), QStringLiteral("000001"));
    EXPECT_EQ(paragraphColumn(document, 2), QStringLiteral("000004"));
}

TEST_F(MarkListModel, EachDocumentHasItsOwnPendingRecount)
{
    Vx5Document *first = openText(QStringLiteral("a\nmark\n"));
    Vx5Document *second = openText(QStringLiteral("b\nmark\n"));
    markAll(first, QStringLiteral("mark"));
    markAll(second, QStringLiteral("mark"));
    // Both documents are edited before either recount is due. One line feed moves the first mark
    // from paragraph 2 to 3, two move the second from 2 to 4. With a single shared recount, the
    // later edit could push out the earlier one.
    viewOf(first)->replaceCharacters({0, 0}, QStringLiteral("\n"));
    viewOf(second)->replaceCharacters({0, 0}, QStringLiteral("\n\n"));
    EXPECT_TRUE(eventually(
        [&] { return paragraphColumn(first) == "000003" && paragraphColumn(second) == "000004"; }));
}

TEST_F(MarkListModel, NodesOutliveTheirDocumentsAndLinkUpAgain)
{
    const QString path = makeFile(QStringLiteral("kept.txt"), "alpha beta\nbeta\n");
    Vx5Document *document = openFile(path);
    ASSERT_TRUE(document);
    markAll(document, QStringLiteral("beta"));
    // The bare pointer is kept across closing and reopening, so that the last check can show it is
    // the very same node and not a new one for the same path.
    const Vx5FileMark *node = model().fileMarkForDocument(document);
    ASSERT_TRUE(node);
    Vx5Document *untitled = openText(QStringLiteral("beta"));
    markAll(untitled, QStringLiteral("beta"));
    ASSERT_EQ(model().rowCount(), 2);

    document->close();
    // Lets the events that follow the closing run before the model is looked at.
    settle();
    ASSERT_EQ(model().rowCount(), 2);
    EXPECT_EQ(node->document(), nullptr);
    EXPECT_EQ(node->pathName(), path);
    EXPECT_EQ(model().indexOfFile(node).data().toString(), displayFileName(path));
    EXPECT_TRUE(displayFileName(path).startsWith(QStringLiteral("kept.txt")));
    EXPECT_EQ(markListEntries().first().range, Range(6, 4)); // the marks stay

    untitled->close();
    settle();
    EXPECT_EQ(model().rowCount(), 1); // an untitled document's node goes

    // The node lost its document but kept its path, and that is what the reopened file is matched
    // by.
    Vx5Document *again = openFile(path);
    ASSERT_TRUE(again);
    EXPECT_EQ(model().fileMarkForDocument(again), node); // the same node, linked again
}

// An open document's rows show its lines as they are now; once it closes they keep the lines
// as they were at closing, and a file searched without opening keeps its lines as found.
TEST_F(MarkListModel, ExcerptsFollowTheOpenTextAndStayWhenItCloses)
{
    const QString path = makeFile(QStringLiteral("lines.txt"), "alpha beta\ngamma beta\n");
    Vx5Document *document = openFile(path);
    ASSERT_TRUE(document);
    document->makeFirstResponder();
    markAll(document, QStringLiteral("beta"));
    const Vx5FileMark *node = model().fileMarkForDocument(document);
    ASSERT_TRUE(node);
    // Asks the model afresh at each call, so it sees the excerpt as it is at that moment.
    const auto excerpt = [&](qsizetype mark) {
        return model().indexOfMark(node, mark).data().toString();
    };
    EXPECT_EQ(excerpt(1), QStringLiteral("gamma beta\n"));

    // 11 is the start of the second line, as "alpha beta" and its line feed take 11 characters.
    // The four typed there move "beta" within its line from 6 to 10, which is the highlight
    // expected below.
    viewOf(document)->setSelectedRange({11, 0});
    QTest::keyClicks(viewOf(document), "new ");
    EXPECT_EQ(excerpt(1), QStringLiteral("new gamma beta\n"));
    EXPECT_EQ(model().indexOfMark(node, 1).data(Vx5MarkListModel::HighlightRole).toPoint(),
              QPoint(10, 4));

    document->close();
    settle();
    ASSERT_EQ(node->document(), nullptr);
    EXPECT_EQ(excerpt(0), QStringLiteral("alpha beta\n"));
    EXPECT_EQ(excerpt(1), QStringLiteral("new gamma beta\n"));

    resetMarkList();
    const QString snapshot = QStringLiteral("beta on disk\n");
    // Without a document the path identifies the node. The snapshot differs from what was written
    // to the file, so the excerpt checked below has to come from the text passed in, not from
    // reading the file again.
    ASSERT_TRUE(controller().addMarkWithDocument(nullptr, {0, 4}, path, snapshot));
    controller().reloadOutLineViewWithDocument(nullptr, path);
    const Vx5FileMark *closed = model().fileMarkForPath(path);
    ASSERT_TRUE(closed);
    EXPECT_EQ(model().indexOfMark(closed, 0).data().toString(), snapshot);
}

TEST_F(MarkListModel, ASaveUnderANewNameRenamesTheRow)
{
    Vx5Document *document = openText(QStringLiteral("save me"));
    markAll(document, QStringLiteral("me"));
    const Vx5FileMark *node = model().fileMarkForDocument(document);
    const QString path = temporaryFolder() + QStringLiteral("/renamed.txt");
    // Answers in place of the Save panel: it accepts, gives the new path and hands back the
    // encoding and line endings that were asked for.
    Vx5Document::setSavePanelResponder([&](Vx5Document *, const SavePanelRequest &request) {
        SavePanelResult result;
        result.accepted = true;
        result.path = path;
        result.encoding = request.encoding;
        result.lineEndings = request.lineEndings;
        return result;
    });
    // The new name must also be announced by the model, as views redraw a row on dataChanged.
    QSignalSpy changed(&model(), &QAbstractItemModel::dataChanged);
    bool saved = false;
    document->saveDocument(true, true, false, [&](bool done) { saved = done; });
    // The save reports through its callback, which writes to a local variable, so the test waits
    // for it before going on.
    EXPECT_TRUE(eventually([&] { return saved; }));
    // The responder is set for the class, not for this document, and it refers to a local path, so
    // it has to be taken out before the test ends.
    Vx5Document::setSavePanelResponder(nullptr);
    EXPECT_FALSE(changed.isEmpty());
    EXPECT_EQ(model().indexOfFile(node).data().toString(), document->displayName());
    EXPECT_TRUE(document->displayName().startsWith(QStringLiteral("renamed")));

    document->close(); // now titled: the node stays
    settle();
    EXPECT_EQ(node->pathName(), path);
    EXPECT_EQ(model().rowCount(), 1);
}

TEST(LineFeedCount, CountsEveryLineFeedWhateverTheLengthAndAlignment)
{
    QString text;
    // Puts line feeds at 0, 3, 7, 14 and so on: two cycles, of 7 and 11, that drift against each
    // other, so the gaps between line feeds vary.
    for (int i = 0; i < 300000; ++i)
        text += (i % 7 == 0 || i % 11 == 3) ? QChar(u'\n') : QChar(u'a' + i % 26);
    // Nothing, one character, lengths around 8 and 16, and long runs. 8 * 0x7FFF + 5 is 262141, a
    // long run that is not a multiple of 8.
    const qsizetype lengths[] = {0, 1, 7, 8, 9, 15, 16, 17, 1000, 8 * 0x7FFF + 5, 300000};
    // A QChar takes two bytes, so these offsets move the start of the piece by 0, 2 and 6 bytes.
    for (const qsizetype offset : {0, 1, 3}) {
        for (const qsizetype length : lengths) {
            // Keeps the piece inside the text: at offset 3 the longest length shrinks from 300000
            // to 299997.
            const qsizetype size = std::min(length, text.size() - offset);
            const QStringView piece = QStringView(text).mid(offset, size);
            EXPECT_EQ(countLineFeeds(piece.data(), piece.data() + piece.size()), piece.count(u'\n'))
                << offset << " " << length;
        }
    }
}
