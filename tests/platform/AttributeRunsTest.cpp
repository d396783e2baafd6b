/*
 * Checks that attributes kept as runs over ranges of characters split, merge and move correctly as
 * the text is edited. The first tests are small cases worked out by hand. The later ones apply
 * each edit both to the runs and to a plain string with one colour letter per character, and
 * compare the two after every step. Each step also saves what it is about to change, so that the
 * whole series can be undone in reverse and must end at the starting state.
 */
#include "platform/text/AttributeRuns.h"

#include "support/RowNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using platform::AttributeRuns;
using platform::Attributes;
using platform::Range;

namespace {

// An empty name would still make a map with one entry, which differs from having no attributes.
// Callers whose name may be empty therefore pass Attributes() instead.
Attributes colour(const char *name)
{
    return Attributes{{QStringLiteral("color"), QString::fromLatin1(name)}};
}

TEST(AttributeRuns, SetAttributesSplitsAndMergesRuns)
{
    AttributeRuns runs(10);
    // Colouring 2 to 4 of ten characters leaves three runs: 0 to 1 bare, 2 to 4 red, 5 to 9 bare.
    // Adding red at 5 and 6 must then extend the red run to {2, 5} instead of starting another.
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
    // Writes runs as text such as "0+3:green 3+4:", so a mismatch shows the whole layout in the
    // failure message.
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
        // The base is green at 0 to 2, bare at 3 to 6, green at 7 to 11 and blue from 12 to 19. In
        // the second row green fills 3 to 6, so both ways must end with two runs, twelve green
        // characters and eight blue.
        AttributeRuns base(20);
        base.setAttributes(Range{0, 3}, colour("green"));
        base.setAttributes(Range{7, 5}, colour("green"));
        base.setAttributes(Range{12, 8}, colour("blue"));
        AttributeRuns source(row.span.length);
        AttributeRuns oneByOne = base;
        // The span is cleared first because setRuns replaces everything in it, including places
        // where the source has no attributes.
        oneByOne.setAttributes(row.span, {});
        for (const auto &[run, name] : row.source) {
            const Attributes attributes = *name ? colour(name) : Attributes();
            source.setAttributes(run, attributes);
            // Source ranges count from the start of the span: {1, 4} in the span at 15 means
            // characters 16 to 19.
            oneByOne.setAttributes(Range{row.span.location + run.location, run.length}, attributes);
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
    // With "bold" gone the three runs are equal again and must merge into one.
    runs.removeAttribute(Range{0, 6}, QStringLiteral("bold"));
    EXPECT_EQ(runs.runCount(), 1);
}

TEST(AttributeRuns, InsertedCharactersTakeTheAttributesBeforeThem)
{
    AttributeRuns runs(4);
    runs.setAttributes(Range{0, 2}, colour("red"));
    // The three new characters follow a red one, so red grows from 2 to 5 characters and the bare
    // text starts at 5.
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
    // Characters 2 and 3 are blue and 4 is bare. The single replacement takes the colour of 2, the
    // first one replaced, and the old character 5 moves to 3.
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
    // Removing the red run moves blue from 6 to 3. Bare and blue remain, and no empty run may stay
    // between them.
    runs.replace(Range{3, 3}, 0);
    Range effective;
    EXPECT_EQ(runs.attributesAt(3, &effective), colour("blue"));
    EXPECT_EQ(effective, (Range{3, 3}));
    EXPECT_EQ(runs.runCount(), 2);
}

TEST(AttributeRuns, OutOfRangeRequestsAreClamped)
{
    AttributeRuns runs(5);
    // Only characters 3 and 4 exist in this range. Reads beyond the end answer for the last
    // character, reads before the start for the first, and an empty text has no attributes.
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
    // Three characters put in at the front move the anchor from 1 to 4, still as the same kind of
    // shared pointer.
    runs.replace(Range{0, 0}, 3);
    const auto moved = runs.attributeAt(QStringLiteral("anchor"), 4).value<std::shared_ptr<int>>();
    ASSERT_TRUE(moved);
    EXPECT_EQ(*moved, 42);
}

TEST(AttributeRuns, EnumerateAndSliceCutRunsToTheRange)
{
    AttributeRuns runs(10);
    runs.setAttributes(Range{2, 4}, colour("red"));
    QVector<Range> seen;
    // Enumeration reports positions in the whole text: red at 2 to 5 is cut to {3, 3}, and the
    // bare rest to {6, 2}. A slice counts from its own start instead, so in the piece taken at 4,
    // red is at 0 and 1.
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

// Edits at a place, checked against one colour letter per character (r, g, b, or . for none),
// then undone step by step as the text storage undoes them: the span put back, then its runs.
struct EditPlaces
{
    const char *name;
    std::vector<double> places; // fractions of the length, visited in turn
};

char letterOf(const Attributes &attributes)
{
    const QString name = attributes.value(QStringLiteral("color")).toString();
    return name.isEmpty() ? '.' : name.at(0).toLatin1();
}

// Spreads the runs out to one letter per character, such as "rrg..", which makes them comparable
// with the reference string.
std::string lettersOf(const AttributeRuns &runs)
{
    std::string letters;
    runs.enumerate(Range{0, runs.length()}, [&](Range run, const Attributes &attributes) {
        letters.append(size_t(run.length), letterOf(attributes));
        return true;
    });
    return letters;
}

// The model the runs are compared with. It keeps no runs, so splitting and merging cannot go wrong
// in it, but it must follow the same rules for clamping and for inherited attributes.
class ReferenceLetters
{
public:
    explicit ReferenceLetters(std::string letters) : m_letters(std::move(letters)) {}
    const std::string &letters() const { return m_letters; }
    Range clamped(Range range) const
    {
        const qsizetype size = qsizetype(m_letters.size());
        // The location is clamped first and the length then cut to what is left. With 60 letters
        // {58, 5} becomes {58, 2}, while {-3, 6} becomes {0, 6}: the part before the start does
        // not shorten the length.
        const qsizetype location = std::clamp<qsizetype>(range.location, 0, size);
        return Range{location, std::clamp<qsizetype>(range.length, 0, size - location)};
    }
    void replace(Range range, qsizetype newLength)
    {
        range = clamped(range);
        char taken = '.';
        // Replacing takes the first replaced letter, and inserting takes the letter before. An
        // insertion at 0 has nothing before it and takes the first letter; an empty text gives no
        // colour.
        if (!m_letters.empty())
            taken = m_letters.at(size_t(
                range.length > 0 || range.location == 0 ? range.location : range.location - 1));
        m_letters.replace(size_t(range.location), size_t(range.length),
                          std::string(size_t(newLength), taken));
    }
    void set(Range range, char letter)
    {
        range = clamped(range);
        std::fill_n(m_letters.begin() + range.location, range.length, letter);
    }

private:
    std::string m_letters;
};

// Compares the runs with the letters in three ways: the enumeration, the number of runs, and a
// query at each character. The length is asserted first because the loops index by it.
void expectAgreement(const AttributeRuns &runs, const std::string &letters)
{
    ASSERT_EQ(runs.length(), qsizetype(letters.size()));
    EXPECT_EQ(lettersOf(runs), letters);
    // One group plus one for each change of letter: "rrg.." has three.
    int groups = letters.empty() ? 0 : 1;
    for (size_t i = 1; i < letters.size(); ++i)
        groups += letters[i] != letters[i - 1];
    EXPECT_EQ(runs.runCount(), groups) << "equal neighbours stay merged";
    for (qsizetype i = 0; i < qsizetype(letters.size()); ++i) {
        Range effective;
        ASSERT_EQ(letterOf(runs.attributesAt(i, &effective)), letters[size_t(i)]) << i;
        // Walks outwards from the character to the ends of its group, which is the effective range
        // the query must report.
        qsizetype start = i, end = i + 1;
        while (start > 0 && letters[size_t(start - 1)] == letters[size_t(i)])
            --start;
        while (end < qsizetype(letters.size()) && letters[size_t(end)] == letters[size_t(i)])
            ++end;
        ASSERT_EQ(effective, (Range{start, end - start})) << i;
    }
}

class AttributeRunsEdits : public ::testing::TestWithParam<EditPlaces>
{
};

TEST_P(AttributeRunsEdits, QueriesAnswerAsEveryCharacterAfterEachEditAndUndo)
{
    const char *names[] = {"red", "green", "blue", ""};
    AttributeRuns runs(60);
    std::string initial;
    for (int i = 0; i < 12; ++i) {
        // Twelve stretches of five characters, cycling through red, green, blue and none, so edits
        // of a few characters near a boundary cross runs.
        runs.setAttributes(Range{i * 5, 5}, *names[i % 4] ? colour(names[i % 4]) : Attributes());
        initial.append(5, *names[i % 4] ? names[i % 4][0] : '.');
    }
    ReferenceLetters reference(initial);
    expectAgreement(runs, reference.letters());

    struct Undo
    {
        Range before;          // the span the step replaced
        qsizetype afterLength; // what it became
        AttributeRuns runs;    // its runs before the step
        std::string letters;   // everything before the step
    };
    std::vector<Undo> undos;
    // The slice and the letters have to be saved before apply() runs, since the edit destroys
    // them. The saved span is the clamped one; otherwise undo would put back more characters than
    // were there.
    const auto step = [&](Range span, qsizetype newLength, const std::function<void()> &apply) {
        span = reference.clamped(span);
        undos.push_back(Undo{span, newLength, runs.slice(span), reference.letters()});
        apply();
        expectAgreement(runs, reference.letters());
    };
    const auto replace = [&](Range span, qsizetype newLength) {
        step(span, newLength, [&] {
            // The span is passed on unclamped, so a place such as -4 also tests the clamping
            // inside the runs.
            runs.replace(span, newLength);
            reference.replace(span, newLength);
        });
    };
    const auto recolour = [&](Range span, const char *name) {
        // Clamped here because its length is also recorded as the length after the step.
        span = reference.clamped(span);
        step(span, span.length, [&] {
            runs.setAttributes(span, colour(name));
            reference.set(span, name[0]);
        });
    };
    const auto recolourInOneStep = [&](Range span) {
        span = reference.clamped(span);
        step(span, span.length, [&] {
            // Only the first half of the pass is coloured. The second half must lose its old
            // colour, so the reference is cleared first and then gets its blue letters: six
            // characters become "bbb...".
            AttributeRuns pass(span.length);
            pass.setAttributes(Range{0, span.length / 2}, colour("blue"));
            runs.setRuns(span, pass);
            reference.set(span, '.');
            reference.set(Range{span.location, span.length / 2}, 'b');
        });
    };

    for (const double fraction : GetParam().places) {
        // Taken from the current length, which changes from round to round. With 60 characters and
        // 0.5 the place is 30: typing gives 63, Backspace 62, the deletion of 26 to 33 leaves 54,
        // and pasting five over two gives 57.
        const qsizetype at = qsizetype(fraction * double(runs.length()));
        SCOPED_TRACE(at);
        for (int typed = 0; typed < 3; ++typed)
            replace(Range{at + typed, 0}, 1);
        replace(Range{at + 2, 1}, 0); // Backspace
        recolour(Range{at, 2}, "green");
        recolourInOneStep(Range{at - 3, 6});
        replace(Range{at - 4, 8}, 0); // a selection across runs deleted
        replace(Range{at - 1, 2}, 5); // pasted over
    }
    while (!undos.empty()) {
        const Undo undo = undos.back();
        undos.pop_back();
        // The length must be restored before the runs, because setRuns needs the old span to
        // exist. The characters put back first inherit attributes from their surroundings, and
        // setRuns then overwrites those with the saved ones.
        runs.replace(Range{undo.before.location, undo.afterLength}, undo.before.length);
        runs.setRuns(undo.before, undo.runs);
        expectAgreement(runs, undo.letters);
    }
    expectAgreement(runs, initial);
}

// The fractions 0 and 1 make the spans reach past either end of the text, and the last row jumps
// so that each round edits far from the one before.
INSTANTIATE_TEST_SUITE_P(
    Places, AttributeRunsEdits,
    ::testing::Values(EditPlaces{"at the start", {0.0}}, EditPlaces{"in the middle", {0.5}},
                      EditPlaces{"at the end", {1.0}},
                      EditPlaces{"by turns far apart", {0.0, 1.0, 0.5, 0.0, 0.3, 1.0, 0.1}}),
    vxtest::RowNameField());

} // namespace
