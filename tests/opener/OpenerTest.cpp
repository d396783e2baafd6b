// The real openVelloxX against the editor's D-Bus service on a private bus: the documents and
// tabs it opens, the paths it sends, its exit status and messages.
#include "OpenerRun.h"
#include "support/PrivateBus.h"

#include "app/Vx5Application.h"
#include "app/Vx5DocumentController.h"
#include "app/Vx5SingleInstance.h"
#include "document/Vx5Document.h"
#include "support/EditorFixture.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <memory>

class Opener : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        ASSERT_TRUE(m_bus.isRunning());
        m_editor = std::make_unique<Vx5SingleInstance>(Vx5SingleInstance::defaultServiceName(),
                                                       m_bus.connect("opener-test-editor"));
        // From here the opener can find the editor by name. The load handler follows before any
        // opener runs, and it passes each file on to the application's real loading code.
        ASSERT_TRUE(m_editor->becomePrimary());
        m_editor->setLoadHandler(&Vx5Application::load);
    }

    void TearDown() override
    {
        // The editor leaves the bus before the fixture is torn down, so no load can arrive in
        // between. A test that has already reset it loses nothing here.
        m_editor.reset();
        EditorFixture::TearDown();
    }

    OpenerRun runOpener(const QStringList &arguments, const QString &folder = QDir::tempPath())
    {
        const OpenerRun run = runOpenerOn(m_bus, arguments, folder);
        // The opener is finished once it has its answers, but window work it caused may still be
        // queued here. Tests look at the windows after this.
        settle();
        return run;
    }

    PrivateBus m_bus;
    std::unique_ptr<Vx5SingleInstance> m_editor;
};

TEST_F(Opener, FilesBeforeTheSwitchGetWindowsFilesAfterItTabsOfTheFrontWindow)
{
    makeFile("a.txt");
    makeFile("b.txt");
    makeFile("c.txt");
    const OpenerRun run = runOpener({"a.txt", "-t", "b.txt", "c.txt"}, temporaryFolder());
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    // a.txt opens a window, which is then the front one, and the two files after the switch join
    // it as tabs in the order given.
    EXPECT_EQ(windowsAndTabs(), (QList<QStringList>{{"a.txt", "b.txt", "c.txt"}}));
}

TEST_F(Opener, WithoutTheSwitchEachFileGetsAWindow)
{
    makeFile("a.txt");
    makeFile("b.txt");
    const OpenerRun run = runOpener({"a.txt", "b.txt"}, temporaryFolder());
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_EQ(windowsAndTabs(), (QList<QStringList>{{"a.txt"}, {"b.txt"}}));
}

TEST_F(Opener, ALongerSwitchWithNoWindowOpenMakesOneWindowOfTabs)
{
    makeFile("a.txt");
    makeFile("b.txt");
    // With no window to join, a.txt has to create one despite the switch, and b.txt then finds it.
    const OpenerRun run = runOpener({"-tx", "a.txt", "b.txt"}, temporaryFolder());
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_EQ(windowsAndTabs(), (QList<QStringList>{{"a.txt", "b.txt"}}));
}

TEST_F(Opener, UnusualAndRelativePathsReachTheEditorUnchanged)
{
    const QStringList paths = {makeFile("quo\"te.txt"), makeFile("back\\slash.txt"),
                               makeFile("line\nfeed.txt")};
    QDir(temporaryFolder()).mkdir("sub");
    const QString relative = makeFile("sub/rel.txt");
    // The opener runs inside sub, so "rel.txt" can reach the editor as the right file only if it
    // is resolved against the working directory.
    const OpenerRun run =
        runOpener(paths + QStringList{"rel.txt"}, temporaryFolder() + QStringLiteral("/sub"));
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    for (const QString &path : paths + QStringList{relative}) {
        const Vx5Document *document = Vx5Document::documentForPath(path);
        ASSERT_TRUE(document) << path.toStdString();
        // Documents are named by the cleaned form of their path, so the expected path goes through
        // the same function.
        EXPECT_EQ(document->documentName(), Vx5Document::cleanedUpPath(path));
    }
    // Three absolute paths and one relative: a name split at its line feed or quote would change
    // this count.
    EXPECT_EQ(Vx5DocumentController::sharedDocumentController()->countDocuments(), 4);
}

