// External-editor clients on a private bus: they hand the editor files with a token and hear of
// every save and of the closing, on their own bus name only.
#include "FakeBusPeers.h"
#include "names/Vx5MenuTags.h"
#include "support/PrivateBus.h"

#include "app/Vx5Application.h"
#include "app/Vx5DocumentController.h"
#include "app/Vx5ExternalEditorRequests.h"
#include "app/Vx5MainMenu.h"
#include "app/Vx5SingleInstance.h"
#include "document/Vx5Document.h"
#include "document/Vx5DocumentCallers.h"
#include "plugins/Vx5PluginInstall.h"
#include "support/DocumentControllerAccess.h"
#include "support/EditorFixture.h"
#include "support/FileTestHelpers.h"
#include "support/MenuDriving.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"

#include <QDBusConnectionInterface>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <memory>
#include <optional>

namespace {
// Plays both sides of the external-editor protocol in one process: the editor's service and two
// clients, each on its own connection to a private bus. A client's open request attaches a record
// to the document, with the client's bus name, its token and a custom path. Saving and closing
// through the menus then send notices based on that record. The second client is mostly a
// bystander that must hear nothing, and in the queue test it asks for a file too. Answers travel
// over the bus, so the tests wait for them before counting.
constexpr int kExternalSaveTag = menutag::file::save;
constexpr int kExternalCloseTabTag = menutag::file::closeTab;

// The record of the client a document is from; empty when it is from none.
Vx5ExternalEditorRecord recordOf(const Vx5Document *document)
{
    // A document opened in another way may have no callers object, and that reads as an empty
    // record.
    const Vx5DocumentCallers *callers = Vx5DocumentCallers::find(document);
    return callers ? callers->externalEditorRecord() : Vx5ExternalEditorRecord();
}

// Reads the name from the kernel, which cuts it to 15 characters and adds a newline that is
// trimmed here. The fake client lives in this process, so this is also the client's process name.
QString ownProcessName()
{
    QFile comm(QStringLiteral("/proc/self/comm"));
    return comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed()
                                          : QString();
}
} // namespace

// Sets up an editor that owns the service name, and two clients. The name must be taken and the
// load handler set before a client sends its first request.
class ExternalEditor : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        ASSERT_TRUE(m_bus.isRunning());
        m_editor = std::make_unique<Vx5SingleInstance>(Vx5SingleInstance::defaultServiceName(),
                                                       m_bus.connect("opener-test-editor"));
        ASSERT_TRUE(m_editor->becomePrimary());
        m_editor->setLoadHandler(&Vx5Application::load);
        m_client = std::make_unique<FakeExternalEditorClient>(m_bus, "exteditor-client");
        m_bystander = std::make_unique<FakeExternalEditorClient>(m_bus, "exteditor-bystander");
    }

    void TearDown() override
    {
        m_client.reset();
        m_bystander.reset();
        // The installer set by the queue test refers to a local variable of that test, so it must
        // not stay in place afterwards.
        Vx5PluginInstall::setInstaller(nullptr);
        EditorFixture::TearDown();
        m_editor.reset();
    }

    // The menu item as the user reaches it: its menu opened, then chosen.
    static void choose(Vx5Document *document, int tag)
    {
        QAction *action = menudriving::shownItem(document->window()->menuBar(), tag);
        // A failed assertion leaves only this helper, not the test that called it; the checks
        // after the call then fail on their own.
        ASSERT_TRUE(action) << tag;
        ASSERT_TRUE(action->isEnabled()) << tag;
        action->trigger();
        settle();
    }

    // Types at the caret of the first text view. It waits until the document counts as edited, so
    // that a save chosen next has a change to write.
    static void type(Vx5Document *document, const QString &text)
    {
        auto *view = document->splitView()->firstTextView();
        view->setFocus();
        QTest::keyClicks(view, text);
        ASSERT_TRUE(waitFor([&] { return document->isDocumentEdited(); }));
    }

    // Returns null if the file was not opened, which the callers assert. The reply is checked with
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    Vx5Document *openThroughClient(const QString &path, const QByteArray &token)
    {
        const QDBusMessage reply = m_client->openFiles({path}, token, "ftp://host/dir/a.txt");
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        // The call's answer may come after the did-open step: typing does not wait for it.
        return Vx5Document::documentForPath(path);
    }

    // Declared first and so destroyed last, after the editor and the clients that are connected
    // through it.
    PrivateBus m_bus;
    std::unique_ptr<Vx5SingleInstance> m_editor;
    std::unique_ptr<FakeExternalEditorClient> m_client;
    std::unique_ptr<FakeExternalEditorClient> m_bystander;
};

