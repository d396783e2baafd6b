/*
 * Looks up texts by key, checking that an omitted or empty table name leads to the same text and
 * that an unknown key or table gives back the key itself, even when asked twice.
 */
#include "platform/Localization.h"

#include <gtest/gtest.h>

using platform::localizedString;

TEST(LocalizedStringTest, LooksUpTheDefaultTable)
{
    EXPECT_EQ(localizedString("Language"), "English");
    EXPECT_EQ(localizedString(QString(), "Language"), "English");
    EXPECT_EQ(localizedString("Localizable", "DefaultBurasagariChars"),
              QString::fromUtf8("、。，．,."));
}

TEST(LocalizedStringTest, MissingKeyOrTableGivesTheKey)
{
    EXPECT_EQ(localizedString("No such key in the table"), "No such key in the table");
    EXPECT_EQ(localizedString("NoSuchTable", "Close"), "Close");
    EXPECT_EQ(localizedString("NoSuchTable", "Close"), "Close"); // from the cached empty table
}
