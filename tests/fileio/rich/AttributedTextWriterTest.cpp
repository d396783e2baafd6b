/*
 * Tests where changed text is saved when its original format is not simply written over. A table
 * checks the choice of target from the document type and the rich and attachment flags. The other
 * tests save into a temporary folder and check the new name, the bytes and the Finder codes. A
 * stub stands in for the format codecs, so the bytes tell which type was requested.
 */
#include "fileio/rich/AttributedTextWriter.h"
#include "fileio/DocumentTypes.h"
#include "fileio/RichTextWriter.h"
#include "platform/FinderInfo.h"
#include "platform/text/RichTextAttributes.h"

#include "support/FileTestHelpers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::fourCharCode;
using namespace filetest;

namespace {

// Stands for the codecs: names the type it was asked for in the bytes.
class NamingWriter : public RichTextWriter
{
public:
    // The type number becomes the file's contents, so a test can read from disk which format the
    // save asked for.
    std::optional<QByteArray> contents(int type) override
    {
        asked = type;
        return QByteArray("type ") + QByteArray::number(type);
    }
    // Supplies one file for a package. Anything else found in the saved package was put there by
    // the save itself.
    std::optional<QList<QPair<QString, QByteArray>>> packageFiles(int type) override
    {
        asked = type;
        return QList<QPair<QString, QByteArray>>{{QStringLiteral("TXT.rtf"), "package"}};
    }
    int asked = 0;
};

rich::RichDocument documentWith(const QString &text)
{
    rich::RichDocument document;
    document.text = platform::AttributedString(text);
    return document;
}

} // namespace

TEST(AttributedTextWriter, NewTargetsByTheReplacedTable)
{
    struct Row
    {
        int type;
        bool rich, attachments;
        const char *extension; // nullptr: written over the file
        // The document type of the new file, which may differ from the type it was read as. It is
        // 0 in rows without a target, where it is not compared.
        int written;
    };
    // Plain text goes to txt for Word, while the other plain rows here are written over the file.
    // Rich text with attachments becomes rtfd, except that a web archive stays one. Rich text
    // without them keeps its type for Word, Word XML, docx, odt and HTML, and falls back to rtf
    // for simple text, the old own format, clippings and web archives. RTF and RTFD need no new
    // target.
    const Row rows[] = {
        {DocumentTypeWord, false, false, "txt", DocumentTypePlainText},
        {DocumentTypeWebArchive, true, true, "webarchive", DocumentTypeWebArchive},
        {DocumentTypeWord, true, true, "rtfd", DocumentTypeRTFD},
        {DocumentTypeTextClipping, true, true, "rtfd", DocumentTypeRTFD},
        {DocumentTypeWord, true, false, "doc", DocumentTypeWord},
        {DocumentTypeWordXML, true, false, "xml", DocumentTypeWordXML},
        {DocumentTypeOfficeOpenXML, true, false, "docx", DocumentTypeOfficeOpenXML},
        {DocumentTypeOpenDocument, true, false, "odt", DocumentTypeOpenDocument},
        {DocumentTypeHTMLRich, true, false, "html", DocumentTypeHTMLRich},
        {DocumentTypeSimpleText, true, false, "rtf", DocumentTypeRTF},
        {DocumentTypeOldOwnFormat, true, false, "rtf", DocumentTypeRTF},
        {DocumentTypeTextClipping, true, false, "rtf", DocumentTypeRTF},
        {DocumentTypeWebArchive, true, false, "rtf", DocumentTypeRTF},
        {DocumentTypeSimpleText, false, false, nullptr, 0},
        {DocumentTypeOldOwnFormat, false, false, nullptr, 0},
        {DocumentTypeRTF, true, false, nullptr, 0},
        {DocumentTypeRTFD, true, true, nullptr, 0},
        {DocumentTypePlainText, false, false, nullptr, 0},
    };
    QTemporaryDir folder;
    // One path serves every row, so the extension has to come from the type and flags: the web
    // archive row gives "letter Replaced.webarchive" although the name ends in .doc.
    const QString path = folder.filePath(QStringLiteral("letter.doc"));
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << "type " << row.type << " rich " << row.rich
                                        << " attachments " << row.attachments);
        const auto target =
            AttributedTextWriter::newTargetFor(path, row.type, row.rich, row.attachments);
        if (!row.extension) {
            EXPECT_FALSE(target.has_value());
            // There is no target to look into, so the checks below must be skipped.
            continue;
        }
        ASSERT_TRUE(target.has_value());
        EXPECT_EQ(target->path, folder.filePath(QStringLiteral("letter Replaced.") +
                                                QLatin1String(row.extension)));
        EXPECT_EQ(target->documentType, row.written);
    }
}

