// The Open pane, used through its controls: the coupled tab switches, layout forcing, the
// start-up mode's login entry and the revert.
#include "PrefsFixture.h"

#include "platform/UserDefaults.h"
#include "prefs/Vx6AutostartEntry.h"
#include "prefs/Vx6OpenPrefView.h"
#include "prefs/Vx6PrefController.h"
#include "prefs/Vx6PrefsWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTest>

// Reaches the pane through the preferences window's tool bar and works its real controls, then
// compares the boxes with the settings behind them.
class OpenPane : public PrefsFixture
{
protected:
    void SetUp() override
    {
        PrefsFixture::SetUp();
        ASSERT_TRUE(openPreferences());
        clickToolBarItem(prefsWindow()->paneAction("Open"));
        ASSERT_TRUE(qobject_cast<Vx6OpenPrefView *>(activeView()));
    }
    void TearDown() override
    {
        // The login entry is a file outside the settings, so it is deleted here even when a test
        // stops halfway; left behind, it would fail the next test that expects none. Removing a
        // file that does not exist does no harm.
        QFile::remove(Vx6AutostartEntry::entryPath());
        PrefsFixture::TearDown();
    }
    QCheckBox *box(const char *name) const { return control<QCheckBox>(name); }
};

TEST_F(OpenPane, AlwaysOpenWithTabTurnsSeveralFilesOnAlsoOnEachReload)
{
    EXPECT_FALSE(box("chkBoxMultiFilesWithTab")->isChecked());
    click(box("chkBoxAlwaysOpenWithTab"));
    EXPECT_TRUE(defaults().boolForKey("Vx6AlwaysOpenWithTab"));
    EXPECT_TRUE(defaults().boolForKey("Vx6OpenMultiFilesWithTab"));
    EXPECT_TRUE(box("chkBoxMultiFilesWithTab")->isChecked());

    // The second switch is taken away behind the pane's back. Showing the pane again must store it
    // anew, because the first switch is still on.
    defaults().removeObject("Vx6OpenMultiFilesWithTab");
    Vx6PrefController::sharedPrefsController()->updatePrefItemByLabel("Open");
    EXPECT_TRUE(defaults().boolForKey("Vx6OpenMultiFilesWithTab"));

    // The coupling works one way: turning the first switch off leaves the second on.
    click(box("chkBoxAlwaysOpenWithTab"));
    EXPECT_FALSE(defaults().boolForKey("Vx6AlwaysOpenWithTab"));
    EXPECT_TRUE(box("chkBoxMultiFilesWithTab")->isChecked());
    EXPECT_TRUE(alertMessages().isEmpty());
}

TEST_F(OpenPane, ForcingTheNonContiguousLayoutTurnsItOnForNewDocuments)
{
    // Starts from 0, so that a later true can only come from the forcing switch. Turning the
    // forcing off leaves this setting at 0; turning it on sets it.
    defaults().setInteger("Vx5NonContiguousLayout", 0);
    ASSERT_TRUE(box("chkboxForceNonContiguous")->isChecked());
    click(box("chkboxForceNonContiguous"));
    EXPECT_FALSE(defaults().boolForKey("Vx6ForceNonContiguousLayout"));
    EXPECT_FALSE(defaults().boolForKey("Vx5NonContiguousLayout"));
    click(box("chkboxForceNonContiguous"));
    EXPECT_TRUE(defaults().boolForKey("Vx6ForceNonContiguousLayout"));
    EXPECT_TRUE(defaults().boolForKey("Vx5NonContiguousLayout"));
}

TEST_F(OpenPane, LimitPopUpStoresTagsAndShowsTheFactoryTwo)
{
    auto *limit = control<QComboBox>("popContiguousLimit");
    ASSERT_TRUE(limit);
    EXPECT_EQ(limit->currentData().toInt(), 2);
    // Items are found by their data, the limit itself, and not by their place in the list. 5 is
    // stored as 5, while the factory 2 removes the key.
    choose(limit, limit->findData(5));
    EXPECT_EQ(defaults().integerForKey("Vx6ContiguousLayoutLimit"), 5);
    choose(limit, limit->findData(2));
    EXPECT_FALSE(defaults().hasUserValue("Vx6ContiguousLayoutLimit"));
}

