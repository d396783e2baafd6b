// A user's road through the editing views, by real events: two bookmarks made from the menu,
// one indented in the drawer's outline, the first dragged out of the drawer into a second saved
// document, where it arrives as links; a click on the indented one's link reopens the first
// document at its anchor; a copy of three ranges there is box-pasted; a Ctrl+click on a saved
// results line opens the place; the second document then shows line numbers, the ruler's caret
// marker and drawer counts equal to the statistics counter's.
#include "document/Vx5Document.h"
#include "document/Vx5LinkBookMark.h"
#include "document/Vx5TextStorage.h"
#include "names/Vx5MenuTags.h"
#include "support/MenuDriving.h"
#include "support/PlainDocumentFixture.h"
#include "support/TextViewInk.h"
#include "support/TextViewPointer.h"
#include "views/Vx5MultiPasteAlertController.h"
#include "views/Vx5NumberScrollView.h"
#include "views/Vx5RulerView.h"
#include "views/Vx5SingleTextView.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx5BookMarkDataSource.h"
#include "windows/Vx5BookMarkOutlineView.h"
#include "windows/Vx5DocDrawerView.h"
#include "windows/Vx5DocInfoView.h"
#include "windows/Vx5InfoDrawer.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cmath>

using platform::Range;

namespace {

class EditingViewsRoad : public PlainDocumentFixture
{
protected:
    void SetUp() override
    {
        PlainDocumentFixture::SetUp();
        // The paste-method sheet is answered by clicking "Box Paste", then "Paste".
        Vx5MultiPasteAlertController::setResponder([this](Vx5MultiPasteAlertController *sheet) {
            ++pasteSheets;
            QTest::mouseClick(sheet->methods()->button(Vx5MultiPasteAlertController::BoxPaste),
                              Qt::LeftButton);
            for (QPushButton *button : sheet->panel()->findChildren<QPushButton *>()) {
                if (button->text() == QStringLiteral("Paste"))
                    QTest::mouseClick(button, Qt::LeftButton);
            }
        });
    }
    void TearDown() override
    {
        Vx5MultiPasteAlertController::setResponder(nullptr);
        PlainDocumentFixture::TearDown();
    }
    static void activate(Vx5Document *document)
    {
        document->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(document->window()));
        viewOf(document)->setFocus();
    }
    static void click(Vx5Document *document, qsizetype index, Qt::KeyboardModifiers keys = {})
    {
        textviewpointer::click(viewOf(document), index, keys);
        settle();
    }
    static void dragSelect(Vx5Document *document, qsizetype from, qsizetype to,
                           Qt::KeyboardModifiers keys)
    {
        textviewpointer::dragSelect(viewOf(document), from, to, keys);
        settle();
    }
    // A drag from elsewhere entering the text, moving over it and dropped at the point.
    static bool drop(Vx5Document *document, const QMimeData *data, QPoint at)
    {
        QWidget *viewport = viewOf(document)->viewport();
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QDragEnterEvent enter(at, actions, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent over(at, actions, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &over);
        QDropEvent dropped(QPointF(at), actions, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &dropped);
        settle();
        return enter.isAccepted() && dropped.isAccepted();
    }
    static Vx5SingleTextView *firstPane(Vx5Document *document)
    {
        return document->splitView()->textViewArray().first();
    }

    int pasteSheets = 0;
};

// The rows of an image holding ink darker than mid grey, as runs: one run a drawn number.
int inkRuns(const QImage &image)
{
    int runs = 0;
    bool inside = false;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width() - 1 && !ink; ++x)
            ink = qGray(image.pixel(x, y)) < 140;
        runs += ink && !inside;
        inside = ink;
    }
    return runs;
}

