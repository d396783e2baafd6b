// The stored toolbar configuration without any window: the default set, what a stored value
// reads as, and the customise dialog's editing steps.
#include "platform/UserDefaults.h"
#include "support/RowNames.h"
#include "windows/Vx6ToolbarConfiguration.h"
#include "windows/Vx6ToolbarIdentifiers.h"
#include "windows/Vx6ToolbarPopupButton.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ids = Vx6ToolbarIdentifiers;

namespace {

// Every test gets its own defaults file in a fresh folder, so nothing is stored at the start. The
// order of the members matters: the folder must exist before the defaults take their path from it,
// and the configuration works on those defaults. They are destroyed in reverse order.
class ToolbarConfiguration : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    platform::UserDefaults defaults{folder.filePath(QStringLiteral("defaults.plist"))};
    Vx6ToolbarConfiguration configuration{defaults};
};

TEST_F(ToolbarConfiguration, WithoutAStoredSetTheDefaultSetShowsInSmallSize)
{
    EXPECT_FALSE(configuration.isStored());
    EXPECT_EQ(configuration.itemIdentifiers(),
              (QStringList{ids::FontMenu, ids::CharSizeMenu, ids::CharColorMenu, ids::FlexibleSpace,
                           ids::SearchDoc, ids::ShowDocInfo}));
    EXPECT_EQ(configuration.sizeMode(), 2);
}

TEST_F(ToolbarConfiguration, AStoredSizeModeOfZeroReadsAsSmall)
{
    // Written straight into the defaults, past the configuration, to stand for a value already on
    // disk. The configuration was built before this, so it must read the defaults when asked and
    // not keep a copy from its construction.
    defaults.setDictionary(Vx6ToolbarConfiguration::kToolbarIdentifier,
                           {{Vx6ToolbarConfiguration::kSizeModeKey, qint64(0)}});
    EXPECT_EQ(configuration.sizeMode(), 2);
    // Mode 1 comes back unchanged, so a stored value is not simply overruled by the small size.
    configuration.setSizeMode(1);
    EXPECT_EQ(configuration.sizeMode(), 1);
}

TEST_F(ToolbarConfiguration, UnknownAndDoubledItemsAreDroppedButSpacesRepeat)
{
    defaults.setDictionary(Vx6ToolbarConfiguration::kToolbarIdentifier,
                           {{Vx6ToolbarConfiguration::kItemIdentifiersKey,
                             QVariantList{ids::Location, QStringLiteral("Gone Item"), ids::Space,
                                          ids::Location, ids::Space}}});
    // Of the five stored entries the unknown one and the second Location go. The first of a
    // doubled item keeps its place, and both spaces stay, since a space may appear any number of
    // times.
    EXPECT_EQ(configuration.itemIdentifiers(),
              (QStringList{ids::Location, ids::Space, ids::Space}));
}

TEST_F(ToolbarConfiguration, AnEmptyStoredSetStaysEmptyAndResetBringsTheDefaults)
{
    // Storing an empty list is not the same as storing none: a toolbar the user has emptied must
    // not fill up again with the default set. Only reset() does that.
    configuration.setItemIdentifiers({});
    EXPECT_TRUE(configuration.itemIdentifiers().isEmpty());
    configuration.reset();
    EXPECT_EQ(configuration.itemIdentifiers(), Vx6ToolbarConfiguration::defaultItemIdentifiers());
}

TEST_F(ToolbarConfiguration, TheOwnItemsAreAllAllowed)
{
    const QStringList allowed = Vx6ToolbarConfiguration::allowedItemIdentifiers();
    // Checks only that each of these is among the allowed items; the allowed list may hold others
    // besides.
    for (const QString &own :
         {ids::SaveDoc,       ids::ShowFindPanel, ids::CharSizeMenu, ids::FontMenu,
          ids::CharColorMenu, ids::LineEndings,   ids::Encodings,    ids::Kerning,
          ids::Baseline,      ids::Script,        ids::ViewMode,     ids::Invisibles,
          ids::DocWidth,      ids::MarkerMenu,    ids::Location,     ids::RulerGauge,
          ids::Browsers,      ids::SearchDoc,     ids::ReplaceDoc,   ids::ShowDocInfo,
          ids::FileDrawer,    ids::ShowBookMarks, ids::AddBookmark,  ids::AutoIndex})
        EXPECT_TRUE(allowed.contains(own)) << own.toStdString();
}

