// Bookmarks and links as the user makes and follows them: Add to Mark List anchors the
// selection (asking before an anchor overlaps another), links arrive as " name ", a dragged
// tree as its link plus one indented line per descendant in one undo step, and a click on a
// link lands on its anchor here or in the saved document its alias names.
#include "document/Vx5AliasRecord.h"
#include "document/Vx5BookmarkPasteboard.h"
#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "names/Vx5MenuTags.h"
#include "platform/SafeOpener.h"
#include "platform/UndoManager.h"
#include "support/MenuDriving.h"
#include "support/PlainDocumentFixture.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx5DocDrawerView.h"
#include "windows/Vx5InfoDrawer.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using platform::Range;

namespace {

class Bookmarks : public PlainDocumentFixture
{
protected:
    // Reads the anchors from the text's attributes, independently of the bookmark tree, so the
    // tests can compare the two.
    static QList<Vx5AnchorRun> anchorsOf(Vx5Document *document)
    {
        return Vx5Anchors::anchorRuns(document->textStorage()->attributedString());
    }
    // Gives an invalid variant where no link lies. When run is passed, it receives the stretch
    // around the index over which the link is the same.
    static QVariant linkAt(Vx5Document *document, qsizetype index, Range *run = nullptr)
    {
        return document->textStorage()->attributedString().attributeAt(
            Vx5LinkBookMark::linkAttributeName(), index, run);
    }
};

// "first line\n" 0-10, "second\n" 11-17, "\n" 18, "last" 19-22.
const QByteArray kBookmarkedText = "first line\nsecond\n\nlast";

struct AnchorCase
{
    // What the user has selected; a length of 0 is a caret.
    Range selected;
    // The characters that must end up carrying the anchor. It differs from the selection for
    // carets, since an anchor needs at least one character.
    Range anchored;
    const char *name;
};

// The selection {6, 10} covers "line", a line end and "secon", and is named "line" because the
// name stops at the first line end. A selection starting at a line end therefore has an empty
// name. The caret at 23, the length of the text, has no character after it and falls back to the
// one at 22.
TEST_F(Bookmarks, AddToMarkListAnchorsTheSelectionNamedByItsFirstLine)
{
    const AnchorCase cases[] = {
        {{0, 5}, {0, 5}, "first"}, {{6, 10}, {6, 10}, "line"}, // up to the first line end
        {{23, 0}, {22, 1}, "t"}, // a caret at the end: the last character
        {{2, 0}, {2, 1}, "r"},   // a caret: the character there
        {{18, 1}, {18, 1}, ""},  // an empty line
        {{17, 3}, {17, 3}, ""},  // starting at a line end
    };
    for (const AnchorCase &c : cases) {
        // A fresh document per case keeps the counts below at exactly one anchor and one node.
        Vx5Document *document = openText(QStringLiteral("a.txt"), kBookmarkedText);
        viewOf(document)->setSelectedRange(c.selected);
        if (c.selected.length > 0) {
            ASSERT_TRUE(menudriving::choose(document, menutag::edit::addToMarkList));
        } else {
            // The menu item wants a selection; a caret is bookmarked from the drawer.
            EXPECT_FALSE(menudriving::isEnabled(document, menutag::edit::addToMarkList));
            ASSERT_TRUE(menudriving::choose(document, menutag::view::bookmarks));
            // The button is looked up by its object name on the page that the menu command has
            // just brought up, so renaming it breaks this test.
            QWidget *page = document->windowController()->drawer()->drawerView()->docTabView();
            auto *add = page->findChild<QToolButton *>(QStringLiteral("addBookMark"));
            ASSERT_TRUE(add);
            QTest::mouseClick(add, Qt::LeftButton);
        }
        const QList<Vx5AnchorRun> anchors = anchorsOf(document);
        ASSERT_EQ(anchors.size(), 1) << c.name;
        EXPECT_EQ(anchors[0].range, c.anchored) << c.name;
        EXPECT_EQ(anchors[0].anchor.displayName, QString::fromUtf8(c.name));
        ASSERT_EQ(document->rootBookMark()->childCount(), 1);
        const Vx5BookMark *node = document->rootBookMark()->childAt(0);
        // The shared identifier is the link between node and anchor. Their ranges may differ: for
        // the caret at 23 the node keeps {23, 0} while the anchor covers {22, 1}.
        EXPECT_EQ(node->identifier(), anchors[0].anchor.identifier);
        EXPECT_EQ(node->displayName(), QString::fromUtf8(c.name));
        EXPECT_EQ(node->range(), c.selected); // the bookmark keeps the selection itself
        document->close();
        settle();
    }
}

// An anchor is an attribute of characters, so a text with none can't hold one. bookMarkSelection
// must then add no node either, or the tree would show a bookmark that leads nowhere.
TEST_F(Bookmarks, AnEmptyTextGetsNoAnchor)
{
    Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
    ASSERT_TRUE(waitUntilOpened({document}));
    EXPECT_FALSE(document->createAnchorForRange(Range{0, 0}));
    document->bookMarkSelection();
    EXPECT_EQ(document->rootBookMark()->childCount(), 0);
}

TEST_F(Bookmarks, AnOverlappingAnchorIsMadeOnlyWhenTheUserContinues)
{
    Vx5Document *document = openText(QStringLiteral("a.txt"), kBookmarkedText);
    const auto first = document->createAnchorForRange(Range{0, 10});
    ASSERT_TRUE(first);

    // Answers are queued before the call, because the alert is raised and answered while the call
    // runs. The number is the button's index.
    answerAlerts({1}); // Cancel
    EXPECT_FALSE(document->createAnchorForRange(Range{6, 8}));
    EXPECT_EQ(alertTitles().last(),
              QStringLiteral("Another bookmark already exists in the range."));
    // After Cancel the text is as it was: no second anchor, and the first one isn't shortened.
    ASSERT_EQ(anchorsOf(document).size(), 1);
    EXPECT_EQ(anchorsOf(document)[0].range, (Range{0, 10}));

    // The same refusal by way of the menu command, to show that no node is added to the tree when
    // no anchor was made.
    viewOf(document)->setSelectedRange(Range{6, 8});
    answerAlerts({1});
    ASSERT_TRUE(menudriving::choose(document, menutag::edit::addToMarkList));
    EXPECT_EQ(document->rootBookMark()->childCount(), 0);

    answerAlerts({0}); // Continue: the new anchor takes over its own range only
    const auto second = document->createAnchorForRange(Range{6, 8});
    ASSERT_TRUE(second);
    const QList<Vx5AnchorRun> anchors = anchorsOf(document);
    ASSERT_EQ(anchors.size(), 2);
    EXPECT_EQ(anchors[0].anchor.identifier, first->identifier);
    // A character carries one anchor at a time. The new one takes 6 to 13, so the first, which
    // covered 0 to 9, shrinks to 0 to 5 and keeps its identifier.
    EXPECT_EQ(anchors[0].range, (Range{0, 6}));
    EXPECT_EQ(anchors[1].anchor.identifier, second->identifier);
    EXPECT_EQ(anchors[1].range, (Range{6, 8}));

    // No question where no anchor lies.
    const int asked = alertTitles().size();
    // The characters 19 to 22 are free of anchors. The number of alerts is compared with the one
    // before, as the earlier questions are still in the list.
    EXPECT_TRUE(document->createAnchorForRange(Range{19, 4}));
    EXPECT_EQ(alertTitles().size(), asked);
}

TEST_F(Bookmarks, RebuildMakesAFlatTreeOfTheAnchorsInTextOrder)
{
    Vx5Document *document = openText(QStringLiteral("a.txt"), kBookmarkedText);
    // The later place is bookmarked first, so the tree starts in the opposite order to the text.
    // After the rebuild "first" has to lead, which shows that the order comes from the anchors and
    // not from the old tree.
    viewOf(document)->setSelectedRange(Range{19, 4});
    document->bookMarkSelection();
    viewOf(document)->setSelectedRange(Range{0, 5});
    document->bookMarkSelection();
    document->rebuildBookMarks();
    const Vx5BookMark *root = document->rootBookMark();
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->childAt(0)->displayName(), QStringLiteral("first"));
    EXPECT_EQ(root->childAt(0)->range(), (Range{0, 5}));
    EXPECT_EQ(root->childAt(1)->displayName(), QStringLiteral("last"));
}

