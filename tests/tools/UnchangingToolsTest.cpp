// Tools items that find nothing to change, chosen from the menu: the text, the edited state and
// the undo list stay as they were.
#include "ToolsFixture.h"

#include "app/Vx5TextToolHooks.h"
#include "document/Vx5DocumentHooks.h"
#include "names/Vx5SettingsKeys.h"
#include "support/RowNames.h"

using platform::Range;

namespace {

// One command expected to change nothing. The text is UTF-8, while the selection counts units of
// the decoded string.
struct UnchangingRow
{
    const char *name;
    const char *text;
    Range selection;
    int tag;
};

class UnchangingTools : public ToolsFixture, public ::testing::WithParamInterface<UnchangingRow>
{
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        Vx5TextToolHooks::install();
        defaults().setInteger(settingskey::dateStampType, 15); // a style that formats to nothing
    }
    void TearDown() override
    {
        // The shared hooks outlive the fixture, so they are unset here to keep one test's stamps
        // and encoding check from reaching the next.
        Vx5DocumentHooks::shared().dateStamp = nullptr;
        Vx5DocumentHooks::shared().timeStamp = nullptr;
        Vx5DocumentHooks::shared().checkEncodingCompatibility = nullptr;
        ToolsFixture::TearDown();
    }
};

TEST_P(UnchangingTools, LeaveTheDocumentUnedited)
{
    const UnchangingRow &row = GetParam();
    const QString text = QString::fromUtf8(row.text);
    Vx5Document *document = openDocument(text);
    ASSERT_TRUE(document);
    settle();
    document->setDocumentEdited(false); // as after a save
    // The edited flag and the step count are both taken as a baseline after opening has settled,
    // so whatever differs later comes from the command.
    const int steps = undoSteps(document);
    select(document, {row.selection});
    choose(document, row.tag);
    EXPECT_EQ(textOf(document), text);
    // value(0) gives a default range when the list is empty, so a lost selection shows up as a
    // mismatch and not as an out-of-range access.
    EXPECT_EQ(selectionOf(document).value(0), row.selection);
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(undoSteps(document), steps);
}

// An empty date must not replace the selected x, since that would amount to deleting it. In the
// last row the equal lines are not neighbours, so both stay; the range of 17 in the row before
// covers its whole text, 6 + 5 + 6 units.
INSTANTIATE_TEST_SUITE_P(
    Rows, UnchangingTools,
    ::testing::Values(UnchangingRow{"insertDateOfAnEmptyStyleAtTheCaret", "[]", Range{1, 0},
                                    menutag::format::insertDate},
                      UnchangingRow{"insertDateOfAnEmptyStyleOverASelection", "[x]", Range{1, 1},
                                    menutag::format::insertDate},
                      UnchangingRow{"removeDuplicatesWithoutDuplicates", "alpha\nbeta\ngamma\n",
                                    Range{0, 17}, menutag::texttools::removeDuplicates},
                      UnchangingRow{"removeDuplicatesWhereEqualLinesStandApart", "a\nb\na\n",
                                    Range{0, 6}, menutag::texttools::removeDuplicates}),
    vxtest::RowNameField());

} // namespace
