// Background layout of a long text: it lays out the part around what a view showed, leaves the
// rest estimated, refines the estimate from what it laid out, and follows the view when it
// scrolls; short texts are still laid out to the end.
#include "platform/text/LayoutManager.h"

#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

QFont backgroundTestFont()
{
    QFont font(QStringLiteral("Noto Sans Mono CJK JP"));
    font.setPixelSize(14);
    return font;
}

// 6000 paragraphs of 99 wide characters: 600 000 characters.
QString longJapaneseText()
{
    const QString piece =
        QStringLiteral("吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。");
    QString text;
    for (int i = 0; i < 6000; ++i)
        text += piece + piece + piece + QLatin1Char('\n');
    return text;
}

struct BackgroundFixture
{
    explicit BackgroundFixture(const QString &text, const QFont &font = backgroundTestFont())
        : storage(text), container(QSizeF(300, 1e7))
    {
        layout.setBackgroundLayoutEnabled(false);
        layout.setFont(font);
        layout.setTextContainer(&container);
        storage.addLayoutManager(&layout);
    }
    // What a view painting the part of the text at y does.
    void show(qreal y) { layout.ensureLayoutForBoundingRect(QRectF(0, y, 300, 600)); }
    void runBackgroundLayout()
    {
        layout.setBackgroundLayoutEnabled(true);
        for (int i = 0; i < 100000 && layout.isBackgroundLayoutPending(); ++i)
            QCoreApplication::processEvents();
    }
    bool isLaid(qsizetype characterIndex) const
    {
        const ParagraphIndex &index = layout.paragraphIndex();
        return index.record(index.paragraphContaining(characterIndex)).isLaid();
    }
    TextStorage storage;
    TextContainer container;
    LayoutManager layout;
};

} // namespace

TEST(BackgroundLayout, LaysOutAroundWhatIsShownAndStops)
{
    BackgroundFixture f(longJapaneseText());
    f.show(0);
    f.runBackgroundLayout();
    EXPECT_FALSE(f.layout.isBackgroundLayoutPending());
    EXPECT_FALSE(f.layout.isLayoutComplete());
    EXPECT_TRUE(f.isLaid(100'000));
    EXPECT_TRUE(f.isLaid(200'000));
    EXPECT_FALSE(f.isLaid(500'000));
    EXPECT_FALSE(f.isLaid(f.storage.length()));
}

// Contiguous layout (vertical text, numbering by visual lines) answers every query from all the
// text before it: the background lays all of it out, so no query has to at once.
TEST(BackgroundLayout, ContiguousLayoutLaysOutTheWholeText)
{
    BackgroundFixture f(longJapaneseText());
    f.layout.setAllowsNonContiguousLayout(false);
    f.show(0);
    f.runBackgroundLayout();
    EXPECT_TRUE(f.layout.isLayoutComplete());
    EXPECT_TRUE(f.isLaid(f.storage.length()));
}

TEST(BackgroundLayout, FollowsTheViewWhenItScrolls)
{
    BackgroundFixture f(longJapaneseText());
    f.show(0);
    f.runBackgroundLayout();
    const qreal middle = f.layout.usedRectForTextContainer().height() * 0.8;
    f.show(middle);
    const qsizetype shown = f.layout.glyphRangeForBoundingRect(QRectF(0, middle, 300, 10)).location;
    f.runBackgroundLayout();
    EXPECT_TRUE(f.isLaid(shown));
    EXPECT_TRUE(f.isLaid(std::min(shown + 100'000, f.storage.length())));
    EXPECT_TRUE(f.isLaid(shown - 100'000));
    EXPECT_TRUE(f.isLaid(100'000)); // what was laid before stays laid
}

// A proportional Latin font: its average advance says little about the wide characters.
TEST(BackgroundLayout, RefinedEstimateComesCloseToTheLaidOutHeight)
{
    const QString text = longJapaneseText();
    QFont latin(QStringLiteral("DejaVu Sans"));
    latin.setPixelSize(14);
    BackgroundFixture full(text, latin);
    full.layout.ensureLayoutUpToCharacterIndex(text.size());
    ASSERT_TRUE(full.layout.isLayoutComplete());
    const qreal real = full.layout.usedRectForTextContainer().height();

    BackgroundFixture f(text, latin);
    f.show(0);
    const qreal first = f.layout.usedRectForTextContainer().height();
    f.runBackgroundLayout();
    const qreal refined = f.layout.usedRectForTextContainer().height();
    EXPECT_LT(std::abs(refined - real), std::abs(first - real));
    EXPECT_LT(std::abs(refined - real), real * 0.01);
}

TEST(BackgroundLayout, QueriesAgreeWithTheEstimatedHeight)
{
    BackgroundFixture f(longJapaneseText());
    f.show(0);
    f.runBackgroundLayout();
    const qsizetype last = f.storage.length() - 1;
    const QRectF line = f.layout.lineFragmentRectForGlyphAtIndex(last);
    const qreal height = f.layout.usedRectForTextContainer().height();
    EXPECT_LE(line.bottom(), height + 0.5);
    EXPECT_GE(line.bottom(), height - 2 * line.height());
    EXPECT_TRUE(
        f.layout.glyphRangeForBoundingRect(QRectF(0, line.center().y(), 300, 1)).contains(last));
}

TEST(BackgroundLayout, ShortTextIsStillLaidOutToTheEnd)
{
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += QStringLiteral("line %1 of a short text\n").arg(i);
    BackgroundFixture f(text);
    f.runBackgroundLayout();
    EXPECT_TRUE(f.layout.isLayoutComplete());
}
