/*
 * Checks that saving a file swaps in the new contents as a whole or leaves the old ones untouched,
 * with no stray files in the folder. A save runs through open(), write() and commit(), and
 * replaceContents() does it in one call; the tests take the separate steps where they must look at
 * or change the temporary file before the commit. Errors come back as an optional that tests false
 * on success. Listing the whole folder at the end is how leftovers are caught, hidden sidecars
 * included.
 */
#include "platform/SafeFileReplace.h"
#include "platform/AppleDouble.h"

#include "support/FileTestHelpers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

using platform::FileError;
using platform::SafeFileReplace;
using namespace filetest;

namespace {

class SafeFileReplaceTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return folder.filePath(name); }
    // Overwrites a file that is already there, which lets loops reset the same target at the start
    // of each pass.
    QString makeFile(const QString &name, const QByteArray &bytes)
    {
        writeBytes(path(name), bytes);
        return path(name);
    }
    QTemporaryDir folder;
};

// An access ACL for mode 0640 that also lets user 1234 read.
QByteArray accessAcl()
{
    struct Entry
    {
        quint16 tag, permissions;
        quint32 id;
    };
    // Just the second entry names a user, 1234; the others carry 0xFFFFFFFF as their id.
    const Entry entries[] = {{0x01, 6, 0xFFFFFFFF},
                             {0x02, 4, 1234},
                             {0x04, 4, 0xFFFFFFFF},
                             {0x10, 4, 0xFFFFFFFF},
                             {0x20, 0, 0xFFFFFFFF}};
    QByteArray acl;
    const quint32 version = 2;
    // The fields are appended one by one, so struct padding can't slip into the value: 4 bytes of
    // version and five entries of 8 bytes make 44.
    acl.append(reinterpret_cast<const char *>(&version), 4);
    for (const Entry &entry : entries) {
        acl.append(reinterpret_cast<const char *>(&entry.tag), 2);
        acl.append(reinterpret_cast<const char *>(&entry.permissions), 2);
        acl.append(reinterpret_cast<const char *>(&entry.id), 4);
    }
    return acl;
}

} // namespace

TEST(SafeFileReplaceNames, BackupNameGoesBeforeTheExtension)
{
    // The mark goes before the last dot of the file name, so archive.tar.gz becomes
    // archive.tar~.gz. A leading dot doesn't start an extension, a trailing dot counts as an empty
    // one, and dots in folder names are ignored.
    const std::pair<QString, QString> rows[] = {
        {"/a/letter.txt", "/a/letter~.txt"}, {"/a/letter", "/a/letter~"},
        {"/a/.profile", "/a/.profile~"},     {"/a/archive.tar.gz", "/a/archive.tar~.gz"},
        {"/a/name.", "/a/name.~"},           {"/a.b/letter", "/a.b/letter~"},
    };
    for (const auto &[path, backup] : rows)
        EXPECT_EQ(SafeFileReplace::backupName(path), backup) << path.toStdString();
}

TEST_F(SafeFileReplaceTest, TemporaryNamesAreFreshAndBesideTheTarget)
{
    const QString first = SafeFileReplace::temporaryFileName(path("letter.txt"));
    // Creating the first name on disk makes it taken, so the next call has to come up with
    // another.
    writeBytes(first, "taken");
    const QString second = SafeFileReplace::temporaryFileName(path("letter.txt"));
    EXPECT_NE(first, second);
    EXPECT_TRUE(second.startsWith(folder.path() + "/" + QString::number(::getpid()) + "-"));
    EXPECT_TRUE(second.endsWith(".txt"));
    // A target without an extension still gets the dot, followed by nothing.
    EXPECT_TRUE(SafeFileReplace::temporaryFileName(path("plain")).endsWith("."));
}