TEST_F(Bookmarks, ALinkIsInsertedAsSpaceNameSpaceInOneUndoStep)
{
    Vx5Document *document = openText(QStringLiteral("a.txt"), "ab");
    Vx5LinkBookMark link;
    link.markName = QStringLiteral("mark");
    link.identifier = 42;
    // Inserting at 1 splits "ab": the space is at 1, "mark" covers 2 to 5, the second space is at
    // 6 and "b" moves to 7. The link covers the name alone, so both spaces must be free of it.
    ASSERT_TRUE(document->insertBookmarkLink(link, 1));
    EXPECT_EQ(document->string(), QStringLiteral("a mark b"));
    Range run;
    const auto stored = Vx5LinkBookMark::fromVariant(linkAt(document, 2, &run));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->identifier, 42);
    EXPECT_EQ(run, (Range{2, 4})); // the name only
    EXPECT_FALSE(linkAt(document, 1).isValid());
    EXPECT_FALSE(linkAt(document, 6).isValid());
    settle();
    ASSERT_TRUE(document->undoManager()->undo());
    EXPECT_EQ(document->string(), QStringLiteral("ab"));
}

TEST_F(Bookmarks, ADroppedTreeArrivesAsItsLinkAndOneIndentedLinePerDescendant)
{
    Vx5Document *source = openText(QStringLiteral("source.txt"), "top child grand second");
    auto top = std::make_unique<Vx5BookMark>(1, QStringLiteral("top"), Range{0, 3});
    Vx5BookMark *child =
        top->addChildBookMark(std::make_unique<Vx5BookMark>(2, QStringLiteral("child"), Range{}));
    child->addChildBookMark(std::make_unique<Vx5BookMark>(3, QStringLiteral("grand"), Range{}));
    top->addChildBookMark(std::make_unique<Vx5BookMark>(4, QStringLiteral("second"), Range{}));
    // The source's root takes ownership of the tree, while the plain pointer still reaches the
    // node for archiving.
    Vx5BookMark *node = source->rootBookMark()->addChildBookMark(std::move(top));

    Vx5Document *target = openText(QStringLiteral("target.txt"), "[]");
    settle();
    // Counted after the pending work has settled, so opening the document can't add to the number
    // compared below.
    const int undoSteps = target->undoManager()->undoCount();
    ASSERT_TRUE(target->insertBookmarkData(Vx5BookMark::archiveArray({node}), source, 1));
    // The top node sits at the drop position without a line break before it. Each descendant
    // starts a new line with one tab per level below the top: one for "child" and "second", two
    // for "grand".
    EXPECT_EQ(target->string(), QStringLiteral("[ top \n\t child \n\t\t grand \n\t second ]"));
    struct Expected
    {
        qsizetype at;
        double identifier;
        const char *name;
    };
    // Each index lies within a name: "top" starts at 2, "child" at 9, "grand" at 19 and "second"
    // at 28. The run found around it must then match the whole name, without tabs or spaces.
    for (const Expected &e : {Expected{2, 1, "top"}, Expected{10, 2, "child"},
                              Expected{20, 3, "grand"}, Expected{29, 4, "second"}}) {
        Range run;
        const auto link = Vx5LinkBookMark::fromVariant(linkAt(target, e.at, &run));
        ASSERT_TRUE(link) << e.name;
        EXPECT_EQ(link->identifier, e.identifier);
        EXPECT_EQ(link->markName, QString::fromUtf8(e.name));
        EXPECT_EQ(target->substringWithRange(run), QString::fromUtf8(e.name));
        // The alias is filled because source and target differ; a link within one document leaves
        // it empty.
        EXPECT_FALSE(link->documentAlias.isEmpty()); // another document
        EXPECT_EQ(link->documentName, source->displayName());
    }
    settle();
    EXPECT_EQ(target->undoManager()->undoCount(), undoSteps + 1);
    ASSERT_TRUE(target->undoManager()->undo());
    EXPECT_EQ(target->string(), QStringLiteral("[]"));
    ASSERT_TRUE(target->undoManager()->redo());
    // Redo must bring back the link attributes too, not just the characters.
    EXPECT_TRUE(Vx5LinkBookMark::fromVariant(linkAt(target, 29)));

    // Malformed data inserts nothing.
    EXPECT_FALSE(target->insertBookmarkData("garbage", source, 0));
    EXPECT_FALSE(target->insertBookmarkData(QByteArray(), source, 0));
}