TEST(AttributedTextWriter, WordTextGoesBesideTheOriginalUnderANewNameEachTime)
{
    QTemporaryDir folder;
    const QString letter = folder.filePath(QStringLiteral("letter.doc"));
    // These bytes are compared again at the end, to show that two saves left the original as it
    // was.
    writeBytes(letter, "original word file");
    NamingWriter writer;
    SaveRequest request;
    request.path = letter;
    request.documentType = DocumentTypeWord;

    AttributedTextWriter::Result first = AttributedTextWriter::saveToPath(
        request, documentWith(QStringLiteral("replaced text")), true, {}, &writer);
    EXPECT_EQ(first.save.code, SaveResultSaved);
    EXPECT_EQ(first.convertedTo, folder.filePath(QStringLiteral("letter Replaced.doc")));
    // The stub was asked for type -8, the Word type of the request, so the format did not change.
    EXPECT_EQ(readBytes(first.convertedTo), QByteArray("type -8"));
    const std::optional<platform::FinderInfo> info = platform::FinderInfo::read(first.convertedTo);
    ASSERT_TRUE(info.has_value());
    // Creator and type are four-character codes in the file's Finder information, set on the new
    // file for Word.
    EXPECT_EQ(info->creator(), fourCharCode("MSWD"));
    EXPECT_EQ(info->type(), fourCharCode("W8BN"));

    AttributedTextWriter::Result second = AttributedTextWriter::saveToPath(
        request, documentWith(QStringLiteral("again")), true, {}, &writer);
    EXPECT_EQ(second.save.code, SaveResultSaved);
    // The first save already took "letter Replaced.doc", so a 1 follows the base name and the
    // earlier copy is not overwritten.
    EXPECT_EQ(second.convertedTo, folder.filePath(QStringLiteral("letter Replaced1.doc")));
    EXPECT_EQ(readBytes(letter), QByteArray("original word file"));
}

TEST(AttributedTextWriter, AttachmentsGoToAPackageAndWebArchivesGetNoCodes)
{
    QTemporaryDir folder;
    NamingWriter writer;
    SaveRequest request;
    request.path = folder.filePath(QStringLiteral("page.html"));
    request.documentType = DocumentTypeHTMLRich;
    rich::RichDocument withPicture = documentWith(QStringLiteral("a \uFFFC b"));
    withPicture.text.addAttribute(
        {2, 1}, platform::AttachmentAttributeName,
        QVariant::fromValue(platform::TextAttachment(QStringLiteral("p.png"), "png bytes")));
    const AttributedTextWriter::Result packed =
        AttributedTextWriter::saveToPath(request, withPicture, true, {}, &writer);
    EXPECT_EQ(packed.save.code, SaveResultSaved);
    EXPECT_EQ(packed.convertedTo, folder.filePath(QStringLiteral("page Replaced.rtfd")));
    // PkgInfo holds the four-character type followed by the creator. The stub returns just
    // TXT.rtf, so the save adds this file.
    EXPECT_EQ(readBytes(packed.convertedTo + QStringLiteral("/PkgInfo")), QByteArray("RTFDVLXQ"));

    request.path = folder.filePath(QStringLiteral("site.webarchive"));
    request.documentType = DocumentTypeWebArchive;
    const AttributedTextWriter::Result archive =
        AttributedTextWriter::saveToPath(request, withPicture, true, {}, &writer);
    // The same document with its picture stays a single file here, because the web archive type
    // keeps its format even with attachments.
    EXPECT_EQ(archive.convertedTo, folder.filePath(QStringLiteral("site Replaced.webarchive")));
    const std::optional<platform::FinderInfo> info =
        platform::FinderInfo::read(archive.convertedTo);
    // Finder information can be read, but both codes in it are zero.
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->creator(), 0u);
    EXPECT_EQ(info->type(), 0u);

    // Plain text of a clipping read as plain goes to a text file.
    request.path = folder.filePath(QStringLiteral("note.clipping"));
    request.documentType = DocumentTypeTextClipping;
    // Passing false for rich selects the plain target.
    const AttributedTextWriter::Result plain = AttributedTextWriter::saveToPath(
        request, documentWith(QStringLiteral("just text")), false, {}, &writer);
    EXPECT_EQ(plain.convertedTo, folder.filePath(QStringLiteral("note Replaced.txt")));
    // The bytes are the text itself and not "type" with a number, so the stub did not supply them.
    EXPECT_EQ(readBytes(plain.convertedTo), QByteArray("just text"));
}
