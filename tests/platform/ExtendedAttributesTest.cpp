/*
 * Runs platform::ExtendedAttributes against real files in a temporary folder. Each test begins
 * with a new file on which user attributes have been tried out, so a file system without them
 * leads to a skip rather than a failure. Writes and removals hand back an errno number, 0 on
 * success, while reads hand back a result with ok(), an error and the bytes or names. The tests
 * chain such calls on one path, or on a link to it, and compare what was stored with what comes
 * back.
 */
#include "platform/ExtendedAttributes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

using platform::ExtendedAttributes;
using Links = ExtendedAttributes::Links;

namespace {

class ExtendedAttributesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The non-ASCII name makes the calls on this path depend on a correct conversion from
        // QString to the file system's encoding.
        file = folder.filePath(QStringLiteral("ファイル.txt"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("text");
        f.close();
        // Support depends on the mounted file system, so it is found out by writing. The
        // unsupported case has to be sorted out before the check for 0, or such a machine would
        // report a failure instead of a skip.
        const int error = ExtendedAttributes::setValue(file, "user.vx.probe", "1");
        if (ExtendedAttributes::isUnsupported(error))
            GTEST_SKIP() << "the file system refuses user extended attributes";
        ASSERT_EQ(error, 0);
        // Taken away again so that the test body starts without the probe attribute.
        ASSERT_EQ(ExtendedAttributes::remove(file, "user.vx.probe"), 0);
    }

    QTemporaryDir folder;
    QString file;
};

} // namespace

TEST_F(ExtendedAttributesTest, SetGetListRemove)
{
    const QByteArray encoding("UTF-8;134217984");
    // The zero bytes check that length is kept: code that treated the value as a C string would
    // give back 0 bytes instead of 32.
    const QByteArray finderInfo(32, '\0');
    EXPECT_EQ(ExtendedAttributes::setValue(file, ExtendedAttributes::TextEncodingName, encoding),
              0);
    EXPECT_EQ(ExtendedAttributes::setValue(file, ExtendedAttributes::FinderInfoName, finderInfo),
              0);

    const auto value = ExtendedAttributes::value(file, ExtendedAttributes::TextEncodingName);
    ASSERT_TRUE(value.ok());
    EXPECT_EQ(value.bytes, encoding);
    EXPECT_EQ(ExtendedAttributes::value(file, ExtendedAttributes::FinderInfoName).bytes,
              finderInfo);

    const auto names = ExtendedAttributes::names(file);
    ASSERT_TRUE(names.ok());
    EXPECT_TRUE(names.names.contains(QByteArray(ExtendedAttributes::TextEncodingName)));
    EXPECT_TRUE(names.names.contains(QByteArray(ExtendedAttributes::FinderInfoName)));

    EXPECT_EQ(ExtendedAttributes::remove(file, ExtendedAttributes::TextEncodingName), 0);
    const auto gone = ExtendedAttributes::value(file, ExtendedAttributes::TextEncodingName);
    EXPECT_FALSE(gone.ok());
    EXPECT_TRUE(ExtendedAttributes::isMissing(gone.error));
    // A second removal reports ENODATA, the attribute being absent, as opposed to the ENOENT of an
    // absent file.
    EXPECT_EQ(ExtendedAttributes::remove(file, ExtendedAttributes::TextEncodingName), ENODATA);
}

TEST_F(ExtendedAttributesTest, EmptyValueIsNotMissing)
{
    // An attribute of zero length exists, so callers must test ok() and not whether the bytes are
    // empty.
    EXPECT_EQ(ExtendedAttributes::setValue(file, ExtendedAttributes::ResourceForkName, {}), 0);
    const auto value = ExtendedAttributes::value(file, ExtendedAttributes::ResourceForkName);
    EXPECT_TRUE(value.ok());
    EXPECT_TRUE(value.bytes.isEmpty());
}

TEST_F(ExtendedAttributesTest, LinksFollowedOrNot)
{
    const QString link = folder.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(file, link));
    // With no Links argument the call goes through the link, so the value is then found on the
    // file itself.
    EXPECT_EQ(
        ExtendedAttributes::setValue(link, ExtendedAttributes::TextEncodingName, "EUC-JP;2336"), 0);
    EXPECT_EQ(ExtendedAttributes::value(file, ExtendedAttributes::TextEncodingName).bytes,
              "EUC-JP;2336");
    // User attributes cannot sit on a symbolic link itself.
    const auto onLink =
        ExtendedAttributes::value(link, ExtendedAttributes::TextEncodingName, Links::DontFollow);
    EXPECT_FALSE(onLink.ok());
    EXPECT_NE(ExtendedAttributes::setValue(link, "user.vx.x", "1", Links::DontFollow), 0);
}

TEST_F(ExtendedAttributesTest, ErrorsAreValues)
{
    const QString missing = folder.filePath(QStringLiteral("missing"));
    EXPECT_EQ(ExtendedAttributes::value(missing, ExtendedAttributes::TextEncodingName).error,
              ENOENT);
    EXPECT_EQ(ExtendedAttributes::setValue(missing, ExtendedAttributes::TextEncodingName, "x"),
              ENOENT);
    EXPECT_EQ(ExtendedAttributes::names(missing).error, ENOENT);
    // ext4 holds about 4 KiB per value; larger ones are refused, never truncated.
    const QByteArray large(64 * 1024, 'r');
    // Whether 65536 bytes fit depends on the file system, so both outcomes pass: a full round
    // trip, or one of three size errors.
    const int error =
        ExtendedAttributes::setValue(file, ExtendedAttributes::ResourceForkName, large);
    if (error == 0)
        EXPECT_EQ(ExtendedAttributes::value(file, ExtendedAttributes::ResourceForkName).bytes,
                  large);
    else
        EXPECT_TRUE(error == E2BIG || error == ENOSPC || error == ERANGE) << error;
}
