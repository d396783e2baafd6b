// The bookmark drag types: dragged nodes survive the clipboard with their subtrees and
// malformed data gives nothing; a mark record names an open document of this process and
// nothing else; an alias record finds its file by the relative path first.
#include "document/Vx5AliasRecord.h"
#include "document/Vx5BookmarkPasteboard.h"
#include "document/Vx5Document.h"
#include "support/EditorFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMimeData>

using platform::Range;

namespace {

class BookmarkPasteboard : public EditorFixture
{
};

// One chain of three levels, so a reader that restored only direct children would lose the
// grandchild.
std::unique_ptr<Vx5BookMark> smallTree()
{
    auto top = std::make_unique<Vx5BookMark>(10.5, QStringLiteral("top"), Range{0, 3});
    Vx5BookMark *child = top->addChildBookMark(
        std::make_unique<Vx5BookMark>(11.5, QStringLiteral("child"), Range{4, 2}));
    child->addChildBookMark(
        std::make_unique<Vx5BookMark>(12.5, QStringLiteral("grandchild"), Range{7, 1}));
    return top;
}

TEST_F(BookmarkPasteboard, DraggedNodesComeBackWithTheirSubtrees)
{
    const auto tree = smallTree();
    const Vx5BookMark other(20, QStringLiteral("other"), Range{9, 1});
    QMimeData data;
    // The nodes are only borrowed for writing, which is why one of them can live on the stack. No
    // source document is given, so asking for it at the end yields null.
    Vx5BookmarkPasteboard::writeBookmarks(&data, {tree.get(), &other});
    ASSERT_TRUE(Vx5BookmarkPasteboard::hasBookmarks(&data));
    const auto nodes = Vx5BookmarkPasteboard::readBookmarks(&data);
    ASSERT_TRUE(nodes);
    ASSERT_EQ(nodes->size(), 2u);
    const Vx5BookMark &top = *nodes->at(0);
    EXPECT_EQ(top.displayName(), QStringLiteral("top"));
    EXPECT_EQ(top.identifier(), 10.5);
    ASSERT_EQ(top.childCount(), 1);
    // The parent must be the newly read node. A pointer back to the original tree would be valid
    // only by chance and only in this process.
    EXPECT_EQ(top.childAt(0)->parentBookMark(), &top);
    ASSERT_EQ(top.childAt(0)->childCount(), 1);
    EXPECT_EQ(top.childAt(0)->childAt(0)->displayName(), QStringLiteral("grandchild"));
    EXPECT_EQ(top.childAt(0)->childAt(0)->range(), (Range{7, 1}));
    EXPECT_EQ(nodes->at(1)->displayName(), QStringLiteral("other"));
    EXPECT_EQ(Vx5BookmarkPasteboard::bookmarksSourceDocument(&data), nullptr);
}

TEST_F(BookmarkPasteboard, DraggedNodesNameTheirDocumentWhileItIsOpen)
{
    Vx5Document *source = Vx5Document::openUntitled(false, nullptr);
    ASSERT_TRUE(source);
    ASSERT_TRUE(waitUntilOpened({source}));
    const auto tree = smallTree();
    QMimeData data;
    Vx5BookmarkPasteboard::writeBookmarks(&data, {tree.get()}, source);
    // The document comes from a lookup among the open ones. The data keeps its reference after the
    // close below, but the same lookup then gives null instead of a dangling pointer.
    EXPECT_EQ(Vx5BookmarkPasteboard::bookmarksSourceDocument(&data), source);
    EXPECT_FALSE(Vx5BookmarkPasteboard::hasMarkRecord(&data)); // not a text selection
    source->close();
    settle();
    EXPECT_EQ(Vx5BookmarkPasteboard::bookmarksSourceDocument(&data), nullptr);
}

TEST_F(BookmarkPasteboard, MalformedBookmarkDataGivesNothing)
{
    const auto tree = smallTree();
    const QByteArray good = Vx5BookMark::archiveArray({tree.get()});
    // The replaced class name has the same length as the real one, 11 characters, so the archive's
    // layout stays intact and the name is the one thing wrong with it.
    const QList<QByteArray> bad = {
        QByteArray(),
        QByteArray("not an archive"),
        good.left(good.size() / 2),
        Vx5BookMark::archiveArray({}).replace("Vx5BookMark", "Vx5Other___"),
        tree->toArchive(), // one node, not an array
    };
    for (const QByteArray &bytes : bad) {
        QMimeData data;
        data.setData(Vx5BookmarkPasteboard::bookmarksMimeType(), bytes);
        const auto nodes = Vx5BookmarkPasteboard::readBookmarks(&data);
        // Both a missing result and an empty array count as "nothing", so callers have to check
        // for the two.
        EXPECT_TRUE(!nodes || nodes->empty()) << bytes.left(40).toStdString();
    }
    QMimeData none;
    none.setText(QStringLiteral("text"));
    EXPECT_FALSE(Vx5BookmarkPasteboard::readBookmarks(&none));
}

TEST_F(BookmarkPasteboard, MarkRecordNamesOnlyALiveDocumentOfThisProcess)
{
    Vx5Document *first = Vx5Document::openUntitled(false, nullptr);
    Vx5Document *second = Vx5Document::openUntitled(false, nullptr);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(waitUntilOpened({first, second}));
    EXPECT_NE(first->serial(), second->serial());
    EXPECT_NE(first->serial(), 0u);

    QMimeData data;
    // The record holds a process id, a document serial and a range, and no pointer. It survives
    // being turned into bytes, and document() looks the serial up afresh on each call.
    const Vx5MarkRecord record = Vx5MarkRecord::forDocument(second, Range{3, 4});
    Vx5BookmarkPasteboard::writeMarkRecord(&data, record);
    const auto read = Vx5BookmarkPasteboard::readMarkRecord(&data);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, record);
    EXPECT_EQ(read->document(), second);
    EXPECT_EQ(read->range, (Range{3, 4}));

