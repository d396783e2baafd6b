/*
 * Saves text through DocumentFileWriter into a temporary folder and then reads the folder back,
 * because a result code alone does not show what reached the disk. A test fills a SaveRequest from
 * request(), changes the settings it is about and passes it to save(). Successful saves are
 * compared by bytes, digest, Finder info and stored records; refused ones by their code and by the
 * original contents still being there. Tests that save more than once reuse the request, so
 * earlier settings stay in force until they are changed.
 */
#include "fileio/DocumentFileWriter.h"
#include "fileio/PathHelpers.h"
#include "fileio/ResourceForkAttributes.h"
#include "fileio/RichTextWriter.h"
#include "platform/Encodings.h"
#include "platform/FinderInfo.h"
#include "support/EncodingNumbersInTests.h"

#include "support/FileTestHelpers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <utime.h>

using platform::FinderInfo;
using platform::fourCharCode;
namespace E = platform::StringEncodings;
using namespace filetest;

namespace {

// GoogleTest builds a new fixture for each test, so each one starts with an empty folder, which
// QTemporaryDir deletes afterwards.
class DocumentFileWriterTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return folder.filePath(name); }
    SaveRequest request(const QString &name, const QString &text) const
    {
        SaveRequest request;
        request.path = path(name);
        request.text = text;
        return request;
    }
    SaveResult save(const SaveRequest &request) const
    {
        // A new writer is made for each save, so whatever one save passes on to the next goes
        // through the request or the files on disk.
        return DocumentFileWriter().saveToPath(request);
    }

    QTemporaryDir folder;
};

// Sets access and modification time to the same whole second, so a test can make a file look older
// or newer without waiting for the clock.
void setModificationTime(const QString &path, time_t seconds)
{
    struct utimbuf times
    {
        seconds, seconds
    };
    ::utime(QFile::encodeName(path).constData(), &times);
}

} // namespace

TEST_F(DocumentFileWriterTest, PlainTextInEveryEncodingAndLineEnding)
{
    struct Row
    {
        platform::StringEncoding encoding;
        // The rows show the numbers at work: 1 writes CR, 2 writes CRLF and 3 writes LF, whichever
        // mixture of endings the text came with.
        int lineEndings;
        bool utf8Mark, utf16Mark;
        QString text;
        QByteArray bytes;
    };
    // U+2029 counts as a line ending and becomes CRLF, while U+2028 is kept as its three UTF-8
    // bytes. A text that already starts with U+FEFF gets one mark and not two, and an empty text
    // gets none. Bytes containing zeros carry an explicit length, since a plain literal would end
    // at the first zero.
    const Row rows[] = {
        {E::UTF8, 3, false, false, "a\nb\r\nc\rd", "a\nb\nc\nd"},
        {E::UTF8, 2, false, false, QString("x\r\ny") + QChar(0x2029) + "z" + QChar(0x2028),
         "x\r\ny\r\nz\xE2\x80\xA8"},
        {E::UTF8, 1, true, false, "a\nb",
         "\xEF\xBB\xBF"
         "a\rb"},
        {E::ShiftJIS, 2, false, false, "日本\n語", QByteArray("\x93\xFA\x96\x7B\r\n\x8C\xEA")},
        {E::UTF16LittleEndian, 1, false, true, "a\nb",
         QByteArray("\xFF\xFE"
                    "a\0\r\0b\0",
                    8)},
        {E::UTF16BigEndian, 3, false, true, QString(QChar(0xFEFF)) + "a",
         QByteArray("\xFE\xFF\0a", 4)},
        {E::UTF16LittleEndian, 3, false, true, "", ""},
        {E::UTF16LittleEndian, 3, false, false, "a", QByteArray("a\0", 2)},
    };
    for (const Row &row : rows) {
        // The local variable hides the fixture's method of the same name, so the method has to be
        // reached through this.
        SaveRequest request = this->request("out.txt", row.text);
        request.format.encoding = row.encoding;
        request.format.lineEndings = lineEndingFromNumber(row.lineEndings);
        request.utf8WithBOM = row.utf8Mark;
        request.utf16WithBOM = row.utf16Mark;
        const SaveResult result = save(request);
        ASSERT_EQ(result.code, SaveResultSaved) << result.message.toStdString();
        EXPECT_EQ(readBytes(path("out.txt")), row.bytes) << row.text.toStdString();
        // The digest covers the bytes as written, after line endings, encoding and mark have been
        // applied, and not the text of the request.
        EXPECT_EQ(result.digest, digestMD5For(row.bytes));
    }
}

