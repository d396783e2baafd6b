// Crash recovery at launch: the offer, "Recover" and "Cancel", copies that fail to open, the
// one editor that owns the list, and a list write that fails.
#include "app/Vx5Application.h"
#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "platform/UserDefaults.h"
#include "support/DocumentControllerAccess.h"
#include "support/EditorFixture.h"
#include "support/RowNames.h"
#include "windows/Vx6TabbedWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {
// A file that can't be opened reads as empty, the same as a file with nothing in it.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The parent folder is made first, because resetBackups() removes the backups folder before each
// test.
bool writeFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// A missing or unreadable list counts as an empty one here, so a test that expects records also
// fails when the list can't be parsed.
Vx5BackupInfo::List listedRecords()
{
    return Vx5BackupInfo::unarchiveList(contentsOf(Vx5DocumentController::backupListPath()))
        .value_or(Vx5BackupInfo::List());
}

// Lowers the largest file this process may write, so that a write fails even for root.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Going over the limit raises SIGXFSZ, which by default ends the process. Once it is
        // ignored, the write returns an error instead, so this must come before the limit is
        // lowered.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        // Starting from the old limits keeps the hard limit as it was. Only the soft one is
        // lowered, and a process may raise that again up to the hard limit without privileges.
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // Undone in reverse order: the limit is lifted while the signal is still ignored, so there
        // is no moment when a write could kill the process.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};
} // namespace

// A test stages a crash in two steps: leaveCopy() writes a backup file and collects its record in
// m_crashedList, then leaveList() writes those records as the list on disk. checkBackups() then
// plays the launch, with answerAlerts() giving the button to press in advance. The controller
// outlives a single test, so its records and its ownership flag are reset on both sides of each
// one.
class CrashRecovery : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        resetBackups();
        platform::UserDefaults::standard().setBool(QStringLiteral("Vx5PlainText"), true);
    }
    void TearDown() override
    {
        EditorFixture::TearDown();
        resetBackups();
    }
    static void resetBackups()
    {
        // The controller's records in memory are separate from the list on disk, so both have to
        // be cleared. Ownership is given back because one test takes it away. The folder holds the
        // copies and the list together, so removing it drops both.
        controller()->backupInfoArray().clear();
        controller()->setOwnsBackupList(true);
        QDir(Vx5BackupInfo::backupsFolderPath()).removeRecursively();
    }

    // What a crashed run leaves: a copy per record and the list naming them.
    std::shared_ptr<Vx5BackupInfo> leaveCopy(const QString &originalName, const QByteArray &text,
                                             const QString &extension = QStringLiteral("txt"))
    {
        // An empty originalName stands for a document that was never saved. The record and the
        // file on disk share backupName(), which is how recovery finds the copy.
        auto info =
            std::make_shared<Vx5BackupInfo>(originalName, Vx5BackupInfo::backupFileName(extension),
                                            QDateTime::currentDateTimeUtc());
        // EXPECT and not ASSERT, since ASSERT can only be used in a function that returns void.
        EXPECT_TRUE(writeFile(info->backupName(), text));
        m_crashedList.append(info);
        return info;
    }
    // Must follow the leaveCopy() calls, as records added later are not in the file. With no
    // copies left it writes a valid list of no records.
    void leaveList()
    {
        ASSERT_TRUE(writeFile(Vx5DocumentController::backupListPath(),
                              Vx5BackupInfo::archiveList(m_crashedList)));
    }
    // This is the plural wording, so the tests that compare it leave two copies.
    static QString offerTitle(int count)
    {
        return QStringLiteral("%1 documents were left unclosed at the last crash.").arg(count);
    }

    // The test's own records, never handed to the controller, which builds its own from the list
    // on disk. They keep the names and dates from before the recovery.
    Vx5BackupInfo::List m_crashedList;
};

TEST_F(CrashRecovery, NoListOrAnUnreadableOneOffersNothing)
{
    controller()->checkBackups();
    EXPECT_TRUE(alertTitles().isEmpty());
    // resetBackups() removed the folder, so its presence here shows that the check creates it even
    // when there is nothing to recover.
    EXPECT_TRUE(QFileInfo(Vx5BackupInfo::backupsFolderPath()).isDir());

    ASSERT_TRUE(writeFile(Vx5DocumentController::backupListPath(), "damaged"));
    controller()->checkBackups();
    EXPECT_TRUE(alertTitles().isEmpty());
    // A list that can't be read is left byte for byte as it was, not replaced by an empty one.
    EXPECT_EQ(contentsOf(Vx5DocumentController::backupListPath()), QByteArray("damaged"));
}

