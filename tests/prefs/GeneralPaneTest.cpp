// The General pane, used through its controls: what is stored, removed, announced and alerted.
#include "PrefsFixture.h"

#include "document/Vx5Document.h"
#include "platform/NotificationCenter.h"
#include "platform/SpellChecker.h"
#include "platform/UserDefaults.h"
#include "prefs/Vx5GeneralPrefView.h"
#include "prefs/Vx6PrefsWindow.h"
#include "views/Vx5TextView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using TextChecking = platform::TextViewBase::TextChecking;

// Clicks, chooses and types in the General pane, then checks the stored defaults, the change
// notifications, the alerts and the open document. SetUp opens the pane and then starts counting
// notifications; TearDown restores the shared yen swap applier, which a test may replace. A test
// that writes defaults directly calls updatePrefItemByLabel before it looks at the controls, so
// that the pane takes up the new values.
class GeneralPane : public PrefsFixture
{
protected:
    void SetUp() override
    {
        PrefsFixture::SetUp();
        ASSERT_TRUE(openPreferences());
        clickToolBarItem(prefsWindow()->paneAction("General"));
        pane = qobject_cast<Vx5GeneralPrefView *>(activeView());
        ASSERT_TRUE(pane);
        // Registered only after the pane is open, so notifications posted while opening are not in
        // the count.
        platform::NotificationCenter::defaultCenter().addObserver(
            "Vx6PreferencesDidChangeNotification", prefsWindow(),
            [this](const platform::Notification &) { ++notifications; });
    }
    void TearDown() override
    {
        // The applier lives outside the fixture, and YenSwapAppliesAtOnce sets one that refers to
        // a local variable of the test. GoogleTest calls TearDown even after a fatal failure, so
        // the old one comes back either way.
        Vx5GeneralPrefView::yenSwapApplier() = savedApplier;
        PrefsFixture::TearDown();
    }
    QCheckBox *box(const char *name) const { return control<QCheckBox>(name); }
    QComboBox *popUp(const char *name) const { return control<QComboBox>(name); }
    void showTab(const char *identifier)
    {
        QTabWidget *tabs = pane->generalTabView();
        tabs->setCurrentWidget(tabs->findChild<QWidget *>(identifier));
    }

    Vx5GeneralPrefView *pane = nullptr;
    int notifications = 0;
    // The initializer runs when GoogleTest constructs the fixture, anew for each test, so this
    // holds the applier from before the test body can replace it.
    std::function<void(bool)> savedApplier = Vx5GeneralPrefView::yenSwapApplier();
};

TEST_F(GeneralPane, SpellingOnPostsOneNotificationAndTheOpenViewChecksAtOnce)
{
    if (!platform::SpellChecker::shared()->isAvailable())
        GTEST_SKIP() << "no spelling dictionary";
    showTab("Edit");
    QCheckBox *spelling = box("chkBoxContinousSpellChecking");
    ASSERT_TRUE(spelling && spelling->isEnabled());
    EXPECT_FALSE(textView()->isTextCheckingOn(TextChecking::ContinuousSpelling));
    click(spelling);
    EXPECT_EQ(notifications, 1);
    EXPECT_TRUE(defaults().hasUserValue("Vx5ContinuousSpellChecking"));
    EXPECT_TRUE(textView()->isTextCheckingOn(TextChecking::ContinuousSpelling));
    spelling->setChecked(false); // shown stale: the stored value is on already
    click(spelling);
    // The click turns the stale box on, which is what the defaults already hold. Nothing changes,
    // so the count stays at 1; the next click really switches off and makes it 2.
    EXPECT_EQ(notifications, 1);
    click(spelling);
    EXPECT_EQ(notifications, 2);
    EXPECT_FALSE(defaults().hasUserValue("Vx5ContinuousSpellChecking"));
    EXPECT_FALSE(textView()->isTextCheckingOn(TextChecking::ContinuousSpelling));
}

// The document was opened before the click, so its changed flag shows that the setting reaches
// open documents and not just later ones.
TEST_F(GeneralPane, SpaceBetweenJapaneseAndLatinReachesTheOpenDocumentAtOnce)
{
    EXPECT_FALSE(document->settings().smartSeparateJpAndEngFlag);
    click(box("chkBoxSmartJpAndEng"));
    EXPECT_EQ(notifications, 1);
    EXPECT_TRUE(document->settings().smartSeparateJpAndEngFlag);
    click(box("chkBoxSmartJpAndEng"));
    EXPECT_FALSE(document->settings().smartSeparateJpAndEngFlag);
}