TEST_F(DocumentFileWriterTest, TheFilesOwnMarkOverridesTheSettings)
{
    namespace E = platform::StringEncodings;
    struct Row
    {
        platform::StringEncoding encoding;
        // Empty when nothing is known about the file's own mark; only then does the setting
        // decide.
        std::optional<bool> fileMark;
        bool settings;
        QByteArray bytes;
    };
    const Row rows[] = {
        {E::UTF8, true, false,
         "\xEF\xBB\xBF"
         "a"},
        {E::UTF8, false, true, "a"},
        {E::UTF8, std::nullopt, true,
         "\xEF\xBB\xBF"
         "a"},
        {E::UTF16BigEndian, true, false, QByteArray("\xFE\xFF\0a", 4)},
        {E::UTF16BigEndian, false, true, QByteArray("\0a", 2)},
        {E::UTF16LittleEndian, true, false,
         QByteArray("\xFF\xFE"
                    "a\0",
                    4)},
        {E::UTF16LittleEndian, std::nullopt, false, QByteArray("a\0", 2)},
        {E::ShiftJIS, true, true, "a"}, // no mark to keep
    };
    for (const Row &row : rows) {
        SaveRequest request = this->request("out.txt", "a");
        request.format.encoding = row.encoding;
        // Both settings get the same value, so a single column serves the UTF-8 and the UTF-16
        // rows alike.
        request.utf8WithBOM = request.utf16WithBOM = row.settings;
        request.format.byteOrderMark = row.fileMark.value_or(false);
        // This flag says whether byteOrderMark counts at all, so the false that stands in for an
        // empty value above is not taken as a wish for no mark.
        request.keepsByteOrderMark = row.fileMark.has_value();
        const SaveResult result = save(request);
        ASSERT_EQ(result.code, SaveResultSaved) << result.message.toStdString();
        EXPECT_EQ(readBytes(path("out.txt")), row.bytes) << row.encoding;
        // A lone "a" takes one byte in UTF-8 and two in UTF-16. With a mark both come to four, so
        // more than two bytes means that a mark was written.
        EXPECT_EQ(result.byteOrderMark, row.bytes.size() > 2 && row.encoding != E::ShiftJIS)
            << row.encoding;
    }
}

