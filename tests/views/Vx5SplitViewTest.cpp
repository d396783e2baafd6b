// Splitting and collapsing panes, mirroring, zoom and the idle tick, on real widgets.
#include "SplitViewTestSupport.h"

#include "platform/text/TextContainer.h"
#include "views/ScalePopUpButton.h"
#include "views/Vx5SingleTextView.h"
#include "views/Vx5TextScrollView.h"

#include <QInputMethodEvent>
#include <QScrollBar>
#include <QSplitterHandle>
#include <QTest>
#include <gtest/gtest.h>

using platform::Range;

namespace {
// Splits and collapses panes in a real window and checks what is shared and what moves between
// them. The panes are reached by index from top to bottom, and a split or collapse shifts the
// indexes, so tests that follow one pane keep its pointer. Text and selection are common to the
// panes, while layout managers are separate; the ruler belongs to the top pane, and the horizontal
// scroller, zoom menu and message field to the bottom one. Settling comes before checks that
// depend on finished layout or focus.
Vx5SingleTextView *pane(SplitViewWindow &window, int index)
{
    return window.splitView()->textViewArray().at(index);
}

// Both parts are required: the scroller and the zoom menu move together when the bottom pane
// changes.
bool hasBottomControls(Vx5SingleTextView *pane)
{
    return pane->hasHorizontalScroller() && pane->textScrollView()->scaleMenu() != nullptr;
}

// Lines count from 0 and there is no line break after the last, so the text has exactly count
// lines when count is above zero.
QString manyLines(int count)
{
    QStringList lines;
    for (int line = 0; line < count; ++line)
        lines << QStringLiteral("line %1 of the text").arg(line);
    return lines.join(u'\n');
}
} // namespace

TEST(Vx5SplitView, NewDocumentHasOnePaneWithTheBottomControls)
{
    SplitViewWindow window("text");
    ASSERT_EQ(window.splitView()->textViewArray().size(), 1);
    Vx5SingleTextView *only = pane(window, 0);
    // A window keeps at least one pane, so its collapse button is off as long as there is no
    // other.
    EXPECT_FALSE(only->textScrollView()->colapseButton()->isEnabled());
    EXPECT_FALSE(only->textScrollView()->hidesRulerButton());
    EXPECT_TRUE(hasBottomControls(only));
    EXPECT_EQ(window.splitView()->firstTextView(), only->textView());
    EXPECT_EQ(window.splitView()->focusTextView(), only->textView());
}

TEST(Vx5SplitView, SplittingTheOnlyPane)
{
    SplitViewWindow window(manyLines(200));
    // Set before the split so the new pane has a selection to take over; without it both panes
    // would agree at the default position.
    window.textView()->setSelectedRange(Range{7, 3});
    pane(window, 0)->doSplit();
    window.settle();
    ASSERT_EQ(window.splitView()->textViewArray().size(), 2);
    Vx5SingleTextView *upper = pane(window, 0);
    Vx5SingleTextView *lower = pane(window, 1);
    EXPECT_TRUE(upper->textScrollView()->colapseButton()->isEnabled());
    EXPECT_TRUE(lower->textScrollView()->colapseButton()->isEnabled());
    EXPECT_FALSE(hasBottomControls(upper));
    EXPECT_TRUE(hasBottomControls(lower));
    EXPECT_TRUE(lower->textScrollView()->hidesRulerButton());
    EXPECT_EQ(lower->textView()->selectedRange(), (Range{7, 3}));
    EXPECT_EQ(window.splitView()->focusTextView(), lower->textView());
    // Two layouts on one storage let the panes scroll and wrap separately while showing the same
    // text.
    EXPECT_NE(upper->layoutManager(), lower->layoutManager());
    EXPECT_EQ(window.storage().layoutManagers().size(), 2u);
    // The new layout needs the document's colours, but one recolouring is enough for the split.
    EXPECT_EQ(window.document().recolorings, 1);
}

