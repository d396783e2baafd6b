/*
 * Moves files and folders aside and checks that each takes the first free name, .bak, then .1.bak,
 * then .2.bak, so that earlier copies keep their bytes, and that a missing path gives a false
 * result.
 */
#include "platform/MoveAside.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Returns void because a failing ASSERT_TRUE leaves the function with a plain return.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

TEST(MoveAsideTest, NeverOverwritesAnEarlierCopy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Vellox X");
    writeFile(path, "first");
    EXPECT_EQ(platform::moveAside(path), path + ".bak");
    writeFile(path, "second");
    EXPECT_EQ(platform::moveAside(path), path + ".1.bak");
    QDir().mkpath(path); // folders move aside too
    EXPECT_EQ(platform::moveAside(path), path + ".2.bak");
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(readFile(path + ".bak"), "first");
    EXPECT_EQ(readFile(path + ".1.bak"), "second");
}

TEST(MoveAsideTest, MissingFileIsAnError)
{
    QTemporaryDir dir;
    EXPECT_FALSE(platform::moveAside(dir.filePath("missing")));
}