TEST_F(CrashRecovery, AnEmptyListOffersNothingAndStays)
{
    // No copy was left, so this is a readable list with no records, a different case from a
    // missing or damaged file.
    leaveList();
    controller()->checkBackups();
    EXPECT_TRUE(alertTitles().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(Vx5DocumentController::backupListPath()));
}

TEST_F(CrashRecovery, CancelKeepsEveryCopyAndRecord)
{
    const auto first = leaveCopy(makeFile("a.txt"), "first\n");
    const auto second = leaveCopy(QString(), "second\n");
    leaveList();
    // The raw bytes are kept, so that a rewrite of the list with altered contents would show, not
    // just a lost record.
    const QByteArray listBefore = contentsOf(Vx5DocumentController::backupListPath());

    answerAlerts({1}); // Cancel
    controller()->checkBackups();
    ASSERT_EQ(alertTitles(), QStringList{offerTitle(2)});
    EXPECT_EQ(controller()->countDocuments(), 0);
    EXPECT_EQ(contentsOf(Vx5DocumentController::backupListPath()), listBefore);
    EXPECT_TRUE(QFileInfo::exists(first->backupName()));
    EXPECT_TRUE(QFileInfo::exists(second->backupName()));

    // A later rewrite of the list, for another document's copy, still names them.
    ASSERT_EQ(controller()->backupInfoArray().size(), 2);
    // The records are taken into memory with no document attached. They have to be there, because
    // saving writes the whole array and would otherwise drop them from the list.
    EXPECT_EQ(controller()->backupInfoArray().at(0)->document(), nullptr);
    auto other = std::make_shared<Vx5BackupInfo>(QString(), QStringLiteral("/x/other.txt"),
                                                 QDateTime::currentDateTimeUtc());
    controller()->backupInfoArray().append(other);
    ASSERT_TRUE(controller()->saveBackupInfoArray());
    const Vx5BackupInfo::List listed = listedRecords();
    ASSERT_EQ(listed.size(), 3);
    // The kept records come first and in their old order, with the new one third.
    EXPECT_EQ(listed.at(0)->backupName(), first->backupName());
    EXPECT_EQ(listed.at(1)->backupName(), second->backupName());
}

TEST_F(CrashRecovery, RecoverOpensEachDocumentEditedAsRecorded)
{
    const QString original = makeFile("named.txt", "on disk\n");
    const auto untitled = leaveCopy(QString(), "untitled work\n");
    const auto named = leaveCopy(original, "named work\n");
    leaveList();

    answerAlerts({0}); // Recover
    controller()->checkBackups();
    // past the end of opening, which must not mark them unedited
    ASSERT_TRUE(waitUntilOpened(controller()->documents()));
    ASSERT_EQ(alertTitles(), QStringList{offerTitle(2)});
    const QList<Vx5Document *> docs = controller()->documents();
    ASSERT_EQ(docs.size(), 2);

    // The order in which the documents open is not relied on: the untitled one is looked for, and
    // the other must be the named one.
    Vx5Document *first = docs.at(0)->isUntitled() ? docs.at(0) : docs.at(1);
    Vx5Document *second = first == docs.at(0) ? docs.at(1) : docs.at(0);
    EXPECT_TRUE(first->isUntitled());
    EXPECT_TRUE(first->isDocumentEdited());
    EXPECT_EQ(first->string(), QStringLiteral("untitled work\n"));

    EXPECT_EQ(second->documentName(), Vx5Document::cleanedUpPath(original));
    EXPECT_EQ(second->displayName(), QStringLiteral("named.txt"));
    EXPECT_TRUE(second->isDocumentEdited());
    EXPECT_EQ(second->string(), QStringLiteral("named work\n"));
    // The date is that of the original file and not of the copy. With the copy's date, the
    // document could look as if another program had changed its file.
    EXPECT_EQ(second->fileModDate(), QFileInfo(original).lastModified());
    EXPECT_FALSE(second->isEditedExternally());
    // Recovery changes the document only. The original keeps its contents, and the edited mark
    // shows that the recovered text is not saved there yet.
    EXPECT_EQ(contentsOf(original), QByteArray("on disk\n"));
    EXPECT_TRUE(controller()->noteRecentFlag());
    EXPECT_TRUE(controller()->recentLocalUrls().isEmpty()); // recovered copies are not listed

    // Each document took its record over; the copies stay until their documents let them go,
    // so a crash right now loses nothing.
    ASSERT_TRUE(first->backupInfo() && second->backupInfo());
    // Records are compared by name and not by pointer, because the controller read its own from
    // the list while untitled and named belong to the test.
    EXPECT_EQ(first->backupInfo()->backupName(), untitled->backupName());
    EXPECT_EQ(first->backupInfo()->document(), first);
    EXPECT_EQ(second->backupInfo()->backupName(), named->backupName());
    EXPECT_EQ(second->backupInfo()->originlName(), original);
    EXPECT_TRUE(QFileInfo::exists(untitled->backupName()));
    EXPECT_TRUE(QFileInfo::exists(named->backupName()));
    EXPECT_EQ(listedRecords().size(), 2);

    // Closing lets go of one copy only: its file and its record disappear, so the list goes from
    // two records to one, and the untitled document's copy stays.
    second->close();
    settle();
    EXPECT_FALSE(QFileInfo::exists(named->backupName()));
    EXPECT_TRUE(QFileInfo::exists(untitled->backupName()));
    ASSERT_EQ(listedRecords().size(), 1);
    EXPECT_EQ(listedRecords().first()->backupName(), untitled->backupName());
}

