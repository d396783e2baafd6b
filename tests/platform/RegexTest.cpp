/*
 * Checks how regular expressions in several syntaxes compile, match, capture and replace over
 * UTF-16 text, with ranges counted in UTF-16 units. Tables of patterns build a Regex, require
 * isValid() and compare what is found. Other tests watch the limit on the engine's work: search()
 * tells whether it completed, was stopped or became too complex, while the simpler calls report
 * failure through a flag, a return value or a count. The last ones compare the calls that find all
 * matches at once with a single walk over the same large text.
 */
#include "platform/Regex.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using platform::NotFound;
using platform::Range;
using platform::Regex;

namespace {

// A miss becomes Range{NotFound, 0}, so a table can expect it in the same column as a match.
Range firstRange(const Regex &regex, const QString &text)
{
    const auto match = regex.firstMatch(text);
    return match ? match->range() : Range{NotFound, 0};
}

} // namespace

TEST(Regex, SyntaxesReadTheirOwnPatterns)
{
    struct Row
    {
        Regex::Syntax syntax;
        const char16_t *pattern;
        const char16_t *text;
        Range found;
    };
    // The same characters mean different things by syntax: in PosixBasic "a\{2\}" repeats the
    // letter, while "a{2}" is plain text and matches itself over 4 characters. Literal reads the
    // dot as a dot, so "a.b" passes over "axb" and is found at 4.
    const Row rows[] = {
        {Regex::Ruby, u"a\\d+", u"xa123", {1, 4}},
        {Regex::Ruby, u"(?<w>b+)c", u"abbc", {1, 3}},
        {Regex::Perl, u"(?i)abc", u"xABC", {1, 3}},
        {Regex::Java, u"\\p{Lu}+", u"abCDe", {2, 2}},
        {Regex::PosixBasic, u"a\\{2\\}", u"baa", {1, 2}},
        {Regex::PosixBasic, u"a{2}", u"a{2}", {0, 4}},
        {Regex::PosixExtended, u"(ab)+", u"xababy", {1, 4}},
        {Regex::Grep, u"cat\\|dog", u"hotdog", {3, 3}},
        {Regex::Emacs, u"\\(ab\\)+", u"abab", {0, 4}},
        {Regex::GnuRegex, u"a+", u"baa", {1, 2}},
        {Regex::Python, u"(?P<x>o+)", u"foo", {1, 2}},
        {Regex::Literal, u"a.b", u"axb a.b", {4, 3}},
        {Regex::Ruby, u"日本+", u"にほん日本本語", {3, 3}},
    };
    for (const Row &row : rows) {
        const Regex regex(QString::fromUtf16(row.pattern), Regex::NoOptions, row.syntax);
        ASSERT_TRUE(regex.isValid()) << Regex::syntaxName(row.syntax).toStdString() << ": "
                                     << regex.errorMessage().toStdString();
        EXPECT_EQ(firstRange(regex, QString::fromUtf16(row.text)), row.found)
            << Regex::syntaxName(row.syntax).toStdString();
    }
}

TEST(Regex, BadPatternsGiveTheEnginesMessage)
{
    // An open group, a reversed character range, a repeat with nothing before it, an unknown
    // property and a reference to an undefined name.
    const char16_t *patterns[] = {u"a(b", u"[z-a]", u"*a", u"\\p{NoSuchProperty}",
                                  u"(?<n>a)\\k<m>"};
    for (const char16_t *pattern : patterns) {
        const Regex regex(QString::fromUtf16(pattern));
        EXPECT_FALSE(regex.isValid()) << QString::fromUtf16(pattern).toStdString();
        EXPECT_NE(regex.errorCode(), 0);
        EXPECT_FALSE(regex.errorMessage().isEmpty());
        // An invalid object may still be asked: it finds nothing, and replaceAll() answers -1,
        // which differs from the 0 of a search without matches.
        EXPECT_FALSE(regex.firstMatch(u"a(b").has_value());
        EXPECT_EQ(regex.replaceAll(u"ab", Range{0, 2}, u"x").count, -1);
    }
    EXPECT_EQ(Regex(u"a(b").errorMessage(), "end pattern with unmatched parenthesis");
}

