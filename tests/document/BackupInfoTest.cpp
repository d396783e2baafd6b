// The crash-recovery record: its copy names, and its archived forms alone and in the list file.
#include "document/Vx5BackupInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {
// The 890 milliseconds make the date checks strict: a form that kept whole seconds only would read
// back 05:06:07.000 and fail. The zone is fixed to UTC, so the comparisons don't depend on the
// machine's local time.
const QDateTime kSaved(QDate(2024, 3, 4), QTime(5, 6, 7, 890), QTimeZone::utc());

// The two arguments aren't interchangeable. The names and the date are compared, but the document
// pointer is checked on the read record alone, because an archive holds no live document and
// reading must leave it null.
void expectSame(const Vx5BackupInfo &read, const Vx5BackupInfo &written)
{
    EXPECT_EQ(read.originlName(), written.originlName());
    EXPECT_EQ(read.backupName(), written.backupName());
    EXPECT_EQ(read.lastSavedDate(), written.lastSavedDate());
    EXPECT_EQ(read.document(), nullptr);
}
} // namespace

struct ArchiveFormCase
{
    // Used as the test's name suffix, so it has to be unique within the suite and made of
    // characters GoogleTest accepts in names.
    const char *label;
    // A null string stands for an untitled document, one that has a backup copy but no file of its
    // own.
    QString originalName;
    bool keyed;
};

class BackupInfoArchive : public ::testing::TestWithParam<ArchiveFormCase>
{
};

// The record goes all the way to bytes and back, so this covers the encoding as well as the
// mapping between fields and record. The class name and version given to the reader are the ones
// the record type declares itself.
TEST_P(BackupInfoArchive, ReadsBackWhatWasWritten)
{
    const ArchiveFormCase &c = GetParam();
    const Vx5BackupInfo info(c.originalName, QStringLiteral("/b/1-2-3.txt"), kSaved);
    const platform::ArchiveRecord record =
        c.keyed ? info.keyedArchiveRecord() : info.nonKeyedArchiveRecord();
    const platform::ArchiveResult read =
        platform::Archive::read(platform::Archive::write(record), Vx5BackupInfo::archiveClassName,
                                Vx5BackupInfo::archiveVersion);
    // Stops the test on failure, because the next step dereferences the record inside the result.
    ASSERT_TRUE(read) << qPrintable(read.message);
    const std::optional<Vx5BackupInfo> back = Vx5BackupInfo::fromArchiveRecord(*read.record);
    ASSERT_TRUE(back);
    expectSame(*back, info);
}

INSTANTIATE_TEST_SUITE_P(
    BothForms, BackupInfoArchive,
    ::testing::Values(ArchiveFormCase{"keyedNamed", QStringLiteral("/home/u/a.txt"), true},
                      ArchiveFormCase{"keyedUntitled", QString(), true},
                      ArchiveFormCase{"nonKeyedNamed", QStringLiteral("/home/u/日本.txt"), false},
                      ArchiveFormCase{"nonKeyedUntitled", QString(), false}),
    [](const auto &info) { return std::string(info.param.label); });

// In the keyed form a missing original name is shown by the absence of its key, not by an empty
// string stored under it. Readers must therefore take an absent key as untitled.
TEST(BackupInfo, KeyedFormUsesItsKeysAndLeavesOutAMissingName)
{
    const platform::ArchiveRecord named =
        Vx5BackupInfo(QStringLiteral("/a.txt"), QStringLiteral("/b.txt"), kSaved)
            .keyedArchiveRecord();
    EXPECT_EQ(named.string("Vx5BackupInfo_OriginalName"), QStringLiteral("/a.txt"));
    EXPECT_EQ(named.string("Vx5BackupInfo_BackupName"), QStringLiteral("/b.txt"));
    EXPECT_EQ(named.date("Vx5BackupInfo_LastSavedDate"), kSaved);
    const platform::ArchiveRecord untitled =
        Vx5BackupInfo(QString(), QStringLiteral("/b.txt"), kSaved).keyedArchiveRecord();
    EXPECT_FALSE(untitled.contains("Vx5BackupInfo_OriginalName"));
}

// Without keys the position is the meaning: 0 is the original name, 1 the backup name, 2 the date.
// Changing this order would make existing archives read back with their fields swapped.
TEST(BackupInfo, NonKeyedFormHoldsTheThreeInOrder)
{
    const QVariantList values =
        Vx5BackupInfo(QStringLiteral("/a.txt"), QStringLiteral("/b.txt"), kSaved)
            .nonKeyedArchiveRecord()
            .values();
    ASSERT_EQ(values.size(), 3);
    EXPECT_EQ(values.at(0).toString(), QStringLiteral("/a.txt"));
    EXPECT_EQ(values.at(1).toString(), QStringLiteral("/b.txt"));
    EXPECT_EQ(values.at(2).toDateTime(), kSaved);
}

