// The documents a launch starts with, and the list of the saved documents written at quit.
#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "support/EditorFixture.h"
#include "support/RowNames.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>

// Checks the saved-documents list from both ends: quitting writes one entry per window holding the
// paths of its saved documents, and starting reads that file into new windows and deletes it. The
// Vx5StartUpMode setting decides whether the list is used, so tests set it before they drive the
// shared controller. writeList() plants a list as an earlier run would leave it, and writtenList()
// reads back what the controller left at the same path. openNamesByWindow() gives the open windows
// the same nested shape, so both can be compared with plain literals.
class StartUpDocuments : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        QFile::remove(listPath());
        platform::UserDefaults::standard().setBool(QStringLiteral("Vx5PlainText"), true);
    }
    void TearDown() override
    {
        // The list goes last, so one written while the base fixture tears down does not reach the
        // next test.
        EditorFixture::TearDown();
        QFile::remove(listPath());
    }

    static Vx5DocumentController *controller()
    {
        return Vx5DocumentController::sharedDocumentController();
    }
    static QString listPath() { return Vx5DocumentController::lastDocumentsConfigurationPath(); }
    // Mode 1 is the one that writes the list at quit and reads it at start; 0 starts with an
    // untitled document and 2 with nothing.
    static void setMode(int mode)
    {
        platform::UserDefaults::standard().setInteger(QStringLiteral("Vx5StartUpMode"), mode);
    }
    // The list as written: per window, the paths of its documents.
    static QList<QStringList> writtenList()
    {
        QList<QStringList> windows;
        const platform::PropertyListReadResult read = platform::PropertyList::readFile(listPath());
        // A missing or unparsable file also gives an empty result, so tests that expect no list
        // check that the file does not exist instead.
        if (!read)
            return windows;
        for (const QVariant &window : read.value->toList())
            windows.append(window.toStringList());
        return windows;
    }
    void writeList(const QList<QStringList> &windows)
    {
        // Each window stays one nested element: {{a}, {b, c}} is written as two entries, not three
        // paths. A failed write ends only this helper, and the calling test runs on.
        QVariantList list;
        for (const QStringList &paths : windows)
            list.append(QVariant(paths));
        ASSERT_TRUE(
            platform::PropertyList::writeFile(listPath(), list, platform::PropertyListFormat::Xml));
    }
    // With a null window controller the document finds its own window; passing the controller of
    // an open document adds a tab beside it.
    Vx5Document *openSaved(const QString &name, Vx6WindowController *windowController)
    {
        controller()->initPropertiesFromDefaults();
        return Vx5Document::openDocumentWithPath(makeFile(name), windowController);
    }
    // The list holds cleaned paths, so expected paths built from the temporary folder must pass
    // through the same function before they are compared.
    static QString cleaned(const QString &path) { return Vx5Document::cleanedUpPath(path); }
    // The document names of every window, back-most window first.
    static QList<QStringList> openNamesByWindow()
    {
        QList<QStringList> windows;
        for (Vx6TabbedWindow *window : controller()->docWindows()) {
            // Untitled documents get one fixed word, so expectations do not depend on the title
            // the editor gives them.
            QStringList names;
            for (Vx5Document *document : Vx5Document::documentsForWindow(window))
                names.append(document->isUntitled() ? QStringLiteral("untitled")
                                                    : document->displayName());
            windows.append(names);
        }
        return windows;
    }
};

// The parameter is the start-up mode. Mode 1 is left out because it keeps a list at quit.
class QuitInOtherModes : public StartUpDocuments, public ::testing::WithParamInterface<int>
{
};

TEST_P(QuitInOtherModes, RemovesTheListAndWritesNone)
{
    setMode(GetParam());
    openSaved("a.txt", nullptr);
    // The open saved document is something quitting could list, and the planted file is something
    // it must delete, so a missing file afterwards proves both.
    writeList({{"/old/one.txt"}});
    EXPECT_EQ(controller()->applicationShouldTerminate(), Vx5DocumentController::TerminateNow);
    EXPECT_FALSE(QFileInfo::exists(listPath()));
}

INSTANTIATE_TEST_SUITE_P(Modes, QuitInOtherModes, ::testing::Values(0, 2),
                         [](const ::testing::TestParamInfo<int> &info) {
                             // The suffix becomes part of the test name, giving mode0 and mode2.
                             return "mode" + std::to_string(info.param);
                         });

