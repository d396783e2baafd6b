// The bookmark tree, link marks and anchors: archives in both forms, tree operations and
// places that follow the text as it is edited.
#include "document/Vx5Anchor.h"
#include "document/Vx5BookMark.h"
#include "document/Vx5LinkBookMark.h"
#include "platform/text/TextStorage.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

using platform::NotFound;
using platform::Range;

namespace {

// The identifiers used in the sample tree have fractions such as .25 and .125, which a double
// holds exactly, so they can be compared with == after a round trip.
std::unique_ptr<Vx5BookMark> node(double identifier, const QString &name, Range range)
{
    return std::make_unique<Vx5BookMark>(identifier, name, range);
}

// root ─ A ─ A1
//        │ └ A2 ─ A2a
//        └ B (anchor gone, no name)
std::unique_ptr<Vx5BookMark> sampleTree()
{
    // The root owns its descendants. addChildBookMark takes ownership and returns a plain pointer,
    // which is good for as long as the node stays in a living tree.
    auto root = Vx5BookMark::makeRoot();
    Vx5BookMark *a =
        root->addChildBookMark(node(1700000000.25, QStringLiteral("Chapter A"), {0, 9}));
    a->addChildBookMark(node(1700000001.5, QString::fromUtf8("見出し A1"), {10, 4}));
    // An empty range at 20 and, below it, a location of 70000 test the extremes: 70000 doesn't fit
    // in 16 bits and would come back as 4464 if it were cut.
    Vx5BookMark *a2 = a->addChildBookMark(node(1700000002.75, QStringLiteral("A2"), {20, 0}));
    a2->addChildBookMark(node(1700000003.0, QStringLiteral("A2a"), {70000, 3}));
    root->addChildBookMark(node(1700000004.125, QString(), {NotFound, 0}));
    return root;
}

// Walks both trees in step. The child counts are asserted before the loop, so a mismatch ends this
// call before childAt can run past the shorter list.
void expectSameTree(const Vx5BookMark &expected, const Vx5BookMark &actual)
{
    EXPECT_EQ(actual.identifier(), expected.identifier());
    EXPECT_EQ(actual.displayName(), expected.displayName());
    EXPECT_EQ(actual.range(), expected.range());
    ASSERT_EQ(actual.childCount(), expected.childCount());
    for (int i = 0; i < expected.childCount(); ++i) {
        // Checks the back pointer against the node just visited, so a parent left pointing into
        // the original tree would fail. The topmost node's parent isn't covered here and is up to
        // the caller.
        EXPECT_EQ(actual.childAt(i)->parentBookMark(), &actual);
        expectSameTree(*expected.childAt(i), *actual.childAt(i));
    }
}

// Fills the fields one by one. An empty alias means that the link leads to a mark in its own
// document.
Vx5LinkBookMark link(const QString &document, const QByteArray &alias, const QString &mark,
                     double identifier, Range range)
{
    Vx5LinkBookMark l;
    l.documentName = document;
    l.documentAlias = alias;
    l.markName = mark;
    l.identifier = identifier;
    l.range = range;
    return l;
}

} // namespace

// The parameter selects the written form. The reading calls aren't told which one it was, so they
// have to recognise it from the data.
class BookMarkArchive : public ::testing::TestWithParam<Vx5ArchiveForm>
{
};

