/*
 * Saves RTFD packages through DocumentFileWriter and then inspects what is on the disk. A stub
 * writer hands over a fixed set of files, so the tests cover the saving itself: adding PkgInfo and
 * the Finder type, swapping the old package for the new one, keeping a backup, refusing bad names
 * and recompressing TIFF pictures. The fixture's save() turns its arguments into a request, and
 * listing the folder afterwards shows whether a temporary package was left behind.
 */
#include "fileio/DocumentFileWriter.h"
#include "fileio/DocumentTypes.h"
#include "fileio/PackageFileReplace.h"
#include "fileio/RichTextWriter.h"
#include "fileio/TiffRecompression.h"
#include "platform/FinderInfo.h"

#include "support/FileTestHelpers.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::fourCharCode;
using namespace filetest;

namespace {

// Hands out a fixed set of package files, as a package codec would.
class FixedPackageWriter : public RichTextWriter
{
public:
    explicit FixedPackageWriter(PackageFiles files) : m_files(std::move(files)) {}
    // Offers no single-file contents, so a save can succeed only by way of packageFiles().
    std::optional<QByteArray> contents(int) override { return std::nullopt; }
    std::optional<PackageFiles> packageFiles(int) override { return m_files; }

private:
    PackageFiles m_files;
};

// Neighbouring pixels differ in colour, so a shifted or damaged picture does not compare equal
// after recompression.
QImage checkerPicture()
{
    QImage image(8, 6, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgb(200, 10, 10) : qRgb(10, 10, 200));
    return image;
}

// Compression 0 makes the TIFF plain, which the recompression test needs as its starting point.
// The buffer has to be open before the image writer uses it.
QByteArray uncompressedTiff(const QImage &image)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "tiff");
    writer.setCompression(0);
    writer.write(image);
    return buffer.data();
}

// GoogleTest builds a new fixture object for each test, so each one starts with an empty folder of
// its own.
class PackageSavingTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return folder.filePath(name); }
    SaveResult save(const QString &name, const PackageFiles &files, bool keepBackup = false,
                    bool compressTiff = false) const
    {
        SaveRequest request;
        request.path = path(name);
        request.documentType = DocumentTypeRTFD;
        request.keepBackup = keepBackup;
        request.compressTiffAttachments = compressTiff;
        // DocumentFileWriter gets a pointer to this local writer, which therefore has to live
        // until saveToPath() returns.
        FixedPackageWriter writer(files);
        return DocumentFileWriter(&writer).saveToPath(request);
    }
    // Nothing but the named items is left in the folder (no temporary package).
    QStringList folderEntries() const { return entries(folder.path()); }

    QTemporaryDir folder;
};

} // namespace

TEST_F(PackageSavingTest, NewPackageHoldsItsFilesAndPkgInfo)
{
    const SaveResult result =
        save(QStringLiteral("letter.rtfd"), {{QStringLiteral("TXT.rtf"), "{\\rtf1 hi}"},
                                             {QStringLiteral("photo.png"), "PNGDATA"}});
    ASSERT_EQ(result.code, SaveResultSaved) << result.message.toStdString();
    const QString package = path(QStringLiteral("letter.rtfd"));
    // PkgInfo was not among the files handed over; the save adds it.
    EXPECT_EQ(entries(package), (QStringList{QStringLiteral("PkgInfo"), QStringLiteral("TXT.rtf"),
                                             QStringLiteral("photo.png")}));
    // The first four characters repeat the type that the Finder information below must carry.
    EXPECT_EQ(readBytes(package + QStringLiteral("/PkgInfo")), QByteArray("RTFDVLXQ"));
    EXPECT_EQ(readBytes(package + QStringLiteral("/TXT.rtf")), QByteArray("{\\rtf1 hi}"));
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("letter.rtfd")});
    // The Finder information is read from the package folder itself, not from a file inside it.
    const std::optional<platform::FinderInfo> info = platform::FinderInfo::read(package);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->type(), fourCharCode("RTFD"));
}

TEST_F(PackageSavingTest, SavingAgainReplacesThePackageWhole)
{
    ASSERT_EQ(save(QStringLiteral("a.rtfd"), {{QStringLiteral("TXT.rtf"), "old"},
                                              {QStringLiteral("image1.tiff"), "old picture"}})
                  .code,
              SaveResultSaved);
    ASSERT_EQ(save(QStringLiteral("a.rtfd"), {{QStringLiteral("TXT.rtf"), "new"}}).code,
              SaveResultSaved);
    const QString package = path(QStringLiteral("a.rtfd"));
    // The second save did not hand over image1.tiff, so it must be gone: the package is replaced,
    // not merged with the old one.
    EXPECT_EQ(entries(package),
              (QStringList{QStringLiteral("PkgInfo"), QStringLiteral("TXT.rtf")}));
    EXPECT_EQ(readBytes(package + QStringLiteral("/TXT.rtf")), QByteArray("new"));
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("a.rtfd")});
}

