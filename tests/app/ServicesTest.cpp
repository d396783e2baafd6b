// The services other programs call over the session bus: text handed in, text or documents
// handed back, and every failure a D-Bus error the caller sees.
#include "app/Vx5DocumentController.h"
#include "app/Vx5ServiceTextTools.h"
#include "app/Vx5ServicesAdaptor.h"
#include "app/Vx5SingleInstance.h"
#include "document/Vx5Document.h"
#include "platform/text/TextViewBase.h"
#include "support/DocumentControllerAccess.h"
#include "support/EditorFixture.h"
#include "support/LocalHttpServer.h"
#include "support/PrivateBus.h"
#include "windows/Vx6WindowController.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <unistd.h>

namespace {
// Calls the editor's D-Bus services and compares each answer with the documents left open
// afterwards, since a text service must not disturb the user's windows. The first fixture hosts
// the services in the test process, so its calls have to keep the event loop turning while they
// wait. The second starts the real program on a private bus with its own home folder and can block
// on a call, because another process answers. A separate test reads the desktop entry through
// which launchers reach the editor.
const QString kEmptySelection = QStringLiteral("org.vellox.VelloxX.Error.EmptySelection");
const QString kFailed = QStringLiteral("org.vellox.VelloxX.Error.Failed");

// Plays editor and caller in one process: m_editor owns the bus name and carries the services, and
// call speaks to it over a second connection.
class Services : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Skipping here keeps the test body from running, but TearDown still runs; resetting the
        // empty m_editor then does nothing.
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus";
        // The process id keeps the name apart from a running editor and from other test processes
        // on the same bus.
        m_name = QStringLiteral("org.vellox.VelloxXServicesTest%1").arg(getpid());
        m_editor = std::make_unique<Vx5SingleInstance>(m_name);
        ASSERT_TRUE(m_editor->becomePrimary());
        Vx5ServicesAdaptor::install(m_editor.get(), QDBusConnection::sessionBus());
    }

    void TearDown() override
    {
        m_editor.reset();
        // The tools are shared by the whole process, and a test's tool refers to that test's
        // locals, so none may stay behind.
        Vx5ServiceTextTools::shared() = {};
        EditorFixture::TearDown();
    }

    // A call from another program: its own connection, answered while the editor runs on.
    QDBusMessage call(const QString &method, const QVariantList &arguments)
    {
        // The named connection is separate from sessionBus(), so the message really travels over
        // the bus like one from another program.
        QDBusConnection client =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"));
        QDBusMessage message = QDBusMessage::createMethodCall(
            m_name, m_editor->objectPath(), QStringLiteral("org.vellox.VelloxX.Services"), method);
        message.setArguments(arguments);
        // The call must not block: the same thread has to answer it, so a blocking call would wait
        // for itself until the 20 seconds ran out.
        QDBusPendingCallWatcher watcher(client.asyncCall(message, 20000));
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        // If the reply is already in, the finished signal has passed and the loop would have
        // nothing to end it.
        if (!watcher.isFinished())
            loop.exec();
        return watcher.reply();
    }

    // Gives the untitled document a user has before typing anything. OpenSelection may take it
    // over, while the text services must leave it alone.
    static Vx5Document *transientUntitled()
    {
        Vx5Document *document = Vx5Document::openUntitled(true, newWindowController());
        settle();
        return document;
    }

    std::unique_ptr<Vx5SingleInstance> m_editor;
    QString m_name;
};

struct EmptyCase
{
    const char *method;
    const char *message;
};

