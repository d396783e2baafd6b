// Vertical writing in the window view, turned on through the Format menu: what the reader sees
// (columns from the top right leftward, kanji and kana upright, punctuation in its vertical
// forms, Latin turned), the caret's keys and clicks, and the orientation kept by the file.
#include "LayoutFixture.h"

#include "document/Vx5TextStorage.h"
#include "names/Vx5MenuTags.h"
#include "platform/text/RichTextAttributes.h"
#include "support/MenuDriving.h"
#include "views/Vx5RulerView.h"

#include <QAction>
#include <QInputMethodEvent>
#include <QMenuBar>
#include <QScrollBar>
#include <QWheelEvent>

using platform::Range;

namespace {
constexpr int kVerticalItem = menutag::format::makeLayoutVerticalOrHorizontal;

// The ink of a part of a grab, in the grab's coordinates (empty when there is none).
QRect inkIn(const QImage &shot, const QRect &part)
{
    // QImage::copy fills whatever lies past the image's edge with blank pixels, which could pass
    // for ink, so a part reaching over the edge is cut to the image first.
    const QRect clipped = part.intersected(shot.rect());
    const QRect box = textviewink::inkBox(shot.copy(clipped));
    // The box is measured from the corner of the copied part and is moved back, so that results
    // from different parts can be compared.
    return box.isEmpty() ? QRect() : box.translated(clipped.topLeft());
}
} // namespace

// The tests turn a document vertical through its menu item and then measure the ink in a grab of
// the view. Most expectations are given in em(), the size of one character cell, which holds for
// the font set here and at normal zoom.
class VerticalLayout : public LayoutFixture
{
protected:
    void SetUp() override
    {
        LayoutFixture::SetUp();
        setDefaultFonts(QStringLiteral("Noto Sans CJK JP"), 24.0);
    }
    static void chooseVerticalItem(Vx5Document *document)
    {
        // One menu item serves both directions, so choosing it a second time makes the text
        // horizontal again.
        ASSERT_TRUE(menudriving::choose(document, kVerticalItem));
        settle();
    }
    Vx5Document *openVertical(const QString &text)
    {
        // The document opens horizontal and is turned afterwards, so an existing layout has to be
        // redone each time.
        Vx5Document *document = openDocument(text);
        chooseVerticalItem(document);
        EXPECT_TRUE(document->verticalLayoutFlag());
        return document;
    }
    // The cell of a character on screen: between the caret bars before and after it, across
    // the whole column.
    static QRectF cellOf(Vx5TextView *view, qsizetype index)
    {
        // In vertical text the caret is a bar lying across the column. The bars at index and index
        // + 1 are therefore the top and bottom of the cell, and their union is the cell. Both are
        // converted to viewport coordinates, the ones the grabs and clicks use.
        const QRectF before = view->geometry().containerToViewport(view->insertionPointRect(index));
        const QRectF after =
            view->geometry().containerToViewport(view->insertionPointRect(index + 1));
        return before.united(after);
    }
    // 24 × 96 / 72 = 32 pixels. It does not follow the zoom.
    static qreal em() { return 32; } // 24 points at 96 dots an inch
};

