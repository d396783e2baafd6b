// Property lists made to hurt the reader: each is refused or read, and nothing aborts.
#include "platform/PropertyList.h"
#include "platform/PropertyListScan.h"

#include <QVariantList>
#include <QVariantMap>

#include <gtest/gtest.h>

using platform::PropertyList;
using platform::PropertyListScan;

namespace {

// Appends the value with its highest byte first, the byte order of binary property lists. Each
// cast to char keeps the low eight bits of the shifted value.
void appendPlist32(QByteArray &out, quint32 value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, 4);
}

// A binary property list of the given objects (references and offsets four bytes wide).
QByteArray binaryPlist(const QList<QByteArray> &objects, quint32 top = 0)
{
    QByteArray out = "bplist00";
    QList<quint32> offsets;
    for (const QByteArray &object : objects) {
        // Taken before the object is appended, so it is the object's start. The first is 8, just
        // after the "bplist00" header.
        offsets.append(quint32(out.size()));
        out.append(object);
    }
    const quint32 table = quint32(out.size());
    for (quint32 offset : offsets)
        appendPlist32(out, offset);
    // The 32-byte trailer begins here: six zero bytes, the offset width and the reference width,
    // then three 8-byte numbers for the object count, the top object and the start of the offset
    // table.
    out.append(QByteArray(6, '\0')).append(char(4)).append(char(4));
    for (quint32 value : {quint32(objects.size()), top, table}) {
        // The upper half of each 8-byte number is zero, as the values here fit in 32 bits.
        appendPlist32(out, 0);
        appendPlist32(out, value);
    }
    return out;
}

// Encodes a UTF-16 string object, high byte first. The length sits in the low four bits of the
// marker, so text must stay under 15 characters, since 15 announces a separate length. "shared"
// gives 0x66.
QByteArray utf16String(const QString &text)
{
    QByteArray out(1, char(0x60 | text.size()));
    for (QChar c : text)
        out.append(char(c.unicode() >> 8)).append(char(c.unicode()));
    return out;
}

// An array (0xA0) of the references, or a dictionary (0xD0) of their pairs (keys first).
QByteArray container(char marker, const QList<quint32> &references)
{
    // A dictionary counts pairs, not references: {1, 2} is one pair and gives the marker 0xD1. The
    // count shares the marker's four bits, so it too must stay below 15.
    const qsizetype count = marker == char(0xD0) ? references.size() / 2 : references.size();
    QByteArray out(1, char(marker | count));
    for (quint32 reference : references)
        appendPlist32(out, reference);
    return out;
}

// Builds a chain in which array i holds object i + 1 and the last object is the boolean true. A
// depth of 2 gives three objects, read as [[true]].
QByteArray nestedArrays(int depth)
{
    QList<QByteArray> objects;
    for (int i = 0; i < depth; ++i)
        objects.append(container(char(0xA0), {quint32(i + 1)}));
    objects.append(QByteArray(1, 0x09));
    return binaryPlist(objects);
}

// Puts a boolean inside the given number of arrays. The text in between follows each opening tag,
// and open can replace that tag, so a test can add markup that misleads a plain text search while
// the real closing tags still balance.
QByteArray nestedXml(int depth, const QByteArray &between = {}, const QByteArray &open = "<array>")
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">";
    for (int i = 0; i < depth; ++i)
        xml += open + between;
    xml += "<true/>";
    for (int i = 0; i < depth; ++i)
        xml += "</array>";
    return xml + "</plist>";
}

} // namespace

TEST(HostilePropertyListTest, AKeyHoldingUPlus0000IsRefused)
{
    const QString key = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    const auto result = PropertyList::fromData(
        binaryPlist({container(char(0xD0), {1, 2}), utf16String(key), utf16String("x")}));
    EXPECT_FALSE(result);
    // Checking the message shows that the key was the reason, not some other flaw in the hand-made
    // bytes.
    EXPECT_NE(result.error.indexOf("key"), -1) << result.error.toStdString();
}

TEST(HostilePropertyListTest, AStringHoldingUPlus0000IsReadWhole)
{
    const QString value = QStringLiteral("x") + QChar(0) + QStringLiteral("y");
    const auto result = PropertyList::fromData(
        binaryPlist({container(char(0xD0), {1, 2}), utf16String("key"), utf16String(value)}));
    ASSERT_TRUE(result) << result.error.toStdString();
    EXPECT_EQ(result.value->toMap().value("key").toString(), value);
}

