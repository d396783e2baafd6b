// The Save pane: its controls show the stored settings, each click stores by the factory rule
// and the revert puts the pane's settings back to their factory values.
#include "PrefsFixture.h"

#include "platform/UserDefaults.h"
#include "prefs/Vx5SavePrefView.h"
#include "prefs/Vx6PrefController.h"
#include "prefs/Vx6PrefsWindow.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class SavePane : public PrefsFixture
{
protected:
    // The pane as the user reaches it: Preferences..., Show All, then its button.
    void SetUp() override
    {
        // The window must exist before a pane can be opened, and the view is fetched only once the
        // pane is active. A fatal failure in SetUp() keeps the test body from running, so pane()
        // is not used with a null pointer.
        PrefsFixture::SetUp();
        ASSERT_TRUE(openPreferences());
        openPaneFromOverview(QStringLiteral("Save"));
        m_pane = qobject_cast<Vx5SavePrefView *>(activeView());
        ASSERT_TRUE(m_pane);
    }
    Vx5SavePrefView &pane() const { return *m_pane; }
    // The preferences controller shows the stored values again.
    static void refresh()
    {
        // Needed after a test writes to the settings directly; the tests call it before they read
        // the controls.
        Vx6PrefController::sharedPrefsController()->updatePrefItemByLabel("Save");
    }

    static platform::UserDefaults &defaults() { return platform::UserDefaults::standard(); }
    // This and defaults() hide the fixture's members of the same names. The ASSERT leaves only
    // this helper, so after a missing button the calling test carries on with the failure
    // recorded.
    static void click(QAbstractButton *button)
    {
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    }
    static void setChecked(Vx5SavePrefView &pane, const char *outlet, bool on)
    {
        QCheckBox *box = pane.checkBox(QString::fromLatin1(outlet));
        ASSERT_TRUE(box);
        // A click toggles the box, so it is made only when the state differs. A box that is
        // already right is not touched and stores nothing.
        if (box->isChecked() != on)
            click(box);
    }
    static void typeInterval(Vx5SavePrefView &pane, const QString &text)
    {
        QLineEdit *field = pane.fieldAutoSaveInterval();
        field->setFocus();
        // The old number is selected so that typing replaces it: 25 typed after an existing 180
        // would otherwise give 18025. Return then ends the edit, which is what stores the value.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

private:
    Vx5SavePrefView *m_pane = nullptr;
};

TEST_F(SavePane, WindowCheckboxesStoreTheirBitsByTheFactoryRule)
{
    const QString key = QStringLiteral("Vx5SaveWindowAttributes");
    struct Case
    {
        bool size, position, scroll;
        std::optional<int> stored; // nothing: the key is removed
    };
    // The position box counts 2, and size and scroll together 5, so all three make 7, the factory
    // value, for which the key is removed. All boxes off is a real choice and is stored as 0, not
    // treated as a missing value. The cases run on the same pane, each starting from the boxes the
    // last one left: going from the second to the third clicks only the position box.
    const Case cases[] = {{true, false, true, 5},
                          {false, false, false, 0},
                          {false, true, false, 2},
                          {true, true, true, std::nullopt}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << c.position << c.scroll);
        setChecked(pane(), "chkboxSaveWinSize", c.size);
        setChecked(pane(), "chkboxSaveWinLoc", c.position);
        setChecked(pane(), "chkboxSaveScrollLoc", c.scroll);
        EXPECT_EQ(defaults().hasUserValue(key), c.stored.has_value());
        if (c.stored) {
            EXPECT_EQ(defaults().integerForKey(key), *c.stored);
        }
    }
}