TEST_F(VerticalLayout, MenuItemTurnsTheTextVerticalAndBackKeepingTextAndSelection)
{
    Vx5Document *document = openDocument(QString::fromUtf8("縦書きのテスト\n"));
    Vx5TextView *view = textView(document);
    view->setSelectedRange({2, 3});
    EXPECT_EQ(menudriving::shownItem(document->window()->menuBar(), kVerticalItem)->text(),
              QStringLiteral("Make Layout Vertical"));

    chooseVerticalItem(document);
    EXPECT_TRUE(document->verticalLayoutFlag());
    EXPECT_TRUE(view->isVerticalLayout());
    EXPECT_EQ(menudriving::shownItem(document->window()->menuBar(), kVerticalItem)->text(),
              QStringLiteral("Make Layout Horizontal"));
    // Narrow line numbers are not offered while the text is vertical.
    EXPECT_FALSE(menudriving::isEnabled(document, menutag::view::lineNumbersNarrow));
    EXPECT_EQ(view->selectedRange(), (Range{2, 3}));
    EXPECT_EQ(document->string(), QString::fromUtf8("縦書きのテスト\n"));
    EXPECT_EQ(
        document->defaultTextAttributes(false).value(platform::VerticalGlyphFormAttributeName),
        QVariant(1));

    chooseVerticalItem(document);
    EXPECT_FALSE(document->verticalLayoutFlag());
    EXPECT_FALSE(view->isVerticalLayout());
    // Turning back removes the attribute altogether; a value of 0 left behind would fail here.
    EXPECT_FALSE(
        document->defaultTextAttributes(false).contains(platform::VerticalGlyphFormAttributeName));
    EXPECT_EQ(view->selectedRange(), (Range{2, 3}));
    const QRect ink = textviewink::inkBox(shot(view));
    // Seven characters side by side are about seven times as wide as high. Had the column stayed,
    // the height would be the larger.
    EXPECT_GT(ink.width(), 3 * ink.height()); // one line across again
}

TEST_F(VerticalLayout, ColumnsRunFromTheTopRightLeftward)
{
    Vx5Document *document = openVertical(QString::fromUtf8("あいうえおかきくけこ\nあ\n"));
    const QImage image = shot(textView(document));
    const QRect ink = textviewink::inkBox(image);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.right(), image.width() - em());
    EXPECT_LT(ink.top(), em());
    // A strip one em wide that ends at the right edge of the ink, and below it one that starts at
    // the left edge; with two columns, each strip holds one of them.
    const QRect first = inkIn(image, QRect(ink.right() - int(em()), 0, int(em()), image.height()));
    const QRect second = inkIn(image, QRect(ink.left(), 0, int(em()), image.height()));
    // Ten kana take about 320 pixels and the limit is 256, which leaves room for the blank space
    // around the first and last glyph. The single kana below must stay under 48.
    EXPECT_GT(first.height(), 8 * em());    // ten kana down the rightmost column
    EXPECT_LT(second.height(), 1.5 * em()); // one, in the column to its left
    EXPECT_LT(second.right(), first.left());
}

// One text and the shape its ink must have once set vertically. A glyph left unturned, or turned
// when it should stand upright, has its long side the other way.
struct GlyphCase
{
    const char *name;
    const char *text;
    bool tallInk; // a vertical stroke, or a wide one
};

class VerticalGlyphForms : public VerticalLayout, public ::testing::WithParamInterface<GlyphCase>
{
};

