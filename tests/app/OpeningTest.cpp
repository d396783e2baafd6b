// The open road: the queue of requests, the receiving window, folders, one failure report.
#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "platform/FinderInfo.h"
#include "platform/UserDefaults.h"
#include "support/EditorFixture.h"
#include "windows/Vx6TabView.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

// Requests go straight to the shared controller here, without a panel. A list of paths is worked
// through as one pass: good files get documents, failures are gathered into a single alert
// afterwards, and a request that comes in during a pass waits for its turn. The tests read the
// outcome from the controller's document count, the ordered windows and the alerts the fixture
// recorded. Since the controller and the settings are shared, a test sets the values it depends on
// before it opens anything.
class Opening : public EditorFixture
{
protected:
    Vx5DocumentController *controller()
    {
        return Vx5DocumentController::sharedDocumentController();
    }
};

// Tried on both sides of the limit: 8 paths are listed to the last, while 10 stop after f5.txt and
// end with a line for the others. With false as second argument the files are not named at all.
TEST(OpenFailureMessage, ListsAtMostFiveOfNineOrMore)
{
    auto paths = [](int n) {
        QStringList list;
        for (int i = 1; i <= n; ++i)
            list.append(QStringLiteral("/x/f%1.txt").arg(i));
        return list;
    };
    // A single failure gets a sentence of its own with the bare file name, without the folder and
    // without a list.
    EXPECT_EQ(Vx5DocumentController::openFailureMessage(paths(1), true),
              QStringLiteral("Couldn't open file f1.txt."));
    const QString eight = Vx5DocumentController::openFailureMessage(paths(8), true);
    EXPECT_TRUE(eight.startsWith(QStringLiteral("Couldn't open the following files:")));
    EXPECT_TRUE(eight.endsWith(QStringLiteral("\n  f8.txt")));
    const QString ten = Vx5DocumentController::openFailureMessage(paths(10), true);
    EXPECT_TRUE(ten.contains(QStringLiteral("\n  f5.txt\n  (And others)")));
    EXPECT_FALSE(ten.contains(QStringLiteral("f6.txt")));
    EXPECT_EQ(Vx5DocumentController::openFailureMessage(paths(3), false),
              QStringLiteral("Couldn't open the specified files."));
}

// The good file stands between two missing ones, so it shows that a failure does not stop the
// pass. The alert comes later from the event loop, which is why it is checked twice: absent right
// after the call, then waited for.
TEST_F(Opening, FailuresOfOnePassAreReportedInOneAlert)
{
    controller()->applicationOpenFiles({temporaryFolder() + "/missing1.txt", makeFile("good.txt"),
                                        temporaryFolder() + "/missing2.txt"});
    EXPECT_TRUE(alertTitles().isEmpty()); // reported once the pass is over
    EXPECT_TRUE(QTest::qWaitFor([&] { return !alertTitles().isEmpty(); }, 5000));
    EXPECT_EQ(alertTitles(), QStringList{QStringLiteral("Vellox X Open Failed.")});
    EXPECT_EQ(controller()->countDocuments(), 1);
}

TEST_F(Opening, RequestsArrivingWhileBusyWaitAndOpenAfterwards)
{
    const QString first = makeFile("first.txt");
    const QString second = makeFile("second.txt");
    Vx5Document *document = controller()->openFile(first, nullptr);
    ASSERT_TRUE(document);
    // Reopening asks its question when there are unsaved changes and the file's date no longer
    // fits. This line provides the first half, the new date below the second.
    document->setDocumentEdited(true);
    QFile file(first);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The date goes back an hour, so it surely differs from the one noted when the file was
    // opened, even on a file system with coarse times. Qt sets it through an open file.
    file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                     QFileDevice::FileModificationTime);
    file.close();

    // Reopening the changed, edited file asks a question; a request arriving meanwhile waits.
    bool waited = false;
    // This runs inside the reopening, so the request it makes is nested in one still under way.
    // The flag records whether the second file was still closed when that inner call returned.
    platform::Alert::setResponder([&](const platform::AlertSpec &spec) {
        EXPECT_EQ(spec.title, QStringLiteral("Couldn't reopen file"));
        controller()->applicationOpenFiles({second});
        waited = Vx5Document::documentForPath(second) == nullptr;
        return 0;
    });
    controller()->applicationOpenFiles({first});
    // The question was asked and answered within the call above, so the flag is final here. A
    // value still false would mean that the question never came or that the second file opened at
    // once.
    EXPECT_TRUE(waited);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Vx5Document::documentForPath(second); }, 5000));
    // Waiting requests are worked off by now, so the road must be free again. If it stayed busy,
    // later requests would wait forever.
    EXPECT_FALSE(controller()->isOpenBusy());
}

