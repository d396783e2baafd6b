// The named settings keys against the real factory table, and the tag ranges the code tests by
// against the real menu bar: a key without its factory value reads as empty, and an item given a
// tag inside a range would be validated and run as one of that range's items.
#include "app/Vx5CommandForwarding.h"
#include "app/Vx5DocumentController.h"
#include "app/Vx5MainMenu.h"
#include "document/Vx5Document.h"
#include "document/Vx5FactoryDefaults.h"
#include "names/Vx5MenuTags.h"
#include "names/Vx5SettingsKeys.h"
#include "support/EditorFixture.h"
#include "windows/Vx6TabbedWindow.h"

#include <QAction>
#include <QMenuBar>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// N is deduced from the array passed by reference, so the loop reads the table to its end without
// a separate count. A plain pointer would not compile here. Order and repeats are kept, which the
// duplicate check needs.
template <size_t N> QStringList keysOf(const char *const (&names)[N])
{
    QStringList keys;
    for (const char *name : names)
        keys.append(QString::fromLatin1(name));
    return keys;
}

// A key is reported once for each time it comes back after its first place: a, b, a, a gives a, a.
// Distinct keys and an empty list both give an empty result.
QStringList duplicatesIn(const QStringList &keys)
{
    QStringList duplicates;
    QSet<QString> seen;
    for (const QString &key : keys) {
        if (seen.contains(key))
            duplicates.append(key);
        seen.insert(key);
    }
    return duplicates;
}

} // namespace

// The two sides are compared by set difference in both directions, because either side can go
// stale alone: a value added to the table without a name, or a name left behind after its value
// was removed.
TEST(SettingsKeys, EveryFactoryValueHasItsNamedKeyAndNoNameReadsAMissingOne)
{
    const QStringList table = Vx5FactoryDefaults::factoryDefaults().keys();
    const QStringList named = keysOf(settingskey::withFactoryValue);
    // Sets drop repeats, so a key named twice passes unnoticed here. The next test looks for that.
    const QSet<QString> tableKeys(table.cbegin(), table.cend());
    const QSet<QString> namedKeys(named.cbegin(), named.cend());
    // Comparing with an empty list, not asking whether the difference is empty, makes a failure
    // print the stray keys themselves.
    EXPECT_EQ(QStringList((tableKeys - namedKeys).values()), QStringList())
        << "factory values no name reads";
    EXPECT_EQ(QStringList((namedKeys - tableKeys).values()), QStringList())
        << "names said to have a factory value that has none";
}

// The two name lists must stay disjoint and free of repeats. A key that gains a factory value has
// to move from one list to the other, or this test and the one above fail.
TEST(SettingsKeys, KeysTheEditorKeepsItselfHaveNoFactoryValueAndEveryKeyHasOneName)
{
    const QVariantMap &table = Vx5FactoryDefaults::factoryDefaults();
    for (const QString &key : keysOf(settingskey::withoutFactoryValue))
        EXPECT_FALSE(table.contains(key)) << key.toStdString();
    // Joining the lists before the check also catches a key that stands once in both, which a
    // check of either list alone would miss.
    const QStringList all =
        keysOf(settingskey::withFactoryValue) + keysOf(settingskey::withoutFactoryValue);
    EXPECT_EQ(duplicatesIn(all), QStringList());
}

class TagRanges : public EditorFixture
{
};

// Validation and the colour commands decide by these ranges, so only their own items may
// carry a tag inside one.
TEST_F(TagRanges, OnTheRealMenuBarARangeHoldsOnlyTheItemsOfItsCommand)
{
    using namespace menutag;
    // Both bounds belong to the range, so a row stays right only while its first and last
    // constants are the lowest and highest tags of its group. The selectors are the commands an
    // item inside the range may run.
    const struct Range
    {
        const char *name;
        int first;
        int last;
        QList<QByteArray> selectors;
    } ranges[] = {
        {"text colours", format::firstTextColor, format::lastTextColor, {"setCharColorFromMenu"}},
        {"markers", format::firstMarkerColor, format::clearMarker, {"setMarkerColorFromMenu"}},
        {"character styles",
         format::underline,
         format::lowerBaseline,
         {"underline", "superscript", "subscript", "unscript", "upBaseLineClicked",
          "downBaseLineClicked"}},
        {"invisible kinds",
         view::invisibleLineEndings,
         view::invisibleVerticalTabs,
         {"toggleShowsInvisible", "toggleInvisibles"}},
        {"colouring sets", view::firstColoringSet, view::lastColoringSet, {"setSyntaxColoring"}},
        {"browsers",
         view::firstBrowser,
         view::lastBrowseItem,
         {"browseHTMLFromMenu", "browseWithAllBrowsers"}},
        {"document width modes",
         format::followsWindowWidth,
         format::noWrapping,
         {"changeDocWidthMode"}},
        {"word wrapping modes",
         format::wordWrappingStandard,
         format::wordWrappingAnyCharacter,
         {"changeWordwrappingMode"}},
    };
    // The menu bar hangs on a window, so a document is opened to have a real one.
    Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
    ASSERT_TRUE(waitUntilOpened({document}));
    int inRanges = 0;
    for (QAction *item : Vx5MainMenu::allItems(document->window()->menuBar())) {
        // An item without data reads as 0 here, the same as an item tagged 0.
        const int tag = item->data().toInt();
        for (const Range &range : ranges) {
            // An item that merely opens a submenu runs no command of its own, so it is passed over
            // even if it has a tag.
            if (item->menu() || tag < range.first || tag > range.last)
                continue;
            ++inRanges;
            EXPECT_TRUE(range.selectors.contains(Vx5CommandForwarding::selectorOf(item)))
                << range.name << ": " << tag << " " << item->text().toStdString();
        }
    }
    // The terms follow the rows of the table above, from 16 text colours to 3 word wrapping modes,
    // 47 together. Without this floor the loop would also pass on a bar whose items had lost their
    // tags. The floor is on the sum, so a new range needs its own term here.
    EXPECT_GE(inRanges, 16 + 7 + 6 + 9 + 1 + 1 + 4 + 3) << "every range's items are on the bar";
}