TEST_F(CrashRecovery, ACopyOfAFileAlreadyOpenComesBackUntitled)
{
    const QString original = makeFile("open.txt", "on disk\n");
    // Opened before the check, so the path already belongs to a document when the copy comes back.
    // Two documents must not share one path, so the recovered one gives up its name and the open
    // one keeps its text.
    Vx5Document *open = controller()->openFile(original, nullptr);
    ASSERT_TRUE(open);
    leaveCopy(original, "recovered work\n");
    leaveList();

    answerAlerts({0}); // Recover
    controller()->checkBackups();
    ASSERT_TRUE(waitUntilOpened(controller()->documents()));

    ASSERT_EQ(controller()->documents().size(), 2);
    EXPECT_EQ(Vx5Document::documentForPath(original), open);
    EXPECT_EQ(open->string(), QStringLiteral("on disk\n"));
    // Picks whichever of the two documents is not the one opened above, without relying on their
    // order.
    Vx5Document *recovered = controller()->documents().value(0) == open
                                 ? controller()->documents().value(1)
                                 : controller()->documents().value(0);
    EXPECT_TRUE(recovered->isUntitled());
    EXPECT_TRUE(recovered->isDocumentEdited());
    EXPECT_EQ(recovered->string(), QStringLiteral("recovered work\n"));
}

TEST_F(CrashRecovery, ARecoveredDocumentsNextCopyReplacesItsOld)
{
    const auto named = leaveCopy(makeFile("a.txt", "old\n"), "recovered\n");
    leaveList();
    answerAlerts({0});
    controller()->checkBackups();
    ASSERT_TRUE(waitUntilOpened(controller()->documents())); // no copy is written while opening
    Vx5Document *document = controller()->documents().value(0);
    ASSERT_TRUE(document);
    ASSERT_TRUE(document->backupInfo());
    // Held so that the record can be compared by identity after the save: the document must go on
    // using the same object and not make a new one.
    const std::shared_ptr<Vx5BackupInfo> adopted = document->backupInfo();
    document->saveBackup();
    EXPECT_EQ(document->backupInfo(), adopted);
    EXPECT_EQ(adopted->backupName(), named->backupName());
    EXPECT_EQ(contentsOf(named->backupName()), QByteArray("recovered\n"));
    // named is the test's own record and still has the date given by leaveCopy(), while the
    // adopted record moves on with the save. The name stays the same, so the new copy overwrites
    // the old one and the list does not grow.
    EXPECT_GT(adopted->lastSavedDate(), named->lastSavedDate());
    EXPECT_EQ(listedRecords().size(), 1);
}

TEST_F(CrashRecovery, ACopyThatFailsToOpenIsReportedOnceAndKept)
{
    // Three records for three outcomes: a copy that opens, one that exists but can't be read, and
    // one that is gone.
    const auto good = leaveCopy(QString(), "good\n");
    const auto folder = leaveCopy(makeFile("folder.txt"), QByteArray());
    QFile::remove(folder->backupName());
    // A folder passes a check for existence but can't be read as text, and this holds for root
    // too, unlike a file with its read permission removed.
    ASSERT_TRUE(QDir().mkpath(folder->backupName())); // there, but no text to read
    const auto missing = leaveCopy(makeFile("gone.txt"), "lost\n");
    QFile::remove(missing->backupName());
    leaveList();

    answerAlerts({0});
    controller()->checkBackups();
    // A failure may arrive after checkBackups() has returned, so the test waits up to five seconds
    // for the second alert. The settle() that follows gives a wrong third one the chance to appear
    // before the count.
    EXPECT_TRUE(QTest::qWaitFor([&] { return alertTitles().size() >= 2; }, 5000));
    settle();
    // One offer and one report: the two failures share a single alert.
    ASSERT_EQ(alertTitles().size(), 2);
    EXPECT_EQ(alertTitles().at(1), QStringLiteral("Some documents couldn't be recovered."));
    EXPECT_EQ(controller()->countDocuments(), 1);

    const Vx5BackupInfo::List listed = listedRecords();
    QStringList names;
    for (const auto &info : listed)
        names.append(info->backupName());
    EXPECT_TRUE(names.contains(good->backupName()));
    EXPECT_TRUE(names.contains(folder->backupName())) << "kept for the next launch";
    EXPECT_FALSE(names.contains(missing->backupName())) << "nothing left to offer";
}

