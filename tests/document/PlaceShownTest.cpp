// A command that shows a place keeps it shown while background layout goes on before it: the
// heights of text not yet laid out are estimates, and laying it out moves what follows.
#include "LayoutFixture.h"

#include "document/Vx5JumpSheet.h"
#include "find/Vx5TextFinder.h"
#include "names/Vx5MenuTags.h"
#include "platform/text/LayoutManager.h"
#include "support/MenuDriving.h"

#include <QLineEdit>

using platform::Range;

namespace {

// Short lines, then long ones that wrap: estimated from the short lines laid out at the open,
// the long ones are far taller than estimated.
constexpr int kShortLines = 40000;
constexpr int kLongLines = 600;
const QString kLastLine = QStringLiteral("the last needle line");

QByteArray shortThenLongLines()
{
    QByteArray text = QByteArray("int a;\n").repeated(kShortLines);
    text += QByteArray("words of a long line ").repeated(10).append('\n').repeated(kLongLines);
    text += kLastLine.toUtf8();
    return text;
}

enum class Command { ControlEnd, GoToLastLine, FindNextNearTheEnd };

struct PlaceRow
{
    const char *name;
    Command command;
    bool vertical;
};

} // namespace

class PlaceShown : public LayoutFixture, public ::testing::WithParamInterface<PlaceRow>
{
protected:
    Vx5Document *openLongFile()
    {
        Vx5Document *document = Vx5Document::openDocumentWithPath(
            makeFile(QStringLiteral("long.txt"), shortThenLongLines()), nullptr);
        if (!document || !waitUntilOpened({document}))
            return nullptr;
        document->window()->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(document->window()));
        return document;
    }
    static bool backgroundLayoutDone(Vx5TextView *view)
    {
        return eventually([view] { return !view->layoutManager()->isBackgroundLayoutPending(); });
    }
    void run(Command command, Vx5Document *document)
    {
        Vx5TextView *view = textView(document);
        view->setFocus();
        const qsizetype length = document->textStorage()->length();
        switch (command) {
        case Command::ControlEnd:
            QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
            break;
        case Command::GoToLastLine:
            answerSheets<Vx5JumpSheet>([](Vx5JumpSheet *sheet) {
                sheet->lineNumberField()->setText(QString::number(kShortLines + kLongLines + 1));
                EXPECT_TRUE(sheet->goClicked());
            });
            QTest::keyClick(view, Qt::Key_L, Qt::ControlModifier);
            break;
        case Command::FindNextNearTheEnd:
            Vx5TextFinder::sharedInstance()->setFindString(QStringLiteral("needle"), false);
            QTest::keyClick(view, Qt::Key_G, Qt::ControlModifier);
            break;
        }
        const Range selected = view->selectedRange();
        ASSERT_GE(selected.location, length - kLastLine.size()) << selected.location;
    }
    // The character at the start of the view: its top left, or its top right in vertical
    // layout, where the columns begin.
    static qsizetype firstShown(Vx5TextView *view)
    {
        const QSize size = view->viewport()->size();
        const QPointF start =
            view->isVerticalLayout() ? QPointF(size.width() - 3, 3) : QPointF(3, 3);
        return view->characterIndexForViewportPoint(start);
    }
    // Where the selection's first character is drawn in the view.
    static QRect selectionOnScreen(Vx5TextView *view)
    {
        const qsizetype at =
            std::min(view->selectedRange().location, view->textStorage()->length() - 1);
        return view->geometry()
            .containerToViewport(
                view->insertionPointRect(at).united(view->insertionPointRect(at + 1)))
            .toAlignedRect();
    }
};

// What the command showed is still in view, drawn, once the layout around it is done, and the
// view has not moved in the meantime.
TEST_P(PlaceShown, WhileLayoutGoesOnBeforeIt)
{
    const PlaceRow &row = GetParam();
    Vx5Document *document = openLongFile();
    ASSERT_TRUE(document);
    Vx5TextView *view = textView(document);
    if (row.vertical) {
        // Vertical text is laid out from its start on: the command comes while that goes on.
        ASSERT_TRUE(menudriving::choose(document, menutag::format::makeLayoutVerticalOrHorizontal));
        ASSERT_TRUE(view->isVerticalLayout());
        ASSERT_TRUE(view->layoutManager()->isBackgroundLayoutPending());
    } else {
        // The start is laid out and the end only estimated when the command comes.
        ASSERT_TRUE(backgroundLayoutDone(view));
        const qsizetype unlaid = view->layoutManager()->firstUnlaidCharacterIndex();
        ASSERT_GT(unlaid, 0);
        ASSERT_LT(unlaid, document->textStorage()->length() - 100000);
    }

    run(row.command, document);
    ASSERT_FALSE(HasFailure());
    view->viewport()->grab(); // the first screen after the command
    if (!row.vertical)
        ASSERT_TRUE(view->layoutManager()->isBackgroundLayoutPending());
    const qsizetype shownFirst = firstShown(view);

    ASSERT_TRUE(backgroundLayoutDone(view));
    const QImage screen = shot(view);
    EXPECT_EQ(firstShown(view), shownFirst);
    const QRect target = selectionOnScreen(view);
    ASSERT_TRUE(screen.rect().contains(target)) << target.x() << "," << target.y();
    EXPECT_FALSE(textviewink::inkBox(screen.copy(target)).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, PlaceShown,
    ::testing::Values(PlaceRow{"control_end", Command::ControlEnd, false},
                      PlaceRow{"go_to_the_last_line", Command::GoToLastLine, false},
                      PlaceRow{"find_next_near_the_end", Command::FindNextNearTheEnd, false},
                      PlaceRow{"control_end_vertical", Command::ControlEnd, true},
                      PlaceRow{"go_to_the_last_line_vertical", Command::GoToLastLine, true},
                      PlaceRow{"find_next_near_the_end_vertical", Command::FindNextNearTheEnd,
                               true}),
    vxtest::RowNameField());
