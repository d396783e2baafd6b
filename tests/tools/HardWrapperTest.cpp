// The hard-wrap walk with a layout of fixed line length: indent and prefix on every line, soft
// line ends made hard, and the width too small for the prefix.
#include "tools/Vx5HardWrapper.h"

#include <gtest/gtest.h>

using namespace hardwrap;
using platform::Range;

namespace {

// Lines of `width` characters; a line feed within them ends the line.
FirstLineLength fixedWidth(qsizetype width)
{
    return [width](const QString &line) {
        const qsizetype lineFeed = line.indexOf(u'\n');
        if (lineFeed >= 0 && lineFeed < width)
            return lineFeed + 1;
        return std::min(width, line.size());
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

// Lines of at most `width` characters that end after their last space, as word wrap lays them
// out; each call's characters are counted.
FirstLineLength wordWidth(qsizetype width, qsizetype *charactersLaidOut)
{
    return [width, charactersLaidOut](const QString &line) {
        *charactersLaidOut += line.size();
        const qsizetype lineFeed = line.indexOf(u'\n');
        if (lineFeed >= 0 && lineFeed < width)
            return lineFeed + 1;
        if (line.size() <= width)
            return line.size();
        const qsizetype space = line.lastIndexOf(u' ', width - 1);
        return space > 0 ? space + 1 : width;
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
        const FirstLineLength layout = wordWidth(72, &laidOut);
        const WrapOutcome outcome =
            hardWrap(row.paragraph, Range{0, row.paragraph.size()}, WrapSettings(), layout);
        ASSERT_FALSE(outcome.failed);
        EXPECT_LT(laidOut, 8 * row.paragraph.size());
        const QString result = applyReplacements(row.paragraph, outcome.replacements);
        QString expected;
        for (qsizetype at = 0; at < row.paragraph.size();) {
            // This layout looks at no more than a line's width.
            const qsizetype line = layout(row.paragraph.mid(at, 73));
            expected += row.paragraph.mid(at, line);
            at += line;
            if (at < row.paragraph.size())
                expected += u'\n';
        }
        EXPECT_TRUE(result == expected);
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