TEST_F(Bookmarks, ALinkWithoutAliasSelectsItsAnchorInTheSameDocument)
{
    Vx5Document *document = openText(QStringLiteral("a.txt"), kBookmarkedText);
    viewOf(document)->setSelectedRange(Range{11, 6});
    document->bookMarkSelection();
    const Vx5BookMark *node = document->rootBookMark()->childAt(0);
    const Vx5LinkBookMark link = document->linkBookMarkForNode(*node, document);
    EXPECT_TRUE(link.documentAlias.isEmpty());
    // The link goes in before its own anchor and pushes it along. " second " has 8 characters, so
    // the anchor moves from 11 to 19, and the range stored in the link is out of date from here
    // on.
    ASSERT_TRUE(document->insertBookmarkLink(link, 0));
    viewOf(document)->setSelectedRange(Range{0, 0});
    document->window()->show();
    EXPECT_TRUE(document->textViewClickedOnLink(linkAt(document, 1), 1));
    // The place is looked up in the current text by identifier. Relying on the link's stored range
    // would select the wrong characters after an edit like the one above.
    const Range anchored = document->findRangeOfBookMark(link.identifier);
    EXPECT_EQ(anchored, (Range{11 + 8, 6})); // moved on by the inserted " second "
    // The selection may change only after the click has returned, so it is polled instead of read
    // once.
    EXPECT_TRUE(eventually([&] { return viewOf(document)->selectedRange() == anchored; }));
}

