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

// Runs put in one step end where setting them one by one ends: the same runs, merged with equal
// neighbours at both edges, the rest of the span untouched.
TEST(AttributeRuns, SetRunsMatchesSettingEachRun)
{
    const auto described = [](const AttributeRuns &runs) {
        QStringList parts;
        runs.enumerate(Range{0, runs.length()}, [&](Range run, const Attributes &attributes) {
            parts.append(QStringLiteral("%1+%2:%3")
                             .arg(run.location)
                             .arg(run.length)
                             .arg(attributes.value(QStringLiteral("color")).toString()));
            return true;
        });
        return parts.join(QLatin1Char(' '));
    };
    const struct
    {
        const char *what;
        Range span;
        std::vector<std::pair<Range, const char *>> source; // within the span
    } rows[] = {
        {"inside one run", {4, 6}, {{{0, 2}, "red"}, {{2, 2}, ""}, {{4, 2}, "blue"}}},
        {"joining the neighbours' colour", {3, 4}, {{{0, 4}, "green"}}},
        {"emptying the span", {2, 12}, {{{0, 12}, ""}}},
        {"reaching the end", {15, 5}, {{{0, 1}, "red"}, {{1, 4}, "blue"}}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        AttributeRuns base(20);
        base.setAttributes(Range{0, 3}, colour("green"));
        base.setAttributes(Range{7, 5}, colour("green"));
        base.setAttributes(Range{12, 8}, colour("blue"));
        AttributeRuns source(row.span.length);
        AttributeRuns oneByOne = base;
        oneByOne.setAttributes(row.span, {});
        for (const auto &[run, name] : row.source) {
            const Attributes attributes = *name ? colour(name) : Attributes();
            source.setAttributes(run, attributes);
            oneByOne.setAttributes(Range{row.span.location + run.location, run.length},
                                   attributes);
        }
        AttributeRuns inOneStep = base;
        inOneStep.setRuns(row.span, source);
        EXPECT_EQ(described(inOneStep), described(oneByOne));
        EXPECT_EQ(inOneStep.runCount(), oneByOne.runCount());
    }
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
