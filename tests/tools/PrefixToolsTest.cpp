// The quoting prefix and join workers over plain strings: what each line becomes, with the
// factory prefix and with prefixes made of characters regular expressions treat specially.
#include "support/RowNames.h"
#include "tools/Vx5PrefixTools.h"

#include <gtest/gtest.h>

using namespace prefixtools;
using platform::Range;

namespace {

// A row has no column for a level count, so SetTwoLevels carries the number itself and run()
// passes 2 for it.
enum class Worker { Add, Remove, RemoveAll, SetTwoLevels };

struct PrefixRow
{
    const char *name;
    Worker worker;
    const char *prefix;
    bool afterIndent;
    const char *text;
    const char *expected;
};

// The workers answer with replacements computed against the text, not with new text. They are
// applied to that same unchanged string, because their positions fit no other.
QString run(const PrefixRow &row)
{
    const QString text = QString::fromUtf8(row.text);
    const PrefixStyle style{QString::fromUtf8(row.prefix), row.afterIndent};
    const Range all{0, text.size()};
    switch (row.worker) {
    case Worker::Add:
        return applyReplacements(text, addPrefix(text, all, style));
    case Worker::Remove:
        return applyReplacements(text, removePrefix(text, all, style));
    case Worker::RemoveAll:
        return applyReplacements(text, removeAllPrefixes(text, all, style));
    case Worker::SetTwoLevels:
        return applyReplacements(text, setPrefixLevels(text, all, style, 2));
    }
    // Reached only by a value outside the enum, since each enumerator returns from its own case.
    return {};
}

// With "> " a level is the mark alone and the blank stands once after the last level, so adding to
// "> text" gives ">> text", not "> > text". RemoveAll leaves ">>text" alone because that blank is
// absent. Setting two levels takes ">>> a" down and brings "b" up. A final line feed opens no
// further line, so "a\nb\n" gets two prefixes. The literal "\\" is one backslash.
const PrefixRow prefixRows[] = {
    {"add to plain line", Worker::Add, "> ", false, "text", "> text"},
    {"add second level", Worker::Add, "> ", false, "> text", ">> text"},
    {"remove one of two levels", Worker::Remove, "> ", false, ">> text", "> text"},
    {"add to every line", Worker::Add, "> ", false, "a\nb\n", "> a\n> b\n"},
    {"add after indent", Worker::Add, "> ", true, "  text", "  > text"},
    {"remove after indent", Worker::Remove, "> ", true, "  > text", "  text"},
    {"add bar prefix", Worker::Add, "| ", false, "| text", "|| text"},
    {"remove bar prefix", Worker::Remove, "| ", false, "|| text", "| text"},
    {"add parenthesis prefix", Worker::Add, ")", false, "text", ")text"},
    {"remove parenthesis prefix", Worker::Remove, ")", false, "))text", ")text"},
    {"add open comment prefix", Worker::Add, "(*", false, "(*text", "(*(*text"},
    {"remove open comment prefix", Worker::Remove, "(*", false, "(*(*text", "(*text"},
    {"add backslash prefix", Worker::Add, "\\", false, "text", "\\text"},
    {"remove backslash prefix", Worker::Remove, "\\", false, "\\\\text", "\\text"},
    {"remove needs no level", Worker::Remove, "> ", false, "text", "text"},
    {"remove all keeps indent", Worker::RemoveAll, "> ", false, "  >> text", "  text"},
    {"remove all needs trailing blank", Worker::RemoveAll, "> ", false, ">>text", ">>text"},
    {"set levels replaces them", Worker::SetTwoLevels, "> ", false, ">>> a\nb", ">> a\n>> b"},
    {"empty prefix changes nothing", Worker::Add, "", false, "text", "text"},
};

class PrefixWorkers : public ::testing::TestWithParam<PrefixRow>
{
};

TEST_P(PrefixWorkers, RewriteEveryLine)
{
    EXPECT_EQ(run(GetParam()), QString::fromUtf8(GetParam().expected));
}

// gtest takes only letters, digits and underscores in a generated name and wants each one unique,
// so two rows must not end up with the same name.
INSTANTIATE_TEST_SUITE_P(Rows, PrefixWorkers, ::testing::ValuesIn(prefixRows),
                         vxtest::RowNameField());

struct JoinRow
{
    const char *name;
    const char *text;
    bool smartInsert;
    const char *expected;
};

// A single line feed goes while the pair around an empty line stays, so "a\nb\n\nc\nd" keeps two
// paragraphs. Smart insert leaves one space between English words and none between Japanese
// characters. The next line's leading blanks are dropped, so "one" and "   two" end up one space
// apart.
const JoinRow joinRows[] = {
    {"english with smart insert", "hello\nworld", true, "hello world"},
    {"english without smart insert", "hello\nworld", false, "helloworld"},
    {"japanese never gets a space", "日本\n語", true, "日本語"},
    {"blanks of the next line go", "one\n   two", true, "one two"},
    {"empty line keeps paragraphs", "a\nb\n\nc\nd", false, "ab\n\ncd"},
    {"punctuation then word", "end.\nNext", true, "end. Next"},
};

class JoinWorker : public ::testing::TestWithParam<JoinRow>
{
};

TEST_P(JoinWorker, JoinsTheLinesOfEachParagraph)
{
    const QString text = QString::fromUtf8(GetParam().text);
    const auto replacements = joinLines(text, Range{0, text.size()}, GetParam().smartInsert);
    EXPECT_EQ(applyReplacements(text, replacements), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Rows, JoinWorker, ::testing::ValuesIn(joinRows), vxtest::RowNameField());

TEST(PrefixCount, KeepsPrefixOnlyApartFromTheCount)
{
    const PrefixStyle style{QStringLiteral("> "), false};
    // The flag tells that nothing follows the prefix before the line ends. "\nx" therefore counts
    // 0 with the flag set, because x belongs to the next line. The extra parentheses keep the
    // macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(prefixCountAt(u"> \n", 0, style), (PrefixCount{1, true}));
    EXPECT_EQ(prefixCountAt(u"\nx", 0, style), (PrefixCount{0, true}));
    EXPECT_EQ(prefixCountAt(u">> text", 0, style), (PrefixCount{2, false}));
    EXPECT_EQ(prefixCountAt(u"text", 0, style), (PrefixCount{0, false}));
    // A thousand levels are a thousand levels, not a marker.
    const QString many = QStringLiteral(">").repeated(1200) + QStringLiteral(" quoted");
    EXPECT_EQ(prefixCountAt(many, 0, style), (PrefixCount{1200, false}));
}

} // namespace
