// The toolbar's small controls: the location control in each unit with its edge cases, the
// radio pair of two buttons, and enabling a box that holds nested boxes.
#include "ToolbarFixture.h"

#include "document/Vx5Document.h"
#include "names/Vx5MenuTags.h"
#include "pageview/PageStrip.h"
#include "platform/SetEnabledSubviews.h"
#include "platform/Sound.h"
#include "platform/text/PageFlow.h"
#include "support/RowNames.h"
#include "views/Vx5TextView.h"
#include "windows/Vx5RulerGaugeView.h"
#include "windows/Vx5TwoButtonsView.h"
#include "windows/Vx5locationPopUpButton.h"
#include "windows/Vx6ToolbarIdentifiers.h"
#include "windows/Vx6WindowController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace ids = Vx6ToolbarIdentifiers;
using platform::Range;

namespace {

// Its lines start at 0, 11 and 18 and the whole is 24 characters long. The caret positions in the
// tables below are worked out from these numbers.
const QString kText = QStringLiteral("first line\nsecond\nthird\n");

class LocationControl : public ToolbarFixture
{
protected:
    void SetUp() override
    {
        ToolbarFixture::SetUp();
        // Chosen before the document opens, so that its window's toolbar has the location control
        // that is fetched below.
        useItems({ids::Location});
        document = openDocument(true, kText);
        document->setLineNumberMode(0); // counting lines, so layout stays contiguous
        location = document->windowController()->locationField();
        // The recorder is global and captures this fixture, so TearDown() has to take it away
        // before the fixture is destroyed.
        platform::Sound::setRecorder([this](const QString &name) { sounds.append(name); });
    }
    void TearDown() override
    {
        platform::Sound::setRecorder(nullptr);
        ToolbarFixture::TearDown();
    }
    void chooseUnit(int unit)
    {
        // QComboBox sends activated only when the user chooses an entry, not for a change made in
        // code, so the signal is sent by hand after the index is set.
        location->button()->setCurrentIndex(unit);
        emit location->button()->activated(unit);
    }
    void type(const QString &number)
    {
        // With the old number selected, the typed keys replace it instead of being added to it.
        // Return then commits the number.
        location->field()->selectAll();
        QTest::keyClicks(location->field(), number);
        QTest::keyClick(location->field(), Qt::Key_Return);
    }
    qsizetype caret() const { return textViewOf(document)->selectedRange().location; }

