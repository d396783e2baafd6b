// Resource forks made to multiply themselves or to read beyond their parts are refused.
#include "platform/AppleDouble.h"
#include "platform/ResourceFile.h"

#include <gtest/gtest.h>

using platform::fourCharCode;
using platform::ResourceFile;

namespace {

void append16(QByteArray &out, quint32 value)
{
    out.append(char(value >> 8)).append(char(value));
}

void append32(QByteArray &out, quint32 value)
{
    append16(out, value >> 16);
    append16(out, value);
}

struct TypeEntry
{
    const char *type;
    int count;
    int referencesOffset; // from the type list
};

struct Reference
{
    quint32 dataOffset; // from the data area
};

// A fork laid out by hand: 256-byte header, the data area, then the map with the type entries
// and the references right after them.
QByteArray fork(const QByteArray &data, const QList<TypeEntry> &types,
                const QList<Reference> &references, int declaredDataLength = -1)
{
    QByteArray typeList;
    append16(typeList, quint32(types.size() - 1));
    for (const TypeEntry &entry : types) {
        typeList.append(entry.type, 4);
        append16(typeList, quint32(entry.count - 1));
        append16(typeList, quint32(entry.referencesOffset));
    }
    for (const Reference &reference : references) {
        append16(typeList, 128);
        append16(typeList, 0xFFFF);
        typeList.append(char(0));
        typeList.append(char(reference.dataOffset >> 16));
        append16(typeList, reference.dataOffset);
        append32(typeList, 0);
    }
    const quint32 dataLength = declaredDataLength < 0 ? quint32(data.size()) : declaredDataLength;
    QByteArray header;
    for (quint32 value :
         {256u, 256u + quint32(data.size()), dataLength, 28u + quint32(typeList.size())})
        append32(header, value);
    QByteArray map = header + QByteArray(8, '\0');
    append16(map, 28);
    append16(map, quint32(28 + typeList.size()));
    QByteArray out = header + QByteArray(240, '\0') + data + map + typeList;
    return out;
}

QByteArray dataEntry(const QByteArray &bytes)
{
    QByteArray out;
    append32(out, quint32(bytes.size()));
    return out + bytes;
}

} // namespace

TEST(HostileResourceFork, AHandMadeForkReads)
{
    const QByteArray data = dataEntry("first") + dataEntry("second");
    const auto read =
        ResourceFile::fromBytes(fork(data, {{"AAAA", 1, 18}, {"BBBB", 1, 30}}, {{0}, {9}}));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->resource(fourCharCode("AAAA"), 128)->data, "first");
    EXPECT_EQ(read->resource(fourCharCode("BBBB"), 128)->data, "second");
}

TEST(HostileResourceFork, TypesSharingOneReferenceListAreRefused)
{
    // 2000 types, each of them the same 1000 references to one entry: two million resources.
    QList<TypeEntry> types(2000, {"TYPE", 1000, 2 + 2000 * 8});
    const QList<Reference> references(1000, {0});
    EXPECT_FALSE(
        ResourceFile::fromBytes(fork(dataEntry(QByteArray(1000, 'x')), types, references)));
}

TEST(HostileResourceFork, ReferencesSharingOneDataEntryAreRefused)
{
    const QList<Reference> references(1000, {0});
    EXPECT_FALSE(ResourceFile::fromBytes(
        fork(dataEntry(QByteArray(20000, 'x')), {{"TYPE", 1000, 10}}, references)));
    // Overlapping without starting at the same byte.
    const QByteArray data = dataEntry("abcdefgh");
    EXPECT_FALSE(ResourceFile::fromBytes(fork(data, {{"TYPE", 2, 10}}, {{0}, {4}})));
}

TEST(HostileResourceFork, PartsOutsideTheirAreaAreRefused)
{
    const QByteArray data = dataEntry("abc");
    // The data runs past the declared data area into the map, though not past the file.
    EXPECT_FALSE(ResourceFile::fromBytes(fork(data, {{"TYPE", 1, 10}}, {{0}}, 4)));
    // The reference list lies beyond the map.
    EXPECT_FALSE(ResourceFile::fromBytes(fork(data, {{"TYPE", 1, 400}}, {{0}})));
    // More references declared than the map holds.
    EXPECT_FALSE(ResourceFile::fromBytes(fork(data, {{"TYPE", 3, 10}}, {{0}})));
    EXPECT_TRUE(ResourceFile::fromBytes(fork(data, {{"TYPE", 1, 10}}, {{0}})));
}

TEST(HostileResourceFork, AnAppleDoubleEntryBeyondTheFileIsRefused)
{
    platform::AppleDouble sidecar;
    sidecar.resourceFork = QByteArray("fork");
    QByteArray bytes = sidecar.toBytes();
    ASSERT_TRUE(platform::AppleDouble::fromBytes(bytes));
    bytes[26 + 8] = char(0x7F); // the entry's length
    EXPECT_FALSE(platform::AppleDouble::fromBytes(bytes));
}