struct EditCase
{
    const char *name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and have to
    // name their indexes and items themselves.
    QStringList (*edit)(const QStringList &);
    QStringList expected;
};

// Shared by all rows. The edits take the list by const reference and return a new one, so no row
// can change the start of another.
const QStringList kStart{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};

class ToolbarEditing : public ::testing::TestWithParam<EditCase>
{
};

TEST_P(ToolbarEditing, EditsTheList)
{
    EXPECT_EQ(GetParam().edit(kStart), GetParam().expected) << GetParam().name;
}

// Indexes past the end are harmless in two ways: removing at 7 changes nothing, while moving B to
// 9 takes it out and adds it at the end, giving A, C, B.
INSTANTIATE_TEST_SUITE_P(
    Steps, ToolbarEditing,
    ::testing::Values(
        EditCase{"insert",
                 [](const QStringList &l) {
                     return Vx6ToolbarConfiguration::inserted(l, QStringLiteral("D"), 1);
                 },
                 {"A", "D", "B", "C"}},
        EditCase{"insert present moves it",
                 [](const QStringList &l) {
                     // The index counts in the list as it was before the item is taken out. A
                     // leaves position 0, so the target 3, the end of the old list, becomes 2 in
                     // the shortened one: B, C, A.
                     return Vx6ToolbarConfiguration::inserted(l, QStringLiteral("A"), 3);
                 },
                 {"B", "C", "A"}},
        EditCase{"insert space twice",
                 [](const QStringList &l) {
                     // Unlike A above, a space already in the list is not moved by a second
                     // insertion; another one is added.
                     return Vx6ToolbarConfiguration::inserted(
                         Vx6ToolbarConfiguration::inserted(l, ids::Space, 0), ids::Space, 0);
                 },
                 {ids::Space, ids::Space, "A", "B", "C"}},
        EditCase{"remove",
                 [](const QStringList &l) { return Vx6ToolbarConfiguration::removed(l, 1); },
                 {"A", "C"}},
        EditCase{"remove out of range",
                 [](const QStringList &l) { return Vx6ToolbarConfiguration::removed(l, 7); },
                 {"A", "B", "C"}},
        EditCase{"move down",
                 [](const QStringList &l) { return Vx6ToolbarConfiguration::moved(l, 0, 1); },
                 {"B", "A", "C"}},
        EditCase{"move past the end stays last",
                 [](const QStringList &l) { return Vx6ToolbarConfiguration::moved(l, 1, 9); },
                 {"A", "C", "B"}}),
    vxtest::RowNameField());

struct ImageSizeCase
{
    int mode;
    QSize image;
    QSize expected;
};

class PopupImageSize : public ::testing::TestWithParam<ImageSizeCase>
{
};

TEST_P(PopupImageSize, FollowsTheSizeMode)
{
    const ImageSizeCase &row = GetParam();
    EXPECT_EQ(Vx6ToolbarPopupButton::imageSizeForSizeMode(row.mode, row.image), row.expected);
}

// In mode 1 an image of 20 grows to 32, but one of 40 stays as it is. In mode 2 one of 32 shrinks
// to 24, but one of 16 stays. So mode 1 sets a lower bound and mode 2 an upper one.
INSTANTIATE_TEST_SUITE_P(
    Rule, PopupImageSize,
    ::testing::Values(ImageSizeCase{0, {24, 24}, {32, 32}}, ImageSizeCase{1, {20, 20}, {32, 32}},
                      ImageSizeCase{1, {40, 40}, {40, 40}}, ImageSizeCase{2, {32, 32}, {24, 24}},
                      ImageSizeCase{2, {16, 16}, {16, 16}}, ImageSizeCase{3, {32, 32}, {32, 32}}),
    [](const ::testing::TestParamInfo<ImageSizeCase> &info) {
        // Test names must be unique and may hold only letters, digits and underscores. Two rows
        // with the same mode and image width would clash, even if their heights differed.
        return "mode" + std::to_string(info.param.mode) + "_image" +
               std::to_string(info.param.image.width());
    });

} // namespace