TEST_F(ExternalEditor, TwoSavesTellTheClientTwiceWithItsTokenAndTheClosingOnce)
{
    const QString path = makeFile("a.txt");
    // The length is given because the token starts with a zero byte, where a plain C string would
    // end. The literal has eight bytes, and the ninth is its own terminating zero, so the token
    // also ends in one. All nine must come back unchanged.
    const QByteArray token("\x00\x01token\xff", 9);
    Vx5Document *document = openThroughClient(path, token);
    ASSERT_TRUE(document);
    EXPECT_EQ(recordOf(document).ftpCreator, m_client->uniqueName());
    EXPECT_EQ(recordOf(document).ftpURLString, QStringLiteral("ftp://host/dir/a.txt"));

    type(document, "one ");
    choose(document, kExternalSaveTag);
    // The caret stays behind "one ", so the second text lands between it and the original "text".
    type(document, "two ");
    choose(document, kExternalSaveTag);
    EXPECT_EQ(filetest::readBytes(path), "one two text\n");
    const ClientNotice modified{QStringLiteral("FileModified"), path, token};
    ASSERT_TRUE(waitFor([&] { return m_client->notices().size() == 2; }));
    EXPECT_EQ(m_client->notices(), (QList<ClientNotice>{modified, modified}));

    choose(document, kExternalCloseTabTag);
    ASSERT_TRUE(waitFor([&] { return m_client->notices().size() == 3; }));
    EXPECT_EQ(m_client->notices().last(),
              (ClientNotice{QStringLiteral("FileClosed"), path, token}));
    // Anything sent to the wrong name would have arrived before these answers.
    ASSERT_TRUE(m_client->pingEditor());
    ASSERT_TRUE(m_bystander->pingEditor());
    // The pings have been answered by now, so a notice sent twice or to the bystander would
    // already show.
    EXPECT_EQ(m_client->notices().size(), 3);
    EXPECT_TRUE(m_bystander->notices().isEmpty());
    // Files handed over by a client do not enter the list of recent files.
    EXPECT_TRUE(controller()->recentLocalUrls().isEmpty());
    EXPECT_TRUE(alertTitles().isEmpty()) << alertTitles().join(", ").toStdString();
}

TEST_F(ExternalEditor, AfterTheClientLeftASaveSaysItIsNotRunningAndClosingIsSilent)
{
    const QString path = makeFile("gone.txt");
    Vx5Document *document = openThroughClient(path, "t");
    ASSERT_TRUE(document);
    // Taken before the client leaves, because the probe below needs the name to ask the bus about
    // it.
    const QString clientName = m_client->uniqueName();
    m_client->leave();
    QDBusConnection probe = m_bus.connect("opener-test-probe");
    // The bus drops the name in its own time. A save made before that could still find the client
    // registered.
    ASSERT_TRUE(waitFor([&] { return !probe.interface()->isServiceRegistered(clientName); }));

    type(document, "more ");
    choose(document, kExternalSaveTag);
    EXPECT_EQ(filetest::readBytes(path), "more text\n"); // the file stays saved
    // The message names the client's process, which here is the test's own.
    EXPECT_EQ(alertTitles(), QStringList{ownProcessName() + QStringLiteral(" is not running.")});

    choose(document, kExternalCloseTabTag);
    // Still the one alert from the save: closing the document adds none.
    EXPECT_EQ(alertTitles().size(), 1);
    EXPECT_FALSE(Vx5Document::documentForPath(path));
    EXPECT_TRUE(m_bystander->notices().isEmpty());
}

