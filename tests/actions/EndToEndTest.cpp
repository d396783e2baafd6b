// The action host from the command line against the real editor, started by D-Bus activation
// on a private bus: Shift_JIS files made by iconv become UTF-8 on disk, and full-width letters
// and digits become half width.
#include "actions/host/BusEditor.h"
#include "actions/kit/EditorDocuments.h"
#include "support/FileTestHelpers.h"
#include "support/OtherPrograms.h"
#include "support/PrivateBus.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using filetest::readBytes;
using filetest::writeBytes;

#include <csignal>

namespace {
// Starts the host as a separate program, which reaches the real editor over a private bus; the bus
// starts the editor when its name is first called. All three share one temporary home folder,
// where the tests put input files and action parameters beforehand and read the converted files
// afterwards. The test has its own connection to the same editor for opening documents and looking
// at them between runs. The environment must be complete before the bus starts, because the editor
// gets its home folder from it.
const QString editorService = QStringLiteral("org.vellox.VelloxX");

struct HostRun
{
    // Stays -1 until a host has run, a value none of the tests expects.
    int exitCode = -1;
    QString standardOutput;
    QString standardError;
};
} // namespace

class ActionEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert("HOME", m_home.path());
        m_environment.insert("XDG_CONFIG_HOME", m_home.path() + "/.config");
        m_environment.insert("XDG_DATA_HOME", m_home.path() + "/.local/share");
        m_environment.insert("XDG_CACHE_HOME", m_home.path() + "/.cache");
        // No display is needed: Qt draws its windows into memory.
        m_environment.insert("QT_QPA_PLATFORM", "offscreen");
        m_bus = std::make_unique<PrivateBus>(m_environment);
        ASSERT_TRUE(m_bus->isRunning());
        // Tells the bus which program to start for the editor's name, so no test launches the
        // editor itself.
        ASSERT_TRUE(m_bus->installService(editorService, QStringLiteral(VX_EDITOR_PATH)));
        // Added only now, since the address is known once the bus is up. The host finds the
        // private bus through it rather than the user's own.
        m_environment.insert("DBUS_SESSION_BUS_ADDRESS", m_bus->address());
        QDir().mkpath(actionsFolder());
        // The editor's question on opening a file in an encoding other than its default waits
        // for a person; this run has none. Backups are kept, to see the save road's.
        QDir().mkpath(m_home.path() + "/.config/Vellox X");
        writeBytes(m_home.path() + "/.config/Vellox X/Vellox X.plist",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<plist version=\"1.0\"><dict>"
                   "<key>Vx5AlertNonDefaultEncoding</key><false/>"
                   "<key>Vx5DeleteBackupFile</key><false/>"
                   "</dict></plist>\n");
    }

    void TearDown() override
    {
        // An owner of 0 means that no editor is running, so tests that never reached one skip
        // this. The wait after the signal lasts at most 100 times 50 ms, five seconds.
        if (const uint editor = m_bus->ownerProcessId(editorService)) {
            ::kill(pid_t(editor), SIGTERM);
            // The editor's files go with the home folder: let it end first.
            for (int i = 0; i < 100 && m_bus->ownerProcessId(editorService) != 0; ++i)
                QThread::msleep(50);
        }
    }

    // The editor as the test sees it over the bus, beside the host.
    actions::BusEditor &editor()
    {
        // Named connections outlive a test's bus: each test names its own.
        static int test = 0;
        // Made on first use and kept for the rest of the test, so the counter rises once for each
        // test that looks at the editor.
        if (!m_editor)
            m_editor = std::make_unique<actions::BusEditor>(
                m_bus->connect(QStringLiteral("end-to-end-test-%1").arg(++test)));
        return *m_editor;
    }

    // Opens the file in a tab, with the same arguments the actions use, and returns the document's
    // name for later calls.
    QString load(const QString &path)
    {
        const actions::EditorReply reply =
            editor().callApplication("Load", {QVariantMap{{"path", path}, {"usetab", true}}});
        EXPECT_TRUE(reply.ok()) << reply.error.toStdString();
        return reply.first().toString();
    }

    // The file of every open document, by document.
    QMap<QString, QString> openFiles()
    {
        actions::EditorDocuments documents(editor());
        QString error;
        QMap<QString, QString> files;
        // Goes over every document, tabs behind included, so a file left open by a run cannot hide
        // behind another tab.
        for (const QString &document : documents.everyDocument(&error))
            files.insert(document, documents.get(document, "fileName").first().toString());
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return files;
    }

    QString actionsFolder() const { return m_home.path() + "/.config/Vellox X/Actions"; }

    HostRun runHost(const QStringList &arguments)
    {
        QProcess host;
        host.setProcessEnvironment(m_environment);
        // Lets the tests pass plain names such as a.txt, which the host resolves against the home
        // folder.
        host.setWorkingDirectory(m_home.path());
        host.start(QStringLiteral(VX_ACTIONS_PATH), arguments);
        // Two minutes, because the time includes starting the editor when this run is the first to
        // call it.
        if (!host.waitForFinished(120000))
            host.kill();
        return {host.exitCode(), QString::fromUtf8(host.readAllStandardOutput()),
                QString::fromUtf8(host.readAllStandardError())};
    }

    // Declared first and destroyed last, so the folder is still there while the bus and the test's
    // connection go down.
    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<actions::BusEditor> m_editor;
};