// Each record has a single defect, so a refusal can be traced to one rule.
TEST(BackupInfo, DamagedRecordsAreRefused)
{
    // The original name is absent here too, but that is allowed for an untitled document. The
    // missing backup name is what must cause the refusal.
    platform::ArchiveRecord noCopy(Vx5BackupInfo::archiveClassName, 1);
    noCopy.setDate("Vx5BackupInfo_LastSavedDate", kSaved);
    EXPECT_FALSE(Vx5BackupInfo::fromArchiveRecord(noCopy));

    platform::ArchiveRecord wrongName(Vx5BackupInfo::archiveClassName, 1);
    // The original name may be left out, but when its key is present the value has to be a string.
    // The other two fields are valid, so the integer alone must sink the record.
    wrongName.setInteger("Vx5BackupInfo_OriginalName", 3);
    wrongName.setString("Vx5BackupInfo_BackupName", "/b.txt");
    wrongName.setDate("Vx5BackupInfo_LastSavedDate", kSaved);
    EXPECT_FALSE(Vx5BackupInfo::fromArchiveRecord(wrongName));

    // A positional record with its third value, the date, cut off.
    platform::ArchiveRecord twoValues(Vx5BackupInfo::archiveClassName, 1);
    twoValues.appendValue(QStringLiteral("/a.txt"));
    twoValues.appendValue(QStringLiteral("/b.txt"));
    EXPECT_FALSE(Vx5BackupInfo::fromArchiveRecord(twoValues));
}

TEST(BackupInfo, ListReadsBackInOrder)
{
    // The second entry is untitled, has another copy name and is five seconds later, so swapped or
    // repeated entries would show up in the comparison.
    Vx5BackupInfo::List list{
        std::make_shared<Vx5BackupInfo>(QStringLiteral("/a.txt"), QStringLiteral("/1.txt"), kSaved),
        std::make_shared<Vx5BackupInfo>(QString(), QStringLiteral("/2.txt"), kSaved.addSecs(5))};
    const std::optional<Vx5BackupInfo::List> back =
        Vx5BackupInfo::unarchiveList(Vx5BackupInfo::archiveList(list));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2);
    expectSame(*back->at(0), *list.at(0));
    expectSame(*back->at(1), *list.at(1));

    // An empty list is a valid archive and gives an engaged optional holding no entries. Bytes
    // that aren't a list give an empty optional, so callers can tell "no backups" from
    // "unreadable".
    const std::optional<Vx5BackupInfo::List> empty =
        Vx5BackupInfo::unarchiveList(Vx5BackupInfo::archiveList({}));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_FALSE(Vx5BackupInfo::unarchiveList("not a list"));
}

TEST(BackupInfo, CopyNamesAreProcessSecondsAndSequence)
{
    const QString name = Vx5BackupInfo::backupFileName(QStringLiteral("BAK"));
    EXPECT_EQ(QFileInfo(name).absolutePath(), Vx5BackupInfo::backupsFolderPath());
    const QRegularExpression form(QStringLiteral("^(\\d+)-(\\d+)-(\\d+)\\.BAK$"));
    const QRegularExpressionMatch match = form.match(QFileInfo(name).fileName());
    ASSERT_TRUE(match.hasMatch()) << qPrintable(name);
    EXPECT_EQ(match.captured(1).toLongLong(), QCoreApplication::applicationPid());
    // The clock is read after the name was made, so the difference is 0, or 1 when a second
    // boundary passed in between.
    const qint64 now = Vx5BackupInfo::secondsSinceReferenceDate(QDateTime::currentDateTimeUtc());
    EXPECT_LE(now - match.captured(2).toLongLong(), 1);
    EXPECT_GT(match.captured(2).toLongLong(), 700000000); // after 2023
}

// One minute, one second and 999 milliseconds after the reference date must give 61. Rounding
// instead of dropping the fraction would give 62.
TEST(BackupInfo, SecondsCountFromTheFirstOf2001)
{
    EXPECT_EQ(Vx5BackupInfo::secondsSinceReferenceDate(
                  QDateTime(QDate(2001, 1, 1), QTime(0, 1, 1, 999), QTimeZone::utc())),
              61);
}

// Passing a fixed second, 1000, takes the clock out of the test, so the sequence number alone
// keeps the names apart.
TEST(BackupInfo, TwoNamesInTheSameSecondDifferAndExistingFilesAreSkipped)
{
    const QString first = Vx5BackupInfo::backupFileName(QStringLiteral("txt"), 1000);
    const QString second = Vx5BackupInfo::backupFileName(QStringLiteral("txt"), 1000);
    EXPECT_NE(first, second);

    // Take the next two names away: the third try is the one given.
    const auto sequenceOf = [](const QString &path) {
        // For "77-1000-5.txt" the base name is "77-1000-5", and section 2 between the dashes is
        // "5".
        return QFileInfo(path).completeBaseName().section(QLatin1Char('-'), 2).toInt();
    };
    // Relies on the sequence going up by one per name, with no other name made between here and
    // the third call.
    const int next = sequenceOf(second) + 1;
    QDir().mkpath(Vx5BackupInfo::backupsFolderPath());
    QStringList taken;
    for (int sequence : {next, next + 1}) {
        taken.append(QStringLiteral("%1/%2-1000-%3.txt")
                         .arg(Vx5BackupInfo::backupsFolderPath())
                         .arg(QCoreApplication::applicationPid())
                         .arg(sequence));
        QFile file(taken.last());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString third = Vx5BackupInfo::backupFileName(QStringLiteral("txt"), 1000);
    // If the second name had sequence 8, then 9 and 10 are occupied on disk and the third name
    // must carry 11, which is next + 2.
    EXPECT_EQ(sequenceOf(third), next + 2);
    for (const QString &path : taken)
        QFile::remove(path);
}
