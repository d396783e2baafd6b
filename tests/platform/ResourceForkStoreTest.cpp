/*
 * Checks where a file's resource fork and Finder record end up on disk, and that they read back
 * unchanged. Small data belongs in an extended attribute of the file; data that doesn't fit goes
 * to a sidecar beside it, and the tests look at both places directly. Writes return an error that
 * tests false on success, hence ASSERT_FALSE around calls that must work. Every test gets its own
 * temporary folder with a fresh letter.txt.
 */
#include "platform/ResourceForkStore.h"
#include "platform/AppleDouble.h"
#include "platform/FinderInfo.h"

#include "support/FileTestHelpers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::FinderInfo;
using platform::fourCharCode;
using platform::ResourceFile;
using platform::ResourceForkStore;
using namespace filetest;

namespace {

constexpr const char *ForkAttribute = "user.com.apple.ResourceFork";

class ResourceForkStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        file = folder.filePath("letter.txt");
        writeBytes(file, "contents");
    }
    QString sidecar() const { return platform::AppleDouble::sidecarPath(file); }

    QTemporaryDir folder;
    QString file;
};

} // namespace

TEST_F(ResourceForkStoreTest, SmallForkLivesInTheAttribute)
{
    ASSERT_FALSE(ResourceForkStore::setResourceData(file, fourCharCode("V5OT"), 128, "record",
                                                    "Vellox X document other attributes"));
    ASSERT_TRUE(attribute(file, ForkAttribute));
    EXPECT_FALSE(QFile::exists(sidecar()));
    EXPECT_EQ(ResourceForkStore::resourceData(file, fourCharCode("V5OT"), 128),
              QByteArray("record"));
    const auto fork = ResourceFile::fromBytes(*attribute(file, ForkAttribute));
    ASSERT_TRUE(fork);
    EXPECT_EQ(fork->resource(fourCharCode("V5OT"), 128)->name,
              QByteArray("Vellox X document other attributes"));
}

TEST_F(ResourceForkStoreTest, LargeForkMovesToTheSidecarAndBack)
{
    const QByteArray large(20000, 'L');
    // The small write comes first so that an attribute exists when the large one arrives; without
    // it the check for a stale copy would pass without proving anything.
    ASSERT_FALSE(ResourceForkStore::setResourceData(file, fourCharCode("V5OT"), 128, "small", {}));
    ASSERT_FALSE(ResourceForkStore::setResourceData(file, fourCharCode("V5OT"), 128, large, {}));
    EXPECT_TRUE(QFile::exists(sidecar()));
    EXPECT_FALSE(attribute(file, ForkAttribute)); // no stale copy shadows the sidecar
    EXPECT_EQ(ResourceForkStore::resourceData(file, fourCharCode("V5OT"), 128), large);
    EXPECT_EQ(readBytes(file), "contents");

    ASSERT_FALSE(ResourceForkStore::setResourceData(file, fourCharCode("V5OT"), 128, "small", {}));
    EXPECT_TRUE(attribute(file, ForkAttribute));
    // Nothing else was stored in the sidecar, so it must go once the fork is back in the
    // attribute.
    EXPECT_FALSE(QFile::exists(sidecar()));
    EXPECT_EQ(ResourceForkStore::resourceData(file, fourCharCode("V5OT"), 128),
              QByteArray("small"));
}

TEST_F(ResourceForkStoreTest, ReadsASidecarWrittenElsewhere)
{
    ResourceFile fork;
    fork.setResource(fourCharCode("usro"), 0, "choice", QByteArray("OpenWith Application"));
    platform::AppleDouble double_;
    double_.resourceFork = fork.toBytes();
    writeBytes(sidecar(), double_.toBytes());
    EXPECT_EQ(ResourceForkStore::resourceData(file, fourCharCode("usro"), 0), QByteArray("choice"));
}

TEST_F(ResourceForkStoreTest, MalformedForkReadsAsNoneAndIsReplacedOnWrite)
{
    ASSERT_TRUE(setAttribute(file, ForkAttribute, QByteArray(40, '\xFF')));
    // A damaged fork gives an empty result, whereas a file with no fork gives a fork without
    // resources, as the next test shows.
    EXPECT_FALSE(ResourceForkStore::read(file));
    ASSERT_FALSE(ResourceForkStore::setResourceData(file, fourCharCode("V5AT"), 128, "new", {}));
    EXPECT_EQ(ResourceForkStore::resourceData(file, fourCharCode("V5AT"), 128), QByteArray("new"));
}

TEST_F(ResourceForkStoreTest, RemovingTheLastResourceRemovesTheFork)
{
    ASSERT_FALSE(ResourceForkStore::setResourceData(file, fourCharCode("V5AT"), 128, "x", {}));
    ASSERT_FALSE(ResourceForkStore::removeResource(file, fourCharCode("V5AT"), 128));
    EXPECT_FALSE(attribute(file, ForkAttribute));
    EXPECT_TRUE(ResourceForkStore::read(file)->isEmpty());
}

TEST_F(ResourceForkStoreTest, FinderInfoRoundTripsThroughItsAttribute)
{
    EXPECT_FALSE(FinderInfo::read(file));
    FinderInfo info;
    info.setType(fourCharCode("TEXT"));
    info.setCreator(fourCharCode("VLXQ"));
    info.setFlags(0x000C);
    ASSERT_FALSE(FinderInfo::write(file, info));
    const auto stored = attribute(file, "user.com.apple.FinderInfo");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), 32);
    // The length 10 is needed because the zero byte would otherwise end the literal after 8
    // characters. Flags 0x000C are stored high byte first, as 00 0C.
    EXPECT_EQ(stored->left(10), QByteArray("TEXTVLXQ\x00\x0C", 10));
    EXPECT_EQ(FinderInfo::read(file), info);
}

// Ext4 keeps a file's attributes in the inode and one block: once large records fill them, even
// the 32-byte Finder record no longer fits, and a save must not fail for that.
TEST_F(ResourceForkStoreTest, FinderInfoGoesToTheSidecarWhenTheAttributeSpaceIsFull)
{
    // Finds the largest value that fits by halving the step and keeping each size that succeeds.
    // With room for 3000 bytes, 2048 fits, 3072 doesn't, 2560 does, and so on down to steps of one
    // byte, ending at 3000.
    auto fillLargest = [&](const char *name) {
        int size = 0;
        for (int step = 1 << 16; step > 0; step /= 2) {
            if (setAttribute(file, name, QByteArray(size + step, 'f')))
                size += step;
        }
        // The last attempts may have failed, so the settled size is written once more; 0 means
        // that not even one byte fitted.
        return size > 0 && setAttribute(file, name, QByteArray(size, 'f')) ? size : 0;
    };
    if (fillLargest("user.filler1") >= 1 << 16)
        GTEST_SKIP() << "this file system has room for very large attributes";
    // The first filler can leave gaps too small for a larger value, so two more take up what
    // remains. They may fit nothing at all, which is fine, so their results are ignored.
    fillLargest("user.filler2");
    fillLargest("user.filler3");

    FinderInfo info;
    info.setType(fourCharCode("TEXT"));
    info.setCreator(fourCharCode("VLXQ"));
    ASSERT_FALSE(FinderInfo::write(file, info));
    EXPECT_FALSE(attribute(file, "user.com.apple.FinderInfo"));
    EXPECT_TRUE(QFile::exists(sidecar()));
    EXPECT_EQ(FinderInfo::read(file), info);
    EXPECT_EQ(readBytes(file), "contents");
}
