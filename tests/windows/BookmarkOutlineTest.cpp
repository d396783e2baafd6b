// The bookmark outline of the document drawer as the user works it: its buttons indent,
// outdent and delete the selected bookmarks, renaming a row renames the anchor, sorting by
// location puts bookmarks whose text is gone last, and drops onto it are taken or refused.
#include "document/Vx5BookmarkPasteboard.h"
#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "names/Vx5MenuTags.h"
#include "support/MenuDriving.h"
#include "support/PlainDocumentFixture.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx5BookMarkDataSource.h"
#include "windows/Vx5BookMarkOutlineView.h"
#include "windows/Vx5DocDrawerView.h"
#include "windows/Vx5InfoDrawer.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QToolButton>

using platform::Range;

namespace {

// Five lines "aa", "bb", "cc", "dd", "ee": each bookmark anchors one line.
const QByteArray kLines = "aa\nbb\ncc\ndd\nee\n";

// Runs the outline on a document holding kLines and writes trees as strings, where one letter
// stands for the bookmark named by that letter doubled: b is "bb". makeTree() builds a tree from
// such a string and shape() reads it back, so a test can compare before and after as text. node()
// and select() find bookmarks by the same letters.
class BookmarkOutline : public PlainDocumentFixture
{
protected:
    void SetUp() override
    {
        PlainDocumentFixture::SetUp();
        document = openText(QStringLiteral("a.txt"), kLines);
        ASSERT_TRUE(document);
        view = viewOf(document);
    }
    // Bookmarks the lines by the menu command, then builds the tree the shape string gives
    // ("a(b,c),d": b and c under a), moving the flat nodes into place.
    void makeTree(const QString &shape)
    {
        // Bookmarks are made in text order whatever the shape says; order and nesting come from
        // the second loop.
        for (const QChar name : QStringLiteral("abcde")) {
            if (!shape.contains(name))
                continue;
            const int line = name.unicode() - u'a';
            // A line is two letters and a newline, so line n starts at 3n: c gives 2 and the range
            // {6, 2}.
            view->setSelectedRange(Range{line * 3, 2});
            ASSERT_TRUE(menudriving::choose(document, menutag::edit::addToMarkList));
        }
        outline()->reloadKeepingExpansion();
        Vx5BookMark *root = document->rootBookMark();
        // A stack of open parents. For "a(b,c),d", a goes under the root, the bracket pushes a, b
        // and c go under it, the closing bracket pops it, and d lands under the root again.
        QList<Vx5BookMark *> parents{root};
        Vx5BookMark *last = nullptr;
        std::vector<std::unique_ptr<Vx5BookMark>> flat;
        // removeMe() takes the node out of the root and hands over its ownership, so the child
        // count falls until the loop ends.
        while (root->childCount() > 0)
            flat.push_back(root->childAt(0)->removeMe());
        for (const QChar c : shape) {
            if (c == u'(') {
                parents.append(last);
            } else if (c == u')') {
                parents.removeLast();
            } else if (c != u',') {
                for (auto &node : flat) {
                    // Nodes already placed have been moved from and are null in the list, hence
                    // the check before the name is read.
                    if (node && node->displayName() == QString(c).repeated(2))
                        last = parents.last()->addChildBookMark(std::move(node));
                }
            }
        }
        // The nodes were moved behind the outline's back, so it must reload; expanding then makes
        // nested rows visible to select and click.
        outline()->reloadKeepingExpansion();
        outline()->expandAll();
    }
    // The reverse of makeTree(): a node's children are joined by commas, and brackets follow a
    // child that has children of its own. It takes the first letter of the name, so it suits
    // bookmarks that have not been renamed.
    static QString shapeOf(const Vx5BookMark *node)
    {
        QStringList parts;
        for (int i = 0; i < node->childCount(); ++i) {
            const Vx5BookMark *child = node->childAt(i);
            QString part = child->displayName().left(1);
            if (child->childCount() > 0)
                part += u'(' + shapeOf(child) + u')';
            parts.append(part);
        }
        return parts.join(u',');
    }
    QString shape() const { return shapeOf(document->rootBookMark()); }
    Vx5BookMarkOutlineView *outline() const
    {
        return document->windowController()->drawer()->drawerView()->bookmarkOutlineView();
    }
    // Searches depth first and returns null when no bookmark has the doubled letter as its name.
    Vx5BookMark *node(const QString &name) const
    {
        // The lambda calls itself, which needs a named std::function.
        std::function<Vx5BookMark *(Vx5BookMark *)> find = [&](Vx5BookMark *from) {
            for (int i = 0; i < from->childCount(); ++i) {
                Vx5BookMark *child = from->childAt(i);
                if (child->displayName() == name.repeated(2))
                    return child;
                if (Vx5BookMark *found = find(child))
                    return found;
            }
            // The cast keeps the deduced return type the same as in the other return statements.
            return static_cast<Vx5BookMark *>(nullptr);
        };
        return find(document->rootBookMark());
    }
    // The rows are gathered first and set in one step, which replaces any earlier selection. The
    // letters must name bookmarks that are in the tree.
    void select(const QString &names)
    {
        QItemSelection selection;
        for (const QChar name : names) {
            const QModelIndex index = outline()->dataSource()->indexForNode(node(name));
            selection.select(index, index);
        }
        outline()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    void clickButton(const char *name)
    {
        auto *button =
            outline()->parentWidget()->findChild<QToolButton *>(QString::fromLatin1(name));
        ASSERT_TRUE(button) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Read from the text and not from the tree, so a test can tell whether the two still agree.
    QList<double> anchorIdentifiers() const
    {
        QList<double> identifiers;
        for (const Vx5AnchorRun &run :
             Vx5Anchors::anchorRuns(document->textStorage()->attributedString()))
            identifiers.append(run.anchor.identifier);
        return identifiers;
    }

    Vx5Document *document = nullptr;
    Vx5TextView *view = nullptr;
};

// One button press: the tree before, the letters of the selected rows, the button's object name
// and the tree after.
struct ShiftCase
{
    const char *tree;
    const char *selected;
    const char *button;
    const char *after;
};

TEST_F(BookmarkOutline, IndentAndOutdentMoveTheSelectedRowsAsTheButtonsSay)
{
    // Shifting right puts a row under the sibling above it, so a first child has nowhere to go.
    // With b and c selected in "a,b,c", b goes under a, and c then has a above it and follows.
    // Shifting left puts a row after its former parent. When a row and its child are both
    // selected, the child travels with its parent and keeps its place below it.
    const ShiftCase cases[] = {
        {"a,b,c", "abc", "shiftRight", "a,b,c"}, // the first is the first child
        {"a,b,c", "bc", "shiftRight", "a(b,c)"}, // both under the first, in order
        {"a,b,c", "c", "shiftRight", "a,b(c)"},
        {"a(b),c(d)", "bd", "shiftRight", "a(b),c(d)"}, // first children stay
        {"a,b(c),d", "bc", "shiftRight", "a(b(c)),d"},  // a subtree moves whole
        {"a(b,c),d", "bc", "shiftLeft", "a,b,c,d"},     // after the former parent, in order
        {"a(b,c),d", "ab", "shiftLeft", "a(b,c),d"},    // starts at the top: nothing moves
        {"a(b,c),d", "c", "shiftLeft", "a(b),c,d"},
        {"a(b(c)),d", "bc", "shiftLeft", "a,b(c),d"},
    };
    for (const ShiftCase &c : cases) {
        // Bookmarks live both as tree nodes and as anchors in the text, so both are cleared before
        // the next case.
        document->rootBookMark()->removeAllChildren();
        document->removeAllAnchors();
        makeTree(QString::fromLatin1(c.tree));
        // Makes sure the starting tree is right, so that a later mismatch points to the button.
        ASSERT_EQ(shape(), QString::fromLatin1(c.tree));
        select(QString::fromLatin1(c.selected));
        clickButton(c.button);
        EXPECT_EQ(shape(), QString::fromLatin1(c.after))
            << c.tree << " " << c.button << " " << c.selected;
    }
}

TEST_F(BookmarkOutline, DeleteRemovesTheNodesAndTheirAnchors)
{
    makeTree(QStringLiteral("a(b,c),d"));
    const double d = node(QStringLiteral("d"))->identifier();
    ASSERT_EQ(anchorIdentifiers().size(), 4);
    // Selecting a alone is enough: b and c go with it, and of four anchors the one of d is left.
    select(QStringLiteral("a"));
    clickButton("deleteBookMark");
    EXPECT_EQ(shape(), QStringLiteral("d"));
    EXPECT_EQ(anchorIdentifiers(), QList<double>{d});
}

TEST_F(BookmarkOutline, RenamingARowRenamesItsAnchor)
{
    makeTree(QStringLiteral("a,b"));
    Vx5BookMark *b = node(QStringLiteral("b"));
    outline()->editBookMark(b);
    // The open inline editor is the index widget of the row being edited.
    auto *editor =
        qobject_cast<QLineEdit *>(outline()->indexWidget(outline()->dataSource()->indexForNode(b)));
    ASSERT_TRUE(editor);
    // With the old name selected, typing replaces it; Return then commits the edit.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Second line"));
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(b->displayName(), QStringLiteral("Second line"));
    // The identifier does not change with the name, so it still leads to the anchor.
    const auto anchor = document->findAnchorByIdentifier(b->identifier());
    ASSERT_TRUE(anchor);
    EXPECT_EQ(anchor->displayName, QStringLiteral("Second line"));
}

TEST_F(BookmarkOutline, SortByLocationPutsBookmarksWhoseTextIsGoneLast)
{
    makeTree(QStringLiteral("d,b,a,c"));
    // The text of b goes.
    ASSERT_TRUE(view->replaceCharacters(Range{3, 3}, QString()));
    outline()->sortByLocation();
    EXPECT_EQ(shape(), QStringLiteral("a,c,d,b"));
    EXPECT_EQ(node(QStringLiteral("b"))->range().location, platform::NotFound);
}

TEST_F(BookmarkOutline, ClickingARowSelectsItsText)
{
    makeTree(QStringLiteral("a,b,c"));
    const QModelIndex row = outline()->dataSource()->indexForNode(node(QStringLiteral("c")));
    // visualRect() is in viewport coordinates, so the click must go to the viewport.
    QTest::mouseClick(outline()->viewport(), Qt::LeftButton, {},
                      outline()->visualRect(row).center());
    // The selection may come after the click returns, so it is awaited; {6, 2} is "cc".
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->selectedRange() == (Range{6, 2}); }, 5000));
}