TEST_F(PackageSavingTest, BackupKeepsThePreviousPackage)
{
    ASSERT_EQ(save(QStringLiteral("a.rtfd"), {{QStringLiteral("TXT.rtf"), "old"}}).code,
              SaveResultSaved);
    ASSERT_EQ(save(QStringLiteral("a.rtfd"), {{QStringLiteral("TXT.rtf"), "new"}}, true).code,
              SaveResultSaved);
    // The tilde goes before the extension, a.rtfd becoming a~.rtfd, so the backup still carries
    // the package extension.
    EXPECT_EQ(readBytes(path(QStringLiteral("a~.rtfd/TXT.rtf"))), QByteArray("old"));
    EXPECT_EQ(readBytes(path(QStringLiteral("a.rtfd/TXT.rtf"))), QByteArray("new"));
}

TEST_F(PackageSavingTest, AFailedWriteLeavesTheOldPackage)
{
    ASSERT_EQ(save(QStringLiteral("a.rtfd"), {{QStringLiteral("TXT.rtf"), "old"}}).code,
              SaveResultSaved);
    // These names either point outside the package, name a subfolder or are empty. One of them
    // fails the whole save, so the valid TXT.rtf beside it must not get through either.
    for (const QString &badName : {QStringLiteral("../escape"), QStringLiteral(".."),
                                   QStringLiteral("sub/name"), QString()}) {
        const SaveResult result =
            save(QStringLiteral("a.rtfd"), {{QStringLiteral("TXT.rtf"), "new"}, {badName, "x"}});
        EXPECT_EQ(result.code, SaveResultFailed) << badName.toStdString();
        EXPECT_FALSE(result.message.isEmpty());
        EXPECT_EQ(readBytes(path(QStringLiteral("a.rtfd/TXT.rtf"))), QByteArray("old"));
        // A failed save also has to clear away whatever it had prepared.
        EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("a.rtfd")});
    }
}

TEST_F(PackageSavingTest, APlainFileInTheWayIsNotReplacedByAPackage)
{
    writeBytes(path(QStringLiteral("a.rtfd")), "a file");
    // Which code comes back is left open; what counts is that it is not a success and that the
    // plain file keeps its contents.
    EXPECT_NE(save(QStringLiteral("a.rtfd"), {{QStringLiteral("TXT.rtf"), "new"}}).code,
              SaveResultSaved);
    EXPECT_EQ(readBytes(path(QStringLiteral("a.rtfd"))), QByteArray("a file"));
}

TEST_F(PackageSavingTest, UncompressedTiffBecomesLzwOnlyWhenAsked)
{
    const QImage picture = checkerPicture();
    const QByteArray tiff = uncompressedTiff(picture);
    const PackageFiles files{{QStringLiteral("TXT.rtf"), "{\\rtf1 x}"},
                             {QStringLiteral("picture.tiff"), tiff},
                             {QStringLiteral("other.png"), "not a tiff"}};
    // Compression defaults to false in save(), so this package keeps the picture as it was handed
    // over.
    ASSERT_EQ(save(QStringLiteral("kept.rtfd"), files).code, SaveResultSaved);
    EXPECT_TRUE(
        TiffRecompression::isUncompressedTiff(path(QStringLiteral("kept.rtfd/picture.tiff"))));

    ASSERT_EQ(save(QStringLiteral("packed.rtfd"), files, false, true).code, SaveResultSaved);
    const QString packed = path(QStringLiteral("packed.rtfd/picture.tiff"));
    EXPECT_FALSE(TiffRecompression::isUncompressedTiff(packed));
    // QImage compares the pixel format too, and the decoder may choose another one, hence the
    // conversion. LZW loses nothing, so the pixels must match exactly.
    EXPECT_EQ(QImage(packed).convertToFormat(QImage::Format_RGB32), picture);
    // Recompression must leave files that are not TIFF pictures byte for byte as they were.
    EXPECT_EQ(readBytes(path(QStringLiteral("packed.rtfd/other.png"))), QByteArray("not a tiff"));
}
