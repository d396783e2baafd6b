/*
 * Checks that two kinds of attribute record survive archiving and storage in a file's resource
 * fork, and that a stored record is used only while it still matches the file. Two builders supply
 * filled records, which the tests compare after a round trip in memory and after saving to and
 * loading from a file in a temporary folder. The other tests pin down how an MD5 digest and a
 * saved date decide whether a record applies, and so whether its encoding is handed out.
 */
#include "fileio/ResourceForkAttributes.h"
#include "platform/ResourceForkStore.h"

#include "support/FileTestHelpers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::fourCharCode;
using namespace filetest;

namespace {

// The four margins differ (72, 36, 18, 9), so an archive that swaps two of them fails the equality
// check.
DocumentAttributeRecord fullDocumentAttributes()
{
    DocumentAttributeRecord record;
    record.viewSize = QSizeF(640, 480.5);
    record.paperSize = QSizeF(595, 842);
    record.readOnly = 1;
    record.hyphenationFactor = 0.25;
    record.leftMargin = 72;
    record.rightMargin = 36;
    record.bottomMargin = 18;
    record.topMargin = 9;
    record.viewMode = 1;
    record.viewZoom = 200;
    record.backgroundColor = QColor(250, 240, 230);
    record.author = "作者";
    record.title = "Title";
    record.keywords = QStringList{"one", "two"};
    record.textOrientation = 1;
    record.textLength = 42;
    return record;
}

OtherAttributeRecord fullOtherAttributes()
{
    OtherAttributeRecord record;
    record.header = QByteArray("archived header");
    record.foregroundColor = QColor(1, 2, 3);
    record.lineNumberColor = QColor(10, 20, 30, 40);
    record.docWidthSyncFlag = 1;
    record.docWidth = 80;
    // This is 2147486209, above the signed 32-bit maximum of 2147483647, so narrowing it in the
    // archive would change the value.
    record.encoding = 0x80000A01;
    record.showsInvisibles = 3;
    record.rulerVisible = false;
    record.windowOrigin = QPointF(10, 20);
    record.selectedRange = platform::Range{5, 7};
    record.scrollPosition = QPointF(0, 300);
    record.monoStyleFontName = "Noto Sans Mono CJK JP";
    record.monoStyleFontSize = 13;
    record.savedDate = QDateTime::fromMSecsSinceEpoch(1700000000123);
    record.rootBookMark = QByteArray("archived bookmarks");
    record.drawerState = -1;
    record.tabWidth = 4;
    record.lineNumberUnit = 1;
    record.fileDrawerPath = "";
    record.md5Digest = "0123456789abcdef0123456789abcdef";
    return record;
}

} // namespace

TEST(PerFileRecords, ArchivesRoundTripEveryField)
{
    const DocumentAttributeRecord document = fullDocumentAttributes();
    EXPECT_EQ(DocumentAttributeRecord::fromArchive(document.toArchive()), document);
    const OtherAttributeRecord other = fullOtherAttributes();
    EXPECT_EQ(OtherAttributeRecord::fromArchive(other.toArchive()), other);
    // Fields left unset must come back unset, not as zeros or empty strings.
    EXPECT_EQ(OtherAttributeRecord::fromArchive(OtherAttributeRecord().toArchive()),
              OtherAttributeRecord());
}

TEST(PerFileRecords, ForeignDataIsNoRecord)
{
    EXPECT_FALSE(OtherAttributeRecord::fromArchive("garbage"));
    // A well-formed archive of the other record type must be refused too, so being decodable is
    // not enough.
    EXPECT_FALSE(OtherAttributeRecord::fromArchive(fullDocumentAttributes().toArchive()));
}

