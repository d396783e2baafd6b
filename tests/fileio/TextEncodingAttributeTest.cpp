/*
 * Checks the text-encoding attribute kept on files as a name and a number joined by a semicolon.
 * The first test turns values into text and back without touching the disk. The second writes the
 * attribute to a real file and reads it back, both through the project's functions and straight
 * from the system.
 */
#include "fileio/TextEncodingAttribute.h"
#include "fileio/EncodingAdapter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/xattr.h>

TEST(TextEncodingAttribute, ValuesReadAndWritten)
{
    EXPECT_EQ(textEncodingAttributeValue(platform::StringEncodings::UTF8),
              QString("UTF-8;134217984"));
    struct Row
    {
        // The number after the semicolon must be digits that name a known encoding, and -1 means
        // no encoding was found.
        const char *value;
        qint64 expected;
    };
    const Row rows[] = {
        {"SHIFT_JIS;2561", qint64(encodings::cocoaFromCF(platform::CFStringEncodings::ShiftJIS))},
        {"UTF-8;134217984", qint64(platform::StringEncodings::UTF8)},
        {"EUC-JP;2336", qint64(platform::StringEncodings::JapaneseEUC)},
        {"UTF-8;12x", -1}, // not all digits: ignored
        {"UTF-8;", -1},
        {"UTF-8;-4", -1},
        {"UTF-8", qint64(platform::StringEncodings::UTF8)}, // a name alone is taken when known
        {"nonsense", -1},
        {"X;99999", -1}, // a number no codec stands for
    };
    for (const Row &row : rows)
        EXPECT_EQ(encodingFromTextEncodingAttributeValue(row.value), row.expected) << row.value;
}

TEST(TextEncodingAttribute, OnFiles)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/f.txt";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(encodingAtPath(path, true), -1);
    ASSERT_TRUE(setEncoding(platform::StringEncodings::UTF8, path, false));
    char buffer[64] = {};
    const ssize_t size = getxattr(QFile::encodeName(path).constData(),
                                  "user.com.apple.TextEncoding", buffer, sizeof buffer);
    // The length comes from getxattr because the stored value has no terminating zero. Had the
    // call failed with -1, the zeroed buffer would give an empty array and the comparison would
    // fail.
    EXPECT_EQ(QByteArray(buffer, int(size)), QByteArray("UTF-8;134217984"));
    EXPECT_EQ(encodingAtPath(path, true), qint64(platform::StringEncodings::UTF8));
}
