#include "fileio/MappedFile.h"
#include "support/FileTestHelpers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

// Small files are read: many of them read at once on several threads would stall one another
// on each unmapping.
TEST(MappedFile, LargeFileIsMappedSmallAndEmptyFilesRead)
{
    QTemporaryDir folder;
    struct Row
    {
        const char *name;
        QByteArray bytes;
        bool mapped;
    };
    const Row rows[] = {
        {"text.txt", QByteArray("one\ntwo\n\xE6\x97\xA5"), false},
        {"just-large.txt", QByteArray(1024 * 1024, 'y'), true},
        {"large.txt", QByteArray(3 * 1024 * 1024 + 5, 'x'), true},
        {"empty.txt", QByteArray(), false},
    };
    for (const Row &row : rows) {
        const QString path = folder.filePath(row.name);
        filetest::writeBytes(path, row.bytes);
        const MappedFile file(path);
        EXPECT_TRUE(file.ok()) << row.name;
        EXPECT_EQ(file.isMapped(), row.mapped) << row.name;
        EXPECT_EQ(file.bytes(), row.bytes) << row.name;
    }
}

// Files of the proc file system report no size: their bytes come from reading.
TEST(MappedFile, FileThatCannotBeMappedIsRead)
{
    const MappedFile file(QStringLiteral("/proc/self/status"));
    ASSERT_TRUE(file.ok());
    EXPECT_FALSE(file.isMapped());
    EXPECT_TRUE(file.bytes().startsWith("Name:"));
}

TEST(MappedFile, MissingOrUnreadableFileIsNotOk)
{
    QTemporaryDir folder;
    const QString locked = folder.filePath("locked.txt");
    filetest::writeBytes(locked, "secret");
    ::chmod(QFile::encodeName(locked).constData(), 0);
    for (const QString &path : {folder.filePath("missing.txt"), locked}) {
        if (path == locked && ::geteuid() == 0)
            continue; // root reads any file
        const MappedFile file(path);
        EXPECT_FALSE(file.ok()) << path.toStdString();
        EXPECT_TRUE(file.bytes().isEmpty());
    }
}

// The view of a mapping stays valid when the file object moves.
TEST(MappedFile, MovedFileKeepsItsBytes)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("moved.txt");
    const QByteArray bytes = "moved bytes" + QByteArray(2 * 1024 * 1024, 'm');
    filetest::writeBytes(path, bytes);
    MappedFile first(path);
    const MappedFile second(std::move(first));
    EXPECT_TRUE(second.isMapped());
    EXPECT_EQ(second.bytes(), bytes);
}

// Another program cuts the file short while it is being read: the pages cut off read as zeros
// instead of ending the editor, and the reader learns that its bytes are not the file's.
TEST(MappedFile, TruncationWhileReadingIsNoticedNotFatal)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("log.txt"));
    const qsizetype size = 4 * 1024 * 1024;
    filetest::writeBytes(path, QByteArray(size, 'a'));
    const MappedFile file(path);
    ASSERT_TRUE(file.isMapped());
    EXPECT_FALSE(file.changedWhileRead());
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), 4096), 0);

    qsizetype zeros = 0;
    for (const char byte : file.bytes())
        zeros += byte == 0;
    EXPECT_EQ(file.bytes().at(0), 'a');
    EXPECT_GT(zeros, 0);
    EXPECT_TRUE(file.changedWhileRead());

    const MappedFile again(path); // its range may be reused: it starts clean
    EXPECT_FALSE(again.changedWhileRead());
    EXPECT_EQ(again.bytes(), QByteArray(4096, 'a'));
}
