// The Wordwrap pane through its controls: the presets from loose to strict, the factory rule
// of the fields, the revert of all five keys, and documents made afterwards following it.
#include "PrefsFixture.h"

#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/UserDefaults.h"
#include "prefs/Vx5WordwrapPrefView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

class WordwrapPane : public PrefsFixture
{
protected:
    void SetUp() override
    {
        // The base fixture opens the document whose menu leads to the preferences, so it has to
        // run first. The view's class is checked here because the helpers below search whatever
        // pane is active.
        PrefsFixture::SetUp();
        ASSERT_TRUE(openPreferences());
        openPaneFromOverview("Wordwrap");
        ASSERT_TRUE(qobject_cast<Vx5WordwrapPrefView *>(activeView()));
    }
    QLineEdit *field(const char *name) const
    {
        // The lookup is made anew on each call and gives null for an unknown name, which the
        // callers do not check: a renamed control shows up as a crash.
        return control<QLineEdit>(QString::fromLatin1(name));
    }
    void type(QLineEdit *edit, const QString &text)
    {
        // setText() alone does not emit editingFinished, so the signal is sent by hand to make the
        // pane store the text as if the user had left the field.
        edit->setText(text);
        emit edit->editingFinished();
        settle();
    }
};

TEST_F(WordwrapPane, PresetsGoFromLooseToStrict)
{
    auto *presets = control<QComboBox>(QStringLiteral("popKinsokuPreset"));
    ASSERT_TRUE(presets);
    // Item 1 is the loosest preset, 2 the standard and 3 the strictest. Choosing one fills the
    // fields and stores the values at once, with no further commit.
    choose(presets, 1);
    const QString simpleTop = field("fieldTopKinsokuChars")->text();
    EXPECT_EQ(simpleTop, QStringLiteral("、。，．）」』】〕〉》］｝"));
    EXPECT_EQ(field("fieldEndKinsokuChars")->text(), QStringLiteral("（「『【〔〈《［｛"));
    EXPECT_EQ(field("fieldBurasagariChars")->text(), QStringLiteral("、。，．"));
    EXPECT_EQ(field("fieldBunriKinshiChars")->text(), QStringLiteral("…‥"));
    EXPECT_EQ(defaults().stringForKey(settingskey::topKinsokuCharacters), simpleTop);

    choose(presets, 2);
    const QString standardTop = field("fieldTopKinsokuChars")->text();
    // Each stricter preset keeps the looser one's characters in the same order and adds its own at
    // the end, so a prefix check is enough to show that none was lost.
    EXPECT_TRUE(standardTop.startsWith(simpleTop));
    EXPECT_TRUE(standardTop.contains(u'っ') && standardTop.contains(u'ー'));
    EXPECT_EQ(field("fieldBunriKinshiChars")->text(), QStringLiteral("…‥—"));

    choose(presets, 3);
    const QString strictTop = field("fieldTopKinsokuChars")->text();
    EXPECT_TRUE(strictTop.startsWith(standardTop));
    // U+FF70 is the halfwidth form of the ー that the standard preset already holds, and U+FF62
    // below is the halfwidth 「. The two widths are different characters, so a rule for one does
    // not cover the other.
    EXPECT_TRUE(strictTop.contains(u'々') && strictTop.contains(QChar(0xFF70)));
    EXPECT_TRUE(field("fieldEndKinsokuChars")->text().endsWith(QChar(0xFF62)));
}

TEST_F(WordwrapPane, FactoryTextTypedBackLeavesNoKey)
{
    // The text is read before anything is chosen, while no user value hides the factory one. Read
    // after the preset, it would be the strict list, and typing that back would not remove the
    // key.
    const QString factory = defaults().stringForKey(settingskey::topKinsokuCharacters);
    choose(control<QComboBox>(QStringLiteral("popKinsokuPreset")), 3);
    EXPECT_TRUE(defaults().hasUserValue(settingskey::topKinsokuCharacters));
    type(field("fieldTopKinsokuChars"), factory);
    EXPECT_FALSE(defaults().hasUserValue(settingskey::topKinsokuCharacters));
    // Item 0 stores what the fields show and changes nothing else.
    type(field("fieldEndKinsokuChars"), QStringLiteral("（"));
    choose(control<QComboBox>(QStringLiteral("popKinsokuPreset")), 0);
    EXPECT_EQ(field("fieldEndKinsokuChars")->text(), QStringLiteral("（"));
    EXPECT_EQ(defaults().stringForKey(settingskey::endKinsokuCharacters), QStringLiteral("（"));
}

TEST_F(WordwrapPane, RevertRemovesAllFiveKeys)
{
    choose(control<QComboBox>(QStringLiteral("popKinsokuPreset")), 3);
    // The presets are about the character fields, so the option's check box is clicked separately
    // to give the fifth key a value for the revert to remove.
    click(control<QCheckBox>(QStringLiteral("chkboxEndOption")));
    EXPECT_TRUE(defaults().hasUserValue(settingskey::endKinsokuOption));
    click(control<QPushButton>(QStringLiteral("revertButton")));
    for (const char *key : {settingskey::topKinsokuCharacters, settingskey::endKinsokuCharacters,
                            settingskey::burasagariCharacters, settingskey::bunriKinshiCharacters,
                            settingskey::endKinsokuOption})
        EXPECT_FALSE(defaults().hasUserValue(key)) << key;
    EXPECT_FALSE(control<QCheckBox>(QStringLiteral("chkboxEndOption"))->isChecked());
}

TEST_F(WordwrapPane, OnlyDocumentsMadeAfterwardsFollow)
{
    // The fixture's document was open before the setting changed, and the second is made after it.
    // Each text storage has its own line break rules, so the X must turn up in the new one only.
    Vx5Document *before = document;
    type(field("fieldTopKinsokuChars"), QStringLiteral("X"));
    Vx5Document *after = Vx5Document::openUntitled(false, nullptr);
    ASSERT_TRUE(after);
    EXPECT_FALSE(before->textStorage()->lineBreakRules().mayNotBeginLine.contains(u'X'));
    EXPECT_TRUE(after->textStorage()->lineBreakRules().mayNotBeginLine.contains(u'X'));
}