TEST_F(SafeFileReplaceTest, ANewTargetNamedLikeATemporaryFileIsNeverItsOwnTemporary)
{
    // The next temporary name, taken as the name of a file that does not exist yet.
    const QString before = SafeFileReplace::temporaryFileName(path("copy.txt"));
    // The base name has three parts joined by hyphens, the last being a counter. From 412-77-5,
    // say, section() takes 5 as the sequence and 412-77 as the prefix, so the target becomes
    // 412-77-6.txt, the name expected to come up next. The save must then choose a different one,
    // or it would write straight into its own target.
    const QString base = QFileInfo(before).completeBaseName();
    const int sequence = base.section('-', 2).toInt();
    const QString target =
        path(base.section('-', 0, 1) + "-" + QString::number(sequence + 1) + ".txt");
    EXPECT_FALSE(SafeFileReplace::replaceContents(target, "contents", {}));
    EXPECT_EQ(readBytes(target), "contents");
}

TEST_F(SafeFileReplaceTest, ReplacesContentsAndLeavesNothingElse)
{
    // The result must be the same whether or not an exchange is tried. The second pass puts "old"
    // back first, so it doesn't start from the first pass's result.
    for (bool exchange : {true, false}) {
        const QString target = makeFile("letter.txt", "old");
        SafeFileReplace::Options options;
        options.tryExchange = exchange;
        EXPECT_FALSE(SafeFileReplace::replaceContents(target, "new contents", options));
        EXPECT_EQ(readBytes(target), "new contents");
        EXPECT_EQ(entries(folder.path()), QStringList{"letter.txt"});
    }
}

TEST_F(SafeFileReplaceTest, KeepsThePreviousContentsAsBackupWhenAsked)
{
    for (bool exchange : {true, false}) {
        const QString target = makeFile("letter.txt", "first");
        // Without this reset, the second pass would find "first" in the backup left by the pass
        // before, and the check would hold even if no backup were made.
        writeBytes(path("letter~.txt"), "an older backup");
        SafeFileReplace::Options options;
        options.keepBackup = true;
        options.tryExchange = exchange;
        EXPECT_FALSE(SafeFileReplace::replaceContents(target, "second", options));
        EXPECT_EQ(readBytes(target), "second");
        EXPECT_EQ(readBytes(path("letter~.txt")), "first");
        EXPECT_EQ(entries(folder.path()), (QStringList{"letter.txt", "letter~.txt"}));
    }
}

TEST_F(SafeFileReplaceTest, ModeOwnerAttributesAndAclSurvive)
{
    const QString target = makeFile("letter.txt", "old");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    // Giving a file to another owner takes root. For other users the owner checks below still run,
    // but with the user's own ids.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(QFile::encodeName(target).constData(), 1234, 5678), 0);
    }
    ASSERT_TRUE(setAttribute(target, "user.note", "kept"));
    // Some file systems refuse ACLs, in which case that check is left out. The ACL is set before
    // the status is read because it can also change the mode bits.
    const bool hasAcl = setAttribute(target, "system.posix_acl_access", accessAcl());
    const struct stat before = fileStatus(target);

    // The status is read once, before the loop, so the second pass replaces the file made by the
    // first and the properties have to survive two saves in a row.
    for (bool exchange : {true, false}) {
        SafeFileReplace::Options options;
        options.tryExchange = exchange;
        SafeFileReplace replace(target, options);
        ASSERT_FALSE(replace.open());
        EXPECT_FALSE(replace.savesInPlace());
        ASSERT_FALSE(replace.write("new"));
        ASSERT_FALSE(replace.commit());

        const struct stat after = fileStatus(target);
        EXPECT_EQ(readBytes(target), "new");
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(attribute(target, "user.note"), QByteArray("kept"));
        if (hasAcl) {
            EXPECT_EQ(attribute(target, "system.posix_acl_access"), accessAcl());
        }
    }
}

TEST_F(SafeFileReplaceTest, MakeWritableAddsOwnerWrite)
{
    const QString target = makeFile("letter.txt", "old");
    ::chmod(QFile::encodeName(target).constData(), 0444);
    SafeFileReplace::Options options;
    options.makeWritable = true;
    EXPECT_FALSE(SafeFileReplace::replaceContents(target, "new", options));
    // 0444 plus owner write, 0200, gives 0644. The mask drops the file type bits, which st_mode
    // also holds.
    EXPECT_EQ(fileStatus(target).st_mode & 07777, 0644u);
}

