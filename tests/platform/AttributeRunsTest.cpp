#include "platform/text/AttributeRuns.h"

#include <gtest/gtest.h>

#include <memory>

using platform::AttributeRuns;
using platform::Attributes;
using platform::Range;

namespace {

Attributes colour(const char *name)
{
    return Attributes{{QStringLiteral("color"), QString::fromLatin1(name)}};
}

TEST(AttributeRuns, SetAttributesSplitsAndMergesRuns)
{
    AttributeRuns runs(10);
    runs.setAttributes(Range{2, 3}, colour("red"));
    EXPECT_EQ(runs.runCount(), 3);
    Range effective;
    EXPECT_EQ(runs.attributesAt(3, &effective), colour("red"));
    EXPECT_EQ(effective, (Range{2, 3}));
    runs.setAttributes(Range{5, 2}, colour("red"));
    runs.attributesAt(2, &effective);
    EXPECT_EQ(effective, (Range{2, 5}));
    runs.setAttributes(Range{0, 10}, {});
    EXPECT_EQ(runs.runCount(), 1);
}

TEST(AttributeRuns, AddAndRemoveOneAttribute)
{
    AttributeRuns runs(6, colour("red"));
    runs.addAttribute(Range{1, 2}, QStringLiteral("bold"), true);
    EXPECT_TRUE(runs.attributeAt(QStringLiteral("bold"), 2).toBool());
    EXPECT_EQ(runs.attributeAt(QStringLiteral("color"), 2).toString(), QStringLiteral("red"));
    runs.removeAttribute(Range{0, 6}, QStringLiteral("bold"));
    EXPECT_EQ(runs.runCount(), 1);
}

TEST(AttributeRuns, InsertedCharactersTakeTheAttributesBeforeThem)
{
    AttributeRuns runs(4);
    runs.setAttributes(Range{0, 2}, colour("red"));
    runs.replace(Range{2, 0}, 3); // typing at the end of the red run
    EXPECT_EQ(runs.length(), 7);
    Range effective;
    EXPECT_EQ(runs.attributesAt(4, &effective), colour("red"));
    EXPECT_EQ(effective, (Range{0, 5}));
    EXPECT_TRUE(runs.attributesAt(5).isEmpty());
}

TEST(AttributeRuns, ReplacedCharactersTakeTheFirstReplacedAttributes)
{
    AttributeRuns runs(6);
    runs.setAttributes(Range{2, 2}, colour("blue"));
    runs.replace(Range{2, 3}, 1);
    EXPECT_EQ(runs.length(), 4);
    EXPECT_EQ(runs.attributesAt(2), colour("blue"));
    EXPECT_TRUE(runs.attributesAt(3).isEmpty());
}

TEST(AttributeRuns, DeletingARunShiftsTheRest)
{
    AttributeRuns runs(9);
    runs.setAttributes(Range{3, 3}, colour("red"));
    runs.setAttributes(Range{6, 3}, colour("blue"));
    runs.replace(Range{3, 3}, 0);
    Range effective;
    EXPECT_EQ(runs.attributesAt(3, &effective), colour("blue"));
    EXPECT_EQ(effective, (Range{3, 3}));
    EXPECT_EQ(runs.runCount(), 2);
}

TEST(AttributeRuns, OutOfRangeRequestsAreClamped)
{
    AttributeRuns runs(5);
    runs.setAttributes(Range{3, 100}, colour("red"));
    EXPECT_EQ(runs.attributesAt(99), colour("red"));
    EXPECT_TRUE(runs.attributesAt(-4).isEmpty());
    runs.replace(Range{50, 10}, 2); // an insertion at the end
    EXPECT_EQ(runs.length(), 7);
    EXPECT_TRUE(AttributeRuns(0).attributesAt(0).isEmpty());
}

TEST(AttributeRuns, ObjectValuesTravelWithTheText)
{
    auto anchor = std::make_shared<int>(42);
    AttributeRuns runs(5);
    runs.addAttribute(Range{1, 1}, QStringLiteral("anchor"), QVariant::fromValue(anchor));
    runs.replace(Range{0, 0}, 3);
    const auto moved =
        runs.attributeAt(QStringLiteral("anchor"), 4).value<std::shared_ptr<int>>();
    ASSERT_TRUE(moved);
    EXPECT_EQ(*moved, 42);
}

TEST(AttributeRuns, EnumerateAndSliceCutRunsToTheRange)
{
    AttributeRuns runs(10);
    runs.setAttributes(Range{2, 4}, colour("red"));
    QVector<Range> seen;
    runs.enumerate(Range{3, 5}, [&](Range run, const Attributes &) {
        seen.append(run);
        return true;
    });
    EXPECT_EQ(seen, (QVector<Range>{{3, 3}, {6, 2}}));
    const AttributeRuns piece = runs.slice(Range{4, 4});
    EXPECT_EQ(piece.length(), 4);
    EXPECT_EQ(piece.attributesAt(1), colour("red"));
    EXPECT_TRUE(piece.attributesAt(2).isEmpty());
}

} // namespace
