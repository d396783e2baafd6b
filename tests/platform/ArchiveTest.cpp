/*
 * Writes records to property list data and reads them back, then checks which error a reader gets
 * for data or fields it cannot accept. Two helpers supply the material: one builds a root record
 * with nested bookmarks, the other compares a record read back with the same literal values, so
 * the two must be changed together. Class names and versions given when a record is built are what
 * the later reads are checked against. The last tests cover values stored by position instead of
 * by key.
 */
#include "platform/Archive.h"

#include <gtest/gtest.h>

using platform::Archive;
using platform::ArchiveError;
using platform::ArchiveRecord;
using platform::PropertyListFormat;

namespace {

// The version is 2 so that a reader knowing only version 1 can be tried against it; readers that
// should succeed pass 2.
ArchiveRecord bookmark(const QString &name, qint64 location)
{
    ArchiveRecord record("Bookmark", 2);
    record.setString("name", name);
    record.setInteger("location", location);
    return record;
}

// The root has version 1 while the bookmarks inside have version 2, so a check made against the
// wrong level shows up. The date is in whole seconds and UTC, because an XML property list stores
// no fraction of a second.
ArchiveRecord sampleRoot()
{
    ArchiveRecord root("BookmarkSet", 1);
    root.setString("title", QString::fromUtf8("見出し"));
    root.setInteger("count", -3);
    root.setReal("scale", 1.5);
    root.setBool("visible", true);
    root.setDate("saved", QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9), Qt::UTC));
    root.setData("digest", QByteArray("\x01\x02\x03", 3));
    root.setRecord("current", bookmark("one", 10));
    root.setRecords("all", {bookmark("one", 10), bookmark("two", 20)});
    return root;
}

// A failed ASSERT leaves this helper only, not the test that called it, so the loop over the
// formats still goes on to the next format.
void expectSample(const ArchiveRecord &root)
{
    EXPECT_EQ(root.version(), 1);
    EXPECT_EQ(root.string("title"), QString::fromUtf8("見出し"));
    EXPECT_EQ(root.integer("count"), -3);
    EXPECT_EQ(root.real("scale"), 1.5);
    EXPECT_EQ(root.boolean("visible"), true);
    EXPECT_EQ(root.date("saved"), QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9), Qt::UTC));
    EXPECT_EQ(root.data("digest"), QByteArray("\x01\x02\x03", 3));
    const auto current = root.record("current", "Bookmark", 2);
    ASSERT_TRUE(current);
    EXPECT_EQ(current.record->string("name"), "one");
    const auto all = root.records("all", "Bookmark", 2);
    ASSERT_TRUE(all);
    ASSERT_EQ(all.records->size(), 2);
    // The second bookmark is the one looked at, which also shows that the list kept its order.
    EXPECT_EQ(all.records->at(1).integer("location"), 20);
}

} // namespace

TEST(ArchiveTest, BinaryAndXmlFormsReadBack)
{
    for (const auto format : {PropertyListFormat::Binary, PropertyListFormat::Xml}) {
        const QByteArray data = Archive::write(sampleRoot(), format);
        const auto result = Archive::read(data, "BookmarkSet", 1);
        ASSERT_TRUE(result) << qPrintable(result.message);
        expectSample(*result.record);
    }
    // Without a format argument the writer chooses the binary form, whose data begins with this
    // signature.
    EXPECT_TRUE(Archive::write(sampleRoot()).startsWith("bplist00"));
}

