// The places a find all listed become bookmarks of the document, by the View menu's item or
// by the drawer's Import from Find Results, and the drawer's outline shows them at once.
#include "document/Vx5BookMark.h"
#include "document/Vx5Document.h"
#include "find/Vx5FindPanelController.h"
#include "find/Vx5FindTextView.h"
#include "find/Vx5MarkListController.h"
#include "find/Vx5TextFinder.h"
#include "find/Vx5TextFinderPanel.h"
#include "names/Vx5MenuTags.h"
#include "support/MarkListProbe.h"
#include "support/MenuDriving.h"
#include "support/PlainDocumentFixture.h"
#include "views/Vx5TextView.h"
#include "windows/Vx5BookMarkDataSource.h"
#include "windows/Vx5BookMarkOutlineView.h"
#include "windows/Vx5DocDrawerView.h"
#include "windows/Vx5InfoDrawer.h"
#include "windows/Vx6WindowController.h"

#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using platform::Range;

namespace {

// Drives a search through the real find panel and checks that the places in the mark list turn
// into bookmarks of the open document. A test calls findAll() to fill the list, triggers the
// import from the View menu or from the drawer's own menu, then reads the outline's rows back as
// ranges. The mark list and the finder outlive a single test, so the list is emptied both before
// and after each one. The drawer must be open before the helpers that look inside it are called.
class BookmarksFromFindResults : public PlainDocumentFixture
{
protected:
    void SetUp() override
    {
        PlainDocumentFixture::SetUp();
        Vx5MarkListController::installDocumentHooks();
        Vx5FindPanelController::installPanelLoader();
        resetMarkList();
        document = openText(QStringLiteral("keys.txt"), "key one\nno\nkey two\nkey three\n");
        ASSERT_TRUE(document);
    }
    void TearDown() override
    {
        // The panel belongs to the shared finder, so one left showing would still be there when
        // the next test starts.
        if (Vx5TextFinderPanel *panel =
                Vx5FindPanelController::findPanel(Vx5TextFinder::sharedInstance()))
            panel->hide();
        resetMarkList();
        PlainDocumentFixture::TearDown();
    }
    // The string typed into the find panel, then its Find All button (no text is selected,
    // so the whole document is searched).
    void findAll(const QString &string)
    {
        Vx5TextFinder *finder = Vx5TextFinder::sharedInstance();
        Vx5FindPanelController::orderFrontFindPanel(finder);
        Vx5TextFinderPanel *panel = Vx5FindPanelController::findPanel(finder);
        finder->changeFindOptions(0);
        viewOf(document)->setSelectedRange(Range{0, 0});
        Vx5FindTextView *field = panel->findTextField();
        field->setFocus();
        // Selecting the old string makes the typed keys replace it; otherwise a second search in
        // the same test would mix "one" into the "key t" left from the first.
        field->setSelectedRange(Range{0, field->string().size()});
        QTest::keyClicks(field, string);
        QTest::mouseClick(panel->findAllButton(), Qt::LeftButton);
    }
    Vx5DocDrawerView *drawerView() const
    {
        Vx5InfoDrawer *drawer = document->windowController()->drawer();
        // Null while the document has no drawer. The helpers below don't check for that, so a test
        // asserts drawerView() before using them.
        return drawer ? drawer->drawerView() : nullptr;
    }
    // The names and ranges the drawer's outline shows, top row first.
    QList<Range> shownBookmarkRanges() const
    {
        QList<Range> ranges;
        Vx5BookMarkOutlineView *outline = drawerView()->bookmarkOutlineView();
        Vx5BookMarkDataSource *rows = outline->dataSource();
        // Rows are counted without a parent index, so this lists top-level bookmarks and would
        // leave out nested ones.
        for (int row = 0; row < rows->rowCount(); ++row)
            ranges.append(rows->nodeForIndex(rows->index(row, 0))->range());
        return ranges;
    }
    QAction *drawerImportItem() const
    {
        auto *more = drawerView()->bookmarkOutlineView()->parentWidget()->findChild<QToolButton *>(
            QStringLiteral("bookMarkActions"));
        if (!more || !more->menu())
            return nullptr;
        // The menu is never popped up here, so the signal a real opening sends is emitted by hand
        // before the item's state is read.
        emit more->menu()->aboutToShow();
        return more->menu()->findChild<QAction *>(QStringLiteral("importFromFindResults"));
    }

    Vx5Document *document = nullptr;
};

// "key one\n" takes 8 characters and "no\n" 3, so the second "key" starts at 8 + 3 = 11 and the
// third at 11 + 8 = 19.
const QList<Range> kKeys{{0, 3}, {11, 3}, {19, 3}};

TEST_F(BookmarksFromFindResults, TheViewMenuItemOpensTheDrawerOnTheNewBookmarks)
{
    EXPECT_FALSE(menudriving::isEnabled(document, menutag::view::bookmarksFromFindResults));
    findAll(QStringLiteral("key"));
    ASSERT_EQ(markListEntries().size(), 3);

    ASSERT_TRUE(menudriving::choose(document, menutag::view::bookmarksFromFindResults));
    ASSERT_TRUE(drawerView());
    EXPECT_TRUE(eventually([this] { return drawerView()->isVisible(); }));
    EXPECT_EQ(drawerView()->selectedTabViewIndex(), 1);
    EXPECT_EQ(shownBookmarkRanges(), kKeys);
    for (int i = 0; i < 3; ++i) {
        const Vx5BookMark *node = document->rootBookMark()->childAt(i);
        // Looking the identifier up in the document proves that an anchor was set in the text, not
        // just a row added to the outline.
        EXPECT_EQ(document->findRangeOfBookMark(node->identifier()), kKeys.at(i));
    }
    EXPECT_EQ(markListEntries().size(), 3); // the places stay in the list
}

TEST_F(BookmarksFromFindResults, TheDrawersImportItemAddsThemToTheOutline)
{
    ASSERT_TRUE(menudriving::choose(document, menutag::view::bookmarks));
    ASSERT_TRUE(drawerView());
    QAction *import = drawerImportItem();
    ASSERT_TRUE(import);
    EXPECT_FALSE(import->isEnabled()); // nothing found yet

    findAll(QStringLiteral("key t"));
    import = drawerImportItem();
    ASSERT_TRUE(import->isEnabled());
    import->trigger();
    EXPECT_EQ(shownBookmarkRanges(), (QList<Range>{{11, 5}, {19, 5}}));

    // A later find all adds its places after the bookmarks already there.
    resetMarkList();
    findAll(QStringLiteral("one"));
    drawerImportItem()->trigger();
    // "one" is at 4, ahead of both earlier bookmarks in the text, yet it comes last: a new import
    // is appended, not sorted in.
    EXPECT_EQ(shownBookmarkRanges(), (QList<Range>{{11, 5}, {19, 5}, {4, 3}}));
}

} // namespace
