/*
 * Checks the helpers that build and take apart paths: the display name made of file and folder,
 * relative paths, link resolution, a changed extension, and the MD5 digest as text. The link tests
 * work on real files in a temporary folder; the rest compare strings.
 */
#include "fileio/PathHelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(PathHelpers, DisplayFileNameRoundTrip)
{
    const QString display = displayFileName("/home/me/notes.txt");
    EXPECT_EQ(display, QString::fromUtf8("notes.txt  \u2014  /home/me"));
    EXPECT_EQ(fileNameFromDisplayFileName(display), QString("notes.txt"));
    EXPECT_EQ(fileNameFromDisplayFileName("plain name"), QString("plain name"));
    const QString folderWithSeparator = QString::fromUtf8("a.txt  \u2014  /x  \u2014  y");
    // The folder contains the separator as well, so the split has to happen at the first one.
    EXPECT_EQ(fileNameFromDisplayFileName(folderWithSeparator), QString("a.txt"));
}

TEST(PathHelpers, RelativePaths)
{
    struct Row
    {
        const char *target, *base, *expected;
    };
    // From /a/b/c the way to /a/x/y climbs out of c and b, then goes down: "../../x/y". Equal
    // paths give an empty string, and a target that is already relative comes back unchanged.
    const Row rows[] = {
        {"/a/x/y", "/a/b/c", "../../x/y"}, {"/a/b/c/d", "/a/b", "c/d"}, {"/a/b", "/a/b", ""},
        {"/a", "/a/b/c", "../../"},        {"x/y", "/a/b", "x/y"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(relativePathForBasePath(row.target, row.base), QString(row.expected))
            << row.target;
}

TEST(PathHelpers, CleanedUpAndResolvedPaths)
{
    QTemporaryDir dir;
    // The temporary folder may itself be reached through a link. cleanedUpPath() resolves links,
    // so the expected path has to be canonical too.
    const QString real = QDir(dir.path()).canonicalPath() + "/file.txt";
    QFile file(real);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString link = dir.path() + "/link.txt";
    ASSERT_TRUE(QFile::link(real, link));
    EXPECT_EQ(cleanedUpPath(link), real);
    EXPECT_EQ(cleanedUpPath(dir.path() + "/sub/../file.txt"), real);
    EXPECT_EQ(resolveAliasFile(real), real);
    EXPECT_EQ(resolveAliasFile(link), real);
    EXPECT_TRUE(resolveAliasFile(dir.path() + "/missing").isEmpty());
    ASSERT_TRUE(QFile::link(dir.path() + "/gone", dir.path() + "/broken"));
    // The link exists but its target does not, which counts the same as a missing file.
    EXPECT_TRUE(resolveAliasFile(dir.path() + "/broken").isEmpty());
}

TEST(PathHelpers, ExtensionReplaced)
{
    // Only the last extension is replaced. A dot in a folder name does not count, and neither does
    // the leading dot of a hidden file.
    const struct
    {
        const char *path;
        const char *expected;
    } cases[] = {
        {"/a/letter.rtf", "/a/letter.rtfd"}, {"/a/letter", "/a/letter.rtfd"},
        {"/a.d/letter", "/a.d/letter.rtfd"}, {"/a/.hidden", "/a/.hidden.rtfd"},
        {"/a/x.tar.gz", "/a/x.tar.rtfd"},    {"letter.txt", "letter.rtfd"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pathWithExtension(QString::fromUtf8(c.path), QStringLiteral("rtfd")),
                  QString::fromUtf8(c.expected))
            << c.path;
}

TEST(PathHelpers, Md5Digest)
{
    EXPECT_EQ(digestMD5For(QByteArray()), QString("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(digestMD5For("abc"), QString("900150983cd24fb0d6963f7d28e17f72"));
}