TEST_F(CrashRecovery, TheFailureReportNamesTheDocuments)
{
    const auto missing = leaveCopy(makeFile("gone.txt"), "lost\n");
    QFile::remove(missing->backupName());
    leaveList();
    QString message;
    // Takes the place of answerAlerts() because the body of the alert is needed here and not its
    // title. Returning 0 picks Recover in the offer, and the failure report comes later and
    // overwrites message, so the last text is the one checked.
    platform::Alert::setResponder([&](const platform::AlertSpec &spec) {
        message = spec.message;
        return 0;
    });
    controller()->checkBackups();
    // No wait is needed: with the only copy missing there is nothing to load, and the report is
    // out before checkBackups() returns. The document is named by its file name, indented on a
    // line of its own.
    EXPECT_TRUE(message.contains(QStringLiteral("\n  gone.txt"))) << qPrintable(message);
}

TEST_F(CrashRecovery, AnEditorThatDoesNotOwnTheListLeavesItAlone)
{
    leaveCopy(QString(), "other editor's work\n");
    leaveList();
    const QByteArray listBefore = contentsOf(Vx5DocumentController::backupListPath());
    // The list was written straight to disk by leaveList(), so giving up ownership afterwards
    // leaves it in place, as another editor's list would be.
    controller()->setOwnsBackupList(false);

    controller()->checkBackups();
    EXPECT_TRUE(alertTitles().isEmpty());
    EXPECT_TRUE(controller()->backupInfoArray().isEmpty());
    // The save must refuse and not write its empty array, which would wipe out the other editor's
    // records.
    EXPECT_FALSE(controller()->saveBackupInfoArray());
    EXPECT_EQ(contentsOf(Vx5DocumentController::backupListPath()), listBefore);
}

// One row of the decision. The first two fields are the input, ownsList is the expected answer.
// Without a bus there is no way to see another editor, so the list is then owned even though the
// name is not.
struct OwnerCase
{
    bool ownsName;
    bool busAvailable;
    bool ownsList;
};

// Kept apart from CrashRecovery because the decision is a plain function of two flags and needs no
// editor set up around it.
class BackupListOwner : public ::testing::TestWithParam<OwnerCase>
{
};

TEST_P(BackupListOwner, IsTheEditorThatOwnsTheName)
{
    const OwnerCase &c = GetParam();
    EXPECT_EQ(Vx5Application::ownsBackupList(c.ownsName, c.busAvailable), c.ownsList);
}

INSTANTIATE_TEST_SUITE_P(Cases, BackupListOwner,
                         ::testing::Values(OwnerCase{true, true, true},
                                           OwnerCase{false, true, false}, // another editor has it
                                           OwnerCase{false, false, true}),
                         [](const ::testing::TestParamInfo<OwnerCase> &info) {
                             const OwnerCase &c = info.param;
                             // Builds the suffix of the test name, which must be unique and may
                             // not contain spaces or punctuation. The third case, for example,
                             // becomes nameTaken_withoutBus.
                             return std::string(c.ownsName ? "ownsName" : "nameTaken") +
                                    (c.busAvailable ? "_withBus" : "_withoutBus");
                         });

TEST_F(CrashRecovery, AFailedListWriteKeepsThePreviousList)
{
    leaveCopy(QString(), "work\n");
    leaveList();
    const QByteArray listBefore = contentsOf(Vx5DocumentController::backupListPath());
    // Each original name has at least 32 characters, so the twenty names alone come to more than
    // 640 and the new list can't fit in the 64 bytes allowed below.
    for (int i = 0; i < 20; ++i)
        controller()->backupInfoArray().append(std::make_shared<Vx5BackupInfo>(
            QStringLiteral("/a/long/path/to/a/document/%1.txt").arg(i),
            Vx5BackupInfo::backupFileName(QStringLiteral("txt")), QDateTime::currentDateTimeUtc()));
    {
        // The limit holds for the whole process, so the block ends it straight after the save,
        // before anything else has to be written.
        FileSizeLimit limit(64);
        EXPECT_FALSE(controller()->saveBackupInfoArray());
    }
    EXPECT_EQ(contentsOf(Vx5DocumentController::backupListPath()), listBefore);
    // The two files are the list and the one copy. A partly written replacement left behind would
    // be a third.
    EXPECT_EQ(QDir(Vx5BackupInfo::backupsFolderPath()).entryList(QDir::Files).size(), 2)
        << "no temporary file left";
}