TEST_F(StartUpDocuments, QuitInModeOneWithOnlyUntitledDocumentsWritesNone)
{
    setMode(1);
    Vx5Document::openUntitled(false, nullptr);
    controller()->saveLastDocumentsConfiguration();
    EXPECT_FALSE(QFileInfo::exists(listPath()));
}

TEST_F(StartUpDocuments, OneSavedAndTwoUntitledTabsGiveAOnePathElement)
{
    setMode(1);
    Vx5Document::openUntitled(false, nullptr);
    // Taking the controller of the first untitled document puts all three tabs in one window, with
    // the saved one in the middle. Three tabs must then give a single entry with a single path.
    Vx6WindowController *windowController = controller()->documents().first()->windowController();
    openSaved("saved.txt", windowController);
    Vx5Document::openUntitled(false, windowController);
    controller()->saveLastDocumentsConfiguration();
    const QList<QStringList> expected = {{cleaned(temporaryFolder() + "/saved.txt")}};
    EXPECT_EQ(writtenList(), expected);
}

TEST_F(StartUpDocuments, AWindowListsItsSavedDocumentsInTabOrder)
{
    setMode(1);
    // The names run against the alphabet, so a list sorted by name would come out reversed and
    // fail.
    Vx5Document *first = openSaved("b-first.txt", nullptr);
    openSaved("a-second.txt", first->windowController());
    controller()->saveLastDocumentsConfiguration();
    const QList<QStringList> expected = {{cleaned(temporaryFolder() + "/b-first.txt"),
                                          cleaned(temporaryFolder() + "/a-second.txt")}};
    EXPECT_EQ(writtenList(), expected);
}

TEST_F(StartUpDocuments, WindowsAreListedBackMostFirst)
{
    setMode(1);
    Vx5Document *back = openSaved("back.txt", newWindowController());
    Vx5Document *front = openSaved("front.txt", newWindowController());
    Vx5Document::openUntitled(false, newWindowController()); // contributes nothing
    front->showWindow();
    // orderedWindows() starts at the front while the list starts at the back, so the window first
    // here must be last in the file. The window with only an untitled document adds no empty
    // entry.
    ASSERT_EQ(Vx6TabbedWindow::orderedWindows().first(), front->window());
    controller()->saveLastDocumentsConfiguration();
    const QList<QStringList> expected = {{cleaned(back->documentName())},
                                         {cleaned(front->documentName())}};
    EXPECT_EQ(writtenList(), expected);
}

TEST_F(StartUpDocuments, TheListIsReadIntoNewWindowsAndRemoved)
{
    const QString a = makeFile("a.txt"), b = makeFile("b.txt"), c = makeFile("c.txt");
    writeList({{a}, {b, c}});
    EXPECT_TRUE(controller()->recoverLastDocumentsConfiguration());
    EXPECT_FALSE(QFileInfo::exists(listPath()));
    // The first entry ends up back-most, the same order in which the list is written, so a quit
    // and a start keep the stacking.
    const QList<QStringList> expected = {{"a.txt"}, {"b.txt", "c.txt"}};
    EXPECT_EQ(openNamesByWindow(), expected);
}