TEST_F(SafeFileReplaceTest, SymbolicLinkStaysALink)
{
    QDir(folder.path()).mkdir("real");
    const QString real = makeFile("real/letter.txt", "old");
    // The link text is relative, so it is resolved from the link's own folder and not from the
    // working directory.
    ASSERT_EQ(::symlink("real/letter.txt", QFile::encodeName(path("link.txt")).constData()), 0);
    SafeFileReplace replace(path("link.txt"));
    ASSERT_FALSE(replace.open());
    // After open() the target is the file behind the link. The expected path is made canonical
    // because the temporary folder may itself be reached through a link.
    EXPECT_EQ(replace.targetPath(), QFileInfo(real).canonicalFilePath());
    ASSERT_FALSE(replace.write("new"));
    ASSERT_FALSE(replace.commit());
    EXPECT_TRUE(QFileInfo(path("link.txt")).isSymLink());
    EXPECT_EQ(readBytes(real), "new");
    EXPECT_EQ(entries(folder.filePath("real")), QStringList{"letter.txt"});
}

TEST_F(SafeFileReplaceTest, DanglingLinkCreatesItsTarget)
{
    // The file made.txt doesn't exist yet: the save has to follow the link to a missing name and
    // create it there, leaving the link in place.
    ASSERT_EQ(::symlink("made.txt", QFile::encodeName(path("link.txt")).constData()), 0);
    EXPECT_FALSE(SafeFileReplace::replaceContents(path("link.txt"), "made"));
    EXPECT_TRUE(QFileInfo(path("link.txt")).isSymLink());
    EXPECT_EQ(readBytes(path("made.txt")), "made");
}

TEST_F(SafeFileReplaceTest, HardLinkedFileIsSavedInPlace)
{
    for (bool keepBackup : {false, true}) {
        // Names from the first pass must go, because link() fails if other-name.txt exists, and a
        // leftover backup would upset the folder listing.
        QFile::remove(path("letter.txt"));
        QFile::remove(path("other-name.txt"));
        QFile::remove(path("letter~.txt"));
        // The old text is longer than the new, so an in-place save that didn't shorten the file
        // would leave its tail behind.
        const QString target = makeFile("letter.txt", "old contents, longer than the new");
        ASSERT_EQ(::link(QFile::encodeName(target).constData(),
                         QFile::encodeName(path("other-name.txt")).constData()),
                  0);
        ASSERT_TRUE(setAttribute(target, "user.note", "kept"));
        // Both names share one inode. Renaming a new file over letter.txt would give it a
        // different inode and leave other-name.txt with the old text, which is why this save
        // writes into the existing file.
        const ino_t inode = fileStatus(target).st_ino;

        SafeFileReplace::Options options;
        options.keepBackup = keepBackup;
        SafeFileReplace replace(target, options);
        ASSERT_FALSE(replace.open());
        EXPECT_TRUE(replace.savesInPlace());
        ASSERT_FALSE(replace.write("new"));
        // A temporary file is used even when saving in place. Attributes that the caller sets on
        // it before commit() must reach the target, next to the ones the target already had.
        ASSERT_TRUE(setAttribute(replace.temporaryPath(), "user.added", "by the writer"));
        ASSERT_FALSE(replace.commit());

        EXPECT_EQ(fileStatus(target).st_ino, inode);
        EXPECT_EQ(readBytes(path("other-name.txt")), "new");
        EXPECT_EQ(attribute(target, "user.note"), QByteArray("kept"));
        EXPECT_EQ(attribute(target, "user.added"), QByteArray("by the writer"));
        QStringList expected{"letter.txt", "other-name.txt"};
        if (keepBackup) {
            // The listing is sorted, which puts the backup between the two linked names.
            expected.insert(1, "letter~.txt");
            EXPECT_EQ(readBytes(path("letter~.txt")), "old contents, longer than the new");
        }
        EXPECT_EQ(entries(folder.path()), expected);
    }
}

TEST_F(SafeFileReplaceTest, NewFileGoesThroughATemporaryFile)
{
    SafeFileReplace replace(path("new.txt"));
    ASSERT_FALSE(replace.open());
    EXPECT_FALSE(replace.targetExisted());
    EXPECT_NE(replace.temporaryPath(), path("new.txt"));
    ASSERT_FALSE(replace.write("fresh"));
    // Until commit() nothing appears under the final name, so other programs can't see a
    // half-written file there.
    EXPECT_FALSE(QFile::exists(path("new.txt")));
    ASSERT_FALSE(replace.commit());
    EXPECT_EQ(readBytes(path("new.txt")), "fresh");
    EXPECT_EQ(entries(folder.path()), QStringList{"new.txt"});
}

