// Lines flowing from page to page: which lines each page holds as the text grows and shrinks.
#include "platform/text/PageFlow.h"

#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace platform;

namespace {

struct Pages
{
    // Pages of `linesPerPage` lines of the default line height, and a bit to spare.
    explicit Pages(const QString &text, int linesPerPage = 4)
        : storage(text), container(QSizeF(400, 1e7))
    {
        layout.setBackgroundLayoutEnabled(false);
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(14);
        layout.setFont(font);
        layout.setTextContainer(&container);
        storage.addLayoutManager(&layout);
        flow =
            std::make_unique<PageFlow>(&layout, layout.defaultLineHeight() * (linesPerPage + 0.5));
    }
    TextStorage storage;
    TextContainer container;
    LayoutManager layout;
    std::unique_ptr<PageFlow> flow;
};

QString lines(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    return text;
}

TEST(PageFlow, AnEmptyTextHasOnePage)
{
    Pages p{QString()};
    EXPECT_EQ(p.flow->pageCount(), 1);
    EXPECT_EQ(p.flow->page(0).glyphRange, (Range{0, 0}));
}

TEST(PageFlow, LinesFillEachPageThenFlowOn)
{
    Pages p(lines(9).chopped(1)); // nine lines, no empty line after them
    ASSERT_EQ(p.flow->pageCount(), 3);
    const QString text = p.storage.string();
    EXPECT_EQ(p.flow->page(0).lineCount, 4);
    EXPECT_EQ(p.flow->page(1).firstLine, 4);
    EXPECT_EQ(p.flow->page(1).glyphRange.location, text.indexOf(QStringLiteral("line 4")));
    EXPECT_EQ(p.flow->page(2).lineCount, 1);
    EXPECT_EQ(p.flow->page(2).glyphRange.end(), text.size());
    // Each page starts where the one before ends, in characters and in height.
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(p.flow->page(i).glyphRange.location, p.flow->page(i - 1).glyphRange.end());
        EXPECT_DOUBLE_EQ(p.flow->page(i).top, p.flow->page(i - 1).bottom);
    }
}

TEST(PageFlow, PagesOfPointsAndCharacters)
{
    Pages p(lines(12).chopped(1));
    ASSERT_EQ(p.flow->pageCount(), 3);
    const PageFlow::Page second = p.flow->page(1);
    EXPECT_EQ(p.flow->pageForContainerY(-50), 0);
    EXPECT_EQ(p.flow->pageForContainerY(second.top), 1);
    EXPECT_EQ(p.flow->pageForContainerY(second.top - 0.1), 0);
    EXPECT_EQ(p.flow->pageForContainerY(1e6), 2);
    EXPECT_EQ(p.flow->pageForCharacterIndex(second.glyphRange.location), 1);
    EXPECT_EQ(p.flow->pageForCharacterIndex(p.storage.length()), 2);
    EXPECT_EQ(p.flow->page(99).firstLine, p.flow->page(2).firstLine); // beyond: the last
}

TEST(PageFlow, TypingPastTheLastPageAddsOnePageAndEmptyingDropsThem)
{
    Pages p(lines(4).chopped(1));
    ASSERT_EQ(p.flow->pageCount(), 1);
    QSignalSpy counts(p.flow.get(), &PageFlow::pageCountChanged);
    p.storage.replaceCharacters(Range{p.storage.length(), 0}, QStringLiteral("\nmore"));
    EXPECT_EQ(p.flow->pageCount(), 2);
    p.storage.replaceCharacters(Range{p.storage.length(), 0}, lines(6));
    EXPECT_EQ(p.flow->pageCount(), 3);
    // Emptying the last two pages drops both at once.
    const qsizetype added = p.storage.string().indexOf(QStringLiteral("\nmore"));
    p.storage.replaceCharacters(Range{added, p.storage.length() - added}, QString());
    EXPECT_EQ(p.flow->pageCount(), 1);
    ASSERT_GE(counts.size(), 3);
    EXPECT_EQ(counts.last().first().toInt(), 1);
}

TEST(PageFlow, ALineTallerThanAPageTakesAPageOfItsOwn)
{
    Pages p(QStringLiteral("small\nBIG\nsmall"), 1);
    QFont huge(QStringLiteral("DejaVu Sans Mono"));
    huge.setPixelSize(200);
    p.storage.addAttribute(Range{6, 3}, FontAttributeName, huge);
    ASSERT_EQ(p.flow->pageCount(), 3);
    EXPECT_EQ(p.flow->page(1).lineCount, 1);
    EXPECT_EQ(p.flow->page(1).glyphRange.location, 6);
    EXPECT_EQ(p.flow->page(2).glyphRange.location, 10);
}

TEST(PageFlow, ATallerPageTakesMoreLines)
{
    Pages p(lines(8).chopped(1));
    ASSERT_EQ(p.flow->pageCount(), 2);
    p.flow->setPageTextHeight(p.layout.defaultLineHeight() * 9);
    EXPECT_EQ(p.flow->pageCount(), 1);
}

TEST(PageFlow, AFinalLineFeedAtAPagesBottomAddsNoPage)
{
    Pages p(lines(4)); // four lines filling the page, and the empty line after them
    EXPECT_EQ(p.flow->pageCount(), 1);
    EXPECT_EQ(p.flow->pageForCharacterIndex(p.storage.length()), 0);
    // A character typed on that line makes it a line of its own page.
    p.storage.replaceCharacters(Range{p.storage.length(), 0}, QStringLiteral("x"));
    EXPECT_EQ(p.flow->pageCount(), 2);
}

} // namespace