TEST(Vx5SplitView, NewPaneContinuesWhereTheUpperPaneEnds)
{
    SplitViewWindow window(manyLines(300));
    Vx5TextView *upper = window.textView(0);
    // Puts the caret at the start, so that the upper pane shows the beginning of the text when it
    // is split.
    upper->setSelectedRange(Range{0, 0});
    window.settle();
    pane(window, 0)->doSplit();
    window.settle();
    Vx5TextView *lower = window.textView(1);
    // Rules out that both panes stand at the top; the next check alone compares them with each
    // other, within 2 points.
    EXPECT_GT(lower->visibleContainerRect().top(), 100);
    EXPECT_NEAR(lower->visibleContainerRect().top(), upper->visibleContainerRect().bottom(), 2.0);
}

TEST(Vx5SplitView, JapaneseTextCommittedByTheInputMethodShowsInEveryPane)
{
    // Starts from an empty text, so the storage can be compared with exactly what was entered.
    SplitViewWindow window;
    pane(window, 0)->doSplit();
    window.settle();
    Vx5TextView *lower = window.textView(1);
    // Text still being composed. The commit that follows has to replace it, so none of these
    // characters may remain in the storage.
    QInputMethodEvent compose(QStringLiteral("にほんご"), {});
    QApplication::sendEvent(lower, &compose);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("日本語"));
    QApplication::sendEvent(lower, &commit);
    QTest::keyClicks(lower, " and Latin");
    window.settle();
    EXPECT_EQ(window.storage().string(), QStringLiteral("日本語 and Latin"));
    EXPECT_EQ(window.textView(0)->string(), window.storage().string());
    EXPECT_EQ(window.textView(0)->selectedRange(), lower->selectedRange());
    // The check asks merely that undo changes the text; how much of the entry one undo takes back
    // is left open.
    window.document().undo.undo();
    EXPECT_NE(window.storage().string(), QStringLiteral("日本語 and Latin"));
}

TEST(Vx5SplitView, SplittingTheMiddlePaneInsertsBelowIt)
{
    SplitViewWindow window(manyLines(50));
    pane(window, 0)->doSplit();
    // Kept as a pointer, since its index goes from 1 to 2 and then to 3. The order ends as top,
    // middle, the middle's new pane and this one.
    Vx5SingleTextView *bottom = pane(window, 1);
    pane(window, 0)->doSplit();
    ASSERT_EQ(window.splitView()->textViewArray().size(), 3);
    Vx5SingleTextView *middle = pane(window, 1);
    middle->doSplit();
    ASSERT_EQ(window.splitView()->textViewArray().size(), 4);
    EXPECT_EQ(pane(window, 3), bottom);
    EXPECT_TRUE(hasBottomControls(bottom));
    for (int index = 0; index < 3; ++index)
        EXPECT_FALSE(pane(window, index)->hasHorizontalScroller()) << index;
}

TEST(Vx5SplitView, CollapsingTheBottomPaneMovesTheScrollerUp)
{
    SplitViewWindow window("abc");
    pane(window, 0)->doSplit();
    pane(window, 1)->doColapse();
    window.settle();
    ASSERT_EQ(window.splitView()->textViewArray().size(), 1);
    EXPECT_TRUE(hasBottomControls(pane(window, 0)));
    EXPECT_FALSE(pane(window, 0)->textScrollView()->colapseButton()->isEnabled());
    // The removed pane must also take its layout manager off the storage, or edits would go on
    // laying out text for a pane that is gone.
    EXPECT_EQ(window.storage().layoutManagers().size(), 1u);
    // The last pane cannot be collapsed.
    pane(window, 0)->doColapse();
    EXPECT_EQ(window.splitView()->textViewArray().size(), 1);
}