TEST(PerFileRecords, WrittenIntoTheForkBesideOtherResources)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("letter.txt");
    writeBytes(file, "text");
    // A true result means failure here and in the save calls. This resource goes in first so that
    // the two saves have to merge into an existing fork rather than replace it.
    ASSERT_FALSE(platform::ResourceForkStore::setResourceData(file, fourCharCode("usro"), 0,
                                                              "choice", "OpenWith Application"));
    ASSERT_FALSE(ResourceForkAttributes::saveDocumentAttribute(file, fullDocumentAttributes()));
    ASSERT_FALSE(ResourceForkAttributes::saveOtherAttribute(file, fullOtherAttributes()));

    EXPECT_EQ(ResourceForkAttributes::loadDocumentAttribute(file), fullDocumentAttributes());
    EXPECT_EQ(ResourceForkAttributes::loadOtherAttribute(file), fullOtherAttributes());
    const auto fork = platform::ResourceForkStore::read(file);
    ASSERT_TRUE(fork);
    EXPECT_EQ(fork->resource(ResourceForkAttributes::OtherAttributeType, 128)->name,
              QByteArray("Vellox X document other attributes"));
    EXPECT_EQ(fork->resource(ResourceForkAttributes::DocumentAttributeType, 128)->name,
              QByteArray("Vellox X document attributes"));
    EXPECT_EQ(fork->resource(fourCharCode("usro"), 0)->data, "choice");
    EXPECT_EQ(readBytes(file), "text");
}

TEST(PerFileRecords, ValidityRule)
{
    const QDateTime saved = QDateTime::fromMSecsSinceEpoch(1700000000000);
    const QString digest = "0123456789abcdef0123456789abcdef";
    const QString other = "ffffffffffffffffffffffffffffffff";
    struct Row
    {
        // When both digests are known they alone decide. Otherwise the dates must lie less than 10
        // seconds apart in either direction: 9999 ms passes, 10000 ms does not, and a missing file
        // date fails.
        std::optional<QString> storedDigest;
        QString fileDigest;
        std::optional<qint64> fileDateOffsetMs; // file date minus saved date
        bool valid;
    };
    const Row rows[] = {
        {digest, digest, 3600000, true}, // digest equal: the date does not matter
        {digest, other, 0, false},       // digest differs: invalid whatever the date
        {std::nullopt, digest, 9999, true},
        {std::nullopt, QString(), -9999, true},
        {digest, QString(), 5000, true}, // no known digest: the date decides
        {std::nullopt, digest, 10000, false},
        {std::nullopt, digest, -10000, false},
        {std::nullopt, digest, std::nullopt, false},
    };
    for (const Row &row : rows) {
        OtherAttributeRecord record;
        record.md5Digest = row.storedDigest;
        record.savedDate = saved;
        const auto fileDate = row.fileDateOffsetMs
                                  ? std::optional(saved.addMSecs(*row.fileDateOffsetMs))
                                  : std::nullopt;
        EXPECT_EQ(ResourceForkAttributes::isValid(record, row.fileDigest, fileDate), row.valid)
            << row.fileDateOffsetMs.value_or(-1);
    }
    // With neither digest nor saved date in the record there is nothing to compare, so it is
    // invalid.
    OtherAttributeRecord noDate;
    EXPECT_FALSE(ResourceForkAttributes::isValid(noDate, digest, saved));
}

TEST(PerFileRecords, BookmarkQuestionOnlyBeyondTenSeconds)
{
    OtherAttributeRecord record;
    record.savedDate = QDateTime::fromMSecsSinceEpoch(1700000000000);
    // The limit itself does not ask: 10000 ms is still quiet and 10001 ms asks. The validity rule
    // differs at this point, since it already rejects 10000 ms.
    const std::pair<qint64, bool> rows[] = {
        {10000, false}, {10001, true}, {-10001, true}, {0, false}};
    for (const auto &[offset, asks] : rows)
        EXPECT_EQ(ResourceForkAttributes::needsBookmarkQuestion(record,
                                                                record.savedDate->addMSecs(offset)),
                  asks)
            << offset;
}

TEST(PerFileRecords, EncodingComesFromAValidRecordOnly)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("letter.txt");
    const QByteArray contents = "\x82\xa0";
    writeBytes(file, contents);
    OtherAttributeRecord record;
    record.encoding = 8;
    // The record has no saved date, so only this digest can make it valid.
    record.md5Digest = ResourceForkAttributes::digestMD5For(contents);
    ASSERT_FALSE(ResourceForkAttributes::saveOtherAttribute(file, record));
    EXPECT_EQ(ResourceForkAttributes::encodingFromResourceFork(file, contents), 8);
    // The file on disk is unchanged; the contents passed in are what gets hashed, and a mismatch
    // gives -1 instead of the stored 8.
    EXPECT_EQ(ResourceForkAttributes::encodingFromResourceFork(file, "changed"), -1);
    EXPECT_EQ(ResourceForkAttributes::digestMD5For("abc"), "900150983cd24fb0d6963f7d28e17f72");
}
