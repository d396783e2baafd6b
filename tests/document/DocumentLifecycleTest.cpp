// Documents as tabs: the transient untitled document, lookup by path, the edited state.
#include "document/Vx5Document.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "support/EditorFixture.h"
#include "support/EventLoopWaits.h"
#include "windows/Vx6TabView.h"
#include "windows/Vx6TabViewItem.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QFile>
#include <QTest>

// Opens, edits and closes documents and checks what becomes of their tabs, windows and edited
// state. Passing true to openUntitled makes a transient document, whose tab the next opened file
// may take over as long as nothing has touched it. Part of this work finishes in the event loop,
// so tests call settle() or wait before they look at the outcome. A document that may be deleted
// in between is watched through a QPointer.
class DocumentLifecycle : public EditorFixture
{
};

TEST_F(DocumentLifecycle, OpenedFileReplacesTheUntouchedUntitledDocumentInPlace)
{
    Vx5Document *untitled = Vx5Document::openUntitled(true, nullptr);
    ASSERT_TRUE(untitled);
    // A QPointer turns null when its object is destroyed, so the release can be checked without
    // reading a dangling pointer.
    QPointer<Vx5Document> watched = untitled;
    // Fetched now, because untitled may no longer exist once the file is open.
    Vx6WindowController *controller = untitled->windowController();
    EXPECT_TRUE(Vx5Document::doesExistTransientDocument());

    const QString path = makeFile(QStringLiteral("a.txt"));
    Vx5Document *opened = Vx5Document::openDocumentWithPath(path, windowControllerForOpening());
    ASSERT_TRUE(opened);
    settle();
    // The same controller, one tab and one window together show that the file took over the
    // existing place and was not put beside it.
    EXPECT_EQ(opened->windowController(), controller);
    EXPECT_EQ(controller->tabView()->numberOfTabViewItems(), 1);
    EXPECT_EQ(Vx6TabbedWindow::orderedWindows().size(), 1);
    EXPECT_TRUE(watched.isNull()); // the untitled document was released
    EXPECT_FALSE(Vx5Document::transientDocument());
}