TEST_F(Services, EmptyTextIsAnEmptySelectionErrorAndLeavesNoDocument)
{
    const EmptyCase cases[] = {
        {"AddPrefixesWithHardWrapping", "Services Error: Couldn't add prefixes with hard "
                                        "wrapping for selection. empty selection."},
        {"RemoveLFandPrefixes",
         "Services Error: Couldn't remove LF's and prefixes for selection. empty selection."},
        {"UnifyFullHalfChars",
         "Services Error: Couldn't unify half-full Chars for selection. empty selection."},
        {"HardwrapLines",
         "Services Error: Couldn't hard wraped lines for selection. empty selection."},
        {"OpenSelection", "Services Error: Couldn't open selection. empty selection."},
    };
    for (const EmptyCase &each : cases) {
        SCOPED_TRACE(each.method);
        // Passes one argument that is empty, which is different from passing none.
        const QDBusMessage reply = call(QString::fromUtf8(each.method), {QString()});
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(reply.errorName(), kEmptySelection);
        // The texts are compared in full, odd wording included, so callers that match on them see
        // no change.
        EXPECT_EQ(reply.errorMessage(), QString::fromUtf8(each.message));
        settle();
        // No document was open before the call, so one found here would be the service's own.
        EXPECT_TRUE(controller()->documents().isEmpty());
    }
}

TEST_F(Services, ATextServiceWithoutItsToolFailsAndTouchesNothing)
{
    Vx5Document *transient = transientUntitled();
    // No tool is set, so text that is not empty gets as far as the missing tool and fails with the
    // general error, not the empty-selection one.
    const QDBusMessage reply = call(QStringLiteral("UnifyFullHalfChars"), {QStringLiteral("ab")});
    EXPECT_EQ(reply.errorName(), kFailed);
    EXPECT_TRUE(reply.errorMessage().startsWith(
        QStringLiteral("Services Error: Couldn't unify half-full Chars for selection.")));
    settle();
    // The service's own document must be gone after a failure too, and the user's must still be
    // empty.
    ASSERT_EQ(controller()->documents(), QList<Vx5Document *>{transient});
    EXPECT_TRUE(transient->string().isEmpty());
}

struct ToolCase
{
    const char *method;
    // A pointer to a member of the tools, so that one loop can fill a different tool slot in each
    // case.
    Vx5ServiceTextTools::Tool Vx5ServiceTextTools::*tool;
    // The value the tool should receive as its third argument; UnifyFullHalfChars is the one case
    // that passes false.
    bool fromServicesMenu;
};

TEST_F(Services, ATextServiceRunsItsToolOutOfSightAndLeavesTheUsersWindowsAsTheyWere)
{
    const ToolCase cases[] = {
        {"AddPrefixesWithHardWrapping", &Vx5ServiceTextTools::doAddPrefixWithWrapping, true},
        {"RemoveLFandPrefixes", &Vx5ServiceTextTools::doRemoveLFandTab, true},
        {"UnifyFullHalfChars", &Vx5ServiceTextTools::doUnifyCharWidth, false},
        {"HardwrapLines", &Vx5ServiceTextTools::doHardWrapLines, true},
    };
    Vx5Document *transient = transientUntitled();
    for (const ToolCase &each : cases) {
        SCOPED_TRACE(each.method);
        Vx5Document *seenDocument = nullptr;
        // Starts as true so that a tool that is not called fails the check for being out of sight.
        bool seenShown = true;
        QString seenText;
        bool seenFromServices = false;
        // The tool notes what it is given and replaces the range with capitals. The reply can hold
        // capitals only if the service reads the text back from the document after the tool has
        // run.
        Vx5ServiceTextTools::shared().*
            each.tool = [&](Vx5Document *document, platform::Range range, bool fromServices) {
            seenDocument = document;
            // Having no window widget at all counts as out of sight, as does a hidden one.
            seenShown = document->windowWidget() && document->windowWidget()->isVisible();
            seenText = document->string();
            seenFromServices = fromServices;
            document->firstTextView()->replaceCharacters(range, seenText.toUpper());
        };
        // CR LF and a lone CR both become LF before the tool sees the text, and the answer keeps
        // LF.
        const QDBusMessage reply =
            call(QString::fromUtf8(each.method), {QStringLiteral("one\r\ntwo\rthree")});
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << qPrintable(reply.errorMessage());
        EXPECT_EQ(reply.arguments().value(0).toString(), QStringLiteral("ONE\nTWO\nTHREE"));
        EXPECT_NE(seenDocument, transient) << "the user's untitled document was taken";
        EXPECT_FALSE(seenShown) << "the service's document was shown";
        EXPECT_EQ(seenText, QStringLiteral("one\ntwo\nthree"));
        EXPECT_EQ(seenFromServices, each.fromServicesMenu);
        // The document closes after the reply has gone out, so the list may still hold it for a
        // moment.
        EXPECT_TRUE(eventually([&] {
            return controller()->documents() == QList<Vx5Document *>{transient};
        })) << "the service's document closes after the answer";
        // Still transient means the user's document can be taken over by the next open, just as
        // before the call.
        EXPECT_TRUE(transient->isTransientDocument());
        EXPECT_TRUE(transient->string().isEmpty());
        EXPECT_TRUE(transient->windowWidget()->isVisible());
        // The tool refers to variables of this turn of the loop, so it goes before they do. If an
        // assertion ends the test earlier, TearDown clears it.
        Vx5ServiceTextTools::shared() = {};
    }
}