TEST_F(SafeFileReplaceTest, RefusesAFolderName)
{
    QDir(folder.path()).mkdir("notes");
    const auto error = SafeFileReplace::replaceContents(path("notes"), "text");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, FileError::Kind::IsFolder);
    EXPECT_TRUE(QFileInfo(path("notes")).isDir());
}

TEST_F(SafeFileReplaceTest, UnwritableFolderLeavesTheOriginalIntact)
{
    QDir(folder.path()).mkdir("locked");
    const QString target = makeFile("locked/letter.txt", "original");
    // Covers an existing file and a new one. Both need a temporary file in the same folder, so
    // both fail there, even though the existing file was created as an ordinary one.
    for (const QString &file : {target, path("locked/new.txt")}) {
        UnwritableGuard guard(folder.filePath("locked"));
        ASSERT_TRUE(guard.ok());
        const auto error = SafeFileReplace::replaceContents(file, "new");
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, FileError::Kind::FolderNotWritable);
        EXPECT_FALSE(error->message().isEmpty());
    }
    EXPECT_EQ(readBytes(target), "original");
    EXPECT_EQ(entries(folder.filePath("locked")), QStringList{"letter.txt"});
}

TEST_F(SafeFileReplaceTest, WriteFailureLeavesTheOriginalIntact)
{
    const QString target = makeFile("letter.txt", "original");
    const QByteArray large(64 * 1024, 'x');
    for (bool newFile : {false, true}) {
        const QString file = newFile ? path("new.txt") : target;
        // Declared outside the inner block so that the limit has ended by the time the result is
        // checked. The data is 65536 bytes against a limit of 4096, so the write can't finish, and
        // this is reported as NoSpace.
        std::optional<FileError> error;
        {
            FileSizeLimitGuard limit(4096);
            error = SafeFileReplace::replaceContents(file, large);
        }
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, FileError::Kind::NoSpace);
    }
    EXPECT_EQ(readBytes(target), "original");
    // Neither the partly written temporary file nor new.txt may remain.
    EXPECT_EQ(entries(folder.path()), QStringList{"letter.txt"});
}

TEST_F(SafeFileReplaceTest, DiscardedReplaceLeavesNothing)
{
    const QString target = makeFile("letter.txt", "original");
    {
        // Leaving the block without commit() destroys the object, which must drop the half-written
        // data and its temporary file.
        SafeFileReplace replace(target);
        ASSERT_FALSE(replace.open());
        ASSERT_FALSE(replace.write("half"));
    }
    EXPECT_EQ(readBytes(target), "original");
    EXPECT_EQ(entries(folder.path()), QStringList{"letter.txt"});
}

TEST_F(SafeFileReplaceTest, SidecarFollowsTheContents)
{
    const QString target = makeFile("letter.txt", "old");
    writeBytes(path("._letter.txt"), "old sidecar");
    SafeFileReplace::Options options;
    options.keepBackup = true;
    SafeFileReplace replace(target, options);
    ASSERT_FALSE(replace.open());
    // By the time open() returns, the target's sidecar has been copied beside the temporary file,
    // so a writer can change the copy before commit() while the original stays as it was.
    EXPECT_EQ(readBytes(platform::AppleDouble::sidecarPath(replace.temporaryPath())),
              "old sidecar");
    writeBytes(platform::AppleDouble::sidecarPath(replace.temporaryPath()), "new sidecar");
    ASSERT_FALSE(replace.write("new"));
    ASSERT_FALSE(replace.commit());
    EXPECT_EQ(readBytes(path("._letter.txt")), "new sidecar");
    // The backup takes the old sidecar along under its own name, so old contents stay paired with
    // old sidecar and new with new.
    EXPECT_EQ(readBytes(path("._letter~.txt")), "old sidecar");
    EXPECT_EQ(entries(folder.path()),
              (QStringList{"._letter.txt", "._letter~.txt", "letter.txt", "letter~.txt"}));
}
