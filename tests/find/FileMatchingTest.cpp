// The file tests shared by the file drawer and multi-file find, and the extension-list model
// as its table edits it: sorted, stored after every edit, empty or space-led entries ignored.
#include "find/FileMatching.h"
#include "find/StringListArchive.h"
#include "find/Vx5ExtensionsDataSource.h"
#include "find/Vx5ExtensionsTableView.h"
#include "platform/FinderInfo.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using platform::fourCharCode;

TEST(FileMatching, ConvertToOSTypeReadsOnlyQuotedCodes)
{
    // A code needs both quotes; anything else, the empty entry included, answers 0. The blank in
    // 'PDF ' is part of its four characters.
    const struct
    {
        const char *entry;
        platform::FourCharCode code;
    } cases[] = {{"'TEXT'", fourCharCode("TEXT")},
                 {"'PDF '", fourCharCode("PDF ")},
                 {"TEXT", 0},
                 {"'TE", 0},
                 {"", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(ConvertToOSType(QString::fromLatin1(c.entry)), c.code) << c.entry;
}

TEST(FileMatching, PackagesAreNotSearchedExceptMailBoxes)
{
    QTemporaryDir root;
    const struct
    {
        const char *name;
        bool folder;
        bool searchable;
    } cases[] = {{"plain", true, true},       {"Viewer.app", true, false},
                 {"Notes.rtfd", true, false}, {"Inbox.mbox", true, true},
                 {"file.app", false, true},   {"missing.app", false, true}};
    // A package ending counts only for a real folder. "file.app" is made as a plain file and
    // "missing.app" is not made at all, and both answer true.
    for (const auto &c : cases) {
        const QString path = root.filePath(QString::fromLatin1(c.name));
        if (c.folder)
            QDir().mkpath(path);
        else if (QString::fromLatin1(c.name) != QLatin1String("missing.app"))
            QFile(path).open(QIODevice::WriteOnly);
        EXPECT_EQ(isSearchableDirectory(path), c.searchable) << c.name;
    }
}

TEST(FileMatching, ListEntriesMatchExtensionsAnyCaseOrTypeCodes)
{
    QTemporaryDir root;
    // The extension "data" is not in the list below, so this file can match only by its type code.
    const QString typed = root.filePath(QStringLiteral("notes.data"));
    QFile(typed).open(QIODevice::WriteOnly);
    platform::FinderInfo info;
    info.setType(fourCharCode("TEXT"));
    // The write answers an error when it fails, so an empty optional means the type was stored.
    ASSERT_FALSE(platform::FinderInfo::write(typed, info).has_value());
    const QStringList list = {QStringLiteral("TXT"), QStringLiteral("'TEXT'")};

    EXPECT_EQ(hfsTypeOfFile(typed), fourCharCode("TEXT"));
    EXPECT_TRUE(matchesExtensionList(list, QStringLiteral("txt"), 0));
    EXPECT_TRUE(matchesExtensionList(list, QStringLiteral("data"), hfsTypeOfFile(typed)));
    EXPECT_FALSE(matchesExtensionList(list, QStringLiteral("data"), 0));
    EXPECT_FALSE(matchesExtensionList(list, QStringLiteral("TEXT"), 0)); // a code, no extension
}

// Joins a table, its data source and a plain string list. The source edits the list through a
// pointer, so the tests read results straight from list and compare them with what was stored in
// the user defaults.
class ExtensionsTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Whatever an earlier test stored must go before the source is given the key and the list.
        platform::UserDefaults::standard().removeObject(kKey);
        source.setDefaultsKeyName(kKey);
        source.setExtensionsArray(&list);
        table.setDataSource(&source);
        table.show();
    }
    QStringList stored() const
    {
        // The placeholder keeps "nothing stored" apart from a stored empty list.
        return storedStringList(platform::UserDefaults::standard(), kKey,
                                Vx5ExtensionsDataSource::archiveClassName)
            .value_or(QStringList{QStringLiteral("<none>")});
    }
    const QString kKey = QStringLiteral("TestExtensions");
    // Declared before source and table, so it is destroyed after them and the source's pointer
    // stays good for as long as they live. The order is deliberately unsorted.
    QStringList list{QStringLiteral("txt"), QStringLiteral("Html"), QStringLiteral("c")};
    Vx5ExtensionsDataSource source;
    Vx5ExtensionsTableView table;
};

TEST_F(ExtensionsTable, SortsEditsAndStoresTheWholeList)
{
    EXPECT_EQ(list, (QStringList{"c", "Html", "txt"}));
    table.setCurrentIndex(source.index(0));
    table.insertNewRow();
    ASSERT_EQ(list.size(), 4);
    const QModelIndex added = table.currentIndex();
    EXPECT_EQ(added.row(), 1); // after the selected row
    EXPECT_TRUE(table.findChild<QLineEdit *>() != nullptr); // opened for editing

    // A refused edit answers false and leaves the new row in place, so the same index can be tried
    // again with the next value.
    EXPECT_FALSE(source.setData(added, QString(), Qt::EditRole));
    EXPECT_FALSE(source.setData(added, QStringLiteral(" md"), Qt::EditRole));
    EXPECT_TRUE(source.setData(added, QStringLiteral("'TEXT'"), Qt::EditRole));
    EXPECT_EQ(stored(), list);
    // Only membership is checked, not the row the entry ends up in.
    EXPECT_TRUE(list.contains(QStringLiteral("'TEXT'")));
}

TEST_F(ExtensionsTable, TheDeleteKeyRemovesTheSelectedRows)
{
    table.selectionModel()->select(source.index(0), QItemSelectionModel::Select);
    // Rows 0 and 2 are "c" and "txt". They are not adjacent, so removing one shifts the other
    // unless the rows are taken from the bottom up or tracked; "Html" alone must remain.
    table.selectionModel()->select(source.index(2), QItemSelectionModel::Select);
    QTest::keyClick(&table, Qt::Key_Delete);
    EXPECT_EQ(list, QStringList{QStringLiteral("Html")});
    EXPECT_EQ(stored(), list);
}