TEST(Regex, Options)
{
    struct Row
    {
        const char16_t *pattern;
        Regex::Options options;
        const char16_t *text;
        Range found;
    };
    // Multiline here lets the dot match a line feed; "^" finds line starts without any option, as
    // "^b" shows. FindNotEmpty passes over the empty match at 0 and reports the two x at 2. Ranges
    // count UTF-16 units of the text found: "ß" matches "SS", so six pattern characters cover
    // seven, and ".." over two emoji covers four.
    const Row rows[] = {
        {u"abc", Regex::IgnoreCase, u"xABC", {1, 3}},
        {u"abc", Regex::NoOptions, u"xABC", {NotFound, 0}},
        {u"a.b", Regex::Multiline, u"a\nb", {0, 3}},
        {u"a.b", Regex::NoOptions, u"a\nb", {NotFound, 0}},
        {u"x*", Regex::FindNotEmpty, u"abxx", {2, 2}},
        {u"x*", Regex::NoOptions, u"abxx", {0, 0}},
        {u"a b", Regex::Extend, u"ab", {0, 2}},
        {u"^b", Regex::NoOptions, u"a\nb", {2, 1}},
        {u"^a", Regex::NotBeginOfLine, u"ab", {NotFound, 0}},
        {u"b$", Regex::NotEndOfLine, u"ab", {NotFound, 0}},
        // Counting the engine's steps changes nothing it finds: case folding beyond ASCII,
        // properties, characters outside the Basic Multilingual Plane.
        {u"stra\u00dfe", Regex::IgnoreCase, u"x STRASSE", {2, 7}},
        {u"\u00e4rger", Regex::IgnoreCase, u"\u00c4RGER", {0, 5}},
        {u"\u03c3+", Regex::IgnoreCase, u"a\u03a3\u03c2\u03c3", {1, 3}},
        {u"\\p{Greek}+", Regex::NoOptions, u"ab\u03b1\u03b2c", {2, 2}},
        {u"..", Regex::NoOptions, u"\U0001F600\U0001F601z", {0, 4}},
        {u"[\U0001F600-\U0001F64F]z", Regex::NoOptions, u"a\U0001F601z", {1, 3}},
    };
    for (const Row &row : rows) {
        const Regex regex(QString::fromUtf16(row.pattern), row.options);
        ASSERT_TRUE(regex.isValid()) << regex.errorMessage().toStdString();
        EXPECT_EQ(firstRange(regex, QString::fromUtf16(row.text)), row.found)
            << QString::fromUtf16(row.pattern).toStdString() << " " << row.options;
    }
}

TEST(Regex, RangeEndsThatAreNotLineEnds)
{
    const QString text = QStringLiteral("xab\nab");
    const Regex anchored(u"^ab$");
    // The range (1, 2) begins after "x" and ends before "\n": only its end is a line end.
    EXPECT_EQ(Regex::optionsForRange(text, Range{1, 2}, 0), Regex::NotBeginOfLine);
    // The range (4, 2) begins right after the line feed and ends with the text, so both its ends
    // are line ends and no option is needed.
    EXPECT_EQ(Regex::optionsForRange(text, Range{4, 2}, 0), Regex::NoOptions);
    // The single "a" at 1 has "x" before it and "b" behind it, so neither end is a line end.
    EXPECT_EQ(Regex::optionsForRange(text, Range{1, 1}, 0),
              Regex::NotBeginOfLine | Regex::NotEndOfLine);
    // The option keeps "^" from taking the start of the range for a line start; "ab" at 1 follows
    // an "x".
    EXPECT_FALSE(
        anchored.firstMatch(text, Range{1, 2}, Regex::optionsForRange(text, Range{1, 2}, 0)));
    const auto inLine =
        anchored.firstMatch(text, Range{4, 2}, Regex::optionsForRange(text, Range{4, 2}, 0));
    ASSERT_TRUE(inLine);
    EXPECT_EQ(inLine->range(), (Range{4, 2}));
    // Out-of-range requests are clamped.
    EXPECT_EQ(Regex(u"b").allMatches(text, Range{-5, 100}).size(), 2);
}

