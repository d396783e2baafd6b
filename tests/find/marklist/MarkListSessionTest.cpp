// One session with the mark list from end to end: find all in two files, typing above a mark,
// a file closed and opened again, the results saved, read back by the Ctrl+click pattern and
// Ctrl+clicked open, and a replace in the selected marks, undone in one step in the open file
// and written into the closed one without touching anything else.
#include "MarkListTestSupport.h"

#include "document/Vx5Document.h"
#include "find/Vx5TextFinder.h"
#include "find/marklist/MarkListSavePanel.h"
#include "find/marklist/MarkedFileReading.h"
#include "find/marklist/Vx6MarkListReplacePanel.h"
#include "platform/Regex.h"
#include "platform/UserDefaults.h"
#include "support/FileTestHelpers.h"
#include "support/TextViewPointer.h"
#include "views/Vx5TextView.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using platform::Range;

class MarkListSession : public MarkListFixture
{
protected:
    void TearDown() override
    {
        MarkListSavePanel::setResponder(nullptr);
        MarkListFixture::TearDown();
    }
    void findAllIn(Vx5Document *document, const QString &needle)
    {
        document->makeFirstResponder();
        platform::UserDefaults::standard().setInteger(QStringLiteral("Vx5FindOptions"), 0);
        Vx5TextFinder::sharedInstance()->setFindString(needle);
        Vx5TextFinder::sharedInstance()->findAllinDocument(nullptr);
    }
    QString paragraphColumn(const Vx5FileMark *file, qsizetype mark) const
    {
        return model().indexOfMark(file, mark, Vx5MarkListModel::ParaNumColumn).data().toString();
    }
    static QPushButton *button(QWidget *parent, const QString &title)
    {
        for (QPushButton *candidate : parent->findChildren<QPushButton *>()) {
            if (candidate->text() == title)
                return candidate;
        }
        return nullptr;
    }
};

