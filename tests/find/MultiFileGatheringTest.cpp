// The file list of a multi-file run, built from real folders: walk, filters, packages, backup
// files, link cycles, files reached twice and huge files.
#include "find/multifile/MultiFileGathering.h"
#include "platform/FinderInfo.h"
#include "support/FileTestHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {
// Builds a fresh folder tree for each test with the cases a walk has to decide on: a package, an
// mbox folder, a backup name, a Finder file, a link back to an ancestor and a second way to the
// same file. Tests set up a MultiFileGathering, give it targets from this tree or files they add,
// and compare the files it lists or skips.
class MultiFileGatheringTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works on a
        // half-built tree.
        ASSERT_TRUE(m_dir.isValid());
        const QDir root(rootPath());
        for (const char *folder : {"tree", "tree/Pics.app", "tree/Mail.mbox", "tree/sub"})
            ASSERT_TRUE(root.mkpath(QString::fromLatin1(folder)));
        for (const char *file :
             {"tree/a.txt", "tree/a~.txt", "tree/.DS_Store", "tree/b.jpg",
              "tree/Pics.app/inside.txt", "tree/Mail.mbox/mbox.txt", "tree/sub/c.txt"})
            filetest::writeBytes(path(file), "x\n");
        ASSERT_TRUE(QFile::link(path("tree"), path("tree/sub/up")));              // a cycle
        ASSERT_TRUE(QFile::link(path("tree/a.txt"), path("tree/sub/alias.txt"))); // a.txt again
    }

    QString rootPath() const { return m_dir.path(); }
    QString path(const char *relative) const
    {
        return rootPath() + QLatin1Char('/') + QString::fromLatin1(relative);
    }

    // The listed files as real paths relative to the root, sorted (listing order is the system's).
    QStringList relative(const QStringList &files) const
    {
        QStringList names;
        const QString canonicalRoot = QFileInfo(rootPath()).canonicalFilePath() + QLatin1Char('/');
        for (const QString &file : files) {
            const QString real = QFileInfo(file).canonicalFilePath();
            // A path that does not exist has an empty canonical form and is kept as given. Links
            // are named by their target: "tree/sub/alias.txt" becomes "tree/a.txt", so a file
            // listed by both ways would show up twice.
            names.append(real.isEmpty() ? file : real.mid(canonicalRoot.size()));
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Deletes the folder and its contents when the fixture is destroyed.
    QTemporaryDir m_dir;
};

QStringList split(const char *list)
{
    // Skipping empty parts makes "" an empty list and not a list with one empty entry. An entry
    // that contains a blank cannot be written this way.
    return QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
} // namespace

TEST_F(MultiFileGatheringTest, TargetsGiveTheFilesOfARun)
{
    // Targets and entries are separated by blanks, and expected names are sorted. In the last row
    // the walk starts in "tree/sub" and follows "up" into "tree", which is not yet being walked;
    // there "sub" is under way and is not entered again. The entry "txt" then drops the picture
    // and the package, and the backup option drops "a~.txt".
    const struct
    {
        const char *name;
        const char *targets;
        const char *targetEntries;
        const char *excludeEntries;
        bool excludeBackup;
        const char *expected;
    } cases[] = {
        {"folder walked, package excluded, mbox entered, link cycle not followed", "tree", "",
         "app jpg 'JPEG'", false, "tree/Mail.mbox/mbox.txt tree/a.txt tree/a~.txt tree/sub/c.txt"},
        {"backup files left out on request", "tree", "", "app jpg", true,
         "tree/Mail.mbox/mbox.txt tree/a.txt tree/sub/c.txt"},
        {"empty lists take a package as one file, never .DS_Store", "tree", "", "", false,
         "tree/Mail.mbox/mbox.txt tree/Pics.app tree/a.txt tree/a~.txt tree/b.jpg "
         "tree/sub/c.txt"},
        {"target entries, any case", "tree", "JPG", "", false, "tree/b.jpg"},
        {"a file named directly passes the filters", "tree/b.jpg", "", "jpg", false, "tree/b.jpg"},
        {"a package named directly is one file", "tree/Pics.app", "", "app", false,
         "tree/Pics.app"},
        {"named directly then inside a folder: once", "tree/a.txt tree", "", "app jpg", true,
         "tree/Mail.mbox/mbox.txt tree/a.txt tree/sub/c.txt"},
        {"inside a folder then named directly: once", "tree tree/a.txt", "", "app jpg", true,
         "tree/Mail.mbox/mbox.txt tree/a.txt tree/sub/c.txt"},
        {"a link to a folder not being walked is entered", "tree/sub", "txt", "", true,
         "tree/Mail.mbox/mbox.txt tree/a.txt tree/sub/c.txt"},
    };
    for (const auto &c : cases) {
        // A new object for each row, so no setting carries over from the one before.
        MultiFileGathering gathering;
        gathering.setTargetExtensions(split(c.targetEntries));
        gathering.setExcludeExtensions(split(c.excludeEntries));
        gathering.setExcludeBackupFile(c.excludeBackup);
        QStringList targets;
        for (const QString &target : split(c.targets))
            targets.append(rootPath() + QLatin1Char('/') + target);
        const MultiFileList list = gathering.filesToSearchArray(targets);
        EXPECT_EQ(relative(list.files).join(QLatin1Char(' ')).toStdString(), c.expected) << c.name;
        // No size limit is set in these rows, so nothing may be reported as skipped.
        EXPECT_TRUE(list.skipped.isEmpty()) << c.name;
    }
}

TEST_F(MultiFileGatheringTest, TypeCodeEntriesMatchTheFilesType)
{
    ASSERT_TRUE(QDir(rootPath()).mkdir(QStringLiteral("typed")));
    // Without a suffix the file can be matched only by its stored type code.
    const QString photo = path("typed/photo");
    filetest::writeBytes(photo, "x");
    filetest::writeBytes(path("typed/b.txt"), "x");
    platform::FinderInfo info;
    info.setType(platform::fourCharCode("JPEG"));
    ASSERT_FALSE(platform::FinderInfo::write(photo, info).has_value());
    const struct
    {
        const char *targetEntries;
        const char *excludeEntries;
        QStringList expected;
    } cases[] = {{"'JPEG'", "", {photo}}, {"'JPEG'", "app 'JPEG' jpg", {}}};
    // The first row takes the photo and leaves "b.txt" out. In the second the same code stands in
    // both lists, and the exclusion wins.
    for (const auto &c : cases) {
        MultiFileGathering gathering;
        gathering.setTargetExtensions(split(c.targetEntries));
        gathering.setExcludeExtensions(split(c.excludeEntries));
        // Compared without resolving links: the paths found start with the target as it was given.
        EXPECT_EQ(gathering.filesToSearchArray({path("typed")}).files, c.expected)
            << c.excludeEntries;
    }
}

TEST_F(MultiFileGatheringTest, TheTargetTestRefusesListedAndExcludedPaths)
{
    MultiFileGathering gathering;
    gathering.setExcludeExtensions(split("app jpg"));
    // Stands for the list already shown. The backup name is accepted because that filter is not
    // switched on here, and "Pics.app" falls to the entry "app" although it is a folder on disk.
    const QStringList listed = {path("tree/a.txt")};
    const struct
    {
        const char *path;
        bool accepted;
    } cases[] = {{"tree/a.txt", false},    {"tree/a~.txt", true},    {"tree/b.jpg", false},
                 {"tree/Pics.app", false}, {"tree/Mail.mbox", true}, {"tree/sub", true}};
    for (const auto &c : cases)
        EXPECT_EQ(gathering.isTargetFile(path(c.path), listed), c.accepted) << c.path;
}

TEST_F(MultiFileGatheringTest, AMissingTargetIsKeptForTheRunToReport)
{
    const QString missing = path("gone.txt");
    // Given twice, the missing path is listed once, so duplicates are dropped even where no file
    // exists to resolve.
    const MultiFileList list = MultiFileGathering().filesToSearchArray({missing, missing});
    EXPECT_EQ(list.files, QStringList{missing});
}

TEST_F(MultiFileGatheringTest, TargetsKeepTheUserOrder)
{
    const MultiFileList list =
        MultiFileGathering().filesToSearchArray({path("tree/Mail.mbox"), path("tree/sub/c.txt")});
    // A folder's files take the place of the folder in the list, ahead of the next target.
    EXPECT_EQ(list.files, (QStringList{path("tree/Mail.mbox/mbox.txt"), path("tree/sub/c.txt")}));
}

TEST_F(MultiFileGatheringTest, HugeFilesAreSkippedWithTheirMessage)
{
    const QString big = path("big.log");
    const QString below = path("below.log");
    // 64 x 1,024 x 1,024 is 67,108,864, so one file is exactly 64 MB and the other one byte
    // smaller.
    for (const auto &[file, size] : {std::pair{big, 67'108'864}, std::pair{below, 67'108'863}}) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_TRUE(out.resize(size)); // sparse: no disk used
    }
    // Reaching the limit is enough: at 64 only the larger file is skipped, and at 65 neither. A
    // limit of 0 skips both, -1 skips none, and with the option off the limit has no effect.
    const struct
    {
        bool exclude;
        int limit;
        int skipped;
    } cases[] = {{true, 64, 1}, {false, 64, 0}, {true, 0, 2}, {true, -1, 0}, {true, 65, 0}};
    for (const auto &c : cases) {
        MultiFileGathering gathering;
        gathering.setHugeFileLimit(c.exclude, c.limit);
        const MultiFileList list = gathering.filesToSearchArray({big, below});
        ASSERT_EQ(list.skipped.size(), c.skipped) << c.exclude << " " << c.limit;
        // A file is either listed or skipped; none may get lost between the two lists.
        EXPECT_EQ(list.files.size() + list.skipped.size(), 2);
        // The message contains the limit, so it is checked only in the row with a limit of 64 and
        // one skipped file. Its closing blank is part of the comparison.
        if (c.skipped == 1) {
            EXPECT_EQ(list.skipped.first().path, big);
            EXPECT_EQ(list.skipped.first().message, QStringLiteral("File size exceeds 64MB "));
            EXPECT_EQ(list.files, QStringList{below});
        }
    }
}