    // Same serial, other process: serials have a meaning only within one process, so the process
    // id must be checked before the lookup.
    Vx5MarkRecord elsewhere = record;
    elsewhere.processId = QCoreApplication::applicationPid() + 1;
    EXPECT_EQ(elsewhere.document(), nullptr);
    Vx5MarkRecord unknown = record;
    unknown.documentSerial = second->serial() + 1000;
    EXPECT_EQ(unknown.document(), nullptr);

    // The serial is read before the close, because the document object may not be used afterwards.
    // Serials start above 0 and the closed one must no longer resolve, even though another
    // document is still open.
    const quint64 gone = first->serial();
    first->close();
    settle();
    Vx5MarkRecord closed = record;
    closed.documentSerial = gone;
    EXPECT_EQ(closed.document(), nullptr);
}

TEST_F(BookmarkPasteboard, MalformedMarkRecordsGiveNothing)
{
    const QByteArray good = Vx5MarkRecord{1, 2, Range{3, 4}}.toBytes();
    EXPECT_EQ(good.size(), 24);
    // A record has exactly 24 bytes, so half of one and one with an extra byte are both refused.
    // Twenty-four bytes of 0xff have the right length but are refused for their content.
    for (const QByteArray &bytes :
         {QByteArray(), good.left(12), good + "x", QByteArray(24, '\xff')}) {
        EXPECT_FALSE(Vx5MarkRecord::fromBytes(bytes)) << bytes.toHex().toStdString();
    }
}

TEST_F(BookmarkPasteboard, AliasRecordPrefersTheRelativePath)
{
    const QString folder = temporaryFolder();
    QDir(folder).mkpath(QStringLiteral("a/sub"));
    const QString linking = makeFile(QStringLiteral("a/linking.txt"));
    const QString target = makeFile(QStringLiteral("a/sub/target.txt"));
    // Stores two paths to the target: one relative to the folder of the linking file, here
    // "sub/target.txt", and the absolute one.
    const QByteArray alias = Vx5AliasRecord::make(target, linking);
    const auto paths = Vx5AliasRecord::read(alias);
    ASSERT_TRUE(paths);
    EXPECT_EQ(paths->relative, QStringLiteral("sub/target.txt"));
    EXPECT_EQ(Vx5AliasRecord::resolve(alias, linking), target);

    // The folder moved as a whole: the relative path still leads there.
    ASSERT_TRUE(QDir(folder).rename(QStringLiteral("a"), QStringLiteral("b")));
    const QString moved = folder + QStringLiteral("/b/linking.txt");
    EXPECT_EQ(Vx5AliasRecord::resolve(alias, moved), folder + QStringLiteral("/b/sub/target.txt"));
    // Only the linking file moved: the absolute path is gone too, so nothing resolves.
    EXPECT_FALSE(Vx5AliasRecord::resolve(alias, folder + QStringLiteral("/elsewhere/x.txt")));

    // With no linking file there is nothing to be relative to, and the absolute path is the one
    // that resolves from anywhere.
    const QString absoluteTarget = makeFile(QStringLiteral("abs.txt"));
    const QByteArray absolute = Vx5AliasRecord::make(absoluteTarget, QString());
    EXPECT_EQ(Vx5AliasRecord::resolve(absolute, folder + QStringLiteral("/nowhere/y.txt")),
              absoluteTarget);
    // The lone zero byte is what a link without an alias is archived as. The other two are a tag
    // with no paths after it and paths behind a foreign tag.
    for (const QByteArray &bad :
         {QByteArray(1, '\0'), QByteArray("VelloxAlias1"), QByteArray("Other\0a\0/b", 10)})
        EXPECT_FALSE(Vx5AliasRecord::resolve(bad, linking));
}

} // namespace
