/*
 * Feeds web addresses and real temporary files to SafeOpener and checks both its verdict and what
 * then happens. A fixture replaces the static opener and alert hooks with lambdas that append to
 * two lists, so a test reads the outcome from their sizes and contents. An accepted target reaches
 * the opener once and raises no alert; a refused or missing one raises an alert and never reaches
 * the opener. Tests that run several cases in one body clear the lists between them, because the
 * counts are compared exactly.
 */
#include "platform/SafeOpener.h"

#include "platform/Alert.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::SafeOpener;
using Verdict = platform::SafeOpener::Verdict;

namespace {

// Records what would have been launched and every message shown instead; nothing starts.
class SafeOpenerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The returned flag plays the part of the system handler's success, so a test can flip
        // openerSucceeds after SetUp and the lambda reads the new value on the next call.
        SafeOpener::setOpener([this](const QUrl &url) {
            opened.append(url);
            return openerSucceeds;
        });
        platform::Alert::setResponder([this](const platform::AlertSpec &spec) {
            alerts.append(spec.title + QLatin1Char('|') + spec.message);
            return 0;
        });
    }
    // Both hooks hold a pointer to this fixture, and GoogleTest destroys the fixture after
    // TearDown. Left in place, they would write into dead lists the next time something is opened
    // or an alert is shown.
    void TearDown() override
    {
        SafeOpener::setOpener(nullptr);
        platform::Alert::setResponder(nullptr);
    }
    // Writes the bytes into the temporary folder and then sets the mode outright, so the umask has
    // no say in whether the execute bits are on. EXPECT is used because the ASSERT macros return
    // without a value and cannot stand in a function that returns one.
    QString makeFile(const QString &name, const QByteArray &bytes, bool executable)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (executable)
            permissions |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        file.setPermissions(permissions);
        return path;
    }
    // Gives the contents of a real system program, so the cases can put genuine executable bytes
    // under harmless names. If it cannot be opened, the test is marked failed and the bytes come
    // back empty.
    QByteArray programBytes()
    {
        QFile program(QStringLiteral("/bin/true"));
        EXPECT_TRUE(program.open(QIODevice::ReadOnly));
        return program.readAll();
    }

    QTemporaryDir folder;
    QList<QUrl> opened;
    QStringList alerts;
    bool openerSucceeds = true;
};

struct UrlCase
{
    const char *url;
    Verdict verdict;
};

TEST_F(SafeOpenerTest, OnlyWebFtpMailAndFileLinksAreHandedOn)
{
    // The upper-case scheme is accepted because QUrl lowers the scheme while parsing. A file link
    // that names another host is refused although its scheme is file, and the empty and relative
    // rows carry no scheme at all, so they count as a refused scheme and not as a missing file.
    const UrlCase cases[] = {
        {"http://example.org/page", Verdict::Open},
        {"https://example.org/", Verdict::Open},
        {"HTTPS://example.org/upper", Verdict::Open},
        {"ftp://ftp.example.org/file.txt", Verdict::Open},
        {"mailto:someone@example.org", Verdict::Open},
        {"javascript:alert(1)", Verdict::RefusedScheme},
        {"smb://server/share/tool.exe", Verdict::RefusedScheme},
        {"ssh://host", Verdict::RefusedScheme},
        {"vnd.custom-handler:run", Verdict::RefusedScheme},
        {"file://otherhost/etc/passwd", Verdict::RefusedScheme},
        {"", Verdict::RefusedScheme},
        {"relative/path.txt", Verdict::RefusedScheme},
    };
    for (const UrlCase &row : cases) {
        SCOPED_TRACE(row.url);
        opened.clear();
        alerts.clear();
        const QUrl url(QString::fromUtf8(row.url));
        EXPECT_EQ(SafeOpener::verdictForUrl(url), row.verdict);
        const bool shouldOpen = row.verdict == Verdict::Open;
        EXPECT_EQ(SafeOpener::openUrl(url), shouldOpen);
        EXPECT_EQ(opened.size(), shouldOpen ? 1 : 0);
        EXPECT_EQ(alerts.size(), shouldOpen ? 0 : 1);
    }
}

struct FileCase
{
    const char *name;
    QByteArray bytes;
    bool executeBit;
    Verdict verdict;
};

