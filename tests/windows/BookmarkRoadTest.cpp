// A user's road through bookmarks: two bookmarks made from the menu, one indented in the
// drawer, the first dragged out of the drawer into a second saved document, where it arrives
// as links; a click on the indented one's link reopens the first document at its anchor; the
// drawer's counts of the second document equal the statistics counter's.
#include "app/Vx5MainMenu.h"
#include "document/Vx5Document.h"
#include "platform/UserDefaults.h"
#include "support/EditorFixture.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextStorage.h"
#include "views/Vx5TextView.h"
#include "views/Vx5BookMarkDataSource.h"
#include "views/Vx5BookMarkOutlineView.h"
#include "views/Vx5DocDrawerView.h"
#include "views/Vx5DocInfoView.h"
#include "views/Vx5InfoDrawer.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QToolButton>

using platform::Range;

namespace {

constexpr int kAddToMarkList = 122200;
constexpr int kDocumentInfo = 131210;

class BookmarkRoad : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        platform::UserDefaults::standard().setBool(QStringLiteral("Vx5PlainText"), true);
    }
    static void choose(Vx5Document *document, int tag)
    {
        QAction *action = Vx5MainMenu::actionWithTag(document->window()->menuBar(), tag);
        ASSERT_TRUE(action) << tag;
        ASSERT_TRUE(Vx5MainMenu::validateItem(action, document->windowController())) << tag;
        Vx5MainMenu::performItem(action, document->windowController());
    }
    static Vx5TextView *viewOf(Vx5Document *document)
    {
        return document->splitView()->firstTextView();
    }
    static bool eventually(const std::function<bool()> &condition)
    {
        return QTest::qWaitFor(condition, 5000);
    }
};

TEST_F(BookmarkRoad, BookmarksTravelAsLinksIntoAnotherDocumentAndBack)
{
    QDir(temporaryFolder()).mkpath(QStringLiteral("chapters"));
    const QString firstPath = makeFile(QStringLiteral("chapters/one.txt"),
                                       "Chapter one\nThe plot\nThe end\n");
    Vx5Document *first = Vx5Document::openDocumentWithPath(firstPath, nullptr);
    ASSERT_TRUE(first && waitUntilOpened({first}));
    first->window()->show();

    // Two bookmarks from the menu; the drawer opens on its bookmarks.
    viewOf(first)->setSelectedRange(Range{0, 11});
    choose(first, kAddToMarkList);
    viewOf(first)->setSelectedRange(Range{12, 8});
    choose(first, kAddToMarkList);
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

    // Indent the second under the first.
    Vx5BookMarkDataSource *model = outline->dataSource();
    outline->selectionModel()->select(model->indexForNode(plot),
                                      QItemSelectionModel::ClearAndSelect);
    QTest::mouseClick(outline->parentWidget()->findChild<QToolButton *>(
                          QStringLiteral("shiftRight")),
                      Qt::LeftButton);
    Vx5BookMark *chapter = first->rootBookMark()->childAt(0);
    ASSERT_EQ(first->rootBookMark()->childCount(), 1);
    ASSERT_EQ(chapter->childCount(), 1);
    const double plotIdentifier = chapter->childAt(0)->identifier();
    first->saveDocument();
    settle();
    ASSERT_FALSE(first->isDocumentEdited());

    // Dragged out of the drawer into a second saved document in another window.
    const QString secondPath = makeFile(QStringLiteral("notes.txt"), "See: \n");
    Vx5Document *second = Vx5Document::openDocumentWithPath(secondPath, newWindowController());
    ASSERT_TRUE(second && waitUntilOpened({second}));
    second->window()->show();
    std::unique_ptr<QMimeData> dragged(model->mimeData({model->indexForNode(chapter)}));
    ASSERT_TRUE(dragged);
    model->endDrag();
    ASSERT_TRUE(second->insertBookmarkData(
        dragged->data(QStringLiteral("application/x-vellox.Vx5BookMarkPboardType")), first, 5));
    EXPECT_EQ(second->string(), QStringLiteral("See:  Chapter one \n\t The plot \n"));
    second->saveDocument();
    settle();

    // The first document closes; a click on the indented link brings it back at its anchor.
    first->close();
    settle();
    ASSERT_EQ(Vx5Document::documentForPath(firstPath), nullptr);
    const qsizetype at = second->string().indexOf(QStringLiteral("The plot"));
    const QVariant link = second->textStorage()->attributedString().attributeAt(
        Vx5LinkBookMark::linkAttributeName(), at);
    ASSERT_TRUE(second->textViewClickedOnLink(link, at));
    Vx5Document *reopened = Vx5Document::documentForPath(firstPath);
    ASSERT_TRUE(reopened);
    ASSERT_TRUE(waitUntilOpened({reopened}));
    reopened->window()->show();
    EXPECT_EQ(reopened->findRangeOfBookMark(plotIdentifier), (Range{12, 8}));
    EXPECT_TRUE(eventually([&] { return viewOf(reopened)->selectedRange() == (Range{12, 8}); }));

    // The drawer's counts of the second document equal the counter's.
    viewOf(second)->setSelectedRange(Range{0, 10});
    choose(second, kDocumentInfo);
    Vx5DocInfoView *info =
        second->windowController()->drawer(false)->drawerView()->infoView();
    const Vx5TextStatistics counted = second->statistics();
    EXPECT_TRUE(eventually([&] {
        return info->entireField(3)->text() == QString::number(counted.wordsInDocument) &&
               info->selectionField(3)->text() == QString::number(counted.wordsInSelection);
    }));
    EXPECT_EQ(info->entireField(2)->text(), QString::number(counted.visiblesInDocument));
    EXPECT_EQ(info->entireField(6)->text(), QString::number(counted.bytesInDocument));
    EXPECT_EQ(info->selectionField(1)->text(), QString::number(counted.charactersInSelection));
}

} // namespace