TEST(Regex, EnumeratesMatchesInARange)
{
    const Regex a(u"a");
    // The range covers "nana", so the a at 1 is left out, and the matches at 3 and 5 count from
    // the start of the whole text.
    const QList<platform::RegexMatch> matches = a.allMatches(u"banana", Range{2, 4});
    ASSERT_EQ(matches.size(), 2);
    EXPECT_EQ(matches[0].range(), (Range{3, 1}));
    EXPECT_EQ(matches[1].range(), (Range{5, 1}));

    QList<Range> empty;
    // After an empty match the walk moves on by a whole character. The second character takes two
    // units, so the matches are at 0, 1 and 3, and none falls inside the surrogate pair at 2.
    for (const auto &match : Regex(u"x*").allMatches(QString::fromUtf16(u"a𠮷")))
        empty.append(match.range());
    EXPECT_EQ(empty, (QList<Range>{{0, 0}, {1, 0}, {3, 0}}));

    int visited = 0;
    // The callback answers false on its second call, which ends the walk with two of the four
    // matches seen.
    a.enumerateMatches(u"aaaa", Range{0, 4},
                       [&](const platform::RegexMatch &) { return ++visited < 2; });
    EXPECT_EQ(visited, 2);
}

TEST(Regex, GroupsAndNames)
{
    const Regex regex(u"(?<year>\\d{4})-(?<month>\\d\\d)");
    ASSERT_TRUE(regex.isValid());
    EXPECT_EQ(regex.groupCount(), 2);
    EXPECT_EQ(regex.groupNumber(u"month"), 2);
    EXPECT_EQ(regex.groupNumber(u"day"), -1);
    const QString text = QStringLiteral("on 2024-05");
    const auto match = regex.firstMatch(text);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->captured(text, 1), "2024");
    // A group number beyond the last gives the same NotFound range as a group that took no part in
    // the match, like group 1 of the alternation below.
    EXPECT_EQ(match->group(3), (Range{NotFound, 0}));

    const Regex optional(u"(a)|(b)");
    const auto second = optional.firstMatch(u"b");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->group(1).location, NotFound);
    EXPECT_EQ(second->group(2), (Range{0, 1}));
}

TEST(Regex, ChosenEscapeCharacter)
{
    const QChar yen(0x00A5);
    // The yen sign takes over the role of the backslash, so yen followed by "d+" means digits.
    const Regex digits(QString(yen) + QStringLiteral("d+"), Regex::NoOptions, Regex::Ruby, yen);
    ASSERT_TRUE(digits.isValid()) << digits.errorMessage().toStdString();
    EXPECT_EQ(firstRange(digits, QStringLiteral("ab12")), (Range{2, 2}));
    // With the yen sign as escape, the backslash is an ordinary character.
    const Regex backslash(u"\\d", Regex::NoOptions, Regex::Ruby, yen);
    ASSERT_TRUE(backslash.isValid());
    EXPECT_EQ(firstRange(backslash, QStringLiteral("1\\d")), (Range{1, 2}));

    const Regex groups(u"(a)(b)", Regex::NoOptions, Regex::Ruby, yen);
    const QString text = QStringLiteral("ab");
    // Templates follow the chosen escape as well: yen 2 and yen 1 insert "b" and "a", while "\1"
    // is copied as text.
    EXPECT_EQ(groups.expandTemplate(QString(yen) + QChar(u'2') + yen + QStringLiteral("1\\1"),
                                    *groups.firstMatch(text), text),
              "ba\\1");
}