TEST(HostilePropertyListTest, DeepNestingIsRefusedInEitherForm)
{
    // The last three inputs defeat a depth count made by searching for tags: each level seems to
    // close at once, through a comment, a CDATA section or "/>" inside an attribute value, though
    // all 20000 arrays are open.
    const struct
    {
        const char *name;
        QByteArray data;
    } cases[] = {
        {"binary", nestedArrays(20000)},
        {"xml", nestedXml(20000)},
        {"xml, closing tags hidden in comments", nestedXml(20000, "<!-- </array> -->")},
        {"xml, closing tags in CDATA", nestedXml(20000, "<![CDATA[</array>]]>")},
        {"xml, tags that look closed by an attribute", nestedXml(20000, {}, "<array a=\"/>\">")},
    };
    for (const auto &c : cases) {
        const auto result = PropertyList::fromData(c.data);
        EXPECT_FALSE(result) << c.name;
        EXPECT_NE(result.error.indexOf("nested"), -1)
            << c.name << ": " << result.error.toStdString();
    }
}

TEST(HostilePropertyListTest, NestingWithinTheLimitReads)
{
    // Two levels below MaxDepth, so the exact boundary is not pinned down here.
    const int depth = PropertyListScan::MaxDepth - 2;
    for (const QByteArray &data : {nestedArrays(depth), nestedXml(depth)}) {
        const auto result = PropertyList::fromData(data);
        ASSERT_TRUE(result) << result.error.toStdString();
        QVariant value = *result.value;
        int levels = 0;
        // Goes down through the first elements. An empty list yields an invalid QVariant, which
        // ends the loop and fails the comparison with true.
        while (value.typeId() == QMetaType::QVariantList) {
            value = value.toList().value(0);
            ++levels;
        }
        EXPECT_EQ(levels, depth);
        EXPECT_EQ(value, QVariant(true));
    }
}

TEST(HostilePropertyListTest, SharedReferencesThatMultiplyAreRefused)
{
    // Each array holds the next one twice: 2^40 values once copied.
    QList<QByteArray> objects;
    // The data itself is tiny, 565 bytes in all, so a limit on input size would not catch it; the
    // values have to be counted as references are followed.
    for (quint32 i = 0; i < 40; ++i)
        objects.append(container(char(0xA0), {i + 1, i + 1}));
    objects.append(QByteArray(1, 0x09));
    const auto result = PropertyList::fromData(binaryPlist(objects));
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.indexOf("too many"), -1) << result.error.toStdString();
}

TEST(HostilePropertyListTest, MoreValuesThanTheLimitAreRefusedInXml)
{
    QByteArray xml = "<plist><array>";
    // The inclusive bound writes MaxNodes + 1 booleans, so they exceed the limit even without
    // counting the array around them.
    for (qint64 i = 0; i <= PropertyListScan::MaxNodes; ++i)
        xml += "<true/>";
    const auto result = PropertyList::fromData(xml + "</array></plist>");
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.indexOf("too many"), -1) << result.error.toStdString();
}

TEST(HostilePropertyListTest, SharedReferencesWithinTheLimitRead)
{
    const QByteArray leaf = utf16String("shared");
    // Three references to one string read as three equal values, so sharing alone is no reason to
    // refuse.
    const auto result =
        PropertyList::fromData(binaryPlist({container(char(0xA0), {1, 1, 1}), leaf}));
    ASSERT_TRUE(result) << result.error.toStdString();
    EXPECT_EQ(result.value->toList(), QVariantList({"shared", "shared", "shared"}));
}

TEST(HostilePropertyListTest, DamagedBinaryTablesAreRefused)
{
    const QByteArray good = binaryPlist({container(char(0xA0), {1}), utf16String("a")});
    // Objects 0 and 1 hold each other, so following the references would not end. The next input
    // refers to object 7 in a table of one.
    QByteArray cycle = binaryPlist({container(char(0xA0), {1}), container(char(0xA0), {0})});
    QByteArray missing = binaryPlist({container(char(0xA0), {7})});
    QByteArray badTop = good;
    // The low byte of the top object's number, just before the final 8-byte number. It now names
    // object 9 where two exist.
    badTop[badTop.size() - 9] = char(9);
    QByteArray badTable = good;
    // The low byte of the table offset, changed from 16 to 127, beyond the end of the 56-byte
    // data.
    badTable[badTable.size() - 1] = char(0x7F);
    for (const QByteArray &data : {cycle, missing, badTop, badTable, good.left(good.size() - 1)})
        EXPECT_FALSE(PropertyList::fromData(data));
    // The unaltered bytes must read, which ties the refusals above to the damage done and not to
    // the builder.
    EXPECT_TRUE(PropertyList::fromData(good));
}