TEST_F(DocumentLifecycle, TouchedOrResizedUntitledDocumentIsNotReplaced)
{
    struct Row
    {
        const char *what;
        std::function<void(Vx5Document *)> touch;
    };
    const Row rows[] = {
        {"edited", [](Vx5Document *d) { d->setDocumentEdited(true); }},
        {"resized",
         [](Vx5Document *d) { d->window()->resize(d->window()->size() + QSize(40, 0)); }},
        {"a tab closed elsewhere",
         [](Vx5Document *) {
             // Nothing happens to the row's own document here; opening and closing a tab in
             // another window is enough to keep it from being replaced.
             Vx5Document *other = Vx5Document::openUntitled(false, newWindowController());
             other->close();
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        QPointer<Vx5Document> untitled = Vx5Document::openUntitled(true, nullptr);
        row.touch(untitled);
        settle();
        Vx5Document *opened = Vx5Document::openDocumentWithPath(makeFile(QStringLiteral("b.txt")),
                                                                windowControllerForOpening());
        settle();
        ASSERT_TRUE(opened);
        // Fatal, since the next check calls through the pointer and would crash if the document
        // had been replaced.
        ASSERT_FALSE(untitled.isNull());
        EXPECT_NE(opened->tabViewItem(), untitled->tabViewItem());
        // A new row must not find documents of the row before. Running both by hand keeps the
        // calls paired, because the framework's own TearDown then matches the last SetUp.
        TearDown();
        SetUp();
    }
}

TEST_F(DocumentLifecycle, OpeningAnOpenFileBringsItsTabForward)
{
    const QString path = makeFile(QStringLiteral("c.txt"));
    Vx5Document *first = Vx5Document::openDocumentWithPath(path, newWindowController());
    Vx5Document *second = Vx5Document::openUntitled(false, first->windowController());
    // Brings the second tab forward, so that the later check can tell whether opening the file
    // again changes the current tab.
    second->makeFirstResponder();
    EXPECT_EQ(first->windowController()->currentDocument(), second);

    // The "/./" makes a different string for the same file, so a bare comparison of paths would
    // open it a second time.
    const QString samePathOtherSpelling = temporaryFolder() + QStringLiteral("/./c.txt");
    EXPECT_EQ(Vx5Document::openDocumentWithPath(samePathOtherSpelling, nullptr), first);
    EXPECT_EQ(first->windowController()->currentDocument(), first);
    EXPECT_EQ(first->windowController()->tabView()->numberOfTabViewItems(), 2);
}

TEST_F(DocumentLifecycle, DocumentForPathFollowsSymbolicLinks)
{
    const QString path = makeFile(QStringLiteral("real.txt"));
    const QString link = temporaryFolder() + QStringLiteral("/link.txt");
    ASSERT_TRUE(QFile::link(path, link));
    Vx5Document *document = Vx5Document::openDocumentWithPath(link, nullptr);
    ASSERT_TRUE(document);
    // The document keeps the resolved target and not the link, which is why the lookup by the real
    // path finds it.
    EXPECT_EQ(document->documentName(), Vx5Document::cleanedUpPath(path));
    EXPECT_EQ(Vx5Document::documentForPath(path), document);
    EXPECT_EQ(Vx5Document::documentForPath(temporaryFolder() + QStringLiteral("/none.txt")),
              nullptr);
}

TEST_F(DocumentLifecycle, MissingFileOpensNothingAndLeavesNoWindow)
{
    EXPECT_EQ(Vx5Document::openDocumentWithPath(temporaryFolder() + "/missing.txt", nullptr),
              nullptr);
    settle();
    EXPECT_TRUE(Vx6TabbedWindow::orderedWindows().isEmpty());
}

TEST_F(DocumentLifecycle, UndoBackToTheCleanStateClearsTheEditedMark)
{
    Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
    platform::UndoManager *undo = document->undoManager();
    int value = 0;
    // Setting a value registers its own inverse: undo calls setValue(0), which registers
    // setValue(1) in turn, and the manager keeps that for redo. old is captured by value because
    // the local is gone when the undo runs, while setValue is a named std::function so that the
    // lambda can call it again.
    std::function<void(int)> setValue = [&](int v) {
        const int old = value;
        value = v;
        undo->registerUndo([&, old] { setValue(old); });
    };
    undo->beginUndoGrouping();
    setValue(1);
    undo->endUndoGrouping();
    EXPECT_TRUE(document->isDocumentEdited());
    // The count goes 1, 0, 1 over the group, its undo and its redo, and the edited mark is set
    // whenever it is not zero.
    EXPECT_EQ(document->changeCount(), 1);
    EXPECT_TRUE(document->window()->isWindowModified());

    undo->undo();
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(document->changeCount(), 0);
    EXPECT_FALSE(document->window()->isWindowModified());

    undo->redo();
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(document->changeCount(), 1);
}

TEST_F(DocumentLifecycle, ShortMessageStaysWithoutDelayAndGoesAfterOne)
{
    Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
    // With a delay of 0 the message has no end of its own, so handling the queued events must
    // leave it in place.
    document->displayShortMessage(QStringLiteral("Not found."), Qt::red, 0);
    eventloopwaits::queuedEventsHandled();
    EXPECT_EQ(document->shortMessage(), QStringLiteral("Not found."));
    document->displayShortMessage(QStringLiteral("3 Replaced."), Qt::black, 0.02f);
    // 5000 ms is only the upper limit; the wait ends as soon as the message is empty.
    EXPECT_TRUE(QTest::qWaitFor([&] { return document->shortMessage().isEmpty(); }, 5000));
}

TEST_F(DocumentLifecycle, UniqueDisplayNameShowsTheFolderOnlyWhenNamesClash)
{
    QDir(temporaryFolder()).mkpath(QStringLiteral("one"));
    QDir(temporaryFolder()).mkpath(QStringLiteral("two"));
    Vx5Document *a = Vx5Document::openDocumentWithPath(makeFile("one/same.txt"), nullptr);
    Vx5Document *untitled = Vx5Document::openUntitled(false, nullptr);
    EXPECT_EQ(a->uniqueDisplayName(), QStringLiteral("same.txt"));
    Vx5Document *b = Vx5Document::openDocumentWithPath(makeFile("two/same.txt"), nullptr);
    // The name of a changes although only b was opened, so it has to be worked out from the
    // documents open at the moment of the call.
    EXPECT_EQ(a->uniqueDisplayName(),
              QStringLiteral("same.txt  \u2014  ") + QFileInfo(a->documentName()).absolutePath());
    EXPECT_TRUE(b->uniqueDisplayName().endsWith(QStringLiteral("/two")));
    EXPECT_EQ(untitled->uniqueDisplayName(), untitled->displayName());
}

TEST_F(DocumentLifecycle, ScriptedDocumentNeverRunsTheDidOpenStep)
{
    Vx5Document *scripted = Vx5Document::makeScriptedDocument();
    ASSERT_TRUE(scripted);
    bool opened = false;
    QObject::connect(scripted, &Vx5Document::didOpen, [&] { opened = true; });
    Vx5Document *normal = Vx5Document::openUntitled(false, nullptr);
    bool normalOpened = false;
    QObject::connect(normal, &Vx5Document::didOpen, [&] { normalOpened = true; });
    // An event that must not happen cannot be waited for. The normal document is made later, so
    // once its signal has come and the queue is empty, a signal from the scripted one would have
    // arrived too.
    EXPECT_TRUE(QTest::qWaitFor([&] { return normalOpened; }, 5000));
    eventloopwaits::queuedEventsHandled();
    EXPECT_FALSE(opened);
}
