// The flag panel of Convert Width, opened from the button beside the flag field of the
// action's settings: what it shows for a flag, what Reset, Cancel and Set do.
#include "actions/zenfold/ParamButton.h"
#include "actions/zenfold/Vx5ZenHanManager.h"
#include "actions/zenfold/ZenfoldAction.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace zenfold;

// Works on the action's real settings widget: a test puts a flag into the field, clicks the button
// and then operates the panel that opens.
class ZenfoldFlagPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_settings.reset(m_action.settingsWidget());
        m_field = m_settings->findChild<QLineEdit *>(QStringLiteral("paramField"));
        m_button = m_settings->findChild<ParamButton *>();
        ASSERT_TRUE(m_field && m_button);
    }

    // A test may end with its panel still open. Cancelling closes it, and the deferred deletions
    // are run by hand, since no event loop does so here, while the settings widget still exists.
    void TearDown() override
    {
        if (Vx5ZenHanManager *manager = m_button->openManager())
            manager->cancelClicked();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The text goes in before the click because the panel takes its flag from the field when it
    // opens.
    Vx5ZenHanManager *openPanelOn(const QString &flagText)
    {
        m_field->setText(flagText);
        QTest::mouseClick(m_button, Qt::LeftButton);
        return m_button->openManager();
    }

    // Needs an open panel, since openManager() is used without a check.
    QCheckBox *box(const QString &name) const
    {
        return m_button->openManager()->panel()->findChild<QCheckBox *>(name);
    }
    // Tags 1 to 3 stand for bits 61 to 63 of the flag: a leading digit 6, binary 0110, turns on
    // boxes 1 and 2. Box 3 is the one that governs the symbol boxes.
    QCheckBox *classBox(int tag) const { return box(QStringLiteral("charsMatrix%1").arg(tag)); }
    // The tag is the bit number counted from the low end: a flag ending in 5, binary 101, checks
    // boxes 0 and 2.
    QCheckBox *symbolBox(int tag) const { return box(QStringLiteral("marksMatrix%1").arg(tag)); }

    void click(const char *buttonName)
    {
        auto *button = m_button->openManager()->panel()->findChild<QPushButton *>(
            QString::fromLatin1(buttonName));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    ZenfoldAction m_action;
    std::unique_ptr<QWidget> m_settings;
    QLineEdit *m_field = nullptr;
    ParamButton *m_button = nullptr;
};

TEST_F(ZenfoldFlagPanel, OnlyTheSymbolsBitShowsTheSymbolsBoxOnAndEverySymbolEnabledAndOff)
{
    // The leading 8 is binary 1000, so bit 63 is the only one set.
    Vx5ZenHanManager *manager = openPanelOn(QStringLiteral("8000000000000000"));
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->panel()->isVisible());
    EXPECT_TRUE(classBox(3)->isChecked());
    for (int tag = 0; tag < 3; ++tag)
        EXPECT_FALSE(classBox(tag)->isChecked()) << tag;
    for (int tag = 0; tag < 39; ++tag) {
        EXPECT_TRUE(symbolBox(tag)->isEnabled()) << tag;
        EXPECT_FALSE(symbolBox(tag)->isChecked()) << tag;
    }
    EXPECT_EQ(symbolBox(0)->text(), QStringLiteral("Space"));
    EXPECT_EQ(symbolBox(1)->text(), QStringLiteral("！")); // the full-width list converts to half
}

TEST_F(ZenfoldFlagPanel, SymbolsOffDisablesTheSymbolBoxesAndKeepsTheirBits)
{
    openPanelOn(QStringLiteral("8000000000000005"));
    QTest::mouseClick(classBox(3), Qt::LeftButton);
    EXPECT_FALSE(symbolBox(0)->isEnabled());
    EXPECT_TRUE(symbolBox(0)->isChecked());
    EXPECT_TRUE(symbolBox(2)->isChecked());
    // Only the top bit has gone from 8000000000000005; the symbol bits 4 + 1 remain although their
    // boxes are disabled.
    EXPECT_EQ(m_button->openManager()->flag(), quint64(5));
    QTest::mouseClick(classBox(3), Qt::LeftButton);
    EXPECT_TRUE(symbolBox(0)->isEnabled());
    EXPECT_TRUE(symbolBox(0)->isChecked());
    EXPECT_FALSE(symbolBox(1)->isChecked());
    EXPECT_TRUE(symbolBox(2)->isChecked());
}

TEST_F(ZenfoldFlagPanel, ResetShowsTheOpeningFlag)
{
    openPanelOn(QStringLiteral("6000000000000000"));
    // One box goes on and the other off, so Reset has to undo a change in each direction.
    QTest::mouseClick(classBox(0), Qt::LeftButton);
    QTest::mouseClick(classBox(1), Qt::LeftButton);
    EXPECT_TRUE(classBox(0)->isChecked());
    click("reset");
    EXPECT_FALSE(classBox(0)->isChecked());
    EXPECT_TRUE(classBox(1)->isChecked());
    EXPECT_TRUE(classBox(2)->isChecked());
    EXPECT_EQ(m_button->openManager()->flag(), quint64(0x6000000000000000));
}

TEST_F(ZenfoldFlagPanel, CancelKeepsTheFieldAndEnablesTheButtonAgain)
{
    openPanelOn(QStringLiteral("6000000000000000"));
    // While the panel is open the button cannot be used to open a second one.
    EXPECT_FALSE(m_button->isEnabled());
    // A change is made first, so that a Cancel which wrote the flag would alter the field.
    QTest::mouseClick(classBox(0), Qt::LeftButton);
    click("cancel");
    EXPECT_EQ(m_field->text(), QStringLiteral("6000000000000000"));
    EXPECT_TRUE(m_button->isEnabled());
    // The manager is deleted later, not inside the click, so openManager() is null only after the
    // pending deletions have run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_button->openManager(), nullptr);
}

TEST_F(ZenfoldFlagPanel, SetWritesSixteenDigitsWithLeadingZerosAndTheRunTakesThem)
{
    openPanelOn(QStringLiteral("0"));
    // Symbol boxes are disabled while box 3 is off. It is switched on to reach symbol 0 and then
    // off again, which leaves bit 0 alone: the value 1, written with fifteen leading zeros.
    QTest::mouseClick(classBox(3), Qt::LeftButton);
    QTest::mouseClick(symbolBox(0), Qt::LeftButton);
    QTest::mouseClick(classBox(3), Qt::LeftButton);
    click("set");
    EXPECT_EQ(m_field->text(), QStringLiteral("0000000000000001"));
    EXPECT_TRUE(m_button->isEnabled());
    EXPECT_EQ(m_action.parameters().value("convFlag").toString(),
              QStringLiteral("0000000000000001"));
    EXPECT_EQ(m_action.convFlag(), QStringLiteral("0000000000000001"));
}

TEST_F(ZenfoldFlagPanel, ClosingThePanelByItsFrameIsACancel)
{
    Vx5ZenHanManager *manager = openPanelOn(QStringLiteral("4000000000000000"));
    manager->panel()->close();
    EXPECT_TRUE(m_button->isEnabled());
    EXPECT_EQ(m_field->text(), QStringLiteral("4000000000000000"));
}

TEST_F(ZenfoldFlagPanel, StrayCharactersAndShortTextsParseWithoutComplaint)
{
    openPanelOn(QStringLiteral("xyz4"));
    // The letters that are no hex digits add nothing, and the short text is read as a number, not
    // filled up on the right: 4, not 4000000000000000.
    EXPECT_EQ(m_button->openManager()->flag(), quint64(4));
}
