// The Print pane and the print dialog's options tab, driven as the user drives them: items
// chosen and boxes clicked; checked by what the settings hold and what the other view shows.
#include "support/PlainDocumentFixture.h"

#include "document/Vx5PrintAccessoryView.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/UserDefaults.h"
#include "prefs/Vx5PrintPrefView.h"
#include "prefs/Vx6PrefController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>

#include <memory>

using platform::UserDefaults;

namespace {

// The pane and the print tab are built without being handed a store, so the tests look at the
// shared one to see what they wrote.
UserDefaults &printSettings()
{
    return UserDefaults::standard();
}

// Opens the pop-up and picks the item as a person does.
void pick(QComboBox *popup, int index)
{
    // Setting the index in code does not emit activated(), which Qt keeps for a choice made by the
    // user, so it is sent by hand. The index is set first so that a slot reading the current item
    // sees the new one.
    popup->setCurrentIndex(index);
    emit popup->activated(index);
}

class PrintPane : public PlainDocumentFixture
{
protected:
    void SetUp() override
    {
        PlainDocumentFixture::SetUp();
        // The pane is built after the base fixture is ready and, in TearDown, destroyed before the
        // base is taken down, so it never outlives what the base provides.
        m_pane = std::make_unique<Vx5PrintPrefView>(Vx6PrefController::sharedPrefsController());
        m_pane->show();
    }
    void TearDown() override
    {
        m_pane.reset();
        PlainDocumentFixture::TearDown();
    }
    std::unique_ptr<Vx5PrintPrefView> m_pane;
};

TEST_F(PrintPane, TheAutoScalePopUpOffersPercentagesAndNoLimit)
{
    QComboBox *popup = m_pane->popPrintAutoScale();
    QStringList titles;
    QList<int> tags;
    for (int item = 0; item < popup->count(); ++item) {
        titles << popup->itemText(item);
        // The tags are whole percentages, with 0 standing for no limit. Other tests find items by
        // tag, so they do not depend on an item's position.
        tags << popup->itemData(item).toInt();
    }
    EXPECT_EQ(tags, QList<int>({100, 90, 80, 70, 60, 50, 0}));
    EXPECT_EQ(titles.last(), QStringLiteral("No Limit"));
    EXPECT_EQ(popup->currentIndex(), 0); // the factory 1.0
}

TEST_F(PrintPane, TheFactoryValueRemovesTheKeyAndOthersAreStored)
{
    QComboBox *popup = m_pane->popPrintAutoScale();
    // The tag is a percentage but the setting is a fraction: 50 is stored as 0.5. Picking 100
    // means 1.0, the factory value, so the key is removed instead of being written.
    pick(popup, popup->findData(50));
    EXPECT_DOUBLE_EQ(
        printSettings().persistentDomain().value(settingskey::printAutoScaleLimit).toDouble(), 0.5);
    pick(popup, popup->findData(100));
    EXPECT_FALSE(printSettings().hasUserValue(settingskey::printAutoScaleLimit));
    pick(m_pane->popPrintColors(), 2);
    EXPECT_EQ(printSettings().integerForKey(settingskey::printColorMode), 2);
    pick(m_pane->popPrintColors(), 0);
    EXPECT_FALSE(printSettings().hasUserValue(settingskey::printColorMode));
    // The box starts out checked. The first click stores an explicit false; the second returns to
    // the factory value and so removes the key.
    m_pane->chkboxWrapLines()->click();
    EXPECT_FALSE(printSettings().boolForKey(settingskey::printWrapsLines));
    m_pane->chkboxWrapLines()->click();
    EXPECT_FALSE(printSettings().hasUserValue(settingskey::printWrapsLines));
}

TEST_F(PrintPane, AStoredLimitWithoutAnItemSelectsNone)
{
    // 0.33 would be 33 percent, which no item offers, so nothing is selected rather than the
    // nearest item. The value is written behind the pane's back, hence the explicit refresh.
    printSettings().setDouble(settingskey::printAutoScaleLimit, 0.33);
    m_pane->dispCurrentStates();
    EXPECT_EQ(m_pane->popPrintAutoScale()->currentIndex(), -1);
}

TEST_F(PrintPane, ThePrintTabAndThePaneFollowEachOther)
{
    // Both views are alive at once and neither is refreshed by hand, so a change in one has to
    // reach the other by itself. It is tried in both directions, with boxes and with pop-ups.
    Vx5PrintAccessoryView tab;
    tab.show();
    EXPECT_TRUE(m_pane->chkboxPrintHeader()->isChecked());
    tab.chkboxHeader()->click();
    EXPECT_FALSE(printSettings().boolForKey(settingskey::printHeader));
    EXPECT_FALSE(m_pane->chkboxPrintHeader()->isChecked());
    m_pane->chkboxPrintHeader()->click();
    EXPECT_TRUE(tab.chkboxHeader()->isChecked());
    pick(m_pane->popPrintNumbers(), 2);
    EXPECT_EQ(tab.popNumbers()->currentIndex(), 2);
    pick(tab.popColors(), 1);
    EXPECT_EQ(m_pane->popPrintColors()->currentIndex(), 1);
}

TEST_F(PrintPane, RevertRemovesTheSevenKeys)
{
    const char *keys[] = {settingskey::printColorMode,      settingskey::printNumberMode,
                          settingskey::printAutoScaleLimit, settingskey::printInvisibles,
                          settingskey::printHeader,         settingskey::printFooter,
                          settingskey::printWrapsLines};
    printSettings().setInteger(settingskey::printColorMode, 1);
    printSettings().setInteger(settingskey::printNumberMode, 2);
    printSettings().setDouble(settingskey::printAutoScaleLimit, 0.5);
    printSettings().setBool(settingskey::printInvisibles, true);
    printSettings().setBool(settingskey::printHeader, false);
    printSettings().setBool(settingskey::printFooter, false);
    printSettings().setBool(settingskey::printWrapsLines, false);
    // The tab is made after the footer was switched off and before the revert. Its footer box
    // being checked at the end therefore shows that the revert reaches the open views as well as
    // the store.
    Vx5PrintAccessoryView tab;
    m_pane->reverToDefaultSetting(nullptr);
    for (const char *key : keys)
        EXPECT_FALSE(printSettings().hasUserValue(key)) << key;
    EXPECT_TRUE(tab.chkboxFooter()->isChecked());
    EXPECT_EQ(m_pane->popPrintAutoScale()->currentIndex(), 0);
}

} // namespace
