// The Find pane, used through its controls: the factory rule of its switches, radio buttons and
// pop-ups, the whole-word bit fields, the revert, the mark list's font, the find panel's
// options button, and a setting the next find uses.
#include "PrefsFixture.h"

#include "document/Vx5Document.h"
#include "document/Vx5FactoryDefaults.h"
#include "find/Vx5FindPanelController.h"
#include "find/Vx5FindTextView.h"
#include "find/Vx5MarkListController.h"
#include "find/Vx5RegExpButton.h"
#include "find/Vx5TextFinder.h"
#include "find/Vx5TextFinderPanel.h"
#include "find/marklist/Vx5MarkListOutlineView.h"
#include "names/Vx5MenuTags.h"
#include "platform/Regex.h"
#include "platform/UserDefaults.h"
#include "prefs/Vx5FindPrefView.h"
#include "prefs/Vx6PrefPane.h"
#include "support/MenuDriving.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using platform::Regex;

// Clicks the Find pane's controls as a user would and reads the user defaults after each step to
// see what was stored or removed. FindPane opens the preferences and the pane before each test,
// while FindPaneFromPanel begins at the find panel and reaches the pane through its options
// button. Choosing a factory value again is expected to remove the key, except for the bit fields,
// whose clicks are checked by number alone.
class FindPane : public PrefsFixture
{
protected:
    void SetUp() override
    {
        PrefsFixture::SetUp();
        ASSERT_TRUE(openPreferences());
        openPaneFromOverview("Find");
        ASSERT_TRUE(qobject_cast<Vx5FindPrefView *>(activeView()));
    }
    QCheckBox *box(const char *name) const { return control<QCheckBox>(name); }
    void click(QAbstractButton *button)
    {
        ASSERT_TRUE(button);
        // The point is 6 pixels from the left edge at half height, on the indicator. Qt ignores a
        // click in the empty area beside a check box's label, so the centre of a stretched box
        // could miss.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        settle();
    }
    // Picks an item by its visible title. A missing title gives index -1 and stops at the assert,
    // before setCurrentIndex could clear the selection.
    void choose(const char *popUp, const QString &title)
    {
        auto *comboBox = control<QComboBox>(popUp);
        ASSERT_TRUE(comboBox) << popUp;
        const int index = comboBox->findText(title);
        ASSERT_GE(index, 0) << qPrintable(title);
        comboBox->setCurrentIndex(index);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
        // sent by hand for the pane to react as it would to a real choice.
        emit comboBox->activated(index);
        settle();
    }
    platform::UserDefaults &defaults() const { return platform::UserDefaults::standard(); }
};

