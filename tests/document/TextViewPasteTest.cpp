// Copy and the pastes of a document's text view as the user reaches them (the menu commands,
// Ctrl+V): a multiple selection written beside its pieces, the paste-method sheet, box paste,
// paste as plain text and paste style only, each checked in the text and its undo steps.
#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "support/PlainDocumentFixture.h"
#include "views/MultipleSelectionPasteboard.h"
#include "views/Vx5MultiPasteAlertController.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

using platform::Range;

namespace {

// The tests share one clipboard, one defaults store and one sheet responder. Each test sets
// answerColumn and answerPaste before pasting; the responder then acts as the user when the sheet
// comes up, and sheets and shownColumn tell afterwards whether it came and what it offered.
class TextViewPaste : public PlainDocumentFixture
{
protected:
    void SetUp() override
    {
        PlainDocumentFixture::SetUp();
        Vx5MultiPasteAlertController::setResponder([this](Vx5MultiPasteAlertController *sheet) {
            // The checked method is read before any answer is set, so shownColumn holds what the
            // sheet offered by itself and not what the test chose.
            ++sheets;
            shownColumn = sheet->methods()->checkedId();
            if (answerColumn >= 0)
                sheet->setMethod(answerColumn);
            if (answerPaste)
                sheet->doPaste();
            else
                sheet->cancel();
        });
        document = openUntitledPlain();
        ASSERT_TRUE(document);
        view = viewOf(document);
    }
    void TearDown() override
    {
        // The responder captures this fixture, so it has to be gone before the fixture is
        // destroyed.
        Vx5MultiPasteAlertController::setResponder(nullptr);
        // The sheet stores the chosen method here even on cancel. Left in place, it would replace
        // the factory value 1 that a later test expects to see.
        platform::UserDefaults::standard().removeObject(QStringLiteral("Vx5BoxPasteType"));
        platform::UserDefaults::standard().removeObject(QStringLiteral("Vx5PlainText"));
        PlainDocumentFixture::TearDown();
    }
    void putText(const QString &text)
    {
        // Replaces the whole text, puts the caret at 0 and closes the undo group. Without the
        // break, the edit under test could join this one, and a single undo would take the set-up
        // text away too.
        view->replaceCharacters(Range{0, view->string().size()}, text);
        view->setSelectedRange(Range{});
        view->breakUndoCoalescing();
        settle();
    }
    void copyPieces(const QStringList &pieces)
    {
        // The clipboard takes ownership of the mime data, so it is not deleted here.
        auto *data = new QMimeData;
        MultipleSelectionPasteboard::writePieces(data, pieces);
        QApplication::clipboard()->setMimeData(data);
    }
    void pressPaste()
    {
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        settle();
    }
    void undo()
    {
        // Ends a group that is still open, so that one call takes back exactly the last finished
        // step.
        view->breakUndoCoalescing();
        document->undoManager()->undo();
        settle();
    }

    int sheets = 0;
    // Stays -1 until a sheet has been shown; the methods themselves are numbered from 0.
    int shownColumn = -1;
    // A negative value leaves the sheet's own choice alone, which is how a test sees the
    // remembered method at work.
    int answerColumn = -1;
    bool answerPaste = true;
    Vx5Document *document = nullptr;
    Vx5TextView *view = nullptr;
};

} // namespace

TEST_F(TextViewPaste, CopyingSeveralRangesWritesTheirLineCountsBesideThePieces)
{
    putText(QStringLiteral("one\ntwo\nthree\nfour\n"));
    // Range{7, 6} starts at the line feed after "two" and takes "\nthree", hence the count 2
    // between two 1s. In the plain text the pieces are joined by a line feed, which gives the
    // empty line after "one".
    view->setSelectedRanges({Range{0, 3}, Range{7, 6}, Range{14, 4}});
    view->copy(nullptr);
    const QMimeData *data = QApplication::clipboard()->mimeData();
    EXPECT_EQ(data->text(), "one\n\nthree\nfour");
    EXPECT_EQ(data->data(MultipleSelectionPasteboard::mimeType), "1,2,1");
    view->cut(nullptr);
    // What stays is the line feed after "one", then "two", and the line feeds after "three" and
    // "four". All three deletions come back with one undo.
    EXPECT_EQ(view->string(), "\ntwo\n\n");
    EXPECT_EQ(QApplication::clipboard()->text(), "one\n\nthree\nfour");
    undo();
    EXPECT_EQ(view->string(), "one\ntwo\nthree\nfour\n");
}

TEST_F(TextViewPaste, ASingleRangeCopiesAsPlainText)
{
    putText(QStringLiteral("one two\n"));
    view->setSelectedRange(Range{4, 3});
    view->copy(nullptr);
    EXPECT_FALSE(
        MultipleSelectionPasteboard::isMultipleSelection(QApplication::clipboard()->mimeData()));
    EXPECT_EQ(QApplication::clipboard()->text(), "two");
}

TEST_F(TextViewPaste, IntoAnEmptyTextAMultipleSelectionPastesWithoutTheSheet)
{
    copyPieces({"a", "\nb", "c"});
    pressPaste();
    // The pieces are joined by line feeds as one text, and "\nb" keeps its own, so two stand
    // between a and b.
    EXPECT_EQ(sheets, 0);
    EXPECT_EQ(view->string(), "a\n\nb\nc");
}

