// The Key Bindings pane: choosing, copying, loading, outputting and deleting sets through its
// buttons and sheets.
#include "KeyBindPaneTestSupport.h"

#include "platform/Alert.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>

namespace mod = views::modifierUnit;
using views::KeyBindingDictionary;

class KeyBindPane : public KeyBindPaneFixture
{
protected:
    // Chooses an entry of the pop-up with the arrow keys, as a user does.
    void chooseEntry(int index)
    {
        QComboBox *pop = pane->popKeyBindMenu();
        pop->setFocus();
        while (pop->currentIndex() < index)
            QTest::keyClick(pop, Qt::Key_Down);
        while (pop->currentIndex() > index)
            QTest::keyClick(pop, Qt::Key_Up);
    }
};

TEST_F(KeyBindPane, SystemDefaultsAloneDisablesDeleteAndTheSwitchShowsItsKey)
{
    EXPECT_EQ(pane->popKeyBindMenu()->count(), 1);
    EXPECT_EQ(pane->popKeyBindMenu()->currentText(), "System Defaults");
    EXPECT_FALSE(pane->deleteButton()->isEnabled());
    EXPECT_FALSE(pane->windowMenuChkbox()->isChecked());

    platform::UserDefaults::standard().setBool("Vx5_UseShortcutForWindowMenus", true);
    pane->dispCurrentStates();
    EXPECT_TRUE(pane->windowMenuChkbox()->isChecked());
    QTest::mouseClick(pane->windowMenuChkbox(), Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_FALSE(platform::UserDefaults::standard().hasUserValue("Vx5_UseShortcutForWindowMenus"))
        << "the factory value leaves no key";
}

TEST_F(KeyBindPane, CopyProposesCopyOfSystemDefaultsAndMakesTheCopyCurrent)
{
    QTest::mouseClick(pane->copyButton(), Qt::LeftButton);
    Vx5NewKeyBindSheet *sheet = openSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->nameField()->text(), "Copy of System Defaults");
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(openSheet());

    Vx5KeyBindingSets sets;
    EXPECT_EQ(sets.currentName(), "Copy of System Defaults");
    EXPECT_EQ(sets.userSet("Copy of System Defaults"), Vx5KeyBindingSets::builtInSet());
    EXPECT_EQ(pane->popKeyBindMenu()->currentText(), "Copy of System Defaults");
    EXPECT_TRUE(pane->deleteButton()->isEnabled());
}

TEST_F(KeyBindPane, AnEmptyOrUsedNameBeepsAndTheSheetStays)
{
    copyAs("Mine");
    QTest::mouseClick(pane->copyButton(), Qt::LeftButton);
    Vx5NewKeyBindSheet *sheet = openSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->nameField()->text(), "Copy of Mine");
    for (const QString name : {QString(), QStringLiteral("Mine")}) {
        const quint64 beeps = platform::Alert::beepCount();
        sheet->nameField()->setText(name);
        QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
        settle();
        EXPECT_EQ(platform::Alert::beepCount(), beeps + 1) << name.toStdString();
        EXPECT_EQ(openSheet(), sheet) << "the sheet stays";
    }
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(openSheet());
    EXPECT_EQ(Vx5KeyBindingSets().userSetNames(), QStringList{"Mine"});
}

TEST_F(KeyBindPane, OutputThenLoadGivesTheSameSetUnderTheFilesName)
{
    makeCurrentSet("Mine", {{keyset(mod::control, u'e'), "moveToEndOfParagraph:"},
                            {keyset(mod::none, 0xF72B), "moveToEndOfDocument:"},
                            {keyset(mod::control, u'x', mod::control, u's'), "moveUp:"},
                            {keyset(mod::command, u'K'), "120700"}});
    const QString path = temporaryFolder() + "/keybindings(Mine).plist";
    QString proposed;
    Vx5KeyBindFilePanel::setResponder([&](const Vx5KeyBindFileRequest &request) {
        if (request.saving)
            proposed = request.fileName;
        return path;
    });
    QTest::mouseClick(pane->outputButton(), Qt::LeftButton);
    EXPECT_EQ(proposed, "keybindings(Mine).plist");
    ASSERT_TRUE(QFile::exists(path));

    QTest::mouseClick(pane->loadButton(), Qt::LeftButton);
    Vx5NewKeyBindSheet *sheet = openSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->nameField()->text(), "keybindings(Mine)");
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    settle();
    Vx5KeyBindingSets sets;
    EXPECT_EQ(sets.currentName(), "keybindings(Mine)");
    EXPECT_EQ(sets.userSet("keybindings(Mine)"), sets.userSet("Mine"));
    EXPECT_EQ(sets.currentSet().value(keyset(mod::control, u'x', mod::control, u's')), "moveUp:");
}