TEST_F(ExternalEditor, BadRequestsAreRefusedWithErrorsAndOpenNothing)
{
    const QString path = makeFile("b.txt");
    struct Case
    {
        const char *name;
        QStringList paths;
        QByteArray token;
        QString customPath;
        QString error;
    };
    // The first two cases are one past the limits that the next test accepts: 257 bytes against
    // 256 for the token, and 256 against 255 for the custom path. The missing file is a
    // well-formed request that fails later, so it has a different error name.
    const QList<Case> cases = {
        {"token of 257 bytes",
         {path},
         QByteArray(257, 'x'),
         {},
         "org.freedesktop.DBus.Error.InvalidArgs"},
        {"custom path of 256 bytes",
         {path},
         "t",
         QString(256, 'p'),
         "org.freedesktop.DBus.Error.InvalidArgs"},
        {"relative path", {"b.txt"}, "t", {}, "org.freedesktop.DBus.Error.InvalidArgs"},
        {"no path", {}, "t", {}, "org.freedesktop.DBus.Error.InvalidArgs"},
        {"missing file", {path + ".missing"}, "t", {}, "org.vellox.VelloxX.Error.Failed"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        const QDBusMessage reply = m_client->openFiles(each.paths, each.token, each.customPath);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(reply.errorName(), each.error);
        // Gives an open that was wrongly queued the time to happen before the documents are
        // counted.
        settle();
        EXPECT_EQ(controller()->countDocuments(), 0);
    }
}

TEST_F(ExternalEditor, TheLongestTokenAndCustomPathAreTaken)
{
    const QString path = makeFile("c.txt");
    const QByteArray token(256, 't');
    const QDBusMessage reply = m_client->openFiles({path}, token, QString(255, 'p'));
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    Vx5Document *document = Vx5Document::documentForPath(path);
    ASSERT_TRUE(document);
    EXPECT_EQ(recordOf(document).ftpTokData, token);
    EXPECT_EQ(recordOf(document).ftpURLString, QString(255, 'p'));
}

// Two clients ask while a question of an earlier open is up: each file, opened later from the
// queue, keeps its own client and token.
TEST_F(ExternalEditor, QueuedOpensKeepTheirOwnRecords)
{
    const QString first = makeFile("first.txt");
    const QString second = makeFile("second.txt");
    // Counts the calls of the installer, which must stay at 0 because the question is answered
    // with Cancel.
    int installs = 0;
    Vx5PluginInstall::setInstaller([&](const QString &) {
        ++installs;
        return false;
    });
    std::optional<QDBusPendingCall> firstCall;
    std::optional<QDBusPendingCall> secondCall;
    // Runs while the question is up. The calls must be asynchronous: editor and clients share this
    // thread, so a blocking call would wait for an answer that cannot come until the question is
    // closed.
    platform::Alert::setResponder([&](const platform::AlertSpec &) {
        firstCall = m_client->asyncOpenFiles({first}, "first");
        secondCall = m_bystander->asyncOpenFiles({second}, "second");
        // Both records have to be waiting before the answer is given; otherwise a request could
        // arrive after the question and never go through the queue.
        EXPECT_TRUE(waitFor([] { return Vx5ExternalEditorRequests::countWaitingRecords() == 2; }));
        return 1; // Cancel
    });
    controller()->applicationOpenFiles({temporaryFolder() + "/Comparo.plugin"});
    // Both are set only inside the responder, so this shows that the question came up, and it
    // guards the dereferences below.
    ASSERT_TRUE(firstCall && secondCall);
    ASSERT_TRUE(waitFor([&] { return firstCall->isFinished() && secondCall->isFinished(); }));
    EXPECT_FALSE(firstCall->isError()) << firstCall->error().message().toStdString();
    EXPECT_FALSE(secondCall->isError()) << secondCall->error().message().toStdString();
    EXPECT_EQ(installs, 0);
    Vx5Document *a = Vx5Document::documentForPath(first);
    Vx5Document *b = Vx5Document::documentForPath(second);
    ASSERT_TRUE(a && b);
    // If the queue mixed up its records, one document would carry the other client's name or
    // token.
    EXPECT_EQ(recordOf(a).ftpCreator, m_client->uniqueName());
    EXPECT_EQ(recordOf(a).ftpTokData, "first");
    EXPECT_EQ(recordOf(b).ftpCreator, m_bystander->uniqueName());
    EXPECT_EQ(recordOf(b).ftpTokData, "second");
}