// 一 is a horizontal stroke standing upright; the long vowel mark takes its vertical form, a
// vertical stroke; Latin is turned, reading downward.
TEST_P(VerticalGlyphForms, ShowAsVerticalTextSetsThem)
{
    Vx5Document *document = openVertical(QString::fromUtf8(GetParam().text));
    const QRect ink = textviewink::inkBox(shot(textView(document)));
    ASSERT_FALSE(ink.isEmpty());
    // A factor of two keeps a nearly square mark from passing for a stroke in either direction.
    // The sizes are printed on failure.
    if (GetParam().tallInk)
        EXPECT_GT(ink.height(), 2 * ink.width()) << ink.width() << "x" << ink.height();
    else
        EXPECT_GT(ink.width(), 2 * ink.height()) << ink.width() << "x" << ink.height();
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Characters, VerticalGlyphForms,
                         ::testing::Values(GlyphCase{"KanjiUpright", "一", false},
                                           GlyphCase{"LongVowelMarkVertical", "ー", true},
                                           GlyphCase{"LatinTurned", "ABC", true},
                                           GlyphCase{"HyphensTurned", "---", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(VerticalLayout, LatinTurnedClockwiseReadsDownward)
{
    // An L turned a quarter clockwise has its stem along the top and its foot down the left.
    Vx5Document *document = openVertical(QStringLiteral("L"));
    const QImage image = shot(textView(document));
    const QRect ink = textviewink::inkBox(image);
    // The strips below are two pixels high; in a smaller mark they would meet and tell nothing.
    ASSERT_GT(ink.width(), 4);
    ASSERT_GT(ink.height(), 4);
    const QRect topRow = inkIn(image, QRect(ink.left(), ink.top(), ink.width(), 2));
    // QRect::bottom() is the last row inside the rectangle, so starting one row above it covers
    // the last two rows of ink.
    const QRect bottomRow = inkIn(image, QRect(ink.left(), ink.bottom() - 1, ink.width(), 2));
    // Turned the other way, the L would have its stem along the bottom and its foot at the right,
    // and the top strip would hold just the narrow end of the foot.
    EXPECT_GT(topRow.width(), ink.width() * 8 / 10);
    EXPECT_LT(bottomRow.width(), ink.width() / 2);
    EXPECT_LT(bottomRow.center().x(), ink.center().x());
}

// A line holding both: the hyphen is drawn turned in its own cell (a stroke down the column),
// and the kanji beside it stay upright (strokes across it), not crossed by turned copies.
TEST_F(VerticalLayout, AHyphenAmongKanjiIsTurnedAndTheKanjiStayUpright)
{
    Vx5Document *document = openVertical(QString::fromUtf8("一一-一一"));
    Vx5TextView *view = textView(document);
    const QImage image = shot(view);
    // Index 2 is the hyphen. A turned copy drawn over one of its neighbours would make that cell's
    // ink tall and break the ratio.
    for (const qsizetype index : {0, 1, 3, 4}) {
        const QRect ink = inkIn(image, cellOf(view, index).toAlignedRect());
        ASSERT_FALSE(ink.isEmpty()) << index;
        EXPECT_GT(ink.width(), 2 * ink.height()) << index;
    }
    const QRect hyphen = inkIn(image, cellOf(view, 2).toAlignedRect());
    ASSERT_FALSE(hyphen.isEmpty());
    EXPECT_GT(hyphen.height(), 2 * hyphen.width());
}

// What a line stands upright is kept between paints: typing must not leave the old glyphs
// where the characters were.
TEST_F(VerticalLayout, TypingInAColumnRedrawsItsCharactersWhereTheyNowStand)
{
    Vx5Document *document = openVertical(QString::fromUtf8("一一一一"));
    Vx5TextView *view = textView(document);
    const QRectF lastCell = cellOf(view, 4);
    // Position 4 is the end of the text and shows no ink yet, so what is found there after typing
    // must be a character that has moved down.
    EXPECT_TRUE(inkIn(shot(view), lastCell.toAlignedRect()).isEmpty());
    view->setFocus();
    view->setSelectedRange({0, 0});
    QTest::keyClicks(view, QStringLiteral("--"));
    settle();
    const QImage image = shot(view);
    // Two hyphens typed at the start push the four 一 from 0–3 to 2–5. Cells 0 and 1 held a 一
    // before, so a stale glyph there would widen the hyphen's ink.
    for (const qsizetype index : {2, 3, 4, 5}) {
        const QRect ink = inkIn(image, cellOf(view, index).toAlignedRect());
        ASSERT_FALSE(ink.isEmpty()) << index;
        EXPECT_GT(ink.width(), 2 * ink.height()) << index; // 一, upright
    }
    for (const qsizetype index : {0, 1}) {
        const QRect ink = inkIn(image, cellOf(view, index).toAlignedRect());
        ASSERT_FALSE(ink.isEmpty()) << index;
        EXPECT_GT(ink.height(), 2 * ink.width()) << index; // a hyphen, turned
    }
}

TEST_F(VerticalLayout, CommaAndFullStopSitAtTheTopRightOfTheirCells)
{
    Vx5Document *document = openVertical(QString::fromUtf8("一、一。"));
    Vx5TextView *view = textView(document);
    const QImage image = shot(view);
    // In horizontal writing both marks sit at the lower left of the cell. Ink right of the centre
    // and above it shows that the vertical forms were used, not the horizontal glyphs simply stood
    // upright.
    for (const qsizetype index : {1, 3}) {
        const QRectF cell = cellOf(view, index);
        const QRect ink = inkIn(image, cell.toAlignedRect());
        ASSERT_FALSE(ink.isEmpty()) << index;
        EXPECT_GT(ink.center().x(), cell.center().x()) << index;
        EXPECT_LT(ink.center().y(), cell.center().y()) << index;
    }
}

TEST_F(VerticalLayout, ArrowKeysMoveAsAVerticalReaderExpects)
{
    Vx5Document *document = openVertical(QString::fromUtf8("あいう\nかきく\n"));
    Vx5TextView *view = textView(document);
    view->setFocus();
    // The first column holds positions 0–2 with its line feed at 3, the second 4–6. Left from 2
    // keeps the distance down the column and gives 4 + 2 = 6; Right from 5 gives 1.
    view->setSelectedRange({0, 0});
    struct Step
    {
        Qt::Key key;
        qsizetype caret;
    };
    // Down the column, then to the next column on the left, and back.
    for (const Step &step : {Step{Qt::Key_Down, 1}, Step{Qt::Key_Down, 2}, Step{Qt::Key_Left, 6},
                             Step{Qt::Key_Up, 5}, Step{Qt::Key_Right, 1}}) {
        QTest::keyClick(view, step.key);
        EXPECT_EQ(view->selectedRange(), (Range{step.caret, 0})) << step.key;
    }
}

TEST_F(VerticalLayout, ClicksPlaceTheCaretWhereTheReaderPoints)
{
    Vx5Document *document = openVertical(QString::fromUtf8("あいう\nかきく\n"));
    Vx5TextView *view = textView(document);
    const QImage image = shot(view);
    const QRect ink = textviewink::inkBox(image);
    const QRect firstColumn =
        inkIn(image, QRect(ink.right() - int(em()), 0, int(em()), image.height()));
    const QRect secondColumn = inkIn(image, QRect(ink.left(), 0, int(em()), image.height()));
    struct Click
    {
        QPoint at;
        qsizetype caret;
    };
    // A click goes to the nearest gap between characters. Near the top of the second column that
    // is 4, before か; 1.2 em down the first it is the gap after あ, 1; near the foot of the second
    // it is 7, after く and before the line feed.
    for (const Click &click :
         {Click{QPoint(secondColumn.center().x(), secondColumn.top() + 4), 4},
          Click{QPoint(firstColumn.center().x(), firstColumn.top() + int(em() * 1.2)), 1},
          Click{QPoint(secondColumn.center().x(), secondColumn.bottom() - 4), 7}}) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, click.at);
        settle();
        EXPECT_EQ(view->selectedRange(), (Range{click.caret, 0}))
            << click.at.x() << "," << click.at.y();
    }
}

TEST_F(VerticalLayout, AVerticalFileOpensVerticalAndSavesSo)
{
    const QString path = makeFile(QStringLiteral("vertical.txt"), "縦書き\n");
    Vx5Document *document = Vx5Document::openDocumentWithPath(path, nullptr);
    ASSERT_TRUE(document && waitUntilOpened({document}));
    document->window()->show();
    chooseVerticalItem(document);
    ASSERT_TRUE(document->verticalLayoutFlag());
    bool saved = false;
    document->saveDocument(false, true, false, [&](bool ok) { saved = ok; });
    // The flag is read as soon as the call returns, so the save must have completed by then. On
    // failure the alert titles say what stood in the way.
    ASSERT_TRUE(saved) << alertTitles().join(QLatin1Char('\n')).toStdString();
    document->close();
    settle();

    Vx5Document *reopened = Vx5Document::openDocumentWithPath(path, nullptr);
    ASSERT_TRUE(reopened && waitUntilOpened({reopened}));
    reopened->window()->show();
    // The menu item is not touched after reopening, so the orientation has to come from what the
    // save kept.
    EXPECT_TRUE(reopened->verticalLayoutFlag());
    EXPECT_TRUE(textView(reopened)->isVerticalLayout());
    const QRect ink = textviewink::inkBox(shot(textView(reopened)));
    // Three characters in one column are about three times as high as wide.
    EXPECT_GT(ink.height(), 2 * ink.width()); // one column
}

TEST_F(VerticalLayout, FollowingTheWindowColumnsEndAtTheBottomOfTheView)
{
    // Sixty あ without a line feed, so wrapping alone makes the columns.
    Vx5Document *document = openDocument(QString(60, QChar(0x3042)));
    document->window()->resize(700, 320);
    // Chosen while the text is still horizontal; once it is vertical, the same setting has to wrap
    // at the height of the view.
    ASSERT_TRUE(menudriving::choose(document, menutag::format::followsWindowWidth));
    chooseVerticalItem(document);
    Vx5TextView *view = textView(document);
    const QImage image = shot(view);
    const QRect ink = textviewink::inkBox(image);
    EXPECT_LT(ink.bottom(), image.height() - 2);        // no column runs out of the view
    // A column may stop short by the margins and by a last cell that did not fit, which is what
    // the two em allow for.
    EXPECT_GT(ink.height(), image.height() - 2 * em()); // and each fills it
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);

    document->window()->resize(700, 420); // a taller view makes longer columns
    settle();
    const QRect taller = textviewink::inkBox(shot(view));
    EXPECT_GT(taller.height(), ink.height() + em());
    // The same sixty characters in longer columns need fewer of them. The 100 pixels added hold
    // about three more cells in each column, well over the one em asked for above.
    EXPECT_LT(taller.width(), ink.width());
}