TEST_F(Services, OpenSelectionFillsTheTransientDocumentThenOpensANewOne)
{
    Vx5Document *transient = transientUntitled();
    EXPECT_EQ(call(QStringLiteral("OpenSelection"), {QStringLiteral("first\r\ntext")}).type(),
              QDBusMessage::ReplyMessage);
    settle();
    ASSERT_EQ(controller()->documents(), QList<Vx5Document *>{transient});
    EXPECT_EQ(transient->string(), QStringLiteral("first\ntext"));
    // The text as stored is "first", one LF and "text", so 5 + 1 + 4 = 10 puts the caret at the
    // end; the CR LF that was sent counts once.
    EXPECT_EQ(transient->firstTextView()->selectedRange().location, 10) << "the caret follows";
    // Once filled, the document is no longer up for reuse, which is why the second call has to
    // open another one.
    EXPECT_FALSE(transient->isTransientDocument());

    EXPECT_EQ(call(QStringLiteral("OpenSelection"), {QStringLiteral("second")}).type(),
              QDBusMessage::ReplyMessage);
    settle();
    ASSERT_EQ(controller()->documents().size(), 2);
    EXPECT_EQ(transient->string(), QStringLiteral("first\ntext"));
}

struct OpenFileCase
{
    const char *given; // "HOME" stands for the home folder, "DIR" for the test's folder
    const char *opens; // file name that opens, or nullptr
};

TEST_F(Services, OpenFileTakesPathsTildesAndTheFirstLine)
{
    const QString home = vxtest::homePath();
    QFile::remove(home + QStringLiteral("/notes.txt"));
    {
        // The block closes the file before the service is asked to open it, so its text has been
        // written out.
        QFile notes(home + QStringLiteral("/notes.txt"));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("notes\n");
    }
    makeFile(QStringLiteral("a.txt"), "alpha\n");
    // A bare name is looked up in the home folder. Of several lines only the first counts, without
    // the blanks around it or the CR before its line end. A missing file and an ftp address are
    // both refused.
    const OpenFileCase cases[] = {
        {"DIR/a.txt", "a.txt"},
        {"~/notes.txt", "notes.txt"},
        {"notes.txt", "notes.txt"},
        {"  DIR/a.txt  \nand a second line", "a.txt"},
        {"~/notes.txt\r\nmore", "notes.txt"},
        {"DIR/missing.txt", nullptr},
        {"ftp://example.org/a.txt", nullptr},
    };
    for (const OpenFileCase &each : cases) {
        SCOPED_TRACE(each.given);
        // Only DIR is filled in here; the tilde is sent as it stands, so the service has to expand
        // it.
        const QString given =
            QString::fromUtf8(each.given).replace(QStringLiteral("DIR"), temporaryFolder());
        const QDBusMessage reply = call(QStringLiteral("OpenFile"), {given});
        settle();
        const QList<Vx5Document *> documents = controller()->documents();
        if (each.opens) {
            EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << qPrintable(reply.errorMessage());
            // Each case closes its document and settles at the end of the turn, so a count of one
            // belongs to this case alone.
            ASSERT_EQ(documents.size(), 1);
            EXPECT_EQ(QFileInfo(documents.first()->fileName()).fileName(),
                      QString::fromUtf8(each.opens));
            documents.first()->close();
        } else {
            EXPECT_EQ(reply.errorName(), kFailed);
            // The error quotes the trimmed first line of what was sent, not the whole argument.
            const QString tried = given.section(QLatin1Char('\n'), 0, 0).trimmed();
            EXPECT_EQ(reply.errorMessage(),
                      QStringLiteral("Services Error: Couldn't open '%1'.").arg(tried));
            EXPECT_TRUE(documents.isEmpty());
        }
        settle();
    }
}