TEST_F(OpenPane, StartUpModeOneWritesTheAutostartEntryAndOtherModesRemoveIt)
{
    auto *mode = control<QComboBox>("popStartupMode");
    ASSERT_TRUE(mode);
    EXPECT_FALSE(QFile::exists(Vx6AutostartEntry::entryPath()));
    choose(mode, 1);
    EXPECT_EQ(defaults().integerForKey("Vx5StartUpMode"), 1);
    QFile entry(Vx6AutostartEntry::entryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    // The path is compared unescaped, so this check needs a test program whose path has no
    // characters that execLineFor would escape, such as $ or %.
    EXPECT_TRUE(
        text.contains("\nExec=\"" + QCoreApplication::applicationFilePath().toUtf8() + "\"\n"));
    choose(mode, 0);
    EXPECT_FALSE(defaults().hasUserValue("Vx5StartUpMode"));
    EXPECT_FALSE(QFile::exists(Vx6AutostartEntry::entryPath()));
    // Mode 2 is stored like mode 1 but writes no entry, so the entry belongs to mode 1 and not to
    // every mode that differs from the factory one.
    choose(mode, 2);
    EXPECT_EQ(defaults().integerForKey("Vx5StartUpMode"), 2);
    EXPECT_FALSE(QFile::exists(Vx6AutostartEntry::entryPath()));
}

TEST_F(OpenPane, ExecLineQuotesWhatTheShellWouldRead)
{
    EXPECT_EQ(Vx6AutostartEntry::execLineFor("/opt/Vellox X/bin/VelloxX"),
              QStringLiteral("\"/opt/Vellox X/bin/VelloxX\""));
    // Inside the quotes, $ and " get a backslash, which the desktop file's own string escaping
    // then doubles: $ becomes \\$ in the file. A percent sign is doubled because a single one
    // starts a field code. The space in the first path needs only the quotes.
    EXPECT_EQ(Vx6AutostartEntry::execLineFor("/a$b/\"c\"/100%"),
              QStringLiteral("\"/a\\\\$b/\\\\\"c\\\\\"/100%%\""));
}

TEST_F(OpenPane, RevertRestoresEverySwitch)
{
    const char *switches[] = {"chkBoxIgnoreRich",
                              "chkBoxVx4AsPlainText",
                              "chkBoxSimpleTextAsPlainText",
                              "checkboxOpenHTMLAsRichText",
                              "chkBoxAlwaysShowTabBar",
                              "chkBoxAlwaysOpenWithTab",
                              "chkBoxOpenWithTabFromDrawer",
                              "chkboxForceNonContiguous"};
    for (const char *name : switches)
        click(box(name));
    choose(control<QComboBox>("popContiguousLimit"), 0);
    // The eight clicked switches, the several-files switch turned on by its partner, and the limit
    // make ten keys. This shows that the revert has something to remove.
    EXPECT_GE(defaults().persistentDomain().size(), 10);
    click(control<QPushButton>("revertButton"));
    for (const char *key : {"Vx5StartUpMode", "Vx6ContiguousLayoutLimit", "Vx5IgnoreRichTextCmd",
                            "Vx6AlwaysOpenWithTab", "Vx6OpenMultiFilesWithTab",
                            "Vx6OpenWithTabFromDrawer", "Vx6ForceNonContiguousLayout"})
        EXPECT_FALSE(defaults().hasUserValue(key)) << key;
    // Two switches are on in the factory settings, so the revert has to check them again and not
    // just clear every box.
    EXPECT_TRUE(box("chkBoxOpenWithTabFromDrawer")->isChecked());
    EXPECT_TRUE(box("chkboxForceNonContiguous")->isChecked());
    EXPECT_FALSE(box("chkBoxIgnoreRich")->isChecked());
    EXPECT_FALSE(box("chkBoxMultiFilesWithTab")->isChecked());
    EXPECT_TRUE(alertMessages().isEmpty());
}