TEST_F(ActionEndToEnd, TranscodaTurnsShiftJISFilesIntoUTF8ThroughTheEditor)
{
    const QString first = QStringLiteral("日本語のテキスト\n二行目です。\n");
    const QString second = QStringLiteral("かな漢字変換の例\n");
    const QByteArray firstBytes = otherprograms::convertedWithIconv(first, "SHIFT_JIS");
    const QByteArray secondBytes = otherprograms::convertedWithIconv(second, "SHIFT_JIS");
    // An empty result means that iconv could not be used, and without its bytes there is nothing
    // to convert.
    if (firstBytes.isEmpty())
        GTEST_SKIP() << "no iconv";
    // If the bytes were UTF-8 already, the comparison after the run would hold even if nothing had
    // been converted.
    ASSERT_NE(firstBytes, first.toUtf8());
    writeBytes(m_home.filePath("a.txt"), firstBytes);
    writeBytes(m_home.filePath("b.txt"), secondBytes);
    // Written by hand in place of the window: the host reads the parameters of a --run from this
    // file.
    writeBytes(actionsFolder() + "/Transcoda.json", R"({"encoding": "UTF-8"})");

    const HostRun run = runHost({"--run", "Transcoda", "a.txt", "b.txt"});
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_TRUE(run.standardOutput.contains("Converted 2 of 2 files."))
        << run.standardOutput.toStdString();
    EXPECT_EQ(readBytes(m_home.filePath("a.txt")), first.toUtf8());
    EXPECT_EQ(readBytes(m_home.filePath("b.txt")), second.toUtf8());
    // The backup a~.txt holds the Shift_JIS bytes from before the save, which shows that the
    // editor replaced the file through its normal save.
    EXPECT_EQ(readBytes(m_home.filePath("a~.txt")), firstBytes);
    EXPECT_EQ(readBytes(m_home.filePath("b~.txt")), secondBytes);
}

TEST_F(ActionEndToEnd, ZenfoldTurnsFullWidthLettersAndDigitsIntoHalfWidth)
{
    writeBytes(m_home.filePath("wide.txt"), QStringLiteral("ＡＢＣ１２３\n").toUtf8());
    writeBytes(actionsFolder() + "/Zenfold.json",
               R"({"direction": "toHalf", "convFlag": "6000000000000000"})");

    const HostRun run = runHost({"--run", "Zenfold", "wide.txt"});
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    // Each full-width character took three bytes in UTF-8 and now takes one, and the line end is
    // unchanged.
    EXPECT_EQ(readBytes(m_home.filePath("wide.txt")), QByteArray("ABC123\n"));
}

TEST_F(ActionEndToEnd, NoEditorIsAnErrorOnTheCommandLine)
{
    QProcessEnvironment alone = m_environment;
    // Nothing listens at this path, so the connection itself fails. That differs from a bus on
    // which the editor's name has no owner.
    alone.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_home.filePath("no-bus"));
    m_environment = alone;
    writeBytes(m_home.filePath("a.txt"), "text\n");
    const HostRun run = runHost({"--run", "Transcoda", "a.txt"});
    // 1 stands for a run that was tried and failed; an action the host does not know gives 2.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.standardError.contains("The editor cannot be reached"))
        << run.standardError.toStdString();
}