TEST_F(DocumentFileWriterTest, WritesTheEncodingAttributeAndCodes)
{
    const SaveResult result = save(request("new.txt", "text"));
    ASSERT_EQ(result.code, SaveResultSaved);
    // The attribute holds the encoding's name and its number, parted by a semicolon.
    EXPECT_EQ(attribute(path("new.txt"), "user.com.apple.TextEncoding"),
              QByteArray("UTF-8;134217984"));
    const auto info = FinderInfo::read(path("new.txt"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->type(), fourCharCode("TEXT"));
    EXPECT_EQ(info->creator(), fourCharCode("VLXQ"));
    // Hidden files are listed too, so a temporary file or a "._" sidecar left behind by the save
    // would show up here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"new.txt"});
}

TEST_F(DocumentFileWriterTest, TypeAndCreatorOfAnExistingFile)
{
    // Without the claim an existing file keeps its own type and creator; with it both are
    // replaced.
    for (bool claim : {false, true}) {
        writeBytes(path("old.txt"), "old");
        FinderInfo old;
        old.setType(fourCharCode("XXXX"));
        old.setCreator(fourCharCode("ABCD"));
        // A result that tests false is the success case here, so the old codes are known to be on
        // disk before the save.
        ASSERT_FALSE(FinderInfo::write(path("old.txt"), old));
        SaveRequest request = this->request("old.txt", "new");
        request.saveAsVLQ5Creator = claim;
        ASSERT_EQ(save(request).code, SaveResultSaved);
        const auto info = FinderInfo::read(path("old.txt"));
        ASSERT_TRUE(info);
        EXPECT_EQ(info->type(), fourCharCode(claim ? "TEXT" : "XXXX"));
        EXPECT_EQ(info->creator(), fourCharCode(claim ? "VLXQ" : "ABCD"));
    }
}

TEST_F(DocumentFileWriterTest, LabelColourGoesIntoANewFilesFlags)
{
    SaveRequest request = this->request("new.txt", "text");
    request.labelColor = 0x0C;
    ASSERT_EQ(save(request).code, SaveResultSaved);
    // Masking leaves only the label bits, so other Finder flags cannot disturb the comparison.
    EXPECT_EQ(FinderInfo::read(path("new.txt"))->flags() & FinderInfo::LabelColorMask, 0x0C);
}

TEST_F(DocumentFileWriterTest, EncodingThatCannotHoldTheText)
{
    writeBytes(path("a.txt"), "original");
    // U+20BB7 lies outside what Shift_JIS can express, while the letters around it are plain
    // ASCII.
    SaveRequest request = this->request("a.txt", QStringLiteral("x\U00020BB7y"));
    request.format.encoding = E::ShiftJIS;
    const SaveResult refused = save(request);
    EXPECT_EQ(refused.code, SaveResultEncodingCannotHold);
    EXPECT_FALSE(refused.message.isEmpty());
    // The refusal has to come before the target is touched, so the old contents are still
    // complete.
    EXPECT_EQ(readBytes(path("a.txt")), "original");

    request.allowLossyConversion = true;
    ASSERT_EQ(save(request).code, SaveResultSaved);
    const QByteArray saved = readBytes(path("a.txt"));
    // What replaces the lost character is left open; only the letters on either side must survive.
    EXPECT_TRUE(saved.startsWith('x') && saved.endsWith('y')) << saved.toHex().toStdString();
}

TEST_F(DocumentFileWriterTest, ReadOnlyTarget)
{
    writeBytes(path("locked.txt"), "original");
    {
        // The guard has its own block, so the file is released before the second half changes its
        // mode and saves over it.
        UnwritableGuard guard(path("locked.txt"));
        ASSERT_TRUE(guard.ok());
        EXPECT_EQ(save(request("locked.txt", "new")).code, SaveResultReadOnly);
    }
    EXPECT_EQ(readBytes(path("locked.txt")), "original");
    if (::geteuid() != 0) { // root's only read-only files are immutable ones, which stay so
        ::chmod(QFile::encodeName(path("locked.txt")).constData(), 0444);
        SaveRequest request = this->request("locked.txt", "new");
        // With overwriteOK set, the read-only mode no longer stops the save, and the new text
        // replaces the old.
        request.overwriteOK = true;
        EXPECT_EQ(save(request).code, SaveResultSaved);
        EXPECT_EQ(readBytes(path("locked.txt")), "new");
    }
}

TEST_F(DocumentFileWriterTest, UnwritableFolder)
{
    QDir(folder.path()).mkdir("locked");
    // The guard is a local and ends before the fixture, so it is gone by the time QTemporaryDir
    // deletes the folder.
    UnwritableGuard guard(path("locked"));
    ASSERT_TRUE(guard.ok());
    const SaveResult result = save(request("locked/new.txt", "text"));
    EXPECT_EQ(result.code, SaveResultFolderNotWritable);
    // The failed save must not leave a partly written or temporary file in the folder.
    EXPECT_TRUE(entries(path("locked")).isEmpty());
}

TEST_F(DocumentFileWriterTest, ChangedByAnotherApplication)
{
    writeBytes(path("doc.txt"), "as read");
    setModificationTime(path("doc.txt"), 1600000000);
    SaveRequest request = this->request("doc.txt", "edited");
    request.documentName = path("doc.txt");
    // Read after the time has been set, so the request records the file exactly as it was dated
    // before the other change.
    request.recordedModificationDate = QFileInfo(path("doc.txt")).lastModified();

    writeBytes(path("doc.txt"), "changed elsewhere");
    // A hundred seconds later than the recorded date, a gap that even a file system with coarse
    // time stamps keeps.
    setModificationTime(path("doc.txt"), 1600000100);
    EXPECT_EQ(save(request).code, SaveResultChangedExternally);
    EXPECT_EQ(readBytes(path("doc.txt")), "changed elsewhere");

    request.overwriteOK = true;
    const SaveResult result = save(request);
    ASSERT_EQ(result.code, SaveResultSaved);
    EXPECT_EQ(readBytes(path("doc.txt")), "edited");

    request.overwriteOK = false;
    // A save dates the file anew, so the next request must carry the date the result reports. With
    // the old one, the document's own save would look like a change made elsewhere.
    request.recordedModificationDate = result.modificationDate;
    EXPECT_EQ(save(request).code, SaveResultSaved);
}

TEST_F(DocumentFileWriterTest, FailuresLeaveTheOriginalAndNoDigest)
{
    writeBytes(path("doc.txt"), "original");
    // A folder holding the target's name makes the save fail at a point where the request itself
    // is in order.
    QDir(folder.path()).mkdir("folder.txt");
    const SaveResult overFolder = save(request("folder.txt", "text"));
    EXPECT_EQ(overFolder.code, SaveResultFailed);
    EXPECT_TRUE(QFileInfo(path("folder.txt")).isDir());

    SaveResult full;
    {
        // 100000 characters cannot fit under a limit of 4096 bytes, so writing breaks off midway.
        // The block ends the limit before the results are checked.
        FileSizeLimitGuard limit(4096);
        full = save(request("doc.txt", QString(100000, u'x')));
    }
    EXPECT_EQ(full.code, SaveResultFailed);
    EXPECT_FALSE(full.message.isEmpty());
    // No digest may be reported for a failed save, because a caller could otherwise take it as
    // describing the file on disk.
    EXPECT_TRUE(full.digest.isEmpty());
    EXPECT_EQ(readBytes(path("doc.txt")), "original");
    // The listing shows that the broken-off write left no partial file beside the two original
    // entries.
    EXPECT_EQ(entries(folder.path()), (QStringList{"doc.txt", "folder.txt"}));
}

TEST_F(DocumentFileWriterTest, RecordFailureIsReportedAndLeavesTheOriginal)
{
    writeBytes(path("doc.txt"), "original");
    // The text is far below the limit set further down, so it can be written itself and the
    // failure comes from the record.
    SaveRequest request = this->request("doc.txt", "short");
    request.otherAttributes = OtherAttributeRecord();
    request.otherAttributes->header = QByteArray(64 * 1024, 'h'); // too big for an attribute
    SaveResult result;
    {
        FileSizeLimitGuard limit(8192); // and the sidecar cannot be written either
        result = save(request);
    }
    EXPECT_EQ(result.code, SaveResultFailed);
    EXPECT_FALSE(result.message.isEmpty());
    // The text alone could have been saved, but a record that cannot be stored makes the whole
    // save fail, and the old file stays.
    EXPECT_EQ(readBytes(path("doc.txt")), "original");
    EXPECT_EQ(entries(folder.path()), QStringList{"doc.txt"});
}

TEST_F(DocumentFileWriterTest, RecordsDescribeTheSavedBytes)
{
    SaveRequest request = this->request("doc.txt", "日本語\n");
    request.format.encoding = E::ShiftJIS;
    request.format.lineEndings = LineEndingCRLF;
    request.documentAttributes = DocumentAttributeRecord();
    request.documentAttributes->viewZoom = 150;
    request.otherAttributes = OtherAttributeRecord();
    request.otherAttributes->selectedRange = platform::Range{1, 2};
    // The writer must replace this value with the digest of the new bytes; if it were stored as
    // given, the comparison below would fail.
    request.otherAttributes->md5Digest = "stale";
    const SaveResult result = save(request);
    ASSERT_EQ(result.code, SaveResultSaved);

    const auto other = ResourceForkAttributes::loadOtherAttribute(path("doc.txt"));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->md5Digest, digestMD5For(readBytes(path("doc.txt"))));
    EXPECT_EQ(other->md5Digest, result.digest);
    // The request sets the encoding only in its format, so the writer has to copy it into the
    // record.
    EXPECT_EQ(other->encoding, qint64(E::ShiftJIS));
    EXPECT_EQ(other->selectedRange, (platform::Range{1, 2}));
    // A record is accepted against the digest and date that the same save returned, so both must
    // match what was stored with the file.
    EXPECT_TRUE(ResourceForkAttributes::isValid(*other, result.digest, result.modificationDate));
    EXPECT_EQ(ResourceForkAttributes::loadDocumentAttribute(path("doc.txt"))->viewZoom, 150);
    EXPECT_EQ(ResourceForkAttributes::encodingFromResourceFork(path("doc.txt"),
                                                               readBytes(path("doc.txt"))),
              qint64(E::ShiftJIS));

    request.attachResource = false; // the records of the previous save must not linger
    ASSERT_EQ(save(request).code, SaveResultSaved);
    EXPECT_FALSE(ResourceForkAttributes::loadOtherAttribute(path("doc.txt")));
}