TEST_F(SavePane, ShowsStoredValuesAndSwitchesBackToFactoryRemoveTheirKey)
{
    // The 2 sets the position bit alone, so of the three window boxes only that one may be checked
    // after the refresh.
    defaults().setInteger(QStringLiteral("Vx5SaveWindowAttributes"), 2);
    defaults().setBool(QStringLiteral("Vx5SaveUTF8WithBOM"), true);
    defaults().setInteger(QStringLiteral("Vx5AutoSaveInterval"), 40);
    refresh();
    Vx5SavePrefView &pane = this->pane();
    EXPECT_FALSE(pane.checkBox(QStringLiteral("chkboxSaveWinSize"))->isChecked());
    EXPECT_TRUE(pane.checkBox(QStringLiteral("chkboxSaveWinLoc"))->isChecked());
    EXPECT_FALSE(pane.checkBox(QStringLiteral("chkboxSaveScrollLoc"))->isChecked());
    EXPECT_TRUE(pane.checkBox(QStringLiteral("chkboxUTF8BOM"))->isChecked());
    EXPECT_TRUE(pane.checkBox(QStringLiteral("chkboxDeleteBackup"))->isChecked()); // factory
    EXPECT_EQ(pane.fieldAutoSaveInterval()->text(), QStringLiteral("40"));

    // The two clicks show both sides of the rule. The BOM box goes back to its factory state, off,
    // so its key disappears; the backup box leaves its factory state, on, so an explicit false is
    // stored.
    click(pane.checkBox(QStringLiteral("chkboxUTF8BOM")));
    EXPECT_FALSE(defaults().hasUserValue(QStringLiteral("Vx5SaveUTF8WithBOM")));
    click(pane.checkBox(QStringLiteral("chkboxDeleteBackup")));
    EXPECT_TRUE(defaults().hasUserValue(QStringLiteral("Vx5DeleteBackupFile")));
    EXPECT_FALSE(defaults().boolForKey(QStringLiteral("Vx5DeleteBackupFile")));
}

TEST_F(SavePane, AutoSaveIntervalOfTheFactoryValueRemovesTheKey)
{
    const QString key = QStringLiteral("Vx5AutoSaveInterval");
    typeInterval(pane(), QStringLiteral("25"));
    EXPECT_EQ(defaults().integerForKey(key), 25);
    EXPECT_TRUE(defaults().hasUserValue(key));
    // 180 is the factory interval, so typing it removes the key that 25 had created. Reading the
    // key still gives 180, because the store falls back to the factory value when the user has
    // none.
    typeInterval(pane(), QStringLiteral("180"));
    EXPECT_FALSE(defaults().hasUserValue(key));
    EXPECT_EQ(defaults().integerForKey(key), 180);
}

TEST_F(SavePane, RevertRemovesTheFifteenKeysAndShowsFactoryValues)
{
    const QStringList paneKeys = {
        "Vx5DeleteBackupFile",      "Vx5SaveAsWritable",        "Vx5SaveAsVLQ5Creator",
        "Vx5OverwriteReadOnly",     "Vx5AppendTxtExtension",    "Vx5AttachResourceFork",
        "Vx5AttachOtherAttributes", "Vx5SaveWindowAttributes",  "Vx5AutoSaveMode",
        "Vx5AutoSaveInterval",      "Vx5EnableAlwaysSaving",    "Vx5SaveUTF8WithBOM",
        "Vx5SaveUTF16LEBEWithBOM",  "Vx6SaveWhenDocDeselected", "Vx6SaveTiffWithCompressed"};
    // The number itself does not matter, even for the on/off settings: each key only needs a user
    // value whose removal can be seen.
    for (const QString &key : paneKeys)
        defaults().setInteger(key, 3);
    // This key is the counterexample: it must survive the revert, which shows that the button
    // clears only the pane's own keys and not the whole store.
    defaults().setBool(QStringLiteral("Vx5UseOriginalExtension"), false); // not the pane's
    refresh();
    Vx5SavePrefView &pane = this->pane();
    click(pane.findChild<QPushButton *>(QStringLiteral("revertToDefaultSettings")));
    for (const QString &key : paneKeys)
        EXPECT_FALSE(defaults().hasUserValue(key)) << key.toStdString();
    EXPECT_TRUE(defaults().hasUserValue(QStringLiteral("Vx5UseOriginalExtension")));
    // The controls are read without another refresh, so the revert has to update the pane as well
    // as the settings.
    EXPECT_EQ(pane.fieldAutoSaveInterval()->text(), QStringLiteral("180"));
    EXPECT_TRUE(pane.checkBox(QStringLiteral("chkboxSaveWinSize"))->isChecked());
    EXPECT_FALSE(pane.checkBox(QStringLiteral("chkboxSaveAsWritable"))->isChecked());
}