TEST(Regex, ReplacementTemplates)
{
    struct Row
    {
        Regex::Syntax syntax;
        const char16_t *pattern;
        const char16_t *replacementTemplate;
        const char16_t *expected; // nullptr: a bad template
    };
    // The template's notation follows the syntax of the pattern. Ruby takes \1 and \k<name> and
    // leaves "$1" alone; Perl takes $1, with "$$" or "\$" for a plain dollar; Java puts the number
    // in braces, and PerlNamedGroups the name. A template ending in a lone escape character has no
    // expansion at all, which is not the same as an empty one.
    const Row rows[] = {
        {Regex::Ruby, u"(\\w+)@(\\w+)", u"\\2 at \\1 (\\0)", u"host at user (user@host)"},
        {Regex::Ruby, u"(?<u>\\w+)@(?<h>\\w+)", u"\\k<h>/\\k<u>", u"host/user"},
        {Regex::Ruby, u"@", u"\\n\\t\\\\$1", u"\n\t\\$1"},
        {Regex::Perl, u"(\\w+)@(\\w+)", u"$2 at $1 $$ \\$0", u"host at user $ $0"},
        {Regex::Java, u"(\\w+)@(\\w+)", u"${2}-$1", u"host-user"},
        {Regex::PerlNamedGroups, u"(?<u>\\w+)@(?<h>\\w+)", u"${h}/${u}", u"host/user"},
        {Regex::Ruby, u"@", u"end\\", nullptr},
        {Regex::Ruby, u"@", u"\\", nullptr},
    };
    const QString text = QStringLiteral("user@host");
    for (const Row &row : rows) {
        const Regex regex(QString::fromUtf16(row.pattern), Regex::NoOptions, row.syntax);
        ASSERT_TRUE(regex.isValid()) << regex.errorMessage().toStdString();
        const auto match = regex.firstMatch(text);
        ASSERT_TRUE(match);
        const auto expansion =
            regex.expandTemplate(QString::fromUtf16(row.replacementTemplate), *match, text);
        if (!row.expected)
            EXPECT_FALSE(expansion.has_value());
        else
            EXPECT_EQ(expansion, QString::fromUtf16(row.expected));
    }
}

TEST(Regex, ReplaceAllInARange)
{
    const Regex regex(u"(\\d+)");
    // The range (2, 6) covers "22 333", so two numbers are wrapped. The result is the whole text,
    // with the parts outside the range as they were.
    const auto replaced = regex.replaceAll(u"1 22 333 4444", Range{2, 6}, u"<\\1>");
    EXPECT_EQ(replaced.count, 2);
    EXPECT_EQ(replaced.text, "1 <22> <333> 4444");
    const auto none = regex.replaceAll(u"abc", Range{0, 3}, u"x");
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.text, "abc");
    // A bad template gives -1 and the text unchanged, so callers can tell it from a search that
    // found nothing, which gives 0.
    const auto bad = regex.replaceAll(u"12", Range{0, 2}, u"\\");
    EXPECT_EQ(bad.count, -1);
    EXPECT_EQ(bad.text, "12");
}

TEST(Regex, CompilesAndMatchesOnSeveralThreads)
{
    std::vector<std::thread> threads;
    // The threads add to this counter at the same time, so it has to be atomic.
    std::atomic<int> found{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&found] {
            for (int i = 0; i < 50; ++i) {
                // Built anew in each round, so that compiling as well as matching runs on the four
                // threads at once.
                const Regex regex(u"(\\p{Han}+)の", Regex::IgnoreCase);
                if (regex.isValid() && regex.firstMatch(u"日本語の本"))
                    ++found;
            }
        });
    }
    // The threads hold a reference to the local counter, so they must end before it is read or
    // goes out of scope. Four threads with 50 rounds each give 200.
    for (auto &thread : threads)
        thread.join();
    EXPECT_EQ(found.load(), 200);
}

// A pattern that backtracks without end makes the engine give up; that is no "no match", and
// nothing is replaced from the matches seen so far.
TEST(Regex, AnEngineThatGivesUpIsReported)
{
    // The run of 40 letters can be cut into ones and twos in 165,580,141 ways, and "$" fails after
    // each because of the "!" that follows.
    const Regex regex(u"(a|aa)+$");
    const QString text = QStringLiteral("aa!\n") + QString(40, u'a') + u'!';
    bool failed = false;
    // The first line, "aa!\n", has four characters, so this range begins at the long run.
    EXPECT_FALSE(regex.firstMatch(text, Range{4, text.size() - 4}, 0, &failed));
    EXPECT_TRUE(failed);
    regex.allMatches(text, Range{0, text.size()}, 0, &failed);
    EXPECT_TRUE(failed);
    // False means that the walk did not complete, although the callback always asks to go on.
    EXPECT_FALSE(regex.enumerateMatches(text, Range{0, text.size()},
                                        [](const platform::RegexMatch &) { return true; }));
    const auto replaced = regex.replaceAll(text, Range{0, text.size()}, u"x");
    EXPECT_EQ(replaced.count, Regex::EngineFailed);
    EXPECT_EQ(replaced.text, text);

    // Set beforehand to show that a search without failure clears the flag, so a caller may use
    // one variable again.
    failed = true;
    EXPECT_FALSE(regex.firstMatch(u"abc", Range{0, 3}, 0, &failed));
    EXPECT_FALSE(failed); // a plain miss
}