TEST_F(Services, OpenFileAsksBeforeFetchingALocation)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    server.setResponse(QStringLiteral("/page.html"), {200, "text/html", "<p>page</p>", false});
    const QString url = server.url(QStringLiteral("/page.html")).toString();

    answerAlerts({1}); // Cancel
    QDBusMessage reply = call(QStringLiteral("OpenFile"), {url});
    EXPECT_EQ(reply.errorName(), kFailed);
    // The user is asked before any request, so a refused location does not even receive a HEAD.
    EXPECT_TRUE(server.requests().isEmpty());
    ASSERT_EQ(alertTitles().size(), 1);
    EXPECT_EQ(alertTitles().first(),
              QStringLiteral("Another application asks to open a location."));
    EXPECT_TRUE(controller()->documents().isEmpty());

    answerAlerts({0}); // Open
    reply = call(QStringLiteral("OpenFile"), {url});
    // The reply arrives after the fetch has ended, so the document can be checked at once without
    // settling. As the page is text/html, no question about its type follows and one answer is
    // enough.
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << qPrintable(reply.errorMessage());
    EXPECT_FALSE(server.requests().isEmpty());
    ASSERT_EQ(controller()->documents().size(), 1);
    EXPECT_EQ(controller()->documents().first()->string(), QStringLiteral("<p>page</p>"));
}

TEST_F(Services, ALocationHandedToOpenIsAskedAboutBeforeAnyFetch)
{
    LocalHttpServer server;
    server.setResponse(QStringLiteral("/page.html"), {200, "text/html", "<p>page</p>", false});
    const QString url = server.url(QStringLiteral("/page.html")).toString();
    // Uses the standard Open method of org.freedesktop.Application, which takes a list of URIs and
    // a map of platform data. Unlike OpenFile it reports no error when the user cancels, so the
    // outcome has to be read from the alerts and documents.
    const auto open = [&] {
        QDBusConnection client =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"));
        QDBusMessage message = QDBusMessage::createMethodCall(
            m_name, m_editor->objectPath(), QStringLiteral("org.freedesktop.Application"),
            QStringLiteral("Open"));
        message << QStringList{url} << QVariantMap();
        QDBusPendingCallWatcher watcher(client.asyncCall(message, 20000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return watcher.isFinished(); }, 20000));
        EXPECT_FALSE(watcher.isError());
    };
    answerAlerts({1}); // Cancel
    open();
    EXPECT_TRUE(QTest::qWaitFor([this] { return alertTitles().size() == 1; }, 20000));
    // Gives a fetch started in spite of Cancel time to reach the server before its log is read.
    settle();
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(controller()->documents().isEmpty());

    answerAlerts({0}); // Open
    open();
    EXPECT_TRUE(QTest::qWaitFor([] { return !controller()->documents().isEmpty(); }, 20000));
    // The titles add up over both rounds, so the second question stands at index 1.
    EXPECT_EQ(alertTitles().value(1),
              QStringLiteral("Another application asks to open a location."));
    EXPECT_EQ(controller()->documents().value(0)->string(), QStringLiteral("<p>page</p>"));
}