TEST_P(BookMarkArchive, NestedTreeReadsBackWithParentsSet)
{
    const auto tree = sampleTree();
    const auto back = Vx5BookMark::fromArchive(tree->toArchive(GetParam()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->parentBookMark(), nullptr);
    expectSameTree(*tree, *back);
    // Follows root, A, A2, A2a: the root has depth 0, so the third step down gives 3.
    EXPECT_EQ(back->childAt(0)->childAt(1)->childAt(0)->childDepth(), 3);
}

// The nodes are passed in the opposite order to the tree, B before A, to show that the array keeps
// the caller's order. Archiving borrows the nodes; the ones read back are separate objects owned
// by the result.
TEST_P(BookMarkArchive, DraggedNodesReadBackAsAnArray)
{
    const auto tree = sampleTree();
    const QByteArray data =
        Vx5BookMark::archiveArray({tree->childAt(1), tree->childAt(0)}, GetParam());
    const auto nodes = Vx5BookMark::unarchiveArray(data);
    ASSERT_TRUE(nodes);
    ASSERT_EQ(nodes->size(), 2u);
    expectSameTree(*tree->childAt(1), *(*nodes)[0]);
    expectSameTree(*tree->childAt(0), *(*nodes)[1]);
}

TEST_P(BookMarkArchive, LinkMarksReadBackWithAndWithoutAlias)
{
    // The first link has no alias and a fractional identifier. The second has an alias with
    // non-ASCII bytes, an empty mark name and identifier 0, so empty and zero fields must survive
    // as well.
    const QList<Vx5LinkBookMark> links{
        link(QStringLiteral("notes.txt"), QByteArray(), QStringLiteral("Intro"), 1700000000.5,
             {3, 5}),
        link(QString::fromUtf8("他の.txt"), QByteArray("../other/他の.txt"), QString(), 0, {40, 2}),
    };
    const auto back =
        Vx5LinkBookMark::unarchiveArray(Vx5LinkBookMark::archiveArray(links, GetParam()));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, links);
}

INSTANTIATE_TEST_SUITE_P(BothForms, BookMarkArchive,
                         ::testing::Values(Vx5ArchiveForm::Sequential, Vx5ArchiveForm::Keyed),
                         [](const ::testing::TestParamInfo<Vx5ArchiveForm> &info) {
                             return std::string(info.param == Vx5ArchiveForm::Keyed ? "keyed"
                                                                                    : "sequential");
                         });

TEST(BookMarkArchiveLayout, FixedFieldsHaveTheirByteOrder)
{
    // A range is two 4-byte numbers, location then length, with the high byte first: 0x0203
    // becomes 00 00 02 03. NotFound is stored as 7f ff ff ff, whatever its value in memory.
    EXPECT_EQ(Vx5ArchiveFields::rangeBytes({1, 0x0203}), QByteArray("\0\0\0\x01\0\0\x02\x03", 8));
    EXPECT_EQ(Vx5ArchiveFields::rangeBytes({NotFound, 0}),
              QByteArray("\x7f\xff\xff\xff\0\0\0\0", 8));
    // Identifiers go the other way round, low byte first. The double 1.0 is 0x3FF0000000000000, so
    // its last two bytes are f0 3f. Mixing up the two orders would make stored archives
    // unreadable.
    EXPECT_EQ(Vx5ArchiveFields::identifierBytes(1.0), QByteArray("\0\0\0\0\0\0\xf0\x3f", 8));
    // Seven bytes are one short of a range, and the reader returns nothing instead of a partial
    // value.
    EXPECT_FALSE(Vx5ArchiveFields::rangeFromBytes(QByteArray(7, '\0')));
}

// The one-byte marker appears in both forms, under the key "1" in the sequential one. Reading has
// to turn it back into an empty alias, or the round trip of links above would no longer compare
// equal.
TEST(BookMarkArchiveLayout, LinkWithoutAliasIsWrittenAsOneZeroByte)
{
    const Vx5LinkBookMark own =
        link(QStringLiteral("a"), QByteArray(), QStringLiteral("m"), 2, {0, 1});
    EXPECT_EQ(own.toRecord(Vx5ArchiveForm::Sequential).data(QStringLiteral("1")),
              QByteArray(1, '\0'));
    EXPECT_EQ(own.toRecord(Vx5ArchiveForm::Keyed).data(QStringLiteral("Vx5LinkMark_documentAlias")),
              QByteArray(1, '\0'));
}

TEST(BookMarkArchiveLayout, DataThatIsNoTreeGivesNothing)
{
    const auto tree = sampleTree();
    QByteArray damaged = tree->toArchive();
    damaged.truncate(damaged.size() / 2);
    // Four ways to be no tree: no bytes, foreign bytes, a real archive cut in half, and an intact
    // archive of another class. The last shows that a well-formed archive isn't enough and the
    // class must match too.
    for (const QByteArray &data :
         {QByteArray(), QByteArray("not an archive"), damaged, Vx5LinkBookMark::archiveArray({})}) {
        EXPECT_FALSE(Vx5BookMark::fromArchive(data));
    }
    // The same check in the other direction: a tree isn't accepted as a list of links.
    EXPECT_FALSE(Vx5LinkBookMark::unarchiveArray(tree->toArchive()));
}