// Patterns that backtrack catastrophically end with "too complex" instead of running for
// minutes; the engine's work is bounded by the length of the text searched.
TEST(Regex, CatastrophicBacktrackingIsTooComplex)
{
    // In the first two rows the neighbouring "a*a*" can share a run of letters in many ways, and
    // each start in the run tries them again, so plain backtracking grows with the cube of the
    // length: about 1.3 billion tries for 2,000 letters. The third row repeats the nested
    // alternation of the test above.
    const struct
    {
        const char *name;
        QString pattern;
        Regex::Options options;
        QString text;
    } cases[] = {
        {"three lines of 2,000 a", QStringLiteral("a*a*![^a!]"),
         Regex::NegateSingleLine | Regex::IgnoreCase,
         (QString(2000, u'a') + QStringLiteral("!\n")).repeated(2) + QString(2000, u'a') + u'!'},
        {"one line of 4,000 a", QStringLiteral("a*a*[^a]a"), Regex::NegateSingleLine,
         QString(4000, u'a')},
        {"nested alternation", QStringLiteral("(a|aa)+$"), Regex::NoOptions,
         QString(40, u'a') + u'!'},
    };
    for (const auto &row : cases) {
        const Regex regex(row.pattern, row.options);
        ASSERT_TRUE(regex.isValid()) << row.name;
        int visited = 0;
        const Regex::SearchEnd end =
            regex.search(row.text, Range{0, row.text.size()}, [&](const platform::RegexMatch &) {
                ++visited;
                return true;
            });
        EXPECT_EQ(end, Regex::SearchEnd::TooComplex) << row.name;
        // Each line but the last ends in "!\n", which matches at once.
        const qsizetype lastLine = row.text.lastIndexOf(u'\n') + 1;
        bool failed = false;
        // The last line alone has to fail as well. In the rows without a line feed lastIndexOf()
        // gives -1, so lastLine is 0 and the whole text is searched again.
        EXPECT_FALSE(
            regex.firstMatch(row.text, Range{lastLine, row.text.size() - lastLine}, 0, &failed))
            << row.name;
        EXPECT_TRUE(failed) << row.name;
    }
}

// Ordinary patterns over a long text are never cut short by the bound.
TEST(Regex, OrdinaryPatternsOverALongTextComplete)
{
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("the quick brown fox jumps over the lazy dog; sing sing along\n");
    // The counts are for 20,000 equal lines of twelve words: 12 × 20,000 = 240,000 whole words,
    // two words ending in "ing" a line, and one doubled word, "sing sing". "[^;]*;" runs across
    // the line feed from one semicolon to the next. The last pattern finds nothing and must still
    // count as completed.
    const struct
    {
        const char *pattern;
        int matches;
    } cases[] = {
        {"\\w+x", 20000},           {"[a-z]+ing\\b", 40000}, {"(\\w+)\\s+\\1\\b", 20000},
        {"^.*dog", 20000},          {"\\b\\w+\\b", 240000},  {"[^;]*;", 20000},
        {"(.*) (.*) (.*)$", 20000}, {"\\w+qqq", 0},
    };
    for (const auto &row : cases) {
        const Regex regex(QString::fromLatin1(row.pattern), Regex::NegateSingleLine);
        int matches = 0;
        const Regex::SearchEnd end =
            regex.search(text, Range{0, text.size()}, [&](const platform::RegexMatch &) {
                ++matches;
                return true;
            });
        EXPECT_EQ(end, Regex::SearchEnd::Completed) << row.pattern;
        EXPECT_EQ(matches, row.matches) << row.pattern;
    }
}

