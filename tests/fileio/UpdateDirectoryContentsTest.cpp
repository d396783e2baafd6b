// Refreshing a folder from a shipped one: missing files copied, older ones replaced (and
// logged), newer ones kept, at any depth; a copy that fails keeps the file it would replace.
#include "fileio/UpdateDirectoryContents.h"
#include "support/FileTestHelpers.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Held outside the fixture because a Qt message handler is a plain function and cannot reach the
// test object. SetUp empties it, so one test does not see another's messages.
QStringList gLog;

void keepLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    gLog.append(message);
}

// Gives a file a modification time in the past, which decides what a refresh replaces. The date is
// set after the bytes are written, since writing would move it to now. ReadWrite is used because
// WriteOnly alone would truncate the file.
void writeDated(const QString &path, const QByteArray &bytes, qint64 secondsAgo)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    filetest::writeBytes(path, bytes);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo),
                     QFileDevice::FileModificationTime);
}

class UpdateDirectory : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gLog.clear();
        m_previous = qInstallMessageHandler(keepLog);
    }
    // Without this, messages from later tests would still be collected in gLog.
    void TearDown() override { qInstallMessageHandler(m_previous); }
    QString source(const QString &name) const { return m_dir.filePath("source/" + name); }
    QString destination(const QString &name) const { return m_dir.filePath("destination/" + name); }
    // Returns the number of files copied or replaced, so untouched files and failed copies do not
    // count.
    int update() const
    {
        return UpdateDirectoryContents(m_dir.filePath("source"), m_dir.filePath("destination"));
    }

    QTemporaryDir m_dir;
    QtMessageHandler m_previous = nullptr;
};
} // namespace

TEST_F(UpdateDirectory, CopiesMissingReplacesOlderKeepsNewerAtAnyDepth)
{
    writeDated(source("missing.txt"), "shipped", 100);
    writeDated(source("older.txt"), "shipped new", 100);
    writeDated(destination("older.txt"), "user old", 1000);
    writeDated(source("newer.txt"), "shipped", 1000);
    writeDated(destination("newer.txt"), "user edited", 100);
    writeDated(source("deep/er/nested.txt"), "nested new", 100);
    writeDated(destination("deep/er/nested.txt"), "nested old", 1000);
    writeDated(source("deep/only.txt"), "only", 100);
    writeDated(destination("mine.txt"), "the user's own", 100);

    // The four are missing.txt, older.txt, nested.txt and only.txt. The file newer.txt is kept for
    // its date, and mine.txt has no shipped counterpart.
    EXPECT_EQ(update(), 4);
    EXPECT_EQ(filetest::readBytes(destination("missing.txt")), QByteArray("shipped"));
    EXPECT_EQ(filetest::readBytes(destination("older.txt")), QByteArray("shipped new"));
    EXPECT_EQ(filetest::readBytes(destination("newer.txt")), QByteArray("user edited"));
    EXPECT_EQ(filetest::readBytes(destination("deep/er/nested.txt")), QByteArray("nested new"));
    EXPECT_EQ(filetest::readBytes(destination("deep/only.txt")), QByteArray("only"));
    EXPECT_EQ(filetest::readBytes(destination("mine.txt")), QByteArray("the user's own"));
    // The log names a file by its path below the folder, and reports replacements but not first
    // copies.
    EXPECT_TRUE(gLog.contains(QStringLiteral("older.txt is updated...")));
    EXPECT_TRUE(gLog.contains(QStringLiteral("deep/er/nested.txt is updated...")));
    EXPECT_FALSE(gLog.contains(QStringLiteral("missing.txt is updated...")));

    // The copies carry the shipped dates: a second refresh finds nothing to do.
    EXPECT_EQ(update(), 0);
}

TEST_F(UpdateDirectory, AFolderWhereAFileWasShippedIsLeftAlone)
{
    // The same name is a file on the shipped side and a folder on the other.
    writeDated(source("scripts"), "a file", 10);
    QDir().mkpath(destination("scripts"));
    writeDated(destination("scripts/kept.txt"), "kept", 1000);
    EXPECT_EQ(update(), 0);
    EXPECT_EQ(filetest::readBytes(destination("scripts/kept.txt")), QByteArray("kept"));
}

TEST_F(UpdateDirectory, AFailedCopyKeepsTheFileItWouldReplace)
{
    writeDated(source("big.txt"), QByteArray(64 * 1024, 'n'), 100);
    writeDated(destination("big.txt"), "the old one", 1000);
    {
        // The shipped 64 KiB cannot be written under a limit of 4096 bytes, so the copy fails. The
        // inner block ends the guard before the last update, which needs the full size.
        filetest::FileSizeLimitGuard limit(4096);
        EXPECT_EQ(update(), 0);
    }
    EXPECT_EQ(filetest::readBytes(destination("big.txt")), QByteArray("the old one"));
    // One entry in the folder shows that the failed copy left no partial file behind.
    EXPECT_EQ(filetest::entries(m_dir.filePath("destination")), QStringList{"big.txt"});
    EXPECT_EQ(update(), 1); // and it works once the disk has room again
    EXPECT_EQ(filetest::readBytes(destination("big.txt")).size(), 64 * 1024);
}
