// The scroll area of the pages: its controls, its scroll steps, and when it writes the autosave
// copy.
#include "pageview/PageStrip.h"
#include "platform/TickClock.h"
#include "platform/text/PageFlow.h"
#include "views/ScalePopUpButton.h"
#include "views/Vx5SingleTextView.h"
#include "views/Vx5TextScrollView.h"

#include "PageViewFixture.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QScrollBar>

namespace {

Vx5TextScrollView *scrollViewOf(Vx5Document *document)
{
    return document->splitView()->firstTextView()->textScrollView();
}

class PageScrollView : public PageViewFixture
{
};

TEST_F(PageScrollView, PagesHaveTheRulerButtonAndTheZoomEditAndMessageControlsButNoSplit)
{
    Vx5Document *document = openInPageView(lines(10).toUtf8());
    ASSERT_TRUE(document);
    Vx5TextScrollView *controls = scrollViewOf(document);
    QWidget *window = document->window();
    EXPECT_TRUE(controls->rulerButton()->isVisibleTo(window));
    EXPECT_FALSE(controls->splitButton()->isVisibleTo(window));
    EXPECT_FALSE(controls->colapseButton()->isVisibleTo(window));
    ASSERT_TRUE(controls->scaleMenu());
    EXPECT_TRUE(controls->scaleMenu()->isVisibleTo(window));
    EXPECT_TRUE(controls->editingButton()->isVisibleTo(window));
    EXPECT_TRUE(controls->shortMessageField()->isVisibleTo(window));
    EXPECT_EQ(textView(document)->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // Tiling again (as a change of orientation or ruler does) keeps them so.
    controls->tile();
    EXPECT_FALSE(controls->splitButton()->isVisibleTo(window));
    // The window view splits again.
    EXPECT_TRUE(menudriving::choose(document, menutag::view::wrapToPageOrWindow));
    EXPECT_TRUE(controls->splitButton()->isVisibleTo(window));
    EXPECT_TRUE(controls->colapseButton()->isVisibleTo(window));
}

TEST_F(PageScrollView, TheZoomPopUpZoomsThePages)
{
    Vx5Document *document = openInPageView(lines(10).toUtf8());
    ASSERT_TRUE(document);
    ScalePopUpButton *zoom = scrollViewOf(document)->scaleMenu();
    ASSERT_TRUE(zoom);
    const int item = zoom->findText(QStringLiteral("200%"));
    ASSERT_GE(item, 0);
    // Setting the index from code does not emit activated, which Qt keeps for a user's choice, so
    // the test emits it by hand.
    zoom->setCurrentIndex(item);
    emit zoom->activated(item); // as a click on the item ends
    eventloopwaits::queuedEventsHandled();
    // The scale factor counts strip units per screen pixel: 200% is 1 / 2 = 0.5, and a strip 1000
    // units high fills a frame 2000 high.
    EXPECT_FLOAT_EQ(document->scaleFactor(), 0.5f);
    EXPECT_NEAR(textView(document)->geometry().frame().height(),
                document->pageStrip()->boundsSize().height() / 0.5, 2);
}

struct StepCase
{
    // Becomes the end of the test's name as it stands, so it may hold only letters, digits and
    // underscores.
    const char *name;
    int unit;
    double fontSize;
    double lineSpace;
    int step;     // the scroll bar's step, whole pixels
    int slowStep; // while something is dragged over the pages
};

class PageScrollSteps : public PageViewFixture, public ::testing::WithParamInterface<StepCase>
{
};

TEST_P(PageScrollSteps, FollowTheUnitFontAndSpacingAndHalveDuringADrag)
{
    const StepCase &row = GetParam();
    auto &defaults = platform::UserDefaults::standard();
    // These must be stored before the document opens with them; the font size replaces the 14 that
    // the fixture's SetUp has put there.
    defaults.setInteger(QStringLiteral("Vx5VerticalScrollUnit"), row.unit);
    defaults.setDouble(QStringLiteral("Vx5PlainFontSize"), row.fontSize);
    defaults.setDouble(QStringLiteral("Vx5LineSpace"), row.lineSpace);
    Vx5Document *document = openInPageView(lines(200).toUtf8());
    ASSERT_TRUE(document);
    Vx5TextView *view = textView(document);
    EXPECT_EQ(view->verticalScrollBar()->singleStep(), row.step);

    // The enter event keeps only a pointer to this data, which therefore has to outlive the drag.
    QMimeData dragged;
    dragged.setText(QStringLiteral("dragged words"));
    const QPoint over = view->viewport()->rect().center();
    QDragEnterEvent enter(over, Qt::CopyAction, &dragged, Qt::LeftButton, {});
    QApplication::sendEvent(view->viewport(), &enter);
    EXPECT_EQ(view->verticalScrollBar()->singleStep(), row.slowStep);
    QDragLeaveEvent leave;
    QApplication::sendEvent(view->viewport(), &leave);
    EXPECT_EQ(view->verticalScrollBar()->singleStep(), row.step);
}

// The drag's step is half the unrounded step, rounded afterwards: 21.2 / 2 = 10.6 gives 11, while
// halving the whole 21 by integer division would give 10. The last row tries a unit other than 0,
// 1 and 2.
INSTANTIATE_TEST_SUITE_P(Units, PageScrollSteps,
                         ::testing::Values(StepCase{"unit0", 0, 12, 2, 10, 5},  // 10.4, 5.2
                                           StepCase{"unit1", 1, 12, 2, 21, 11}, // 21.2, 10.6
                                           StepCase{"unit2", 2, 12, 2, 40, 20}, // 40.4, 20.2
                                           StepCase{"otherUnit", 7, 12, 2, 12, 6}),
                         [](const ::testing::TestParamInfo<StepCase> &info) {
                             return std::string(info.param.name);
                         });

// The autosave copy waits for three quiet seconds and for the input method's text to be
// committed, on pages as in the window view.
struct AutosaveCase
{
    const char *name;
    // Ticks since the last key, 60 to a second: 180 is just three seconds and still too early, 181
    // is past them.
    int quietTicks;
    bool markedText;
    bool written;
};

class PageAutosave : public PageViewFixture, public ::testing::WithParamInterface<AutosaveCase>
{
protected:
    void SetUp() override
    {
        PageViewFixture::SetUp();
        auto &defaults = platform::UserDefaults::standard();
        defaults.setBool(QStringLiteral("Vx5AutoSaveMode"), true);
        defaults.setInteger(QStringLiteral("Vx5AutoSaveInterval"), 5);
        // With the clock manual, time stands still until the test moves it, so the ticks between
        // the last key and spendTime are exact.
        platform::TickClock::setManual(true);
        platform::TickClock::set(20000);
    }
    void TearDown() override
    {
        PageViewFixture::TearDown();
        // The clock setting is static and outlives the test, so it goes back here, after the
        // fixture has closed down under the manual clock.
        platform::TickClock::setManual(false);
    }
};

TEST_P(PageAutosave, WaitsForQuietAndCommittedText)
{
    const AutosaveCase &row = GetParam();
    Vx5Document *document = openInPageView(lines(100).toUtf8());
    ASSERT_TRUE(document);
    Vx5TextView *view = textView(document);
    view->setFocus();
    // page(1) is the second page, so the text has to fill more than one. The glyph index serves as
    // a character index here.
    view->setSelectedRange(
        platform::Range{document->pageStrip()->flow()->page(1).glyphRange.location, 0});
    QTest::keyClicks(view, QStringLiteral("abcdefgh"));
    if (row.markedText) {
        // Text in the preedit argument with no commit string leaves the input method's composition
        // open, which is what the marked row needs.
        QInputMethodEvent compose(QStringLiteral("にほ"), {});
        QApplication::sendEvent(view, &compose);
        ASSERT_TRUE(view->hasMarkedText());
    }
    platform::TickClock::advance(row.quietTicks);
    view->spendTime();
    // Both signs must agree: a written copy leaves backup info and a key count of 0; without one
    // the info is null and the typed keys still count.
    EXPECT_EQ(document->backupInfo() != nullptr, row.written);
    EXPECT_EQ(document->keyStrokesAfterBackup() == 0, row.written);
}

// The second and third rows each change one thing in the first, a tick less or open input text, so
// a refusal has one cause.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageAutosave,
    ::testing::Values(AutosaveCase{"afterThreeQuietSeconds", 181, false, true},
                      AutosaveCase{"notWithinThreeSecondsOfAKey", 180, false, false},
                      AutosaveCase{"notWithUncommittedInput", 181, true, false}),
    [](const ::testing::TestParamInfo<AutosaveCase> &info) {
        return std::string(info.param.name);
    });

} // namespace