// Builds a single chain of 300 nested nodes. Writing it succeeds; the refusal comes from the
// reader, which limits how deep a tree may be nested.
TEST(BookMarkArchiveLayout, OverlyDeepTreeIsRefused)
{
    auto root = Vx5BookMark::makeRoot();
    Vx5BookMark *deepest = root.get();
    for (int i = 0; i < 300; ++i)
        deepest = deepest->addChildBookMark(node(i + 1, QStringLiteral("n"), {0, 1}));
    EXPECT_FALSE(Vx5BookMark::fromArchive(root->toArchive()));
}

TEST(BookMarkTree, RemoveInsertAndAncestry)
{
    auto tree = sampleTree();
    Vx5BookMark *a = tree->childAt(0);
    Vx5BookMark *a2 = a->childAt(1);
    // The argument is the supposed ancestor. A2a has the root above it, so this is true; A2 is a
    // child of A, so asking A about A2 gives false.
    EXPECT_TRUE(a2->childAt(0)->isMyAncestor(tree.get()));
    EXPECT_FALSE(a->isMyAncestor(a2));

    // removeMe passes ownership to the caller and clears the parent. Ignoring the result would
    // destroy the node along with its subtree.
    std::unique_ptr<Vx5BookMark> taken = a->childAt(0)->removeMe();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->parentBookMark(), nullptr);
    EXPECT_EQ(a->childCount(), 1);
    EXPECT_FALSE(tree->removeMe()); // the root stays

    // The second argument is the sibling to insert after. A is at index 0, so A1 lands at 1 and B
    // moves on to 2.
    tree->insertChildBookMark(std::move(taken), a);
    EXPECT_EQ(tree->childAt(1)->displayName(), QString::fromUtf8("見出し A1"));
    tree->insertChildBookMark(node(9, QStringLiteral("end"), {}), a2); // not a child: at the end
    EXPECT_EQ(tree->childAt(tree->childCount() - 1)->displayName(), QStringLiteral("end"));
    // The count covers all levels below the root: A, A2, A2a, A1, B and "end". Moving A1 didn't
    // change it; the new node raised it from five to six.
    EXPECT_EQ(tree->descendantCount(), 6);
}

TEST(BookMarkTree, SortsByLocationWithLostAnchorsLastAndByNameIgnoringCase)
{
    auto root = Vx5BookMark::makeRoot();
    root->addChildBookMark(node(1, QStringLiteral("beta"), {NotFound, 0}));
    root->addChildBookMark(node(2, QStringLiteral("Alpha"), {30, 1}));
    Vx5BookMark *c = root->addChildBookMark(node(3, QStringLiteral("gamma"), {5, 1}));
    c->addChildBookMark(node(4, QStringLiteral("z"), {9, 1}));
    c->addChildBookMark(node(5, QStringLiteral("Y"), {7, 1}));

    // The locations are 5, 30 and NotFound, so the order becomes gamma, Alpha, beta. The children
    // are sorted as well: Y at 7 comes before z at 9. The pointer c is still used afterwards, so
    // sorting has to move nodes without recreating them.
    root->sortByLocation();
    EXPECT_EQ(root->childAt(0)->identifier(), 3);
    EXPECT_EQ(root->childAt(2)->identifier(), 1);
    EXPECT_EQ(c->childAt(0)->identifier(), 5);

    root->sortByName();
    EXPECT_EQ(root->childAt(0)->displayName(), QStringLiteral("Alpha"));
    EXPECT_EQ(root->childAt(1)->displayName(), QStringLiteral("beta"));
    EXPECT_EQ(c->childAt(0)->displayName(), QStringLiteral("Y"));
}