TEST_F(Services, OpenFilesOpensEachAndReportsTheOnesThatFailed)
{
    const QString a = makeFile(QStringLiteral("a.txt"));
    const QString b = makeFile(QStringLiteral("b.txt"));
    const QString missing = temporaryFolder() + QStringLiteral("/missing.txt");
    answerAlerts({0});
    // The missing file stands between two good ones, so b.txt opens only if a failure does not end
    // the run.
    const QDBusMessage reply = call(QStringLiteral("OpenFiles"), {QStringList{a, missing, b}});
    EXPECT_EQ(reply.errorName(), kFailed);
    EXPECT_EQ(reply.errorMessage(),
              QStringLiteral("Services Error: Couldn't open '%1'.").arg(missing));
    settle();
    // An error reply does not mean that nothing happened: both existing files are open, and the
    // message names just the one that failed.
    EXPECT_EQ(controller()->documents().size(), 2);

    // An empty list holds nothing that can fail, so it succeeds.
    EXPECT_EQ(call(QStringLiteral("OpenFiles"), {QStringList{}}).type(),
              QDBusMessage::ReplyMessage);
}
TEST(DesktopEntry, OffersTheEditorForItsFormatsOverDBus)
{
    QFile entry(QStringLiteral(":/org.vellox.VelloxX.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly | QIODevice::Text));
    QHash<QString, QString> keys;
    // Splits at the first equals sign and keeps later ones in the value. Groups are not told
    // apart, so a key repeated in a later group would replace the earlier value.
    for (const QString &line : QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n')))
        keys.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    EXPECT_EQ(keys.value(QStringLiteral("Exec")), QStringLiteral("VelloxX %U"));
    // With this key set, a desktop may start the editor over D-Bus and call Open there instead of
    // running the Exec line.
    EXPECT_EQ(keys.value(QStringLiteral("DBusActivatable")), QStringLiteral("true"));
    const QStringList types = keys.value(QStringLiteral("MimeType")).split(QLatin1Char(';'));
    for (const char *type : {"text/plain", "text/html", "text/rtf"})
        EXPECT_TRUE(types.contains(QString::fromUtf8(type))) << type;
}
} // namespace

// The real editor, started with no file, its untitled window up: every text service answers,
// and the editor runs on with the user's window as it was.
class ServicesOfTheProgram : public ::testing::Test
{
protected:
    // The order matters: the bus has to run before the editor is given its address, and the client
    // connects to that same bus. Setup ends when the editor reports exactly one document, its
    // untitled one.
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_bus = std::make_unique<PrivateBus>();
        if (!m_bus->isRunning())
            GTEST_SKIP() << "no dbus-daemon";
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // On a bus of its own the editor can take its default service name without meeting an
        // editor the user has running.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus->address());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The three XDG folders are set along with HOME, because inherited values would take
        // precedence and lead to the user's own settings.
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + "/.config");
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.path() + "/.local/share");
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.path() + "/.cache");
        m_editor.setProcessEnvironment(environment);
        m_editor.start(QStringLiteral(VX_EDITOR_PATH), {});
        ASSERT_TRUE(m_editor.waitForStarted());
        m_client = m_bus->connect(kConnection);
        // Until the editor has claimed its name the calls end in errors, which orderedDocuments
        // turns into an empty list, so the wait simply tries again.
        ASSERT_TRUE(QTest::qWaitFor([this] { return orderedDocuments().size() == 1; }, 60000))
            << "the editor did not come up with its untitled window";
        m_untitled = orderedDocuments().first();
    }

    void TearDown() override
    {
        // The editor is ended and waited for first, then the client lets go, and the bus stops
        // last, when nobody uses it.
        if (m_editor.state() != QProcess::NotRunning) {
            m_editor.kill();
            m_editor.waitForFinished();
        }
        // Qt keeps connections by name, so this one is dropped to let the next test connect to its
        // new bus under the same name.
        QDBusConnection::disconnectFromBus(kConnection);
        m_bus.reset();
    }

    QDBusMessage call(const QString &path, const QString &interface, const QString &method,
                      const QVariantList &arguments)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(
            Vx5SingleInstance::defaultServiceName(), path, interface, method);
        message.setArguments(arguments);
        // Blocking is fine here because the answer comes from another process; after 20 seconds
        // the call returns an error message.
        return m_client.call(message, QDBus::Block, 20000);
    }
    QDBusMessage service(const QString &method, const QString &text)
    {
        return call(kObject, QStringLiteral("org.vellox.VelloxX.Services"), method, {text});
    }
    // The object paths of the documents the editor's windows show.
    QStringList orderedDocuments()
    {
        const QDBusMessage reply = call(kObject, QStringLiteral("org.vellox.VelloxX.Application"),
                                        QStringLiteral("OrderedDocuments"), {});
        QStringList paths;
        // Any error reads as no documents, which SetUp relies on while the editor is still
        // starting.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return paths;
        const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            // The reply is an array of variants, each of which wraps another array of object
            // paths. The nested loops unwrap both levels and join the paths into one flat list.
            const QVariant each = list.asVariant().value<QDBusVariant>().variant();
            const QDBusArgument objects = each.value<QDBusArgument>();
            objects.beginArray();
            while (!objects.atEnd()) {
                QDBusObjectPath path;
                objects >> path;
                paths.append(path.path());
            }
            objects.endArray();
        }
        list.endArray();
        return paths;
    }
    // Asks the user's untitled document for one value. Get answers with a list, of which the first
    // entry is taken; an error or an empty list gives an invalid QVariant.
    QVariant documentValue(const QString &key)
    {
        const QDBusMessage reply = call(m_untitled, QStringLiteral("org.vellox.VelloxX.Document"),
                                        QStringLiteral("Get"), {key});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        const QVariantList values = qdbus_cast<QVariantList>(reply.arguments().first());
        return values.isEmpty() ? QVariant() : values.first();
    }

    static constexpr const char *kConnection = "services-program-client";
    const QString kObject = QStringLiteral("/org/vellox/VelloxX");
    QTemporaryDir m_home;
    std::unique_ptr<PrivateBus> m_bus;
    QProcess m_editor;
    // QDBusConnection has no default constructor, so it starts with an unconnected name until
    // SetUp assigns the real connection.
    QDBusConnection m_client{QString()};
    QString m_untitled;
};