TEST_F(EditingViewsRoad, BookmarksLinksBoxPasteResultsStripRulerAndDrawer)
{
    QDir(temporaryFolder()).mkpath(QStringLiteral("chapters"));
    Vx5Document *first =
        openText(QStringLiteral("chapters/one.txt"), "Chapter one\nThe plot\nThe end\n");
    ASSERT_TRUE(first);
    const QString firstPath = temporaryFolder() + QStringLiteral("/chapters/one.txt");

    // Two bookmarks from the menu; the drawer opens on its bookmarks.
    dragSelect(first, 0, 11, Qt::NoModifier);
    ASSERT_EQ(viewOf(first)->selectedRange(), (Range{0, 11}));
    ASSERT_TRUE(menudriving::choose(first, menutag::edit::addToMarkList));
    dragSelect(first, 12, 20, Qt::NoModifier);
    ASSERT_TRUE(menudriving::choose(first, menutag::edit::addToMarkList));
    Vx5InfoDrawer *drawer = first->windowController()->drawer(false);
    ASSERT_TRUE(drawer);
    ASSERT_EQ(drawer->state(), Vx5InfoDrawer::Open);
    EXPECT_EQ(drawer->drawerView()->selectedTabViewIndex(), 1);
    Vx5BookMarkOutlineView *outline = drawer->drawerView()->bookmarkOutlineView();
    // The new bookmark's name is being edited; Return keeps it.
    auto *editor = qobject_cast<QLineEdit *>(outline->indexWidget(outline->currentIndex()));
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    ASSERT_EQ(first->rootBookMark()->childCount(), 2);
    Vx5BookMark *plot = first->rootBookMark()->childAt(1);
    EXPECT_EQ(plot->displayName(), QStringLiteral("The plot"));

    // A click on the second row, then the indent button puts it under the first.
    Vx5BookMarkDataSource *model = outline->dataSource();
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {},
                      outline->visualRect(model->indexForNode(plot)).center());
    QTest::mouseClick(
        outline->parentWidget()->findChild<QToolButton *>(QStringLiteral("shiftRight")),
        Qt::LeftButton);
    Vx5BookMark *chapter = first->rootBookMark()->childAt(0);
    ASSERT_EQ(first->rootBookMark()->childCount(), 1);
    ASSERT_EQ(chapter->childCount(), 1);
    const double plotIdentifier = chapter->childAt(0)->identifier();
    first->saveDocument();
    settle();
    ASSERT_FALSE(first->isDocumentEdited());

    // Dragged out of the drawer into a second saved document in another window: the link and
    // one indented line for the descendant.
    Vx5Document *second = Vx5Document::openDocumentWithPath(
        makeFile(QStringLiteral("notes.txt"), "See: \n"), newWindowController());
    ASSERT_TRUE(second && waitUntilOpened({second}));
    second->window()->show();
    activate(second);
    std::unique_ptr<QMimeData> dragged(model->mimeData({model->indexForNode(chapter)}));
    ASSERT_TRUE(dragged);
    EXPECT_TRUE(drop(second, dragged.get(), textviewpointer::leftOf(viewOf(second), 5)));
    model->endDrag();
    EXPECT_EQ(second->string(), QStringLiteral("See:  Chapter one \n\t The plot \n"));
    second->saveDocument();
    settle();

    // The first document closes; a click on the indented link brings it back at its anchor.
    first->close();
    settle();
    ASSERT_EQ(Vx5Document::documentForPath(firstPath), nullptr);
    const qsizetype linkAt = second->string().indexOf(QStringLiteral("The plot")) + 2;
    ASSERT_TRUE(second->textStorage()
                    ->attributedString()
                    .attributeAt(Vx5LinkBookMark::linkAttributeName(), linkAt)
                    .isValid());
    click(second, linkAt);
    Vx5Document *reopened = nullptr;
    ASSERT_TRUE(eventually([&] { return (reopened = Vx5Document::documentForPath(firstPath)); }));
    reopened->window()->show();
    EXPECT_EQ(reopened->findRangeOfBookMark(plotIdentifier), (Range{12, 8}));
    EXPECT_TRUE(eventually([&] { return viewOf(reopened)->selectedRange() == (Range{12, 8}); }));

    // Three ranges selected with Ctrl held, copied, and box-pasted at column 4 of the first
    // line: one piece a line, one undo step.
    activate(reopened);
    dragSelect(reopened, 0, 7, Qt::NoModifier);
    dragSelect(reopened, 16, 20, Qt::ControlModifier);
    dragSelect(reopened, 25, 28, Qt::ControlModifier);
    ASSERT_EQ(viewOf(reopened)->selectedRanges(), (QVector<Range>{{0, 7}, {16, 4}, {25, 3}}));
    QTest::keyClick(viewOf(reopened), Qt::Key_C, Qt::ControlModifier);
    click(reopened, 4);
    ASSERT_EQ(viewOf(reopened)->selectedRange(), (Range{4, 0}));
    QTest::keyClick(viewOf(reopened), Qt::Key_V, Qt::ControlModifier);
    settle();
    EXPECT_EQ(pasteSheets, 1);
    EXPECT_EQ(reopened->string(), QStringLiteral("ChapChapterter one\nThe plotplot\nThe endend\n"));
    QTest::keyClick(viewOf(reopened), Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(reopened->string(), QStringLiteral("Chapter one\nThe plot\nThe end\n"));

    // A Ctrl+click on a saved results line opens the named file with the place selected.
    const QString storyPath = makeFile(QStringLiteral("story.txt"), "Once upon a time\n");
    Vx5Document *results =
        openText(QStringLiteral("results.txt"),
                 ("\n" + storyPath + " {loc:6,len:4}\n1:Once upon a time\n").toUtf8());
    ASSERT_TRUE(results);
    activate(results);
    click(results, 3, Qt::ControlModifier);
    Vx5Document *story = nullptr;
    ASSERT_TRUE(eventually([&] { return (story = Vx5Document::documentForPath(storyPath)); }));
    ASSERT_TRUE(eventually([&] {
        return story->splitView() && viewOf(story)->selectedRange() == Range{5, 4};
    }));
    EXPECT_EQ(viewOf(story)->string().mid(5, 4), QStringLiteral("upon"));

    // Line numbers and the ruler from the View menu: a number beside each line, the caret
    // marker over the clicked place.
    activate(second);
    ASSERT_TRUE(menudriving::choose(second, menutag::view::showLineNumbers));
    ASSERT_TRUE(menudriving::choose(second, menutag::view::showRuler));
    settle();
    Vx5NumberScrollView *strip = firstPane(second)->numberScrollView();
    ASSERT_TRUE(strip && strip->isVisible());
    // The numbers come with the view's idle tick.
    EXPECT_TRUE(eventually([&] {
        strip->repaint();
        return inkRuns(strip->grab().toImage()) >= 2;
    }));
    click(second, 2);
    Vx5TextView *view = viewOf(second);
    Vx5RulerView *ruler = view->myRulerView();
    ASSERT_TRUE(ruler);
    const auto caretX = [&] {
        return view->geometry().containerToViewport(view->insertionPointRect(2).topLeft()).x();
    };
    // The ruler follows on the idle tick, also once the strip has taken its width.
    ASSERT_TRUE(
        eventually([&] { return ruler->isVisible() && ruler->rulerlineLocation() == caretX(); }));
    ruler->repaint();
    EXPECT_EQ(textviewink::rulerMarkerColumns(ruler->grab().toImage()),
              QVector<int>{int(std::floor(caretX()))});

    // The drawer's counts of the second document equal the counter's.
    dragSelect(second, 0, 10, Qt::NoModifier);
    ASSERT_TRUE(menudriving::choose(second, menutag::view::documentInfo));
    Vx5DocInfoView *info = second->windowController()->drawer(false)->drawerView()->infoView();
    const Vx5TextStatistics counted = second->statistics();
    EXPECT_TRUE(eventually([&] {
        return info->entireField(3)->text() == QString::number(counted.wordsInDocument) &&
               info->selectionField(3)->text() == QString::number(counted.wordsInSelection);
    }));
    EXPECT_EQ(info->entireField(1)->text(), QString::number(second->textStorage()->length()));
    EXPECT_EQ(info->entireField(2)->text(), QString::number(counted.visiblesInDocument));
    EXPECT_EQ(info->entireField(6)->text(), QString::number(counted.bytesInDocument));
    EXPECT_EQ(info->selectionField(1)->text(), QString::number(counted.charactersInSelection));
}

} // namespace
