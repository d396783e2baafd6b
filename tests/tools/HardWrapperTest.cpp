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