// The stop check is asked between engine calls: a walk over many matches ends when it answers.
TEST(Regex, TheStopCheckEndsAWalkBetweenMatches)
{
    const Regex regex(u"a");
    int visited = 0;
    int asked = 0;
    // The last argument is the stop check. Its third answer is true, and by then three of the ten
    // matches have been visited.
    const Regex::SearchEnd end = regex.search(
        u"aaaaaaaaaa", Range{0, 10},
        [&](const platform::RegexMatch &) {
            ++visited;
            return true;
        },
        0, [&] { return ++asked == 3; });
    EXPECT_EQ(end, Regex::SearchEnd::Stopped);
    EXPECT_EQ(visited, 3);
}

TEST(Regex, ASearchFromInsideTheSubjectStillSeesWhatComesBefore)
{
    const QString text = QStringLiteral("ab ab xab");
    const Regex afterA(QStringLiteral("(?<=a)b"));
    // The range stays the whole text and the last number only says where to start, so look-behind
    // and "^" still judge by the characters before it. From 2 the next "b" after an "a" is at 4.
    const auto first = afterA.firstMatchFrom(text, Range{0, text.size()}, 2);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->range(), (Range{4, 1}));
    const Regex lineStart(QStringLiteral("^ab"));
    EXPECT_FALSE(lineStart.firstMatchFrom(text, Range{0, text.size()}, 3)); // 3 is no line start
    bool failed = true;
    // 9 is the length of the text, so nothing is left to search; that is a plain miss, and the
    // flag set above is cleared.
    EXPECT_FALSE(afterA.firstMatchFrom(text, Range{0, text.size()}, 9, Regex::NoOptions, &failed));
    EXPECT_FALSE(failed);
}

TEST(Regex, ASearchOverItsWorkLimitSaysSoRatherThanNoMatch)
{
    // The pattern has to end in a character other than a or b, and the text has none, so every way
    // of cutting up the run of letters fails.
    const QString text = QString(3000, QLatin1Char('a')) + QLatin1Char('b');
    bool failed = false;
    EXPECT_FALSE(Regex(QStringLiteral("(a|aa)*[^ab]"))
                     .firstMatchFrom(text, Range{0, text.size()}, 0, Regex::NoOptions, &failed));
    EXPECT_TRUE(failed);
}

// The engine's steps count what a search reads, retries or not: a look-ahead that reads on to
// the text end takes a step a character; the same search takes the same steps every time.
TEST(Regex, StepsCountTheCharactersASearchReads)
{
    // The star inside the look-ahead first runs to the end of the text and then gives back one
    // character to find the "y", so one match reads everything.
    const Regex lookAhead(QStringLiteral("x(?=[\\s\\S]*y)"));
    for (const qsizetype length : {qsizetype(1000), qsizetype(100000)}) {
        const QString text =
            QLatin1Char('x') + QString(length, QLatin1Char('-')) + QLatin1Char('y');
        quint64 steps[2] = {};
        for (quint64 &taken : steps) {
            // stepsTaken() is a running total, so the cost of one search is the difference around
            // it.
            const quint64 before = Regex::stepsTaken();
            ASSERT_TRUE(lookAhead.firstMatch(text));
            taken = Regex::stepsTaken() - before;
        }
        // The bounds grow with the text: 1,000 to 4,000 steps for 1,000 dashes, 100,000 to 400,000
        // for 100,000. A cost growing faster than the text would break the upper one.
        EXPECT_GE(steps[0], quint64(length)) << length;
        EXPECT_LE(steps[0], quint64(4 * length)) << length;
        EXPECT_EQ(steps[1], steps[0]) << length;
    }
}