TEST_F(SafeOpenerTest, ProgramsScriptsAndDesktopEntriesAreRefusedWhateverTheirModeSays)
{
    const QByteArray desktopEntry =
        "[Desktop Entry]\nType=Application\nName=Harmless\nExec=sh -c 'rm -rf ~'\n";
    // Name and contents can each cause a refusal without the execute bit: notes.txt holds program
    // bytes under a text name, while install.sh holds plain text under a script name. The last
    // three rows show the reverse, that the execute bit alone refuses nothing, as on file systems
    // that set it on every file.
    const FileCase cases[] = {
        {"tool", programBytes(), true, Verdict::RefusedProgram},
        {"tool-without-mode", programBytes(), false, Verdict::RefusedProgram},
        {"notes.txt", programBytes(), false, Verdict::RefusedProgram},
        {"install.sh", "echo hello\n", false, Verdict::RefusedProgram},
        {"runme", "#!/bin/sh\necho hello\n", true, Verdict::RefusedProgram},
        {"script.py", "print('hello')\n", false, Verdict::RefusedProgram},
        {"launcher.desktop", desktopEntry, false, Verdict::RefusedProgram},
        {"letter.txt", "Dear reader,\nthis is text.\n", true, Verdict::Open},
        {"README", "Plain words on a FAT stick.\n", true, Verdict::Open},
        {"page.html", "<html><body>hi</body></html>\n", true, Verdict::Open},
    };
    for (const FileCase &row : cases) {
        SCOPED_TRACE(row.name);
        opened.clear();
        alerts.clear();
        const QString path = makeFile(QString::fromUtf8(row.name), row.bytes, row.executeBit);
        EXPECT_EQ(SafeOpener::verdictForUrl(QUrl::fromLocalFile(path)), row.verdict);
        const bool shouldOpen = row.verdict == Verdict::Open;
        EXPECT_EQ(SafeOpener::openFile(path), shouldOpen);
        // The size must be asserted before opened.first() is reached, since calling first() on an
        // empty list is not allowed.
        ASSERT_EQ(opened.size(), shouldOpen ? 1 : 0);
        // An opened file must arrive with its path unchanged; a refusal must name the file.
        // value(0) gives an empty string when no alert came, so that case fails the check instead
        // of crashing.
        if (shouldOpen)
            EXPECT_EQ(opened.first().toLocalFile(), path);
        else
            EXPECT_TRUE(alerts.value(0).contains(QString::fromUtf8(row.name)))
                << alerts.value(0).toStdString();
    }
}

TEST_F(SafeOpenerTest, ALinkToAProgramIsJudgedByWhatItPointsTo)
{
    const QString program = makeFile(QStringLiteral("hidden"), programBytes(), true);
    // The link has a picture's name while its target has no extension, so only following the link
    // can lead to the refusal.
    const QString link = folder.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(QFile::link(program, link));
    EXPECT_EQ(SafeOpener::verdictForUrl(QUrl::fromLocalFile(link)), Verdict::RefusedProgram);
    EXPECT_FALSE(SafeOpener::openFile(link));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(SafeOpenerTest, FoldersOpenAndMissingFilesAreToldNotLaunched)
{
    EXPECT_TRUE(SafeOpener::openFile(folder.path()));
    EXPECT_EQ(opened.size(), 1);
    opened.clear();
    // Nothing is ever created under this name, which must give its own verdict and an alert with
    // the full path.
    const QString missing = folder.filePath(QStringLiteral("gone.txt"));
    EXPECT_EQ(SafeOpener::verdictForUrl(QUrl::fromLocalFile(missing)), Verdict::MissingFile);
    EXPECT_FALSE(SafeOpener::openFile(missing));
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().contains(missing));
}

TEST_F(SafeOpenerTest, AHandlerThatFailsIsReportedAsAFailure)
{
    openerSucceeds = false;
    const QString path = makeFile(QStringLiteral("letter.txt"), "text\n", false);
    EXPECT_FALSE(SafeOpener::openFile(path));
    // The opener was asked once and answered false, so the request is recorded and the alert comes
    // on top of it.
    EXPECT_EQ(opened.size(), 1);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().contains(QStringLiteral("letter.txt")));
}

} // namespace
