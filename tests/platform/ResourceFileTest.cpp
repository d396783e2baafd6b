/*
 * Checks how resource forks are parsed, edited and written as bytes, and how a sidecar wraps one.
 * Several tests start from the same fixture fork, change or query what fromBytes() gives, then
 * send toBytes() back through the parser, so reader and writer check each other as well as fixed
 * values. The result of fromBytes() is empty for bytes it can't parse.
 */
#include "platform/ResourceFile.h"
#include "platform/AppleDouble.h"

#include "support/FileTestHelpers.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using platform::AppleDouble;
using platform::fourCharCode;
using platform::ResourceFile;

namespace {

QByteArray smallFork()
{
    return filetest::readBytes(vxtest::dataPath("platform/small.rsrc"));
}

} // namespace

TEST(ResourceFile, ReadsEveryResourceOfTheFixture)
{
    const auto fork = ResourceFile::fromBytes(smallFork());
    ASSERT_TRUE(fork);
    ASSERT_EQ(fork->resources().size(), 4u);
    const auto *other = fork->resource(fourCharCode("V5OT"), 128);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->data, "hello");
    EXPECT_EQ(other->name, QByteArray("Vellox X document other attributes"));
    const auto *unnamed = fork->resource(fourCharCode("TEST"), 5);
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->data, "abc");
    EXPECT_FALSE(unnamed->name);
    EXPECT_EQ(unnamed->attributes, 0x20);
    // Ids are signed, and a resource without data still exists: it is found with empty data, while
    // the absent V5AT below gives a null pointer.
    EXPECT_EQ(fork->resource(fourCharCode("TEST"), -1)->data, QByteArray());
    EXPECT_EQ(fork->firstResourceOfType(fourCharCode("usro"))->id, 0);
    EXPECT_FALSE(fork->resource(fourCharCode("V5AT"), 128));
}

TEST(ResourceFile, WritesTheFixtureBackByteForByte)
{
    const auto fork = ResourceFile::fromBytes(smallFork());
    ASSERT_TRUE(fork);
    EXPECT_EQ(fork->toBytes(), smallFork());
}

TEST(ResourceFile, EmptyForkHasTheClassicSize)
{
    const auto bytes = ResourceFile().toBytes();
    ASSERT_TRUE(bytes);
    // A header area of 256 bytes plus a 30-byte map without types makes 286.
    EXPECT_EQ(bytes->size(), 286);
    const auto back = ResourceFile::fromBytes(*bytes);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEmpty());
}

TEST(ResourceFile, AddReplaceAndRemoveKeepOtherResources)
{
    ResourceFile fork = *ResourceFile::fromBytes(smallFork());
    // Replacing an existing resource changes its data but keeps its old name; the name argument
    // counts when the resource is new, as with V5AT on the next line.
    fork.setResource(fourCharCode("V5OT"), 128, "replaced", QByteArray("ignored name"));
    fork.setResource(fourCharCode("V5AT"), 128, "new", QByteArray("Vellox X document attributes"));
    fork.setResource(fourCharCode("TEST"), 7, "seven");
    EXPECT_TRUE(fork.removeResource(fourCharCode("usro"), 0));
    EXPECT_FALSE(fork.removeResource(fourCharCode("usro"), 0));

    const auto back = ResourceFile::fromBytes(*fork.toBytes());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->resource(fourCharCode("V5OT"), 128)->data, "replaced");
    EXPECT_EQ(back->resource(fourCharCode("V5OT"), 128)->name,
              QByteArray("Vellox X document other attributes"));
    EXPECT_EQ(back->resource(fourCharCode("V5AT"), 128)->name,
              QByteArray("Vellox X document attributes"));
    EXPECT_EQ(back->resource(fourCharCode("TEST"), 7)->data, "seven");
    EXPECT_FALSE(back->firstResourceOfType(fourCharCode("usro")));
    // Types keep the order of their first appearance: V5OT holds its place after the replacement,
    // V5AT joins at the end, and usro is gone with its last resource.
    EXPECT_EQ(back->types(),
              (QList<platform::FourCharCode>{fourCharCode("V5OT"), fourCharCode("TEST"),
                                             fourCharCode("V5AT")}));
}

TEST(ResourceFile, RejectsMalformedForks)
{
    const QByteArray good = smallFork();
    QByteArray pastEnd = good;
    // Data starts at 0x100 and the first resource takes a 4-byte length plus the 5 bytes of
    // "hello", so the next length begins at 0x109. With 0x7F as its top byte it claims over two
    // billion bytes.
    pastEnd[0x109] = char(0x7F); // the second resource's length now runs past the data
    const QByteArray rows[] = {good.left(10), good.left(good.size() - 5), pastEnd,
                               QByteArray(300, '\xFF')};
    for (const QByteArray &bytes : rows)
        EXPECT_FALSE(ResourceFile::fromBytes(bytes)) << bytes.size();
}

TEST(ResourceFile, BigForkRoundTrips)
{
    ResourceFile fork;
    // 200000 needs more than 16 bits, so a length cut to two bytes would show here.
    const QByteArray big(200000, 'x');
    fork.setResource(fourCharCode("V5OT"), 128, big, QByteArray("name"));
    const auto back = ResourceFile::fromBytes(*fork.toBytes());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->resource(fourCharCode("V5OT"), 128)->data, big);
}

TEST(AppleDouble, RoundTripsFinderInfoAndFork)
{
    AppleDouble sidecar;
    sidecar.finderInfo = QByteArray("TEXTVLXQ").leftJustified(32, '\0');
    sidecar.resourceFork = smallFork();
    const auto back = AppleDouble::fromBytes(sidecar.toBytes());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->finderInfo, sidecar.finderInfo);
    EXPECT_EQ(back->resourceFork, sidecar.resourceFork);
    EXPECT_EQ(sidecar.toBytes().left(8), QByteArray::fromHex("0005160700020000"));
    EXPECT_FALSE(AppleDouble::fromBytes("not a sidecar at all, no"));
    EXPECT_EQ(AppleDouble::sidecarPath("/a/b/letter.txt"), "/a/b/._letter.txt");
}