namespace {

// About 1.3 million characters of C-like lines with emoji, a comment of 200,000 characters
// every 400,000 and statements running over many lines: whatever the pieces, matches cross them.
QString largeMixedText()
{
    QString text;
    int line = 0;
    while (text.size() < 1300000) {
        ++line;
        if (line % 9000 == 0) {
            text += QStringLiteral("/* long\n");
            // The comment grows until the text size modulo 400,000 reaches 200,000; its lines take
            // numbers from the same counter as the rest.
            while (text.size() % 400000 < 200000)
                text += QStringLiteral(" * inside (x); %1 \U0001F600\n").arg(line++);
            text += QStringLiteral(" */\n");
        }
        text += line % 7 == 0   ? QStringLiteral("int f%1(char *a,\n  int b\n").arg(line)
                : line % 5 == 0 ? QStringLiteral("#define X%1 1\n").arg(line)
                                : QStringLiteral("  x = y%1 + \U0001F600 xx;\n").arg(line);
    }
    return text;
}

// The name becomes part of the test's name, the pattern is UTF-8.
struct AtOnceRow
{
    const char *name;
    const char *pattern;
};

class RegexAtOnce : public ::testing::TestWithParam<AtOnceRow>
{
};

TEST_P(RegexAtOnce, FindsWhatOneWalkFinds)
{
    // Static, so the large text is built once and shared by the tests for all patterns.
    static const QString text = largeMixedText();
    const Regex regex(QString::fromUtf8(GetParam().pattern));
    ASSERT_TRUE(regex.isValid()) << regex.errorMessage().toStdString();
    const Range whole{0, text.size()};
    // Starts 1001 characters into the text and ends 1001 before its end, so that both borders fall
    // inside the text and offsets must still count from its start.
    const Range inner{1001, text.size() - 2002};
    for (const Range range : {whole, inner}) {
        const QList<platform::RegexMatch> walked = regex.allMatches(text, range);
        // Starts as true so that a successful call has to clear it.
        bool failed = true;
        const QList<platform::RegexMatch> atOnce = regex.allMatchesAtOnce(text, range, &failed);
        EXPECT_FALSE(failed);
        const QList<Range> ranges = regex.matchRangesAtOnce(text, range);
        // Without this check two empty lists would agree and the comparison would prove nothing.
        ASSERT_GT(walked.size(), 0);
        ASSERT_EQ(atOnce.size(), walked.size());
        ASSERT_EQ(ranges.size(), walked.size());
        for (qsizetype i = 0; i < walked.size(); ++i) {
            // Compares the captured groups as well as the whole match; matchRangesAtOnce() gives
            // only the latter.
            ASSERT_EQ(atOnce.at(i).groups, walked.at(i).groups) << "match " << i;
            ASSERT_EQ(ranges.at(i), walked.at(i).range()) << "match " << i;
        }
    }
}

// The patterns depend on text around the place where they match: comments and statements run over
// many lines, look-behind needs the character before, "\A" and "\z" may hold only at the true
// ends, and empty matches must appear once each. The lambda names each test after its row, which
// is why the names use only letters and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Patterns, RegexAtOnce,
    ::testing::Values(
        AtOnceRow{"function_lines", R"(^[A-Za-z_][\w \t\*]*?\b([A-Za-z_]\w*)[ \t]*\([^;{]*$)"},
        AtOnceRow{"comments_across_pieces", R"(/\*[\s\S]*?\*/)"},
        AtOnceRow{"statements_over_lines", R"([^;]*;)"},
        AtOnceRow{"words", R"(\b[A-Za-z_][A-Za-z0-9_]{2,}\b)"},
        AtOnceRow{"empty_matches", R"((?=#define)|$)"}, AtOnceRow{"look_behind", R"((?<=\n)#\w+)"},
        AtOnceRow{"text_ends", R"(\A\s*\S|\S\s*\z)"}, AtOnceRow{"emoji", "\U0001F600+"}),
    [](const ::testing::TestParamInfo<AtOnceRow> &info) { return std::string(info.param.name); });

TEST(Regex, MatchesAtOnceStopWhereOneWalkGivesUp)
{
    QString text;
    for (int line = 0; line < 600; ++line)
        text += QString(1000, QLatin1Char('a')) + QStringLiteral("b\n");
    bool failed = false;
    const Regex regex(QStringLiteral("(a|aa)*[^ab]"));
    // Each line feed would match by itself, the first at 1001, but the walk gives up in the run of
    // 1,000 letters before it. The result must then be empty and marked as failed, without matches
    // from later lines.
    EXPECT_TRUE(regex.matchRangesAtOnce(text, Range{0, text.size()}, &failed).isEmpty());
    EXPECT_TRUE(failed);
}

} // namespace