TEST_F(VerticalLayout, TheWheelMovesOnToTheColumnsAtTheLeft)
{
    QString text;
    for (int i = 0; i < 60; ++i)
        text += QString::fromUtf8("縦書き\n");
    Vx5Document *document = openDocument(text);
    Vx5TextView *view = textView(document);
    view->setSelectedRange({0, 0});
    chooseVerticalItem(document);
    const int start = view->horizontalScrollBar()->value();
    // Scroll values grow to the right, so text that begins at the right starts from a value above
    // 0. With no room to scroll, the rest of the test would prove nothing.
    ASSERT_GT(start, 0); // the start of the text is at the right
    const QRectF firstCell = cellOf(view, 0);
    ASSERT_GT(firstCell.right(), view->viewport()->width() - em());
    const QPointF at = view->viewport()->rect().center();
    // One notch toward the user, given as an angle of -120 with no pixel distance. It is a
    // vertical turn, yet it must move the horizontal bar.
    QWheelEvent down(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &down);
    settle();
    // Moving on to columns further left lowers the scroll value, so the difference is taken from
    // the start to be positive.
    const int moved = start - view->horizontalScrollBar()->value();
    EXPECT_GT(moved, em());                                      // a few columns
    // The content moves by exactly the scrolled distance, and in the opposite direction to the
    // bar.
    EXPECT_EQ(cellOf(view, 0).left(), firstCell.left() + moved); // off to the right
    EXPECT_EQ(view->selectedRange(), (Range{0, 0}));
}

