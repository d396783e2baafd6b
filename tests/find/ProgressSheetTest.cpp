/*
 * Checks the estimate of progress and remaining time, and the sheet that shows both on a window.
 * The sheet reads its time from a clock that the fixture replaces, so tests advance a number
 * instead of waiting. A test makes the sheet, sets the total and index of steps, then sends
 * reports and reads back the text and the indicator. The clock and the activity probe are set on
 * the class, not on one sheet, so the fixture resets them after each test.
 */
#include "find/ProgressEstimate.h"
#include "find/Vx5ProgressSheet.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

// The overall share is (done + fraction) / total, and the remaining time is elapsed * (1 - share)
// / share. One of four after 4 s gives 0.25 and 4 * 0.75 / 0.25 = 12. A share of 0 is raised to
// 0.01, so 2 s gives 2 * 0.99 / 0.01 = 198 and not a division by zero. A total of 0 counts as 1.
TEST(ProgressEstimate, RemainingSecondsFromTheRateSoFar)
{
    const struct
    {
        const char *name;
        int done, total;
        double fraction, elapsed, overall;
        int remaining;
    } cases[] = {
        {"four pairs, one done after 4 s", 1, 4, 0.0, 4.0, 0.25, 12},
        {"the first report shows a sliver", 0, 1, 0.0, 2.0, 0.01, 198},
        {"half of one step", 0, 1, 0.5, 3.0, 0.5, 3},
        {"all done: nothing remains", 0, 1, 1.0, 9.0, 1.0, 0},
        {"a step count of 0 divides by nothing", 0, 0, 0.5, 1.0, 0.5, 1},
    };
    for (const auto &row : cases) {
        const ProgressEstimate estimate =
            estimateProgress(row.done, row.total, row.fraction, row.elapsed);
        EXPECT_DOUBLE_EQ(estimate.fraction, row.overall) << row.name;
        EXPECT_EQ(estimate.remainingSeconds, row.remaining) << row.name;
    }
}

class ProgressSheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock captures the fixture, so it must be set before a sheet is made and taken away
        // before the fixture is gone.
        Vx5ProgressSheet::setClock([this] { return m_seconds; });
        m_window = std::make_unique<QWidget>();
        m_window->resize(500, 400);
        m_window->show();
        m_window->activateWindow();
        // Reports are dropped while the application is inactive, so tests that set no probe start
        // from a window that is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }
    void TearDown() override
    {
        // A test may have ended the sheet itself, in which case the QPointer can be null. Deferred
        // deletions are then flushed by hand, as no event loop is running, and before the parent
        // window goes.
        if (m_sheet)
            m_sheet->done();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_window.reset();
        Vx5ProgressSheet::setClock(nullptr);
        Vx5ProgressSheet::setActivityProbe(nullptr);
    }
    Vx5ProgressSheet *makeSheet(int total)
    {
        m_sheet = new Vx5ProgressSheet(m_window.get(), QStringLiteral("Multi-Replace"));
        m_sheet->setMultiReplaceTotal(total);
        m_sheet->setMultiReplaceIndex(0);
        return m_sheet;
    }
    // Found by its label, as the sheet hands out no button; null when no button has that text.
    QPushButton *cancelButton() const
    {
        for (QPushButton *button : m_sheet->progressWindow()->findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("Cancel"))
                return button;
        return nullptr;
    }

    // The time the sheet sees, in seconds. Just the differences matter, not the starting value.
    double m_seconds = 100.0;
    std::unique_ptr<QWidget> m_window;
    QPointer<Vx5ProgressSheet> m_sheet;
};

TEST_F(ProgressSheetTest, IsUpOnItsWindowAtOnce)
{
    makeSheet(1);
    QWidget *sheet = m_sheet->progressWindow();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->parentWidget(), m_window.get());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(m_sheet->titleText(), QStringLiteral("Multi-Replace"));
    // No report has come yet, so there is no share to show.
    EXPECT_FALSE(m_sheet->isIndicatorDeterminate());
}