    Vx5Document *document = nullptr;
    Vx5locationPopUpButton *location = nullptr;
    QStringList sounds;
};

struct ShowCase
{
    int unit;
    qsizetype caret;
    const char *shown;
};

class LocationShows : public LocationControl, public ::testing::WithParamInterface<ShowCase>
{
};

TEST_P(LocationShows, TheCaretInTheChosenUnit)
{
    const ShowCase &row = GetParam();
    chooseUnit(row.unit);
    textViewOf(document)->setSelectedRange(Range{row.caret, 0});
    // The field follows the caret through the document's lazy update, which is run at once here
    // instead of being waited for.
    runLazyUpdate(document);
    EXPECT_EQ(location->field()->text(), QLatin1String(row.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Units, LocationShows,
    ::testing::Values(ShowCase{0, 0, "1"}, ShowCase{0, 12, "13"}, ShowCase{1, 12, "2"},
                      ShowCase{1, 24, "3"}, // after the final line feed: the last line
                      ShowCase{2, 24, "3"}, ShowCase{2, 0, "1"}),
    [](const ::testing::TestParamInfo<ShowCase> &info) {
        return "unit" + std::to_string(info.param.unit) + "_caret" +
               std::to_string(info.param.caret);
    });

struct MoveCase
{
    int unit;
    const char *typed;
    qsizetype caret;
};

class LocationMoves : public LocationControl, public ::testing::WithParamInterface<MoveCase>
{
};

TEST_P(LocationMoves, TheCaretToTheTypedNumber)
{
    const MoveCase &row = GetParam();
    chooseUnit(row.unit);
    type(QString::fromLatin1(row.typed));
    EXPECT_EQ(caret(), row.caret);
}

INSTANTIATE_TEST_SUITE_P(Units, LocationMoves,
                         ::testing::Values(MoveCase{0, "5", 4}, MoveCase{0, "0", 0},
                                           MoveCase{0, "-3", 0},
                                           MoveCase{0, "999", 24}, // beyond the end: the end
                                           MoveCase{1, "2", 11}, MoveCase{1, "0", 0},
                                           MoveCase{2, "3", 18}, MoveCase{2, "-1", 0}),
                         [](const ::testing::TestParamInfo<MoveCase> &info) {
                             // A minus sign is not allowed in a test name, so "-3" becomes
                             // "Minus3", which also keeps it apart from a row that types 3.
                             const std::string typed = info.param.typed;
                             return "unit" + std::to_string(info.param.unit) + "_typed" +
                                    (typed.starts_with('-') ? "Minus" + typed.substr(1) : typed);
                         });

TEST_F(LocationControl, AStepUpFromLineOneStaysOnLineOne)
{
    chooseUnit(1);
    type(QStringLiteral("2"));
    location->stepBy(1); // towards the start
    EXPECT_EQ(location->field()->text(), QStringLiteral("1"));
    EXPECT_EQ(caret(), 0);
    location->stepBy(1);
    EXPECT_EQ(location->field()->text(), QStringLiteral("1"));
    location->stepBy(-1);
    EXPECT_EQ(location->field()->text(), QStringLiteral("2"));
    EXPECT_EQ(caret(), 11);
}

TEST_F(LocationControl, LinesUnderNonContiguousLayoutShowStarsAndBeep)
{
    // Takes back the mode chosen in SetUp(). Without line counting the layout need not be
    // contiguous, and the check below makes sure of that before the stars are expected.
    document->setLineNumberMode(1);
    ASSERT_TRUE(document->allowsNonContiguousLayout());
    chooseUnit(1);
    EXPECT_EQ(location->field()->text(), QStringLiteral("***"));
    textViewOf(document)->setSelectedRange(Range{5, 0});
    type(QStringLiteral("2"));
    EXPECT_EQ(location->field()->text(), QStringLiteral("***"));
    EXPECT_EQ(sounds, QStringList{QStringLiteral("beep")});
    EXPECT_EQ(caret(), 5);
}

TEST_F(LocationControl, ThePageUnitIsOfferedOnlyInPageView)
{
    // Units 0, 1 and 2. The page unit is a fourth entry, which the next test sees after switching
    // to page view.
    EXPECT_EQ(location->button()->count(), 3);
}

TEST_F(LocationControl, InPageViewThePageUnitShowsAndMovesToPages)
{
    QString text;
    // Enough rows to fill at least three pages, which the test needs in order to type page 3 and
    // then step back into page 2.
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("row %1\n").arg(i);
    textViewOf(document)->insertText(text);
    chooseMenuItem(document, menutag::view::wrapToPageOrWindow);
    pageview::PageStrip *strip = document->pageStrip();
    ASSERT_TRUE(strip);
    ASSERT_GE(strip->numberOfPages(), 3);
    textViewOf(document)->setSelectedRange(Range{0, 0});
    runLazyUpdate(document);
    ASSERT_EQ(location->button()->count(), 4);
    chooseUnit(Vx5locationPopUpButton::Page);
    // Typing a page number puts the caret at the start of that page.
    type(QStringLiteral("3"));
    // The field counts pages from 1 and the flow from 0, so page 3 is page(2). Comparing a glyph
    // position with the caret relies on glyphs and characters having the same numbers in this
    // plain text.
    const qsizetype third = strip->flow()->page(2).glyphRange.location;
    EXPECT_EQ(caret(), third);
    // The field shows the page the caret stands on.
    textViewOf(document)->setSelectedRange(Range{third - 1, 0});
    runLazyUpdate(document);
    EXPECT_EQ(location->field()->text(), QStringLiteral("2"));
    // A page beyond the last goes to the last page.
    type(QStringLiteral("999"));
    EXPECT_EQ(caret(), strip->flow()->page(strip->numberOfPages() - 1).glyphRange.location);
}

TEST_F(LocationControl, AfterATypedMoveTheTextHasTheFocusAgain)
{
    type(QStringLiteral("3"));
    // Typing had put the focus into the field. It may return a little after Return is pressed, so
    // it is waited for.
    EXPECT_TRUE(eventually([this] { return textViewOf(document)->hasFocus(); }));
}

TEST_F(LocationControl, TheRulerGaugeFollowsTheCaretToo)
{
    useItems({ids::Location, ids::RulerGauge});
    // No unit is chosen in this test, so the field counts characters from 1 and caret 14 shows as
    // 15.
    textViewOf(document)->setSelectedRange(Range{14, 0});
    runLazyUpdate(document);
    EXPECT_FALSE(document->windowController()->rulerGaugeView()->valueText().isEmpty());
    EXPECT_EQ(location->field()->text(), QStringLiteral("15"));
}

TEST(TwoButtons, ActAsARadioPairOnlyWhenAsked)
{
    Vx5TwoButtonsView pair;
    pair.leftButton()->setChecked(true);
    // setChecked() alone does not run the click handler, so the handler is called directly, as a
    // click would do after checking the button.
    pair.leftClicked();
    EXPECT_FALSE(pair.rightButton()->isChecked());
    // Both buttons are checked for a moment here, and the handler must clear the other one.
    pair.rightButton()->setChecked(true);
    pair.rightClicked();
    EXPECT_FALSE(pair.leftButton()->isChecked());
    // The right button is still checked from the step before, so with the pairing off a click on
    // the left one must leave it so.
    pair.setRadioAction(false);
    pair.leftButton()->setChecked(true);
    pair.leftClicked();
    EXPECT_TRUE(pair.rightButton()->isChecked());
}

TEST(BoxEnabling, DisablingABoxGreysTheLabelsOfNestedBoxes)
{
    // The only object on the stack. Adding to a layout that is installed on a widget makes that
    // widget the parent, so everything created with new below is deleted along with this box.
    QGroupBox outer;
    auto *outerLayout = new QVBoxLayout(&outer);
    auto *outerLabel = new QLabel(QStringLiteral("Outer"));
    auto *inner = new QGroupBox;
    auto *innerLayout = new QVBoxLayout(inner);
    auto *innerLabel = new QLabel(QStringLiteral("Inner"));
    auto *check = new QCheckBox(QStringLiteral("Option"));
    outerLayout->addWidget(outerLabel);
    outerLayout->addWidget(inner);
    innerLayout->addWidget(innerLabel);
    innerLayout->addWidget(check);
    // Both colours are compared with the label's Active group: greying a label means that its
    // active text colour is replaced by the disabled one.
    const QColor enabled = QPalette().color(QPalette::Active, QPalette::WindowText);
    const QColor disabled = QPalette().color(QPalette::Disabled, QPalette::WindowText);

    platform::setBoxEnabled(&outer, false);
    EXPECT_FALSE(check->isEnabled());
    EXPECT_EQ(innerLabel->palette().color(QPalette::Active, QPalette::WindowText), disabled);
    EXPECT_EQ(outerLabel->palette().color(QPalette::Active, QPalette::WindowText), disabled);
    // The box itself stays enabled; only what it holds is switched off.
    EXPECT_TRUE(outer.isEnabled());

    platform::setBoxEnabled(&outer, true);
    EXPECT_TRUE(check->isEnabled());
    EXPECT_EQ(innerLabel->palette().color(QPalette::Active, QPalette::WindowText), enabled);
}

} // namespace