TEST_F(DocumentFileWriterTest, BigRecordsGoToTheSidecarAndFollowTheFile)
{
    // A backup can only be made from a file that exists, so the old contents are written first.
    writeBytes(path("doc.txt"), "original");
    SaveRequest request = this->request("doc.txt", "text");
    request.keepBackup = true;
    request.otherAttributes = OtherAttributeRecord();
    // At this size the record goes into a separate "._doc.txt" instead of an attribute of the
    // file.
    request.otherAttributes->rootBookMark = QByteArray(30000, 'b');
    ASSERT_EQ(save(request).code, SaveResultSaved);
    // The sidecar carries the final file's name and not that of a temporary one, and the backup
    // gets no sidecar of its own.
    EXPECT_EQ(entries(folder.path()), (QStringList{"._doc.txt", "doc.txt", "doc~.txt"}));
    EXPECT_EQ(ResourceForkAttributes::loadOtherAttribute(path("doc.txt"))->rootBookMark,
              QByteArray(30000, 'b'));
    EXPECT_EQ(readBytes(path("doc~.txt")), "original");
}

TEST_F(DocumentFileWriterTest, KeepsOrRemovesTheBackup)
{
    for (bool keep : {false, true}) {
        writeBytes(path("doc.txt"), "first");
        // Removes what an earlier pass may have left, so a backup found afterwards comes from this
        // save. On the first pass there is nothing to remove, which does no harm.
        QFile::remove(path("doc~.txt"));
        SaveRequest request = this->request("doc.txt", "second");
        request.keepBackup = keep;
        ASSERT_EQ(save(request).code, SaveResultSaved);
        EXPECT_EQ(QFile::exists(path("doc~.txt")), keep);
        if (keep) {
            EXPECT_EQ(readBytes(path("doc~.txt")), "first");
        }
    }
}