TEST_F(ProgressSheetTest, ShowsTheSecondsRemaining)
{
    makeSheet(4);
    m_seconds += 4.0;
    m_sheet->setMultiReplaceIndex(1);
    m_sheet->setProgress(0.0, QStringLiteral("3 Replaced."));
    EXPECT_EQ(m_sheet->remainingText(), QStringLiteral("(12sec remaining)"));
    EXPECT_EQ(m_sheet->descriptionText(), QStringLiteral("3 Replaced."));
    EXPECT_TRUE(m_sheet->isIndicatorDeterminate());
    EXPECT_NEAR(m_sheet->indicatorValue(), 0.25, 0.001);

    // At the end no count is shown, not a zero.
    m_sheet->setMultiReplaceIndex(3);
    // Index 3 with the last step complete is (3 + 1) / 4, the whole run.
    m_sheet->setProgress(1.0, QStringLiteral("9 Replaced."));
    EXPECT_EQ(m_sheet->remainingText(), QString());
    EXPECT_NEAR(m_sheet->indicatorValue(), 1.0, 0.001);
}

// With the share raised to 0.01, half a second gives 0.5 * 0.99 / 0.01 = 49.5, shown as 50.
TEST_F(ProgressSheetTest, TheFirstReportShowsASliver)
{
    makeSheet(1);
    m_seconds += 0.5;
    m_sheet->setProgress(0.0, QStringLiteral("1 Replaced."));
    EXPECT_NEAR(m_sheet->indicatorValue(), 0.01, 0.001);
    EXPECT_EQ(m_sheet->remainingText(), QStringLiteral("(50sec remaining)"));
}

TEST_F(ProgressSheetTest, CancelOnlyForSeveralSteps)
{
    makeSheet(1);
    EXPECT_FALSE(m_sheet->isCancelButtonShown());
    m_sheet->done();

    makeSheet(2);
    EXPECT_TRUE(m_sheet->isCancelButtonShown());
    QTest::mouseClick(cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(m_sheet->isCanceled());
    // Setting the total begins a new run, which clears the earlier cancel.
    m_sheet->setMultiReplaceTotal(2);
    EXPECT_FALSE(m_sheet->isCanceled());
    m_sheet->hideCancelButton();
    EXPECT_FALSE(m_sheet->isCancelButtonShown());
}

// The sheet window is given up at once, but the controller lives on until its deferred deletion is
// processed. A late report in between must be harmless and change nothing.
TEST_F(ProgressSheetTest, DoneEndsTheSheetAndTheController)
{
    makeSheet(1);
    QPointer<QWidget> sheet = m_sheet->progressWindow();
    m_sheet->done();
    EXPECT_EQ(m_sheet->progressWindow(), nullptr);
    EXPECT_FALSE(sheet && sheet->isVisible());
    m_sheet->setProgress(0.5, QStringLiteral("late"));
    EXPECT_NE(m_sheet->descriptionText(), QStringLiteral("late"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_sheet.isNull());
    EXPECT_TRUE(sheet.isNull());
}

TEST_F(ProgressSheetTest, ReportsWhileInactiveAreDropped)
{
    bool active = true;
    Vx5ProgressSheet::setActivityProbe([&active] { return active; });
    makeSheet(1);
    m_sheet->setProgress(0.25, QStringLiteral("1 Replaced."));
    active = false; // another application comes forward
    // Dropped, not kept for later: text and indicator stay at the first report until another one
    // is sent after the application is active again.
    m_sheet->setProgress(0.75, QStringLiteral("3 Replaced."));
    EXPECT_EQ(m_sheet->descriptionText(), QStringLiteral("1 Replaced."));
    EXPECT_NEAR(m_sheet->indicatorValue(), 0.25, 0.001);

    active = true;
    m_sheet->setProgress(0.75, QStringLiteral("3 Replaced."));
    EXPECT_EQ(m_sheet->descriptionText(), QStringLiteral("3 Replaced."));
    EXPECT_NEAR(m_sheet->indicatorValue(), 0.75, 0.001);
}