struct ProgramServiceCase
{
    const char *method;
    const char *given;
    const char *answered;
};

TEST_F(ServicesOfTheProgram, EveryTextServiceAnswersAndTheEditorRunsOnWithItsWindow)
{
    // In the first case five half-width characters become four, because the separate voicing mark
    // joins its letter. Removing prefixes joins the lines without a blank, so "one" and "two" give
    // "onetwo". In the wrapped text the first line has 38 characters and the second 36, each
    // counting the blank kept before its break.
    const ProgramServiceCase cases[] = {
        {"UnifyFullHalfChars", "ｶﾞｯｺｳ", "ガッコウ"},
        {"AddPrefixesWithHardWrapping", "one two", "> one two"},
        {"RemoveLFandPrefixes", "> one\n> two", "onetwo"},
        {"HardwrapLines",
         "first line of some text that is quite long and keeps going on and on past the width",
         "first line of some text that is quite \nlong and keeps going on and on past \nthe "
         "width"},
    };
    for (const ProgramServiceCase &each : cases) {
        SCOPED_TRACE(each.method);
        const QDBusMessage reply =
            service(QString::fromUtf8(each.method), QString::fromUtf8(each.given));
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << qPrintable(reply.errorMessage());
        EXPECT_EQ(reply.arguments().value(0).toString(), QString::fromUtf8(each.answered));
        // The service's own document is gone once it has closed; the user's window stays.
        EXPECT_TRUE(QTest::qWaitFor(
            [this] { return orderedDocuments() == QStringList{m_untitled}; }, 20000));
        // Checked after the service's document has closed, because closing it must not end the
        // program.
        ASSERT_EQ(m_editor.state(), QProcess::Running) << "the editor quit";
        // The user's document still holds no text, so the service worked in a document of its own.
        EXPECT_EQ(documentValue(QStringLiteral("length")).toLongLong(), 0);
    }
}