// Each switch is clicked away from its factory state and back. Vx6WrapAroundSound starts on: the
// first click stores false, and the second must delete the key, not store true.
TEST_F(FindPane, BooleanSwitchesFollowTheFactoryRule)
{
    struct Case
    {
        const char *box;
        const char *key;
        bool factory;
    };
    const Case cases[] = {
        {"chkBoxWrappedSound", "Vx6WrapAroundSound", true},
        {"chkBoxSetCursorFindNothing", "Vx5SetCursorFindNothing", true},
        {"chkBoxDontShareFindString", "Vx5DontShareFindString", false},
        {"chkBoxSuppressSniffAlerts", "Vx5SuppressSniffAlerts", false},
        {"chkBoxDirectToolbarFind", "Vx6DirectToolbarFind", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(box(c.box)->isChecked(), c.factory) << c.box;
        click(box(c.box));
        ASSERT_TRUE(defaults().hasUserValue(c.key)) << c.key;
        EXPECT_EQ(defaults().boolForKey(c.key), !c.factory) << c.key;
        click(box(c.box));
        // boolForKey also answers for a key without a user value, so only hasUserValue tells a
        // removed key from a stored factory value.
        EXPECT_FALSE(defaults().hasUserValue(c.key)) << c.key;
    }
}

// 165 is the character code of the yen sign, U+00A5. The backslash is the factory choice, so going
// back to it removes the key and writes no code of its own.
TEST_F(FindPane, YenWrites165AndBackslashRemovesTheKey)
{
    EXPECT_TRUE(control<QRadioButton>("escapeBackslash")->isChecked());
    click(control<QRadioButton>("escapeYen"));
    EXPECT_EQ(defaults().integerForKey("Vx5RegExpEscapeChar"), 165);
    click(control<QRadioButton>("escapeBackslash"));
    EXPECT_FALSE(defaults().hasUserValue("Vx5RegExpEscapeChar"));
}

TEST_F(FindPane, OptionBitsAreWrittenWholeKeepingTheOtherBits)
{
    // NegateSingleLine is set before any click, so each expected value contains it to show that a
    // click changes its own bit alone.
    const qint64 factory = Regex::NegateSingleLine;
    click(box("chkBoxAnyChar"));
    EXPECT_EQ(defaults().integerForKey("Vx5RegExpOptions"), factory | Regex::Multiline);
    click(box("chkBoxAnyChar"));
    EXPECT_EQ(defaults().integerForKey("Vx5RegExpOptions"), factory);

    click(box("chkBoxBOL"));
    click(box("chkBoxEOL"));
    click(box("chkBoxIgnoreEmpty"));
    EXPECT_EQ(defaults().integerForKey("Vx5RegExpOptions"),
              factory | Regex::NotBeginOfLine | Regex::NotEndOfLine | Regex::FindNotEmpty);

    click(box("chkBoxClearMarkList"));
    click(box("chkBoxAlsoCopyReplace"));
    // 0x6 is 0x2 and 0x4 together, one bit for each of the two boxes. Clicking both again brings
    // the number from 6 back to 0.
    EXPECT_EQ(defaults().integerForKey("Vx5FindConditions"), 0x6);
    click(box("chkBoxClearMarkList"));
    click(box("chkBoxAlsoCopyReplace"));
    EXPECT_EQ(defaults().integerForKey("Vx5FindConditions"), 0);
}

// The recent-find pop-up stores the number shown in the item, so "50" gives 50, while the toolbar
// mode stores the item's position. The factory choice, 20 or position 0, removes the key.
TEST_F(FindPane, PopUpsStoreTheirNumberOrIndexAndRemoveTheFactoryValue)
{
    EXPECT_EQ(control<QComboBox>("popRecentFind")->currentText(), QStringLiteral("20"));
    choose("popRecentFind", "50");
    EXPECT_EQ(defaults().integerForKey("Vx5RecentFindMax"), 50);
    choose("popRecentFind", "20");
    EXPECT_FALSE(defaults().hasUserValue("Vx5RecentFindMax"));
    choose("popRecentReplace", "5");
    EXPECT_EQ(defaults().integerForKey("Vx5RecentReplaceMax"), 5);

    choose("popupRegExSyntax", Regex::syntaxName(Regex::Perl));
    EXPECT_EQ(defaults().integerForKey("Vx5RegExpSyntax"), int(Regex::Perl));
    auto *mode = control<QComboBox>("popToolbarFindMode");
    choose("popToolbarFindMode", mode->itemText(1));
    EXPECT_EQ(defaults().integerForKey("Vx5ToolbarFindMode"), 1);
    choose("popToolbarFindMode", mode->itemText(0));
    EXPECT_FALSE(defaults().hasUserValue("Vx5ToolbarFindMode"));
}

// Each key gets a user value first and the test asserts it, since a key that was never set would
// pass the check after the revert even if the button did nothing.
TEST_F(FindPane, RevertClearsTheFourteenKeysAndShowsTheFactoryStates)
{
    const QStringList keys = {
        "Vx5FindConditions",      "Vx5RegExpOptions",       "Vx5RegExpSyntax",
        "Vx5RegExpEscapeChar",    "Vx5RecentFindMax",       "Vx5RecentReplaceMax",
        "Vx5DontShareFindString", "Vx5SuppressSniffAlerts", "Vx5SetCursorFindNothing",
        "Vx5FindResultFontName",  "Vx5FindResultFontSize",  "Vx5ToolbarFindMode",
        "Vx6WrapAroundSound",     "Vx6DirectToolbarFind"};
    for (const char *name :
         {"chkBoxActivateDocument", "chkBoxClearMarkList", "chkBoxAlsoCopyReplace",
          "chkBoxWrappedSound", "chkBoxSetCursorFindNothing", "chkBoxDontShareFindString",
          "chkBoxSuppressSniffAlerts", "chkBoxDirectToolbarFind", "chkBoxAnyChar"})
        click(box(name));
    click(control<QRadioButton>("escapeYen"));
    choose("popupRegExSyntax", Regex::syntaxName(Regex::Java));
    choose("popRecentFind", "5");
    choose("popRecentReplace", "100");
    choose("popToolbarFindMode", control<QComboBox>("popToolbarFindMode")->itemText(1));
    defaults().setString("Vx5FindResultFontName", "DejaVu Serif");
    defaults().setDouble("Vx5FindResultFontSize", 18.0);
    for (const QString &key : keys)
        ASSERT_TRUE(defaults().hasUserValue(key)) << qPrintable(key);

    click(control<QPushButton>("revertButton"));
    for (const QString &key : keys)
        EXPECT_FALSE(defaults().hasUserValue(key)) << qPrintable(key);
    // Removed keys say nothing about what the pane displays, so the controls are checked as well.
    for (const char *name : {"chkBoxActivateDocument", "chkBoxClearMarkList",
                             "chkBoxAlsoCopyReplace", "chkBoxDontShareFindString", "chkBoxAnyChar"})
        EXPECT_FALSE(box(name)->isChecked()) << name;
    EXPECT_TRUE(box("chkBoxWrappedSound")->isChecked());
    EXPECT_TRUE(box("chkBoxSetCursorFindNothing")->isChecked());
    EXPECT_TRUE(control<QRadioButton>("escapeBackslash")->isChecked());
    EXPECT_EQ(control<QComboBox>("popRecentFind")->currentText(), QStringLiteral("20"));
    EXPECT_EQ(control<QComboBox>("popupRegExSyntax")->currentIndex(), 0);
    EXPECT_EQ(control<QComboBox>("popToolbarFindMode")->currentIndex(), 0);
}

TEST_F(FindPane, ANewFontReachesTheOpenMarkListAndTheField)
{
    Vx5MarkListController *marks = Vx5MarkListController::sharedInstance();
    // The mark list is opened before the font is chosen, so it must take over the new font while
    // open and cannot just pick it up when created.
    marks->orderFrontMarkList();
    settle();
    click(control<QPushButton>("resultFontButton"));
    // The click returns with the dialog still open, so the test can find it by object name and
    // accept it itself.
    auto *dialog = activeView()->findChild<QFontDialog *>("resultFontDialog");
    ASSERT_TRUE(dialog);
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSizeF(17.0);
    dialog->setCurrentFont(chosen);
    dialog->accept();
    settle();

    EXPECT_EQ(defaults().stringForKey("Vx5FindResultFontName"), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(defaults().doubleForKey("Vx5FindResultFontSize"), 17.0);
    EXPECT_EQ(control<QLineEdit>("fieldResultFont")->text(), QStringLiteral("DejaVu Serif - 17.0"));
    EXPECT_EQ(marks->outLineView()->displayFont().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(marks->outLineView()->displayFont().pointSizeF(), 17.0);
    marks->MarkListPanel()->close();
}

class FindPaneFromPanel : public PrefsFixture
{
protected:
    Vx5TextFinderPanel *openFindPanel()
    {
        QAction *item =
            menudriving::shownItem(document->window()->menuBar(), menutag::find::findPanel);
        if (!item)
            return nullptr;
        item->trigger();
        settle();
        return Vx5FindPanelController::findPanel(Vx5TextFinder::sharedInstance());
    }
    QString findAll(Vx5TextFinderPanel *panel)
    {
        // The document window is made active first, because by the second call the preferences
        // window has been opened.
        document->window()->activateWindow();
        QTest::qWaitForWindowActive(document->window());
        QTest::mouseClick(panel->findAllButton(), Qt::LeftButton);
        settle();
        return panel->statusField()->text();
    }
};

// The dot in a.b does not match a line break at first, so the two-line text gives no match. With
// chkBoxAnyChar on it does, and the same pattern in the same panel finds one, which shows that a
// find reads the setting when it runs.
TEST_F(FindPaneFromPanel, TheOptionsButtonOpensThePaneWhoseSettingTheNextFindUses)
{
    textView()->insertText(QStringLiteral("a\nb"));
    Vx5TextFinderPanel *panel = openFindPanel();
    ASSERT_TRUE(panel);
    panel->findTextField()->setString(QStringLiteral("a.b"));
    // The button toggles, so it is clicked only when off; a click without the check could switch
    // regular expressions off.
    if (!panel->regExpressionChkBox()->isChecked())
        QTest::mouseClick(panel->regExpressionChkBox(), Qt::LeftButton);
    ASSERT_TRUE(panel->regExpressionChkBox()->isChecked());
    EXPECT_EQ(findAll(panel), QStringLiteral("Not found."));

    QTest::mouseClick(panel->moreOptionButton(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(prefsWindow() && prefsWindow()->activePane());
    EXPECT_EQ(prefsWindow()->activePane()->identifier(), QStringLiteral("Find"));
    auto *anyChar = control<QCheckBox>("chkBoxAnyChar");
    ASSERT_TRUE(anyChar);
    QTest::mouseClick(anyChar, Qt::LeftButton, {}, QPoint(6, anyChar->height() / 2));
    settle();

    EXPECT_EQ(findAll(panel), QStringLiteral("1 Found."));
    panel->close();
}