TEST_F(KeyBindPane, LoadSaysWhatItCouldNotTakeAndAFailedOutputIsReported)
{
    const QString broken = makeFile("broken.plist", "not a property list");
    const QString odd = makeFile("odd.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>00100073</key><string>moveUp:</string>
<key>00100074</key><string>deleteEverything:</string>
</dict></plist>)");
    QString answer = broken;
    Vx5KeyBindFilePanel::setResponder([&](const Vx5KeyBindFileRequest &) { return answer; });
    QTest::mouseClick(pane->loadButton(), Qt::LeftButton);
    ASSERT_EQ(alertTitles().size(), 1);
    EXPECT_EQ(alertTitles().last(), "The file could not be loaded as a key binding set.");
    EXPECT_FALSE(openSheet());

    answer = odd;
    QTest::mouseClick(pane->loadButton(), Qt::LeftButton);
    EXPECT_EQ(alertTitles().last(), "Some entries of the file were left out.");
    ASSERT_TRUE(openSheet());
    QTest::mouseClick(openSheet()->okButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(Vx5KeyBindingSets().currentSet(),
              (KeyBindingDictionary{{keyset(mod::command, u's'), "moveUp:"}}));

    answer = makeFile("a file") + "/out.plist";
    QTest::mouseClick(pane->outputButton(), Qt::LeftButton);
    EXPECT_EQ(alertTitles().last(), "The key binding set could not be written.");
}

TEST_F(KeyBindPane, ChoosingAndDeletingSetsGoesBackToSystemDefaults)
{
    copyAs("Mine");
    chooseEntry(0);
    EXPECT_TRUE(Vx5KeyBindingSets().currentName().isEmpty());
    EXPECT_FALSE(pane->deleteButton()->isEnabled());
    QTest::mouseClick(pane->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(Vx5KeyBindingSets().userSetNames(), QStringList{"Mine"}) << "nothing to delete";

    chooseEntry(1);
    EXPECT_EQ(Vx5KeyBindingSets().currentName(), "Mine");
    ASSERT_TRUE(pane->deleteButton()->isEnabled());
    QTest::mouseClick(pane->deleteButton(), Qt::LeftButton);
    EXPECT_TRUE(Vx5KeyBindingSets().currentName().isEmpty());
    EXPECT_TRUE(Vx5KeyBindingSets().userSetNames().isEmpty());
    EXPECT_EQ(pane->popKeyBindMenu()->count(), 1);
    EXPECT_FALSE(pane->deleteButton()->isEnabled());
}

TEST_F(KeyBindPane, RevertMakesSystemDefaultsCurrentAndKeepsTheSets)
{
    copyAs("Mine");
    QTest::mouseClick(pane->windowMenuChkbox(), Qt::LeftButton, {}, QPoint(8, 10));
    ASSERT_TRUE(platform::UserDefaults::standard().boolForKey("Vx5_UseShortcutForWindowMenus"));
    pane->reverToDefaultSetting(pane);
    EXPECT_TRUE(Vx5KeyBindingSets().currentName().isEmpty());
    EXPECT_FALSE(platform::UserDefaults::standard().hasUserValue("Vx5_UseShortcutForWindowMenus"));
    EXPECT_FALSE(pane->windowMenuChkbox()->isChecked());
    EXPECT_EQ(pane->popKeyBindMenu()->currentText(), "System Defaults");
    EXPECT_EQ(Vx5KeyBindingSets().userSetNames(), QStringList{"Mine"});
}