TEST_F(StartUpDocuments, AnUnreadableListOpensNothingAndIsRemoved)
{
    QFile file(listPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no list");
    file.close();
    // The result is false, yet the file is removed all the same, so the next start does not meet
    // the same broken list.
    EXPECT_FALSE(controller()->recoverLastDocumentsConfiguration());
    EXPECT_FALSE(QFileInfo::exists(listPath()));
    EXPECT_EQ(controller()->countDocuments(), 0);
}

struct UntitledCase
{
    const char *label;
    int mode;
    bool withList;
    QList<QStringList> windows; // what is open afterwards
    // Expected just in the rows where starting up makes the untitled document itself.
    bool transient;
};

class StartUpChoice : public StartUpDocuments, public ::testing::WithParamInterface<UntitledCase>
{
};

TEST_P(StartUpChoice, OpensWhatTheModeSays)
{
    const UntitledCase &c = GetParam();
    setMode(c.mode);
    if (c.withList)
        writeList({{makeFile("previous.txt")}});
    // True comes back in every row, even in mode 2 where no window opens, so the result does not
    // tell whether a document was made.
    EXPECT_TRUE(controller()->applicationOpenUntitledFile());
    EXPECT_EQ(openNamesByWindow(), c.windows);
    EXPECT_EQ(Vx5Document::transientDocument() != nullptr, c.transient);
}

// The mode 0 and mode 2 rows plant a list too, to show that it is ignored there. Mode 1 without a
// list falls back to an untitled document.
INSTANTIATE_TEST_SUITE_P(
    Modes, StartUpChoice,
    ::testing::Values(UntitledCase{"mode0", 0, true, {{"untitled"}}, true},
                      UntitledCase{"mode1WithList", 1, true, {{"previous.txt"}}, false},
                      UntitledCase{"mode1WithoutList", 1, false, {{"untitled"}}, true},
                      UntitledCase{"otherMode", 2, true, {}, false}),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(StartUpDocuments, ModeOneWhoseFilesAllFailStillOpensAnUntitledDocument)
{
    setMode(1);
    writeList({{temporaryFolder() + "/gone.txt"}});
    // gone.txt is never created, so opening it fails; the alert's answer is set beforehand. The
    // untitled document must follow from nothing having opened, not from the list being absent.
    answerAlerts({0});
    EXPECT_TRUE(controller()->applicationOpenUntitledFile());
    const QList<QStringList> expected = {{"untitled"}};
    EXPECT_EQ(openNamesByWindow(), expected);
}

TEST_F(StartUpDocuments, NothingMoreOpensWhenADocumentIsAlreadyOpen)
{
    setMode(0);
    // Mode 0 would otherwise add an untitled document, so the count staying at 1 shows that the
    // open one prevents it.
    openSaved("a.txt", nullptr);
    EXPECT_TRUE(controller()->applicationOpenUntitledFile());
    EXPECT_EQ(controller()->countDocuments(), 1);
}

TEST_F(StartUpDocuments, LaunchWithADocumentInModeOneAlsoOpensThePreviousRuns)
{
    setMode(1);
    writeList({{makeFile("previous.txt")}});
    controller()->applicationOpenFiles({makeFile("given.txt")});
    controller()->applicationDidFinishLaunching();
    // The previous run's list is opened as the very last step, after the given file, which makes
    // two documents in all.
    const QStringList lastSteps = {"didFinishLaunching", "checkBackups", "openLastOpenedFile"};
    EXPECT_EQ(controller()->launchSteps().mid(controller()->launchSteps().size() - 3), lastSteps);
    EXPECT_EQ(controller()->countDocuments(), 2);
    EXPECT_FALSE(QFileInfo::exists(listPath()));
}

TEST_F(StartUpDocuments, QuitAndLaunchAgainBringsTheDocumentsBack)
{
    setMode(1);
    Vx5Document *first = openSaved("one.txt", newWindowController());
    openSaved("two.txt", first->windowController());
    openSaved("three.txt", newWindowController());
    EXPECT_EQ(controller()->applicationShouldTerminate(), Vx5DocumentController::TerminateNow);
    // Closing has to finish first: a document still open would show up in openNamesByWindow() and
    // pass for one brought back from the list.
    settle();
    ASSERT_EQ(controller()->countDocuments(), 0);

    controller()->applicationOpenUntitledFile();
    const QList<QStringList> expected = {{"one.txt", "two.txt"}, {"three.txt"}};
    EXPECT_EQ(openNamesByWindow(), expected);
}

TEST_F(StartUpDocuments, AFailedWriteKeepsThePreviousList)
{
    setMode(1);
    writeList({{"/previous.txt"}});
    const QList<QStringList> before = writtenList();
    // Opened before the limit is set, because creating the file is a write as well. Its name alone
    // is longer than the 16 bytes allowed below, so the new list cannot fit.
    Vx5Document *document = openSaved(QStringLiteral("a-document-with-a-long-name.txt"), nullptr);
    ASSERT_TRUE(document);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error the controller can handle.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old;
    // Just the soft limit is lowered; an unprivileged process may raise it again up to the
    // untouched hard limit.
    limit.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &limit);
    controller()->saveLastDocumentsConfiguration();
    // The limit covers every file the process writes, so it is lifted before the test goes on.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, handler);
    EXPECT_EQ(writtenList(), before);
}