TEST(Vx5SplitView, CollapsingTheTopPaneHandsOverTheRuler)
{
    SplitViewWindow window("abc");
    // Switched on before the split, so there is a ruler for the top pane to hand over.
    window.splitView()->setRulerVisible(true);
    pane(window, 0)->doSplit();
    Vx5SingleTextView *lower = pane(window, 1);
    EXPECT_TRUE(lower->textScrollView()->hidesRulerButton());
    EXPECT_FALSE(lower->textView()->rulerVisible());
    pane(window, 0)->doColapse();
    window.settle();
    // The surviving pane is the same object, not a new one, so its selection and scroll position
    // can live on.
    ASSERT_EQ(window.splitView()->textViewArray().first(), lower);
    EXPECT_FALSE(lower->textScrollView()->hidesRulerButton());
    EXPECT_TRUE(lower->textView()->rulerVisible());
    // The split view answers for the top pane, so its state must not change when another pane
    // takes that place.
    EXPECT_TRUE(window.splitView()->rulerVisible());
}

TEST(Vx5SplitView, DoubleClickOnADividerRemovesThePaneBelow)
{
    SplitViewWindow window("abc");
    pane(window, 0)->doSplit();
    Vx5SingleTextView *upper = pane(window, 0);
    // Handle 0 of a QSplitter is the hidden one before the first widget; handle 1 is the divider
    // above the second pane.
    QSplitterHandle *divider = window.splitView()->handle(1);
    ASSERT_NE(divider, nullptr);
    QTest::mouseDClick(divider, Qt::LeftButton);
    window.settle();
    ASSERT_EQ(window.splitView()->textViewArray().size(), 1);
    EXPECT_EQ(pane(window, 0), upper);
}

TEST(Vx5SplitView, TopPaneKeepsRoomForTheRuler)
{
    SplitViewWindow window("abc");
    pane(window, 0)->doSplit();
    // A ruler in the top pane takes space from the text, so its minimum is larger than the 20 of
    // the pane below, which shows none.
    EXPECT_EQ(pane(window, 0)->minimumHeight(), 26); // plain-text ruler 16 + 10
    EXPECT_EQ(pane(window, 1)->minimumHeight(), 20);
}

TEST(Vx5SplitView, SelectionIsMirroredInEveryPane)
{
    SplitViewWindow window(manyLines(20));
    pane(window, 0)->doSplit();
    pane(window, 0)->doSplit();
    window.settle();
    Vx5TextView *top = window.textView(0);
    // A split gives the focus to the new pane, so it is brought back here and its event handled
    // before the top pane changes the selection.
    top->setFocus();
    QApplication::processEvents();
    top->setSelectedRanges({Range{5, 4}});
    window.settle();
    for (int index = 1; index < 3; ++index)
        EXPECT_EQ(window.textView(index)->selectedRanges(), (QVector<Range>{Range{5, 4}})) << index;
}

TEST(Vx5SplitView, HorizontalScrollingIsShared)
{
    FakeDocument document;
    document.widthMode = 3; // no wrapping: one very long line scrolls sideways
    SplitViewWindow window(QString(4000, u'x'), &document);
    pane(window, 0)->doSplit();
    window.settle();
    QScrollBar *bottomBar = window.textView(1)->horizontalScrollBar();
    // If the range were 100 or less, setValue(100) could be cut or change nothing, and the
    // comparison would prove little.
    ASSERT_GT(bottomBar->maximum(), 100);
    const int verticalBefore = window.textView(0)->verticalScrollBar()->value();
    bottomBar->setValue(100);
    EXPECT_EQ(window.textView(0)->horizontalScrollBar()->value(), 100);
    // Sideways scrolling is shared, but the vertical position stays each pane's own.
    EXPECT_EQ(window.textView(0)->verticalScrollBar()->value(), verticalBefore);
}