// Four files in one pass share one window, although the general setting for tabs is off. The
// setting for several files has to do this alone.
TEST_F(Opening, SeveralFilesOpenAsTabsOfTheFirstWhenAsked)
{
    auto &defaults = platform::UserDefaults::standard();
    defaults.setBool(QStringLiteral("Vx6OpenMultiFilesWithTab"), true);
    defaults.setBool(QStringLiteral("Vx6AlwaysOpenWithTab"), false);
    controller()->applicationOpenFiles(
        {makeFile("1.txt"), makeFile("2.txt"), makeFile("3.txt"), makeFile("4.txt")});
    EXPECT_EQ(Vx6TabbedWindow::orderedWindows().size(), 1);
    EXPECT_EQ(controller()->countDocuments(), 4);
    EXPECT_FALSE(defaults.boolForKey(QStringLiteral("Vx6AlwaysOpenWithTab")));
    // Stricter than reading false: no value of the user's own may remain under this key, so
    // opening in tabs must not leave a trace in the settings.
    EXPECT_FALSE(defaults.hasUserValue(QStringLiteral("Vx6AlwaysOpenWithTab")));

    defaults.setBool(QStringLiteral("Vx6OpenMultiFilesWithTab"), false);
    controller()->applicationOpenFiles({makeFile("5.txt"), makeFile("6.txt")});
    // One window from the first pass, and one for each of the two files of the second.
    EXPECT_EQ(Vx6TabbedWindow::orderedWindows().size(), 3);
}

// A folder has no text to show, so it yields an untitled document, and its path goes to the file
// drawer's setting. The path is compared in cleaned-up form, the form in which it is stored.
TEST_F(Opening, FolderOpensAnUntitledDocumentInANewWindow)
{
    QDir(temporaryFolder()).mkpath(QStringLiteral("project"));
    const QString folder = temporaryFolder() + QStringLiteral("/project");
    controller()->applicationOpenFiles({folder});
    EXPECT_EQ(controller()->countDocuments(), 1);
    EXPECT_TRUE(controller()->documents().first()->isUntitled());
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey("Vx6LastFileDrawerPath"),
              Vx5Document::cleanedUpPath(folder));
}

TEST(ExcludeFile, ByExtensionAndFolder)
{
    Vx5DocumentController::sharedDocumentController();
    // The list of extensions is filled when the application is about to finish launching. An
    // earlier test in the same process may have done that already, so it is done here only if the
    // list is empty.
    if (gExcludeExtensionsArray.isEmpty())
        Vx5DocumentController::sharedDocumentController()->applicationWillFinishLaunching();
    QTemporaryDir dir;
    struct Row
    {
        const char *name;
        bool excluded;
    };
    // The files are not created, so these rows are decided by name alone. Capitals make no
    // difference, as photo.JPG shows, and a name without a dot such as APPL has no extension to
    // match.
    const Row rows[] = {{"photo.JPG", true}, {"a.zip", true}, {"notes.txt", false},
                        {"APPL", false},     {"x.pdf", true}, {"page.html", false}};
    for (const Row &row : rows)
        EXPECT_EQ(isExcludeFile(dir.filePath(row.name)), row.excluded) << row.name;
    // A folder is excluded whatever it is called.
    EXPECT_TRUE(isExcludeFile(dir.path()));
}

TEST(ExcludeFile, ByQuotedHFSType)
{
    Vx5DocumentController::sharedDocumentController();
    if (gExcludeExtensionsArray.isEmpty())
        Vx5DocumentController::sharedDocumentController()->applicationWillFinishLaunching();
    QTemporaryDir dir;
    struct Row
    {
        const char *name;
        const char *type; // empty: no Finder information
        bool excluded;
    };
    // The type can exclude a file whose name would not: movie.txt goes because of MooV. Types are
    // four bytes and compared exactly, so PDF needs its trailing space, and jpeg in small letters
    // does not match JPEG.
    const Row rows[] = {
        {"scan", "JPEG", true},       {"movie.txt", "MooV", true}, {"doc.pdf2", "PDF ", true},
        {"notes.txt", "TEXT", false}, {"plain", "", false},        {"odd.txt", "jpeg", false},
        {"sheet.txt", "XLS8", true},  {"clip", "clpp", true},
    };
    for (const Row &row : rows) {
        const QString path = dir.filePath(row.name);
        QFile file(path);
        // The file is created empty, because Finder information can be attached only to a file
        // that exists.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        // An empty type marks a row without Finder information. It must not reach the conversion
        // below, which reads four bytes from the string.
        if (*row.type) {
            platform::FinderInfo info;
            // The four letters become one number with the first letter in the highest byte,
            // whatever the machine's byte order: JPEG gives 0x4A504547.
            info.setType(qFromBigEndian<quint32>(row.type));
            // write reports an error, so a false result means that the information was stored.
            ASSERT_FALSE(platform::FinderInfo::write(path, info));
        }
        EXPECT_EQ(isExcludeFile(path), row.excluded) << row.name;
    }
}