TEST(ArchiveTest, ReaderGetsAnErrorForAnythingItDidNotAskFor)
{
    const QByteArray data = Archive::write(sampleRoot());
    struct Case
    {
        QByteArray data;
        QString expectedClass;
        int newestVersion;
        ArchiveError error;
    };
    // The sample is a BookmarkSet of version 1. Asking for a Bookmark fails on the class, and
    // accepting at most version 0 fails because 1 is newer. The last two rows separate bytes that
    // are no property list at all from a well-formed list that lacks the archive's structure.
    const Case cases[] = {
        {data, "Bookmark", 1, ArchiveError::WrongClass},
        {data, "BookmarkSet", 0, ArchiveError::NewerVersion},
        {"not a plist", "BookmarkSet", 1, ArchiveError::Unreadable},
        {*platform::PropertyList::toData(QVariantMap{{"$root", 1}}, PropertyListFormat::Xml),
         "BookmarkSet", 1, ArchiveError::NotAnArchive},
    };
    for (const Case &c : cases) {
        const auto result = Archive::read(c.data, c.expectedClass, c.newestVersion);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.error, c.error) << qPrintable(result.message);
        EXPECT_FALSE(result.message.isEmpty());
    }
}

TEST(ArchiveTest, NestedRecordsAreCheckedToo)
{
    const ArchiveRecord root = sampleRoot();
    EXPECT_EQ(root.record("current", "Color", 1).error, ArchiveError::WrongClass);
    EXPECT_EQ(root.record("current", "Bookmark", 1).error, ArchiveError::NewerVersion);
    EXPECT_EQ(root.record("missing", "Bookmark", 2).error, ArchiveError::MissingField);
    EXPECT_EQ(root.records("all", "Bookmark", 1).error, ArchiveError::NewerVersion);
    // The field holds a string. Asked for as a list of records it has the wrong type, but asked
    // for as a single record it is reported as no archive.
    EXPECT_EQ(root.records("title", "Bookmark", 2).error, ArchiveError::WrongFieldType);
    EXPECT_EQ(root.record("title", "Bookmark", 2).error, ArchiveError::NotAnArchive);
}

// A getter of another type gives an empty result instead of a converted value: the -3 in "count"
// is neither "-3" nor true. Reading it as a real is the one exception here.
TEST(ArchiveTest, TypedFieldsDoNotConvert)
{
    const ArchiveRecord root = sampleRoot();
    EXPECT_FALSE(root.integer("title"));
    EXPECT_FALSE(root.string("count"));
    EXPECT_FALSE(root.boolean("count"));
    EXPECT_FALSE(root.data("title"));
    EXPECT_FALSE(root.date("missing"));
    EXPECT_EQ(root.real("count"), -3.0); // an integer is a valid real
}

TEST(ArchiveTest, NonKeyedValuesReadBackInTheirOrder)
{
    ArchiveRecord root("Pair", 1);
    root.appendValue(QStringLiteral("first"));
    root.appendValue(QDateTime(QDate(2021, 1, 2), QTime(3, 4, 5), Qt::UTC));
    // A record goes among the values as its property list form, so the reader has to turn it back
    // with fromPropertyList, which checks class and version again.
    root.appendValue(bookmark("one", 10).toPropertyList());

    for (const PropertyListFormat format : {PropertyListFormat::Binary, PropertyListFormat::Xml}) {
        const platform::ArchiveResult read = Archive::read(Archive::write(root, format), "Pair", 1);
        ASSERT_TRUE(read) << qPrintable(read.message);
        const QVariantList values = read.record->values();
        ASSERT_EQ(values.size(), 3);
        EXPECT_EQ(values.at(0).toString(), QStringLiteral("first"));
        EXPECT_EQ(values.at(1).toDateTime(), QDateTime(QDate(2021, 1, 2), QTime(3, 4, 5), Qt::UTC));
        const platform::ArchiveResult nested =
            ArchiveRecord::fromPropertyList(values.at(2), "Bookmark", 2);
        ASSERT_TRUE(nested);
        EXPECT_EQ(nested.record->integer("location"), 10);
    }
}

TEST(ArchiveTest, ValuesThatAreNotAnArrayAreRefused)
{
    // Starting from a valid record leaves the class and version right, so the error can only come
    // from the replaced entry.
    QVariantMap map = ArchiveRecord("Pair", 1).toPropertyList();
    map.insert(QStringLiteral("$values"), QStringLiteral("not a list"));
    EXPECT_EQ(ArchiveRecord::fromPropertyList(map, "Pair", 1).error, ArchiveError::NotAnArchive);
}