TEST_F(Opener, ARefusedFileExitsWithOneAndAMessageTheOthersStillOpen)
{
    const QString missing = temporaryFolder() + QStringLiteral("/missing.txt");
    const QString good = makeFile("good.txt");
    // Three arguments: a file that does not exist, a good one, and an empty one, which the editor
    // refuses as not absolute. The good file stands between the two failures, so its opening shows
    // that the first refusal does not stop the rest, and exit code 1 that one success does not
    // hide them.
    const OpenerRun run = runOpener({missing, good, QString()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.standardError.contains(missing)) << run.standardError.toStdString();
    EXPECT_TRUE(run.standardError.contains("Not an absolute local path"));
    EXPECT_TRUE(Vx5Document::documentForPath(good));
    EXPECT_EQ(Vx5DocumentController::sharedDocumentController()->countDocuments(), 1);
    // The refused file leaves no empty window behind.
    EXPECT_EQ(windowsAndTabs(), (QList<QStringList>{{"good.txt"}}));
}

TEST_F(Opener, NoArgumentsLogTheUsageAndOnlyActivate)
{
    // Made before the opener runs, because a spy counts only signals emitted after it was created.
    QSignalSpy activated(m_editor.get(), &Vx5SingleInstance::activateRequested);
    const OpenerRun run = runOpener({});
    // Missing arguments are no error: the usage goes to standard error, yet the exit code stays 0.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.standardError.contains("usage:  openVelloxX [-t] file1 file2...\n"));
    EXPECT_EQ(activated.count(), 1);
    EXPECT_EQ(Vx5DocumentController::sharedDocumentController()->countDocuments(), 0);
}

TEST_F(Opener, AnEditorThatCannotBeReachedExitsWithOne)
{
    m_editor.reset(); // gives up the name; nothing on the bus can start an editor
    // The file does exist, so the failure can only come from the editor being absent.
    const OpenerRun run = runOpener({makeFile("a.txt")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.standardError.contains("cannot reach Vellox X"))
        << run.standardError.toStdString();
}

TEST(OpenerLoad, ARelativePathIsRefusedByTheEditor)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    // Declared after the bus and so destroyed before it; the editor never outlives the bus it is
    // served on.
    Vx5SingleInstance editor(Vx5SingleInstance::defaultServiceName(),
                             bus.connect("opener-test-editor"));
    ASSERT_TRUE(editor.becomePrimary());
    int loads = 0;
    // Counts the loads and opens nothing. The empty string reports success, so an error in the
    // reply cannot come from this handler.
    editor.setLoadHandler([&](const QString &, bool) {
        ++loads;
        return QString();
    });
    // Called from this very process: answered directly, without the bus.
    QDBusConnection caller = bus.connect("opener-test-probe");
    QDBusMessage call = QDBusMessage::createMethodCall("org.vellox.VelloxX", "/org/vellox/VelloxX",
                                                       "org.vellox.VelloxX.Application", "Load");
    call << QVariantMap{{"path", "relative.txt"}, {"usetab", true}};
    QDBusPendingCallWatcher watcher(caller.asyncCall(call));
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(watcher.isError());
    EXPECT_EQ(watcher.error().type(), QDBusError::InvalidArgs);
    // The path is checked before the handler is called, so a refused path never reaches the
    // loading code.
    EXPECT_EQ(loads, 0);
}

// The editor not running: the opener's first call starts it through D-Bus activation.
TEST(OpenerActivation, StartsTheEditorWhichTakesTheFiles)
{
    // Declared before the bus, so the folder is removed only after the bus is gone.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    environment.insert("XDG_DATA_HOME", home.path() + "/.local/share");
    environment.insert("XDG_CACHE_HOME", home.path() + "/.cache");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // The environment goes to the bus because a service started by activation inherits it from the
    // bus daemon, not from the opener. That is how the editor gets the temporary home and the
    // offscreen platform.
    PrivateBus bus(environment);
    ASSERT_TRUE(bus.isRunning());
    ASSERT_TRUE(bus.installService("org.vellox.VelloxX", QStringLiteral(VX_EDITOR_PATH)));
    // 0 means that nobody owns the name. Without this check an editor that was already running
    // would look like one started by the opener.
    ASSERT_EQ(bus.ownerProcessId("org.vellox.VelloxX"), 0u);
    for (const char *name : {"a.txt", "b.txt"}) {
        QFile file(home.path() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("text\n");
    }

    const OpenerRun run = runOpenerOn(bus, {"-t", "a.txt", "b.txt"}, home.path());
    const uint editor = bus.ownerProcessId("org.vellox.VelloxX");
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    // Only an expectation: an assertion would leave the test here and the started editor would
    // never be ended below.
    EXPECT_NE(editor, 0u);
    // The started editor answers for real: a file it cannot open is refused.
    const OpenerRun refused = runOpenerOn(bus, {"missing.txt"}, home.path());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.standardError.contains("missing.txt"));
    // kill() with process id 0 would signal this test's own process group, so the id has to be
    // checked first.
    if (editor != 0) {
        kill(pid_t(editor), SIGTERM);
        // The editor's files go with the home folder: let it end first.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return bus.ownerProcessId("org.vellox.VelloxX") == 0; }, 10000));
    }
}