TEST_F(DocumentFileWriterTest, RichFormatsAreUnsupportedForNow)
{
    writeBytes(path("doc.rtf"), "{\\rtf1}");
    SaveRequest request = this->request("doc.rtf", "text");
    request.documentType = -2;
    const SaveResult result = save(request);
    // The refusal must come with a message and leave the RTF source alone, and not put plain text
    // in its place.
    EXPECT_EQ(result.code, SaveResultFailed);
    EXPECT_FALSE(result.message.isEmpty());
    EXPECT_EQ(readBytes(path("doc.rtf")), "{\\rtf1}");
}

TEST_F(DocumentFileWriterTest, ShiftJISWithCRLFSavesBackByteIdenticalExceptTheEdit)
{
    const QByteArray original("\x93\xFA\x96\x7B\x8C\xEA\r\n\x82\xA0\x82\xA2\r\nend\r\n");
    writeBytes(path("sjis.txt"), original);
    const platform::DecodeResult decoded = platform::Encodings::decode(original, E::ShiftJIS);
    ASSERT_TRUE(decoded.ok);
    QString text = decoded.text;
    // Decoding leaves the CRLF pairs in the text. They are reduced to LF, so the save has to
    // produce them again from the request's line ending.
    text.replace("\r\n", "\n");
    text += "edit\n";

    SaveRequest request = this->request("sjis.txt", text);
    request.format.encoding = E::ShiftJIS;
    request.format.lineEndings = LineEndingCRLF;
    ASSERT_EQ(save(request).code, SaveResultSaved);
    // The old bytes must come back unchanged, with only the edit added and its LF written as CRLF,
    // six bytes in all.
    EXPECT_EQ(readBytes(path("sjis.txt")), original + "edit\r\n");
}
