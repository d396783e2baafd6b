// The hard-wrap walk with a layout of fixed line length: indent and prefix on every line, soft
// line ends made hard, and the width too small for the prefix.
#include "tools/Vx5HardWrapper.h"

#include <gtest/gtest.h>

using namespace hardwrap;
using platform::Range;

namespace {

// The lines a layout gives, one after the other, when `first` answers the length of the first
// line of what is left.
QList<qsizetype> eachLine(const QString &text,
                          const std::function<qsizetype(QStringView rest)> &first)
{
    QList<qsizetype> lines;
    for (qsizetype at = 0; at < text.size();) {
        lines.append(first(QStringView(text).sliced(at)));
        at += lines.last();
    }
    return lines;
}

// The first line of at most `width` characters; a line feed within them ends the line.
qsizetype fixedLine(QStringView rest, qsizetype width)
{
    const qsizetype lineFeed = rest.indexOf(u'\n');
    if (lineFeed >= 0 && lineFeed < width)
        return lineFeed + 1;
    return std::min(width, rest.size());
}

// Lines of `width` characters; a line feed within them ends the line.
LineLengths fixedWidth(qsizetype width)
{
    return [width](const QString &text) {
        return eachLine(text, [width](QStringView rest) { return fixedLine(rest, width); });
    };
}

QString wrapped(const QString &text, const WrapSettings &settings, qsizetype width,
                bool *failed = nullptr)
{
    const WrapOutcome outcome = hardWrap(text, Range{0, text.size()}, settings, fixedWidth(width));
    if (failed)
        *failed = outcome.failed;
    return applyReplacements(text, outcome.replacements);
}

TEST(HardWrapper, BreaksLongLinesWithHardLineFeeds)
{
    WrapSettings settings;
    EXPECT_EQ(wrapped(QStringLiteral("abcdefghij\n"), settings, 4),
              QStringLiteral("abcd\nefgh\nij\n"));
}

TEST(HardWrapper, EveryLineStartsWithThePrefix)
{
    WrapSettings settings;
    settings.addPrefix = true;
    settings.style.prefix = QStringLiteral("> ");
    const QString result = wrapped(QStringLiteral("abcdefghijklmnopqrst"), settings, 10);
    EXPECT_EQ(result, QStringLiteral("> abcdefgh\n> ijklmnop\n> qrst"));
}

TEST(HardWrapper, WrappedLinesRepeatTheIndent)
{
    WrapSettings settings;
    EXPECT_EQ(wrapped(QStringLiteral("  abcdef"), settings, 5), QStringLiteral("  abc\n  def"));
    settings.autoIndent = false;
    EXPECT_EQ(wrapped(QStringLiteral("  abcdef"), settings, 5), QStringLiteral("  abc\ndef"));
}

TEST(HardWrapper, PrefixAfterTheIndent)
{
    WrapSettings settings;
    settings.addPrefix = true;
    settings.style = {QStringLiteral("> "), true};
    EXPECT_EQ(wrapped(QStringLiteral("  abcdef"), settings, 7), QStringLiteral("  > abc\n  > def"));
}

// The first line of at most `width` characters, ending after its last space as word wrap lays
// it out.
qsizetype wordLine(QStringView rest, qsizetype width)
{
    const qsizetype lineFeed = rest.indexOf(u'\n');
    if (lineFeed >= 0 && lineFeed < width)
        return lineFeed + 1;
    if (rest.size() <= width)
        return rest.size();
    const qsizetype space = rest.first(width).lastIndexOf(u' ');
    return space > 0 ? space + 1 : width;
}

// Lines of word wrap at `width`; each call's characters are counted.
LineLengths wordWidth(qsizetype width, qsizetype *charactersLaidOut)
{
    return [width, charactersLaidOut](const QString &text) {
        *charactersLaidOut += text.size();
        return eachLine(text, [width](QStringView rest) { return wordLine(rest, width); });
    };
}

// A paragraph of 256 K characters, with and without break opportunities: every line is the one the
// layout gives, and the layout is handed each part of the text a few times, not the whole rest
// of the paragraph for every line.
TEST(HardWrapper, ALongParagraphIsLaidOutInLinearWork)
{
    const struct
    {
        const char *name;
        QString paragraph;
    } rows[] = {
        {"no break opportunity", QString(1 << 18, u'x')},
        {"words", QStringLiteral("lorem ipsum dolor sit amet ").repeated((1 << 18) / 27)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        qsizetype laidOut = 0;
        const LineLengths layout = wordWidth(72, &laidOut);
        const WrapOutcome outcome =
            hardWrap(row.paragraph, Range{0, row.paragraph.size()}, WrapSettings(), layout);
        ASSERT_FALSE(outcome.failed);
        EXPECT_LT(laidOut, 8 * row.paragraph.size());
        const QString result = applyReplacements(row.paragraph, outcome.replacements);
        QString expected;
        for (qsizetype at = 0; at < row.paragraph.size();) {
            // This layout looks at no more than a line's width.
            const qsizetype line = wordLine(QStringView(row.paragraph).sliced(at), 72);
            expected += row.paragraph.mid(at, line);
            at += line;
            if (at < row.paragraph.size())
                expected += u'\n';
        }
        EXPECT_TRUE(result == expected);
    }
}

// Lines taken in turn from the layout of one window are those a layout of each line alone gives:
// with and without a lead before the lines after the first, over several paragraphs; without
// one, the layout is asked far fewer times than there are lines.
TEST(HardWrapper, LinesTakenFromOneLayoutAreThoseOfALayoutEach)
{
    const QString words = QStringLiteral("lorem ipsum dolor sit amet ").repeated(300);
    const QString withoutBreaks = QString(5000, u'x');
    // A line of nothing but a lead fails: text without breaks is wrapped without one.
    const struct
    {
        const char *name;
        QString text;
        bool addPrefix;
        bool autoIndent;
        bool fewLayouts;
    } rows[] = {
        {"indent on the first line only",
         (QStringLiteral("  ") + words + u'\n' + withoutBreaks + QStringLiteral("\nshort\n"))
             .repeated(3),
         false, false, true},
        {"indent on every line",
         (QStringLiteral("  ") + words + QStringLiteral("\nshort\n")).repeated(3), false, true,
         false},
        {"prefix on every line", (words + QStringLiteral("\nshort\n")).repeated(3), true, false,
         false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        WrapSettings settings;
        settings.addPrefix = row.addPrefix;
        settings.autoIndent = row.autoIndent;
        settings.style.prefix = QStringLiteral("> ");
        qsizetype layouts = 0;
        const LineLengths everyLine = [&layouts](const QString &window) {
            ++layouts;
            return eachLine(window, [](QStringView rest) { return wordLine(rest, 40); });
        };
        const LineLengths firstLineOnly = [](const QString &window) {
            return QList<qsizetype>{wordLine(window, 40)};
        };
        const Range all{0, row.text.size()};
        const WrapOutcome taken = hardWrap(row.text, all, settings, everyLine);
        const WrapOutcome each = hardWrap(row.text, all, settings, firstLineOnly);
        ASSERT_FALSE(taken.failed);
        ASSERT_FALSE(each.failed);
        EXPECT_TRUE(taken.replacements == each.replacements);
        const qsizetype lines = applyReplacements(row.text, each.replacements).count(u'\n');
        if (row.fewLayouts)
            EXPECT_LT(layouts * 4, lines);
        else
            EXPECT_GE(layouts, lines);
    }
}

TEST(HardWrapper, TooNarrowKeepsWhatWasWrapped)
{
    WrapSettings settings;
    settings.addPrefix = true;
    settings.style.prefix = QStringLiteral(">>>> ");
    bool failed = false;
    wrapped(QStringLiteral("abcdef"), settings, 5, &failed);
    EXPECT_TRUE(failed);
}

} // namespace