TEST_F(VerticalLayout, ZoomingKeepsTheColumnsStartingAtTheRight)
{
    Vx5Document *document = openDocument(QString::fromUtf8("一二三\n"));
    Vx5TextView *view = textView(document);
    view->setSelectedRange({0, 0});
    chooseVerticalItem(document);
    const QRect before = textviewink::inkBox(shot(view));
    ASSERT_TRUE(menudriving::choose(document, menutag::view::zoomIn));
    settle();
    const QRect after = textviewink::inkBox(shot(view));
    // One step of zoom makes the column about a quarter longer.
    EXPECT_NEAR(double(after.height()) / before.height(), 1.25, 0.1);
    // em() is still the unzoomed 32 pixels. A zoomed cell is about 40, so the limit of 48 leaves
    // it some margin.
    EXPECT_GT(after.right(), view->viewport()->width() - 1.5 * em());
    EXPECT_LT(after.top(), em());
}

TEST_F(VerticalLayout, TextBeingComposedIsMarkedAtTheRightOfTheColumn)
{
    Vx5Document *document = openVertical(QString());
    Vx5TextView *view = textView(document);
    view->setFocus();
    // The text is in composition and not committed, so the mark under test belongs to the preedit.
    QInputMethodEvent preedit(QString::fromUtf8("にほんご"), {});
    QApplication::sendEvent(view, &preedit);
    settle();
    const QImage image = view->viewport()->grab().toImage();
    const QRect ink = textviewink::inkBox(image);
    // Four kana should take about 128 pixels; this makes sure that the column is there before the
    // mark is looked for.
    ASSERT_GT(ink.height(), 3 * em());
    // The mark is the one unbroken vertical line of the grab.
    int markColumn = -1;
    // For each x, finds the longest unbroken run of dark pixels going down. Kana strokes break off
    // between characters and stay below the 96 pixels asked for, while the mark runs beside all
    // four. If no x qualifies, markColumn stays -1 and the last check fails.
    for (int x = ink.left(); x <= ink.right(); ++x) {
        int run = 0, longest = 0;
        for (int y = ink.top(); y <= ink.bottom(); ++y) {
            run = qGray(image.pixel(x, y)) < 128 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (longest > 3 * em())
            markColumn = x;
    }
    EXPECT_GT(markColumn, ink.center().x());
}

TEST_F(VerticalLayout, TheRulerRunsDownTheColumnAndMarksTheCaret)
{
    Vx5Document *document = openVertical(QString::fromUtf8("あいうえお\n"));
    ASSERT_TRUE(menudriving::choose(document, menutag::view::showRuler));
    settle();
    Vx5TextView *view = textView(document);
    // Choosing the item does not show the ruler at once, so the tick is driven by hand until the
    // ruler is there.
    ASSERT_TRUE(eventually([&] {
        view->spendTime(); // the idle tick shows a ruler asked for over text
        return view->myRulerView() && !view->myRulerView()->isHidden();
    }));
    Vx5RulerView *ruler = view->myRulerView();
    EXPECT_EQ(ruler->orientation(), Qt::Vertical);
    const QRectF cell = cellOf(view, 2);
    // Three pixels below the top of the cell is nearest to the gap before index 2, so the caret
    // goes there and not after the character.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(int(cell.center().x()), int(cell.top() + 3)));
    // The location is negative until the ruler has marked a caret, and it may be updated after the
    // click has returned.
    ASSERT_TRUE(eventually([&] { return ruler->rulerlineLocation() >= 0; }));
    EXPECT_EQ(view->selectedRange(), (Range{2, 0}));
    // The ruler measures down the view, so its mark must be level with the caret bar, which is the
    // top edge of the cell at index 2. The tolerance allows for rounding.
    EXPECT_NEAR(ruler->rulerlineLocation(), cellOf(view, 2).top(), 1.5);
}

TEST_F(VerticalLayout, CtrlEndShowsTheLastColumnWithItsCharacters)
{
    QString text;
    for (int i = 0; i < 400; ++i)
        text += QString::fromUtf8("縦書きの行\n");
    // The last line has no line feed, so the end of the text is in the same column as the four 一:
    // 400 × 6 + 4 = 2404.
    text += QString::fromUtf8("一一一一");
    Vx5Document *document = openVertical(text);
    Vx5TextView *view = textView(document);
    view->setFocus();
    view->setSelectedRange({0, 0});
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    settle();
    const qsizetype end = text.size();
    EXPECT_EQ(view->selectedRange(), (Range{end, 0}));
    const QImage image = shot(view);
    const QRect shown = image.rect();
    EXPECT_FALSE(shown.intersects(cellOf(view, 0).toAlignedRect())); // the start is far right
    // It is not enough for the caret to arrive: each of the last four cells must lie wholly inside
    // the view and have its upright glyph drawn, this far from where the text was first shown.
    for (qsizetype index = end - 4; index < end; ++index) {
        const QRectF cell = cellOf(view, index);
        ASSERT_TRUE(shown.contains(cell.toAlignedRect())) << index;
        const QRect ink = inkIn(image, cell.toAlignedRect());
        ASSERT_FALSE(ink.isEmpty()) << index;
        EXPECT_GT(ink.width(), 2 * ink.height()) << index; // 一 upright: a stroke across
    }
}