TEST_F(TextViewPaste, TheSheetKeepsTheChosenMethodEvenOnCancel)
{
    putText(QStringLiteral("xyz"));
    view->setSelectedRange(Range{3, 0});
    copyPieces({"A", "B"});
    answerColumn = 0;
    answerPaste = false;
    pressPaste();
    EXPECT_EQ(sheets, 1);
    EXPECT_EQ(shownColumn, 1); // the factory value
    EXPECT_EQ(view->string(), "xyz");
    EXPECT_EQ(platform::UserDefaults::standard().integerForKey(QStringLiteral("Vx5BoxPasteType")),
              0);
    // With no answer given, the 0 shown next can only come from the stored default.
    answerColumn = -1;
    answerPaste = true;
    pressPaste();
    EXPECT_EQ(shownColumn, 0);
    EXPECT_EQ(view->string(), "xyzA\nB"); // as one text
}

TEST_F(TextViewPaste, BoxPasteAtTheTextEndAddsTheLineFeedsPlusOneInOneUndoStep)
{
    putText(QStringLiteral("line\nxyz"));
    view->setSelectedRange(Range{8, 0});
    copyPieces({"A", "B", "C"});
    answerColumn = 1;
    pressPaste();
    // B and C need two new lines, and one more line feed closes the last: three in all. They start
    // at column 0, with no padding to the caret's column 4. The caret goes from 8 past the six
    // inserted characters to 14.
    EXPECT_EQ(view->string(), "line\nxyzA\nB\nC\n");
    EXPECT_EQ(view->selectedRanges(), (QVector<Range>{Range{14, 0}}));
    undo();
    EXPECT_EQ(view->string(), "line\nxyz");
}

TEST_F(TextViewPaste, BoxPastePutsEachPieceOnTheNextLineAtTheSameColumn)
{
    putText(QStringLiteral("111\n222\n333\n444\n"));
    view->setSelectedRange(Range{1, 0});
    copyPieces({"A", "\nB", "C"}); // counts 1, 2, 1: the second piece begins with a line feed
    answerColumn = 1;
    // Goes through the command with an action as its sender, where the other box pastes press
    // Ctrl+V.
    QAction item;
    view->paste(&item);
    settle();
    // The caret is at column 1, so A, "\nB" and C go in after the first digit of three successive
    // lines. The line feed inside the second piece splits "222" but does not use up a target line:
    // C still lands in "333".
    EXPECT_EQ(view->string(), "1A11\n2\nB22\n3C33\n444\n");
    undo();
    EXPECT_EQ(view->string(), "111\n222\n333\n444\n");
}

TEST_F(TextViewPaste, PasteAsPlainTextIsOneUndoStepWithLineFeedsOnlyInWhatItInserts)
{
    putText(QStringLiteral("X\r\nY"));
    view->setSelectedRange(Range{0, 0});
    QApplication::clipboard()->setText(QStringLiteral("p\r\nq\rr"));
    view->pasteAsPlainText(nullptr);
    settle();
    EXPECT_EQ(view->string(), "p\nq\nrX\r\nY"); // the user's own CR LF stays
    undo();
    EXPECT_EQ(view->string(), "X\r\nY");
}

TEST_F(TextViewPaste, AnOrdinaryPasteAlsoNormalisesOnlyThePastedText)
{
    putText(QStringLiteral("a\rb"));
    view->setSelectedRange(Range{1, 0});
    QApplication::clipboard()->setText(QStringLiteral("\r\n\uFF5E"));
    pressPaste();
    // The pasted CR LF becomes LF and U+FF5E becomes U+301C, while the lone CR already in the text
    // is left alone.
    EXPECT_EQ(view->string(), "a\n\u301C\rb");
}

TEST_F(TextViewPaste, PasteStyleOnlyChangesNoCharacter)
{
    putText(QStringLiteral("keep these words\n"));
    // The RTF put on the clipboard names no colour, so this blue is what shows that a style was
    // applied.
    document->setForeColor(QColor(0, 0, 200));
    auto *data = new QMimeData;
    data->setData(QStringLiteral("text/rtf"), "{\\rtf1\\ansi other}");
    QApplication::clipboard()->setMimeData(data);
    view->setSelectedRanges({Range{0, 4}, Range{11, 5}});
    view->pasteStyleOnly(nullptr);
    settle();
    EXPECT_EQ(view->string(), "keep these words\n");
    platform::TextStorage *storage = document->textStorage();
    const QString color = platform::ForegroundColorAttributeName;
    EXPECT_EQ(storage->attributeAt(color, 1).value<QColor>(), QColor(0, 0, 200));
    EXPECT_EQ(storage->attributeAt(color, 12).value<QColor>(), QColor(0, 0, 200));
    // Index 6 lies in "these", between the two selected ranges, and must keep its old colour.
    EXPECT_NE(storage->attributeAt(color, 6).value<QColor>(), QColor(0, 0, 200));
    undo();
    EXPECT_NE(storage->attributeAt(color, 1).value<QColor>(), QColor(0, 0, 200));
}

TEST_F(TextViewPaste, ACopyOfThreeRangesBoxPastesOneLineEach)
{
    putText(QStringLiteral("alpha beta\ngamma delta\neps\n"));
    view->setSelectedRanges({Range{0, 5}, Range{11, 5}, Range{23, 3}});
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    settle();
    view->setSelectedRange(Range{6, 0});
    answerColumn = 1;
    pressPaste();
    EXPECT_EQ(sheets, 1);
    // The caret is at column 6, so the first two pieces go in before "beta" and "delta". "eps" has
    // just three characters, so its piece goes to the end of that line.
    EXPECT_EQ(view->string(), "alpha alphabeta\ngamma gammadelta\nepseps\n");
    undo();
    EXPECT_EQ(view->string(), "alpha beta\ngamma delta\neps\n");
}