TEST(BookMarkPlaces, AnchorsFollowEditsAndComeBackFromTheTree)
{
    platform::TextStorage storage(QStringLiteral("hello world\nsecond line"));
    auto root = Vx5BookMark::makeRoot();
    root->addChildBookMark(node(11, QStringLiteral("world"), {6, 5}));
    Vx5BookMark *line = root->addChildBookMark(node(12, QStringLiteral("second"), {12, 6}));
    // The text has 23 characters, so a range from 20 with length 50 runs past its end. Restoring
    // skips it instead of clipping it, which leaves two anchors for three nodes.
    line->addChildBookMark(node(13, QStringLiteral("past the end"), {20, 50}));
    root->restoreAnchorsTo(storage);
    EXPECT_EQ(Vx5Anchors::anchorRuns(storage.attributedString()).size(), 2);

    // The offsets in the next edits build on each other. After "big " goes in, "world" starts at
    // 10 and "second" covers 16 to 21, so an insertion at 22 touches its end and extends the
    // anchor to 8 characters. Deleting the 5 characters of "world" then moves it from 16 to 11.
    storage.replaceCharacters({0, 0}, QStringLiteral("big ")); // before both
    storage.replaceCharacters({22, 0}, QStringLiteral("ly"));  // at the end of "second"
    storage.replaceCharacters({10, 5}, QString());             // "world" deleted
    // The tree doesn't follow the edits by itself. This call copies the current anchor places back
    // into the nodes, and a node whose anchor has vanished from the text gets NotFound.
    root->updateLocationFor(storage.attributedString());
    EXPECT_EQ(root->childAt(0)->range(), (Range{NotFound, 0}));
    EXPECT_EQ(root->childAt(1)->range(), (Range{11, 8}));
    EXPECT_EQ(storage.string().mid(11, 8), QStringLiteral("secondly"));
    EXPECT_EQ(root->range(), (Range{0, 0})); // the root keeps its range

    // The copy gets the plain string without attributes, so the anchors found in it can only have
    // come from the tree.
    platform::TextStorage copy(storage.string());
    root->restoreAnchorsTo(copy);
    const auto runs = Vx5Anchors::anchorRuns(copy.attributedString());
    ASSERT_EQ(runs.size(), 1); // the lost one and the one past the end get no anchor
    EXPECT_EQ(runs[0].anchor, (Vx5Anchor{12, QStringLiteral("second")}));
    EXPECT_EQ(runs[0].range, (Range{11, 8}));
}

TEST(BookMarkPlaces, LinksFollowEditsAndAreCollectedInTextOrder)
{
    platform::TextStorage storage(QStringLiteral("see Intro and Other here"));
    const Vx5LinkBookMark intro =
        link(QStringLiteral("a.txt"), {}, QStringLiteral("Intro"), 5, {4, 5});
    const Vx5LinkBookMark other =
        link(QStringLiteral("b.txt"), "alias", QStringLiteral("Other"), 0, {14, 5});
    // The links are handed over with the later one first, so the order of the result must come
    // from the text. The third link starts inside the 24 characters but ends far beyond them, and
    // is dropped.
    Vx5LinkBookMarks::setLinkBookMarks(storage, {other, intro, link({}, {}, {}, 1, {20, 99})});
    storage.replaceCharacters({0, 0}, QStringLiteral(">> "));
    // Once ">> " is in front, "Intro" covers 7 to 11. Colouring 9 to 11 leaves two attribute runs
    // with the same link, and collecting must join them into one link of length 5.
    storage.addAttribute({9, 3}, QStringLiteral("colour"), 1); // splits the "Intro" run

    const auto links = Vx5LinkBookMarks::linkBookMarkArray(storage.attributedString());
    ASSERT_EQ(links.size(), 2);
    EXPECT_EQ(links[0].markName, QStringLiteral("Intro"));
    EXPECT_EQ(links[0].range, (Range{7, 5}));
    EXPECT_EQ(links[1].documentAlias, QByteArray("alias"));
    EXPECT_EQ(links[1].range, (Range{17, 5}));
}

// Two anchors made in direct succession must still get rising identifiers. Text anchors and tree
// nodes are matched by identifier, so a repeated one would tie a bookmark to the wrong place.
TEST(BookMarkPlaces, NewAnchorsHaveDistinctIdentities)
{
    const Vx5Anchor first = Vx5Anchor::make();
    const Vx5Anchor second = Vx5Anchor::make();
    EXPECT_LT(first.identifier, second.identifier);
    EXPECT_GT(first.identifier, 1.6e9);
}