TEST_F(BookmarkOutline, BookmarksDropOntoOtherRowsButNotIntoThemselves)
{
    makeTree(QStringLiteral("a(b),c"));
    Vx5BookMarkDataSource *model = outline()->dataSource();
    const QModelIndex a = model->indexForNode(node(QStringLiteral("a")));
    std::unique_ptr<QMimeData> data(model->mimeData({a}));
    ASSERT_TRUE(data);
    const QModelIndex b = model->indexForNode(node(QStringLiteral("b")));
    const QModelIndex c = model->indexForNode(node(QStringLiteral("c")));
    // Row -1 means on the given item and not between rows. A bookmark may not land on itself or on
    // its own child b, since that would put it inside its own subtree.
    EXPECT_FALSE(model->canDropMimeData(data.get(), Qt::MoveAction, -1, 0, a));
    EXPECT_FALSE(model->canDropMimeData(data.get(), Qt::MoveAction, -1, 0, b));
    EXPECT_TRUE(model->canDropMimeData(data.get(), Qt::MoveAction, -1, 0, c));
    // Dropped on c's row in the outline: a moves under c with its subtree.
    const QPoint at = outline()->visualRect(c).center();
    // A drop needs the enter and move events before it, as a real drag delivers them. The events
    // merely point to the mime data, which has to outlive them.
    QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(outline()->viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(outline()->viewport(), &move);
    QDropEvent drop(QPointF(at), Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(outline()->viewport(), &drop);
    EXPECT_EQ(shape(), QStringLiteral("c(a(b))"));
    // The move neither copies nor loses an anchor.
    EXPECT_EQ(anchorIdentifiers().size(), 3);
}

TEST_F(BookmarkOutline, TextOfThisDocumentDropsAsABookmarkAndOtherTextIsRefused)
{
    makeTree(QStringLiteral("a"));
    Vx5BookMarkDataSource *model = outline()->dataSource();
    Vx5Document *other = Vx5Document::openUntitled(false, newWindowController());
    ASSERT_TRUE(waitUntilOpened({other}));
    QMimeData foreign;
    foreign.setText(QStringLiteral("xx"));
    // This record names the other document, which is why it is refused; the plain text below is
    // refused for having no record at all.
    Vx5BookmarkPasteboard::writeMarkRecord(&foreign, Vx5MarkRecord::forDocument(other, {0, 1}));
    EXPECT_FALSE(model->canDropMimeData(&foreign, Qt::CopyAction, -1, 0, {}));
    QMimeData plain;
    plain.setText(QStringLiteral("xx"));
    EXPECT_FALSE(model->canDropMimeData(&plain, Qt::CopyAction, -1, 0, {}));
    QMimeData own;
    own.setText(QStringLiteral("ee"));
    Vx5BookmarkPasteboard::writeMarkRecord(&own, Vx5MarkRecord::forDocument(document, {12, 2}));
    ASSERT_TRUE(model->canDropMimeData(&own, Qt::CopyAction, -1, 0, {}));
    // The invalid parent index stands for the top level, so the new bookmark follows a there.
    ASSERT_TRUE(model->dropMimeData(&own, Qt::CopyAction, -1, 0, {}));
    EXPECT_EQ(shape(), QStringLiteral("a,e"));
    EXPECT_EQ(node(QStringLiteral("e"))->range(), (Range{12, 2}));
}

TEST_F(BookmarkOutline, TheOutlineLetsGoOfAClosedDocument)
{
    const QString other = makeFile(QStringLiteral("b.txt"), "other\n");
    // The second document opens in the first one's window, so both share the drawer and its
    // outline.
    Vx5Document *second = Vx5Document::openDocumentWithPath(other, document->windowController());
    ASSERT_TRUE(second && waitUntilOpened({second}));
    // The first document has to be in front again before its tree is built and shown.
    document->makeFirstResponder();
    makeTree(QStringLiteral("a(b),c"));
    // Fetched before the close, because outline() reaches the drawer through the document that is
    // about to go. The name hides the fixture's text view here.
    Vx5BookMarkOutlineView *view = outline();
    // Two top-level rows, a and c; b is counted under a.
    ASSERT_EQ(view->dataSource()->rowCount(), 2);
    document->close();
    settle();
    EXPECT_EQ(view->document(), second);
    // The outline now shows the second document, which has no bookmarks.
    EXPECT_EQ(view->dataSource()->rowCount(), 0);
    EXPECT_FALSE(view->grab().isNull()); // paints without the tree that is gone
}

} // namespace