TEST(Vx5SplitView, ZoomPopUpShowsTheDocumentFactorAndAppliesAChoice)
{
    FakeDocument document;
    // The factor is the inverse of the percentage shown: 1 / 0.5 is 200 % and 1 / 0.8 is 125 %.
    document.scale = 0.5f;
    SplitViewWindow window("zoom", &document);
    ScalePopUpButton *menu = pane(window, 0)->textScrollView()->scaleMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->currentText(), "200%");
    EXPECT_EQ(menu->itemText(5), "125%");
    EXPECT_EQ(menu->itemText(9), "250%");
    // QComboBox sends this signal for a choice by the user but not for setCurrentIndex, so it is
    // sent by hand.
    emit menu->activated(5);
    EXPECT_FLOAT_EQ(document.scale, 0.8f);
    EXPECT_NEAR(window.textView()->scaleFactor(), 0.8, 1e-6);
    // 0.503 is about 199 % and still selects 200 %, so small rounding in the factor does no harm.
    // The 0.7 below, about 143 %, leaves the menu as it was.
    window.splitView()->selectScaleMenuItemOfScale(0.503f);
    EXPECT_EQ(menu->currentText(), "200%");
    window.splitView()->selectScaleMenuItemOfScale(0.7f);
    EXPECT_EQ(menu->currentText(), "200%");
}

TEST(Vx5SplitView, ZoomInWindowModeRewrapsToTheViewport)
{
    SplitViewWindow window("wrap");
    Vx5SingleTextView *only = pane(window, 0);
    window.splitView()->changeScale(0.5f);
    const double viewport = only->textView()->viewport()->width();
    // At 200 % half as much text fits: a viewport 600 wide gives lines of 300 in text points.
    EXPECT_NEAR(only->lineGeometry().lineLength, viewport * 0.5, 1.0);
    EXPECT_TRUE(only->textContainer()->widthTracksTextView());
}

TEST(Vx5SplitView, DocumentWidthModes)
{
    FakeDocument document;
    document.widthMode = 3;
    SplitViewWindow window("width", &document);
    Vx5SingleTextView *only = pane(window, 0);
    EXPECT_FALSE(only->textContainer()->wraps());
    // The second argument is the mode: 0 holds lines at the given width whatever the window's
    // size, 3 turns wrapping off.
    window.splitView()->changeDocumentWidth(500, 0);
    EXPECT_DOUBLE_EQ(only->textContainer()->width(), 500);
    EXPECT_FALSE(only->textContainer()->widthTracksTextView());
    document.widthMode = 0;
    document.width = 500;
    // The document now says mode 0, yet the arguments decide: mode 3 stops the wrapping and the
    // 900 does not bring it back.
    window.splitView()->changeDocumentWidth(900, 3);
    EXPECT_FALSE(only->textContainer()->wraps());
}

TEST(Vx5SplitView, MessagesShowOnlyInTheBottomPane)
{
    SplitViewWindow window("abc");
    pane(window, 0)->doSplit();
    window.splitView()->displayShortMessage("Saved", Qt::red);
    EXPECT_EQ(pane(window, 1)->textScrollView()->shortMessageField()->text(), "Saved");
    // The upper pane has no message field at all, so callers have to check for null.
    EXPECT_EQ(pane(window, 0)->textScrollView()->shortMessageField(), nullptr);
}

TEST(Vx5SplitView, NumberMenuShowsParagraphNumbers)
{
    SplitViewWindow window("abc");
    window.splitView()->setNumberVisible(false);
    // The flag is cleared in the document as well, so both sides start with hidden numbers and the
    // menu choice has to bring them back.
    window.document().numberVisible = false;
    window.splitView()->numberMenuSelected(1);
    // The choice is written to the document besides being applied to the panes.
    EXPECT_EQ(window.document().lineNumberMode, 1);
    EXPECT_TRUE(window.splitView()->numberVisible());
    EXPECT_EQ(window.splitView()->numberMode(), 1);
}

TEST(Vx5SplitView, SetRulerVisibleTouchesOnlyTheTopPane)
{
    SplitViewWindow window("abc");
    pane(window, 0)->doSplit();
    pane(window, 0)->doSplit();
    window.splitView()->setRulerVisible(true);
    EXPECT_TRUE(window.textView(0)->rulerVisible());
    EXPECT_FALSE(window.textView(1)->rulerVisible());
    EXPECT_FALSE(window.textView(2)->rulerVisible());
    // One visible ruler, in the top pane, is enough for the split view to report true.
    EXPECT_TRUE(window.splitView()->rulerVisible());
}
