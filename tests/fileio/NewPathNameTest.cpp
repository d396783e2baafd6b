/*
 * Checks that a new name is made of the old stem, a suffix and the given extension, with a number
 * from 1 upward while that name is taken. The steps fill one folder, so their order matters.
 */
#include "fileio/NewPathName.h"

#include "support/FileTestHelpers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

TEST(NewPathName, NumbersWhileTheNameIsTaken)
{
    QTemporaryDir folder;
    const QString letter = folder.filePath("letter.doc");
    EXPECT_EQ(makeNewPathNameWithExtension(letter, "doc", "Replaced"),
              folder.filePath("letter Replaced.doc"));
    filetest::writeBytes(folder.filePath("letter Replaced.doc"), "x");
    EXPECT_EQ(makeNewPathNameWithExtension(letter, "doc", "Replaced"),
              folder.filePath("letter Replaced1.doc"));
    // The link leads nowhere, so a check that follows links would call the name free; it must
    // count as taken.
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(folder.filePath("letter Replaced1.doc"))), 0);
    EXPECT_EQ(makeNewPathNameWithExtension(letter, "rtf", "Replaced"),
              folder.filePath("letter Replaced.rtf"));
    EXPECT_EQ(makeNewPathNameWithExtension(letter, "doc", "Replaced"),
              folder.filePath("letter Replaced2.doc"));
}