TEST_F(ActionEndToEnd, AnUnknownActionIsAnError)
{
    const HostRun run = runHost({"--run", "Nothing"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.standardError.contains("no action named Nothing"));
}

TEST_F(ActionEndToEnd, TwoRunsOnAFileLeaveNoTabOfItAndTheUsersDocumentOpen)
{
    const QByteArray shiftJIS =
        otherprograms::convertedWithIconv("価格は百円です。\n", "SHIFT_JIS");
    if (shiftJIS.isEmpty())
        GTEST_SKIP() << "no iconv";
    writeBytes(m_home.filePath("mine.txt"), "mine\n");
    writeBytes(m_home.filePath("old.txt"), shiftJIS);
    writeBytes(actionsFolder() + "/Transcoda.json", R"({"encoding": "UTF-8"})");
    // The user's document also keeps the editor from being left with the run's document alone, in
    // which case the run would leave it open.
    const QString mine = load(m_home.filePath("mine.txt"));

    // The second run meets a file that is UTF-8 already and must leave its text as it is. A tab
    // left over from the first run would show up below.
    for (int run = 1; run <= 2; ++run) {
        const HostRun host = runHost({"--run", "Transcoda", "old.txt"});
        EXPECT_EQ(host.exitCode, 0) << run << ": " << host.standardError.toStdString();
    }

    EXPECT_EQ(readBytes(m_home.filePath("old.txt")), QString("価格は百円です。\n").toUtf8());
    const QMap<QString, QString> open = openFiles();
    EXPECT_EQ(open.value(mine), m_home.filePath("mine.txt"));
    // The number of open documents is printed on failure, to show whether tabs piled up.
    EXPECT_FALSE(open.values().contains(m_home.filePath("old.txt"))) << open.size();
}

TEST_F(ActionEndToEnd, AFileOpenInATabBehindStaysOpenAndTheOtherTabsKeepTheirEdits)
{
    const QByteArray shiftJIS = otherprograms::convertedWithIconv("かな漢字\n", "SHIFT_JIS");
    if (shiftJIS.isEmpty())
        GTEST_SKIP() << "no iconv";
    writeBytes(m_home.filePath("behind.txt"), shiftJIS);
    writeBytes(m_home.filePath("front.txt"), "front\n");
    writeBytes(actionsFolder() + "/Transcoda.json", R"({"encoding": "UTF-8"})");
    const QString behind = load(m_home.filePath("behind.txt"));
    const QString front = load(m_home.filePath("front.txt"));
    // Leaves front.txt with an edit that exists only in the editor, so that a run touching the
    // wrong tab is noticed.
    ASSERT_TRUE(editor().callDocument(front, "Set", {"textStorage", "edited\n"}).ok());
    ASSERT_TRUE(editor().callDocument(front, "Activate", {QVariantMap()}).ok());
    // Another window in front of the one holding both tabs.
    const QString other = editor().callApplication("MakeDocument", {0}).first().toString();
    const QMap<QString, QString> before = openFiles();
    // The ordered list names just the front tab of each window. With behind.txt absent from it,
    // the file is known to be in a tab behind, which is the case under test.
    ASSERT_EQ(editor().callApplication("OrderedDocuments", {}).first().toStringList(),
              (QStringList{other, front}))
        << "the file is not in a tab behind";

    const HostRun host = runHost({"--run", "Transcoda", "behind.txt"});
    EXPECT_EQ(host.exitCode, 0) << host.standardError.toStdString();

    EXPECT_EQ(readBytes(m_home.filePath("behind.txt")), QString("かな漢字\n").toUtf8());
    // The same documents with the same files as before: the run opened no second tab for the file
    // and closed none of the user's.
    EXPECT_EQ(openFiles(), before);
    EXPECT_EQ(openFiles().value(behind), m_home.filePath("behind.txt"));
    actions::EditorDocuments documents(editor());
    EXPECT_TRUE(documents.get(front, "modified").first().toBool());
    EXPECT_EQ(documents.get(front, "textStorage").first().toMap().value("text").toString(),
              "edited\n");
    // The edit was not written out along the way: the file on disk still has its first text while
    // the document holds "edited".
    EXPECT_EQ(readBytes(m_home.filePath("front.txt")), QByteArray("front\n"));
}