TEST_F(Bookmarks, ALinkToAnotherSavedDocumentOpensItAtTheAnchorThroughItsAlias)
{
    QDir(temporaryFolder()).mkpath(QStringLiteral("notes"));
    Vx5Document *target = openText(QStringLiteral("notes/target.txt"), kBookmarkedText);
    const QString targetPath = target->documentName();
    viewOf(target)->setSelectedRange(Range{11, 6});
    target->bookMarkSelection();
    const Vx5BookMark *node = target->rootBookMark()->childAt(0);
    // The bytes are made while the target is open and are independent of the node, which goes away
    // with its document.
    const QByteArray dragged = Vx5BookMark::archiveArray({node});
    // Saved before it is closed, because the reopened document has to find the anchor again by its
    // identifier.
    target->saveDocument();
    settle();
    ASSERT_FALSE(target->isDocumentEdited());

    Vx5Document *linking = openText(QStringLiteral("linking.txt"), "see: ");
    // The text "see: " has 5 characters, so the link is appended: its leading space is at 5 and
    // the name starts at 6, the index used for the clicks.
    ASSERT_TRUE(linking->insertBookmarkData(dragged, target, 5));
    const QVariant link = linkAt(linking, 6);
    const auto mark = Vx5LinkBookMark::fromVariant(link);
    ASSERT_TRUE(mark);
    const auto paths = Vx5AliasRecord::read(mark->documentAlias);
    ASSERT_TRUE(paths);
    EXPECT_EQ(paths->relative, QStringLiteral("notes/target.txt"));
    EXPECT_EQ(paths->absolute, targetPath);

    // Closed: the click opens it and selects the anchor.
    target->close();
    settle();
    // Makes sure that the target is really closed, so the click that follows has to open it
    // through the alias.
    ASSERT_EQ(Vx5Document::documentForPath(targetPath), nullptr);
    EXPECT_TRUE(linking->textViewClickedOnLink(link, 6));
    Vx5Document *opened = Vx5Document::documentForPath(targetPath);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(waitUntilOpened({opened}));
    opened->window()->show();
    EXPECT_TRUE(eventually([&] { return viewOf(opened)->selectedRange() == (Range{11, 6}); }));

    // Open: the click selects there.
    viewOf(opened)->setSelectedRange(Range{0, 0});
    EXPECT_TRUE(linking->textViewClickedOnLink(link, 6));
    EXPECT_TRUE(eventually([&] { return viewOf(opened)->selectedRange() == (Range{11, 6}); }));

    // Gone: nothing happens, and nobody is asked anything.
    opened->close();
    settle();
    // With the file renamed, neither the relative nor the absolute path leads to it. The click
    // still counts as handled and returns true, but opens no document and raises no alert.
    ASSERT_TRUE(QFile::rename(targetPath, targetPath + QStringLiteral(".moved")));
    const int asked = alertTitles().size();
    EXPECT_TRUE(linking->textViewClickedOnLink(link, 6));
    settle();
    EXPECT_EQ(Vx5Document::documentForPath(targetPath), nullptr);
    EXPECT_EQ(alertTitles().size(), asked);
}

TEST_F(Bookmarks, FileAndWebLinksOpenOnlyThroughTheSafeOpener)
{
    // The replaced opener only records the addresses, so nothing is launched during the test. It
    // holds a reference to this local list, so it has to be reset before the function returns.
    QList<QUrl> opened;
    platform::SafeOpener::setOpener([&](const QUrl &url) {
        opened.append(url);
        return true;
    });
    Vx5Document *document = openText(QStringLiteral("a.txt"), kBookmarkedText);
    const QString text = makeFile(QStringLiteral("notes.txt"));
    const QString program = makeFile(QStringLiteral("run.sh"), "#!/bin/sh\necho hi\n");
    struct Case
    {
        QVariant link;
        bool opens;
    };
    // The web and mail addresses and the text file reach the opener. The shell script is refused
    // although it is a local file just like notes.txt, and so is the javascript scheme.
    const Case cases[] = {
        {QUrl(QStringLiteral("https://example.org/")), true},
        {QUrl(QStringLiteral("mailto:user@example.org")), true},
        {QUrl::fromLocalFile(text), true},
        {QUrl::fromLocalFile(program), false},
        {QUrl(QStringLiteral("javascript:alert(1)")), false},
    };
    for (const Case &c : cases) {
        // Emptied for each link, so the count of 1 or 0 belongs to that click alone.
        opened.clear();
        document->textViewClickedOnLink(c.link, 0);
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0) << c.link.toUrl().toString().toStdString();
    }
    // The opener is set for the whole process. Left in place, it would be called by later tests
    // with a reference to a list that no longer exists.
    platform::SafeOpener::setOpener(nullptr);
}

} // namespace