TEST_F(MarkListSession, FindTypeCloseReopenSaveAndReplace)
{
    const QString pathA =
        makeFile(QStringLiteral("a.txt"), "intro\nthe target here\nmore target\n");
    const QByteArray bytesB = "target one\r\nkeep this\r\ntarget two\r\n";
    const QString pathB = makeFile(QStringLiteral("b.txt"), bytesB);
    Vx5Document *a = openFile(pathA);
    Vx5Document *b = openFile(pathB);
    ASSERT_TRUE(a && b);
    findAllIn(a, QStringLiteral("target"));
    findAllIn(b, QStringLiteral("target"));
    ASSERT_EQ(marksOf(a), (QList<Range>{{10, 6}, {27, 6}}));
    ASSERT_EQ(marksOf(b), (QList<Range>{{0, 6}, {21, 6}}));
    EXPECT_TRUE(markListShown());
    const Vx5FileMark *nodeA = model().fileMarkForDocument(a);
    const Vx5FileMark *nodeB = model().fileMarkForDocument(b);
    EXPECT_EQ(paragraphColumn(nodeA, 0), QStringLiteral("000002"));

    // Typing above a mark moves it at once; its number follows after the pause.
    a->makeFirstResponder();
    viewOf(a)->setSelectedRange({0, 0});
    QTest::keyClicks(viewOf(a), "top");
    QTest::keyClick(viewOf(a), Qt::Key_Return);
    EXPECT_EQ(marksOf(a), (QList<Range>{{14, 6}, {31, 6}}));
    EXPECT_EQ(paragraphColumn(nodeA, 0), QStringLiteral("000002"));
    EXPECT_TRUE(eventually([&] { return paragraphColumn(nodeA, 0) == "000003"; }));
    bool saved = false;
    a->saveDocument(false, true, false, [&](bool done) { saved = done; });
    ASSERT_TRUE(eventually([&] { return saved; }));

    // Closed, the file keeps its node; opened again, the node links up.
    b->close();
    settle();
    EXPECT_EQ(model().rowCount(), 2);
    EXPECT_EQ(nodeB->document(), nullptr);
    b = openFile(pathB);
    ASSERT_TRUE(b);
    EXPECT_EQ(model().fileMarkForDocument(b), nodeB);
    b->close();
    settle();

    // The saved results read back, through the pattern, to the marked text.
    const QString results = temporaryFolder() + QStringLiteral("/results.txt");
    MarkListSavePanel::setResponder([&](const MarkListSaveRequest &) {
        return MarkListSaveAnswer{true, results, 0};
    });
    QTest::mouseClick(button(controller().MarkListPanel(), "Save..."), Qt::LeftButton);
    const QString savedText = QString::fromUtf8(filetest::readBytes(results));
    const platform::Regex pattern(u"^(/.*?)[ \t]{loc:(\\d+),len:(\\d+)}");
    const QList<platform::RegexMatch> lines = pattern.allMatches(savedText);
    ASSERT_EQ(lines.size(), 4);
    for (const platform::RegexMatch &line : lines) {
        const QString text = readMarkedFile(line.captured(savedText, 1)).text;
        const qsizetype location = line.captured(savedText, 2).toLongLong() - 1;
        const qsizetype length = line.captured(savedText, 3).toLongLong();
        EXPECT_EQ(text.mid(location, length), QStringLiteral("target"));
    }

    // A Ctrl+click on the results' path line of the second place in closed b opens b with
    // that place selected.
    Vx5Document *listed = openFile(results);
    ASSERT_TRUE(listed);
    ASSERT_EQ(textOf(listed), savedText);
    const platform::RegexMatch &lastLine = lines.last();
    ASSERT_EQ(lastLine.captured(savedText, 1), pathB);
    const Range place{lastLine.captured(savedText, 2).toLongLong() - 1,
                      lastLine.captured(savedText, 3).toLongLong()};
    textviewpointer::click(viewOf(listed), lastLine.range().location + 3, Qt::ControlModifier);
    Vx5Document *clicked = nullptr;
    ASSERT_TRUE(eventually([&] { return (clicked = Vx5Document::documentForPath(pathB)); }));
    ASSERT_TRUE(eventually(
        [&] { return clicked->splitView() && viewOf(clicked)->selectedRange() == place; }));
    EXPECT_EQ(place, (Range{21, 6}));
    EXPECT_EQ(model().fileMarkForDocument(clicked), nodeB);
    clicked->close();
    listed->close();
    settle();

    // Replace in the selected marks: the second of a, and the whole of closed b.
    outline().selectionModel()->select(model().indexOfMark(nodeA, 1),
                                       QItemSelectionModel::ClearAndSelect |
                                           QItemSelectionModel::Rows);
    outline().selectionModel()->select(model().indexOfFile(nodeB),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QString textA = textOf(a);
    QTest::mouseClick(button(controller().MarkListPanel(), "Replace..."), Qt::LeftButton);
    Vx6MarkListReplacePanel *sheet = controller().replacePanel();
    sheet->findChild<QLineEdit *>("findTextField")->setText(QStringLiteral("target"));
    sheet->findChild<QLineEdit *>("replaceTextField")->setText(QStringLiteral("goal"));
    for (QRadioButton *scope : sheet->findChildren<QRadioButton *>()) {
        if (scope->text() == "Selected Marks")
            scope->setChecked(true);
    }
    QTest::mouseClick(button(sheet, "Replace"), Qt::LeftButton);
    EXPECT_EQ(controller().messageText(), QStringLiteral("3 Replaced."));
    EXPECT_EQ(textOf(a), QStringLiteral("top\nintro\nthe target here\nmore goal\n"));
    EXPECT_EQ(filetest::readBytes(pathB), QByteArray("goal one\r\nkeep this\r\ngoal two\r\n"));
    a->undoManager()->undo();
    EXPECT_EQ(textOf(a), textA);
}