TEST_F(GeneralPane, SwitchesWithoutAServiceShowDisabledAndUnchecked)
{
    // The three keys are stored as true first, so an unchecked box must come from the missing
    // service and not from the stored value.
    for (const char *key : {"Vx6_GrammarChecking", "Vx6AutoDataDetection", "Vx6_SmarkLinkEditing"})
        defaults().setBool(key, true);
    Vx6PrefController::sharedPrefsController()->updatePrefItemByLabel("General");
    for (const char *name :
         {"chkBoxGrammarChecking", "chkBoxAutoDataDetection", "chkBoxSmartLinks"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(box(name));
        EXPECT_FALSE(box(name)->isEnabled());
        EXPECT_FALSE(box(name)->isChecked());
    }
    EXPECT_TRUE(box("chkBoxSmartDashes")->isEnabled());
}

// Index 1 is the factory item. Going to 2 stores 2 and alerts once, going back to 1 removes the
// key and alerts a second time, and choosing 1 again changes nothing, so the count stays at 2.
TEST_F(GeneralPane, ScrollPopUpBackToItsFactoryItemRemovesTheKeyAndStillAlerts)
{
    showTab("View");
    QComboBox *scroll = popUp("popScrollSpeed");
    EXPECT_EQ(scroll->currentIndex(), 1);
    choose(scroll, 2);
    EXPECT_EQ(defaults().integerForKey("Vx5VerticalScrollUnit"), 2);
    EXPECT_EQ(alertMessages().size(), 1);
    choose(scroll, 1);
    EXPECT_FALSE(defaults().hasUserValue("Vx5VerticalScrollUnit"));
    ASSERT_EQ(alertMessages().size(), 2);
    EXPECT_TRUE(alertMessages().last().contains("next document"));
    choose(scroll, 1);
    EXPECT_EQ(alertMessages().size(), 2);
}

TEST_F(GeneralPane, RulerCharacterKeepsTheFirstTypedCharacterAndMForNothing)
{
    showTab("View");
    auto *field = control<QLineEdit>("fieldRulerChar");
    ASSERT_TRUE(field);
    struct Case
    {
        QString typed;
        QString stored;
    };
    for (const Case &each : {Case{"abc", "a"}, Case{"", "m"}, Case{"x", "x"}}) {
        SCOPED_TRACE(each.typed.toStdString());
        field->setFocus();
        // Selecting all and pressing Backspace empties the field even in the case that types
        // nothing; Return then ends the edit.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, each.typed);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(defaults().stringForKey("Vx5RulerBaseChar"), each.stored);
        EXPECT_EQ(field->text(), each.stored);
    }
    EXPECT_TRUE(alertMessages().last().contains("next time"));
}

TEST_F(GeneralPane, DatePopUpListsItsDisplayOrderAndStoresTags)
{
    QComboBox *date = popUp("popStampDate");
    QList<int> tags;
    for (int i = 0; i < date->count(); ++i)
        tags.append(date->itemData(i).toInt());
    // An item's tag, not its position, is stored: tag 0 stands at position 3, and choosing
    // position 2 below stores 11.
    EXPECT_EQ(tags, QList<int>({1, 10, 11, 0, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14}));
    EXPECT_EQ(date->itemText(0), QStringLiteral("System Short Date Format"));
    EXPECT_EQ(date->currentIndex(), 3);
    choose(date, 2);
    EXPECT_EQ(defaults().integerForKey("Vx5DateStampType"), 11);
    EXPECT_TRUE(alertMessages().isEmpty());

    defaults().setInteger("Vx5TimeStampType", 10);
    Vx6PrefController::sharedPrefsController()->updatePrefItemByLabel("General");
    EXPECT_EQ(popUp("popStampTime")->currentIndex(), 2);
    defaults().setInteger("Vx5TimeStampType", 99); // no item: the selection stays
    Vx6PrefController::sharedPrefsController()->updatePrefItemByLabel("General");
    EXPECT_EQ(popUp("popStampTime")->currentIndex(), 2);
}

TEST_F(GeneralPane, NonContiguousAlertDefaultButtonSetsParagraphsInTheWindow)
{
    // These values make the layout conflict with the new-document settings, which brings up the
    // alert. Answer 0 changes the line number unit from 0 to 1 and the window type from 1 to 0,
    // and the layout ends up on.
    defaults().setInteger("Vx5NonContiguousLayout", 0);
    defaults().setInteger("Vx5WindowType", 1);
    defaults().setInteger("Vx5LineNumberUnit", 0);
    Vx6PrefController::sharedPrefsController()->updatePrefItemByLabel("General");
    QCheckBox *layout = box("chkBoxNonContiguousLayout");
    EXPECT_FALSE(layout->isChecked());
    // The answer is set before the click, because the alert is shown and answered while the click
    // is handled.
    answerAlerts({0});
    click(layout);
    ASSERT_GE(alertTitles().size(), 1);
    EXPECT_EQ(
        alertTitles().first(),
        QStringLiteral("Non-Contiguous Layout will not work at the current New Document Settings"));
    EXPECT_EQ(defaults().integerForKey("Vx5LineNumberUnit"), 1);
    EXPECT_EQ(defaults().integerForKey("Vx5WindowType"), 0);
    EXPECT_EQ(defaults().integerForKey("Vx5NonContiguousLayout"), 1);
    EXPECT_TRUE(alertMessages().last().contains("next document"));
}

TEST_F(GeneralPane, NonContiguousAlertOtherButtonChangesOnlyTheSwitch)
{
    defaults().setInteger("Vx5NonContiguousLayout", 0);
    defaults().setInteger("Vx5WindowType", 1);
    Vx6PrefController::sharedPrefsController()->updatePrefItemByLabel("General");
    answerAlerts({1});
    click(box("chkBoxNonContiguousLayout"));
    EXPECT_EQ(defaults().integerForKey("Vx5WindowType"), 1);
    EXPECT_EQ(defaults().integerForKey("Vx5NonContiguousLayout"), 1);
    // 1 is the factory value here, so the key is removed while integerForKey still gives 1.
    EXPECT_FALSE(defaults().hasUserValue("Vx5NonContiguousLayout"));
}

TEST_F(GeneralPane, YenSwapAppliesAtOnce)
{
    QList<bool> applied;
    // A recorder takes the applier's place, so the test sees the calls in order without running
    // the real one.
    Vx5GeneralPrefView::yenSwapApplier() = [&](bool on) { applied.append(on); };
    click(box("chkBoxSwapYenAndBackSlash"));
    click(box("chkBoxSwapYenAndBackSlash"));
    EXPECT_EQ(applied, QList<bool>({true, false}));
    EXPECT_FALSE(defaults().hasUserValue("Vx5SwapYenAndBackSlash"));
    EXPECT_TRUE(alertMessages().isEmpty());
}

TEST_F(GeneralPane, RevertResetsTheSelectedTabOnly)
{
    // Three of the five values belong to the View tab. Vx5RecentLimits and Vx5Undo do not, and
    // they must survive the revert.
    defaults().setInteger("Vx5VerticalScrollUnit", 2);
    defaults().setString("Vx5RulerBaseFontName", "Noto Sans");
    defaults().setDouble("Vx5_MarginForDocumentEnd", 0.75);
    defaults().setInteger("Vx5RecentLimits", 5);
    defaults().setBool("Vx5Undo", false);
    Vx6PrefController::sharedPrefsController()->updatePrefItemByLabel("General");
    showTab("View");
    // 0.75 shows as item 3, so item 1 after the revert is a real change.
    EXPECT_EQ(popUp("popDocEndMargin")->currentIndex(), 3);
    click(control<QPushButton>("revertButton"));
    for (const char *key :
         {"Vx5VerticalScrollUnit", "Vx5RulerBaseFontName", "Vx5_MarginForDocumentEnd"})
        EXPECT_FALSE(defaults().hasUserValue(key)) << key;
    EXPECT_EQ(defaults().integerForKey("Vx5RecentLimits"), 5);
    EXPECT_FALSE(defaults().boolForKey("Vx5Undo"));
    EXPECT_EQ(popUp("popScrollSpeed")->currentIndex(), 1);
    EXPECT_EQ(popUp("popDocEndMargin")->currentIndex(), 1);
    EXPECT_EQ(popUp("popNumOfRecentItems")->currentText(), QStringLiteral("5"));
    ASSERT_EQ(alertMessages().size(), 1);
    EXPECT_TRUE(alertMessages().last().contains("starts again"));
}

TEST_F(GeneralPane, RulerFontShowsNameAndSizeAndAlertsWhenChanged)
{
    auto *field = control<QLineEdit>("fieldRulerSize");
    ASSERT_TRUE(field && field->isReadOnly());
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(15);
    pane->changeFont(font);
    EXPECT_EQ(defaults().stringForKey("Vx5RulerBaseFontName"), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(field->text(), QStringLiteral("DejaVu Sans - 15.0"));
    EXPECT_EQ(alertMessages().size(), 1);
    // Qt substitutes another font for an unknown family. The field shows an empty name and 0.0
    // instead, so a missing font is visible.
    defaults().setString("Vx5RulerBaseFontName", "No Such Font Here");
    Vx6PrefController::sharedPrefsController()->updatePrefItemByLabel("General");
    EXPECT_EQ(field->text(), QStringLiteral(" - 0.0"));
}
