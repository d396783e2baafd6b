// The finder's shared state: the option word from the panel or the defaults, the effective
// regular-expression settings, the panel's titles and the find store that outlives the process.
#include "FindTestSupport.h"

#include "platform/FindStore.h"
#include "platform/UserDefaults.h"

#include <QGuiApplication>
#include <QTemporaryDir>

using platform::defaults;
using platform::Regex;

namespace {

// Drives the finder without a real panel: FakeFindPanel holds the state of the controls and
// records what the finder writes to them. getFindConditions() gathers the settings, from the panel
// if one is set and otherwise from the defaults, and the checks then read the finder, the panel
// and the defaults. The later tests follow the find string through the store, which is read on
// activation and written on deactivation. Most tests share one finder and one set of defaults, so
// the order of writing a setting and reading it matters.
class FindModel : public FindFixture
{
};

TEST_F(FindModel, OptionWordWithoutPanelComesFromTheFactoryValue)
{
    finder().getFindConditions();
    EXPECT_EQ(finder().findOptions(), 1u);
    // The word is taken up only by the next getFindConditions(); 0x2 and 0x8 together are 0xA.
    setOptionWord(0x2 | 0x8);
    finder().getFindConditions();
    EXPECT_EQ(finder().findOptions(), 0xAu);
}

TEST_F(FindModel, OptionWordFromThePanelIsStoredInTheDefaults)
{
    struct Row
    {
        Vx5FindControlsState state;
        unsigned word;
    };
    // Each control has its own bit. Word items 1 and 2 give 0x10 and 0x20, item 0 gives neither,
    // and only scope tag 42 gives 0x40. The last row adds up to 0x6F.
    const Row rows[] = {
        {{true, false, false, false, 0, 0}, 0x1},
        {{false, true, true, true, 0, 0}, 0x2 | 0x4 | 0x8},
        {{false, false, false, false, 1, 42}, 0x10 | 0x40},
        {{false, false, false, false, 2, 7}, 0x20}, // another tag leaves the scope bit clear
        {{true, true, true, true, 2, 42}, 0x1 | 0x2 | 0x4 | 0x8 | 0x20 | 0x40},
    };
    FakeFindPanel panel;
    // From here on the word is built from the panel, and the defaults become the place where it is
    // stored.
    finder().setPanelControls(&panel);
    for (const Row &row : rows) {
        panel.state = row.state;
        finder().getFindConditions();
        EXPECT_EQ(finder().findOptions(), row.word);
        EXPECT_EQ(defaults().integerForKey(QStringLiteral("Vx5FindOptions")), row.word);
    }
}

TEST_F(FindModel, EffectiveRegularExpressionSettingsFollowTheStoredOnes)
{
    struct Row
    {
        qint64 syntax;
        qint64 escape;
        int effectiveSyntax;
        QString effectiveEscape;
    };
    // A syntax that is not available, 99 or -4, falls back to Ruby. An escape of 0 and one of
    // 65628 both give the backslash, while 165 is taken as it is.
    const Row rows[] = {
        {0, 92, Regex::Ruby, QStringLiteral("\\")},
        {0, 0, Regex::Ruby, QStringLiteral("\\")},
        {0, 165, Regex::Ruby, QStringLiteral("\u00A5")},
        {7, 92, Regex::Perl, QStringLiteral("\\")},
        {99, 92, Regex::Ruby, QStringLiteral("\\")}, // a syntax the engine lacks
        {-4, 0x10000 + 92, Regex::Ruby, QStringLiteral("\\")},
    };
    // The effective settings are only renewed while the regular-expression bit is set, so it has
    // to be on for all rows.
    setOptionWord(0x8);
    for (const Row &row : rows) {
        defaults().setInteger(QStringLiteral("Vx5RegExpSyntax"), row.syntax);
        defaults().setInteger(QStringLiteral("Vx5RegExpEscapeChar"), row.escape);
        finder().getFindConditions();
        EXPECT_EQ(finder().syntax(), row.effectiveSyntax) << row.syntax;
        EXPECT_EQ(finder().escapeCharacter(), row.effectiveEscape) << row.escape;
        // The stored number is still reported unchanged, 99 for example, beside the effective one
        // that replaced it.
        EXPECT_EQ(finder().regExpSyntax(), row.syntax);
    }
}

TEST_F(FindModel, IgnoreCaseJoinsTheEffectiveOptionsButNotTheStoredOnes)
{
    setOptionWord(0x8 | 0x1);
    finder().getFindConditions();
    // The case option comes from bit 0x1 of the word and is added on reading. Storing the sum
    // would leave it on after the bit is cleared.
    EXPECT_EQ(finder().regExpOptions(), Regex::NegateSingleLine | Regex::IgnoreCase);
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("Vx5RegExpOptions")),
              Regex::NegateSingleLine);
}

TEST_F(FindModel, WithoutTheRegularExpressionBitTheEffectiveSettingsStay)
{
    setOptionWord(0x8);
    defaults().setInteger(QStringLiteral("Vx5RegExpSyntax"), 7);
    // This pass, with the bit set, makes Perl the effective syntax.
    finder().getFindConditions();
    setOptionWord(0x1);
    defaults().setInteger(QStringLiteral("Vx5RegExpSyntax"), 2);
    defaults().setInteger(QStringLiteral("Vx5RegExpOptions"), Regex::Multiline);
    // The bit is now off, so the new syntax and options in the defaults are passed over and the
    // values of the first pass remain.
    finder().getFindConditions();
    EXPECT_EQ(finder().syntax(), Regex::Perl);
    EXPECT_EQ(finder().regExpOptions(), Regex::NegateSingleLine);
}

TEST_F(FindModel, PanelTitlesFollowTheOptionWord)
{
    struct Row
    {
        unsigned word;
        const char *findNext;
        const char *findAll;
        const char *replaceAll;
    };
    // Two bits choose the titles independently: 0x4 turns "Next" into "Previous", and 0x40 turns
    // "in Selection" into "in Document". 0x8 changes no title.
    const Row rows[] = {
        {0x0, "Find Next", "Find All in Selection", "Replace All in Selection"},
        {0x4, "Find Previous", "Find All in Selection", "Replace All in Selection"},
        {0x40, "Find Next", "Find All in Document", "Replace All in Document"},
        {0x44 | 0x8, "Find Previous", "Find All in Document", "Replace All in Document"},
    };
    FakeFindPanel panel;
    finder().setPanelControls(&panel);
    for (const Row &row : rows) {
        finder().changeFindOptions(row.word);
        EXPECT_EQ(panel.titles.findNext, QString::fromUtf8(row.findNext));
        EXPECT_EQ(panel.titles.findAll, QString::fromUtf8(row.findAll));
        EXPECT_EQ(panel.titles.replaceAll, QString::fromUtf8(row.replaceAll));
        EXPECT_EQ(panel.state.scopeTag == 42, bool(row.word & 0x40));
        // Whole-word choices do not apply to an expression, so the pop-up is enabled exactly when
        // 0x8 is clear.
        EXPECT_EQ(panel.wordPopUpEnabled, !(row.word & 0x8));
        EXPECT_EQ(panel.state.backward, bool(row.word & 0x4));
    }
    panel.state.regularExpression = true;
    // Changing the direction alone must renew the title too, also in regular-expression mode.
    finder().toggleFindBackward(false);
    EXPECT_EQ(panel.titles.findNext, QStringLiteral("Find Next"));
    finder().toggleFindBackward(true);
    EXPECT_EQ(panel.titles.findNext, QStringLiteral("Find Previous"));
}

TEST_F(FindModel, TheWordPopUpFollowsTheRegularExpressionMode)
{
    FakeFindPanel panel;
    finder().setPanelControls(&panel);
    panel.state.regularExpression = false;
    // The mode is flipped in the panel itself, and the pop-up must change in the same step. The
    // second call brings both back.
    finder().toggleRegExpMode();
    EXPECT_TRUE(panel.state.regularExpression);
    EXPECT_FALSE(panel.wordPopUpEnabled);
    finder().toggleRegExpMode();
    EXPECT_FALSE(panel.state.regularExpression);
    EXPECT_TRUE(panel.wordPopUpEnabled);
}

TEST_F(FindModel, BadPatternFailsTheCheck)
{
    setOptionWord(0x8);
    // The mode has to be read first: "a(" is wrong only as an expression, because its group is
    // left open.
    finder().getFindConditions();
    finder().setFindString(QStringLiteral("a("), false);
    EXPECT_FALSE(finder().checkFindConditions());
    // The failed check beeps once, so the person hears why nothing was searched.
    EXPECT_EQ(sounds, QStringList{QStringLiteral("beep")});
    finder().setFindString(QStringLiteral("a(b)"), false);
    EXPECT_TRUE(finder().checkFindConditions());
}

// --- the find store

TEST_F(FindModel, FindStringAndOptionsGoToTheStore)
{
    setOptionWord(0x1 | 0x20 | 0x8);
    // The options are written along with the string, so they have to be gathered before
    // setFindString() stores both.
    finder().getFindConditions();
    finder().setFindString(QStringLiteral("needle"));
    const platform::FindStore store(defaults());
    EXPECT_EQ(store.findString(), QStringLiteral("needle"));
    const QVariantMap options = store.options().value_or(QVariantMap());
    // Bit 0x1 becomes true, 0x20 becomes the number 2, and 0x8 becomes the name of a syntax.
    EXPECT_EQ(options.value(QStringLiteral("NSFindPanelCaseInsensitiveSearch")), QVariant(true));
    EXPECT_EQ(options.value(QStringLiteral("NSFindPanelSubstringMatch")), QVariant(2));
    EXPECT_EQ(options.value(QStringLiteral("NSFindPanelRegularExpressionSyntax")),
              QVariant(QStringLiteral("NSFindPanelRegularExpressionSyntaxSimple")));
}

TEST_F(FindModel, TheLastFindStringSurvivesARestart)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("settings.plist"));
    {
        platform::UserDefaults first(path);
        Vx5TextFinder finder(first);
        finder.setFindString(QStringLiteral("kept"));
        // The block ends the first finder and its defaults, so only what is written to the file
        // here can reach the second pair.
        ASSERT_TRUE(first.synchronize());
    }
    platform::UserDefaults second(path);
    Vx5TextFinder restarted(second);
    // Read while the finder is being built; no activation is needed.
    EXPECT_EQ(restarted.findString(), QStringLiteral("kept"));
}

TEST_F(FindModel, ActivationReadsTheStoreAndDeactivationWritesIt)
{
    FakeFindPanel panel;
    finder().setPanelControls(&panel);
    platform::FindStore(defaults())
        .write(QStringLiteral("from store"),
               {{QStringLiteral("NSFindPanelCaseInsensitiveSearch"), true},
                {QStringLiteral("NSFindPanelSubstringMatch"), 3},
                {QStringLiteral("NSFindPanelRegularExpressionSyntax"),
                 QStringLiteral("NSFindPanelRegularExpressionSyntaxSimple")}});
    // Set before the activation to something other than the stored 3, to show that an unusable
    // number leaves the choice as it was.
    panel.state.wordItem = 1;
    finder().appDidActivate();
    EXPECT_EQ(finder().findString(), QStringLiteral("from store"));
    EXPECT_EQ(panel.findField, QStringLiteral("from store"));
    EXPECT_TRUE(panel.state.ignoreCase);
    EXPECT_EQ(panel.state.wordItem, 1); // 3 is no item
    EXPECT_TRUE(panel.state.regularExpression);
    EXPECT_FALSE(panel.wordPopUpEnabled);

    // Text typed into the field has not been passed to the finder yet, so deactivation must fetch
    // it from the panel before writing.
    panel.findField = QStringLiteral("typed");
    finder().appDidDeactivate();
    EXPECT_EQ(platform::FindStore(defaults()).findString(), QStringLiteral("typed"));
}

TEST_F(FindModel, TheApplicationsActivationReachesTheStore)
{
    FakeFindPanel panel;
    // The second argument makes this finder listen to the application's state; the signals below
    // are sent by hand in place of a real switch.
    Vx5TextFinder observing(defaults(), true);
    observing.setPanelControls(&panel);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    // Written after the deactivation, which would have replaced it with the panel's text.
    platform::FindStore(defaults()).write(QStringLiteral("from before"), {});
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(observing.findString(), QStringLiteral("from before"));
    panel.findField = QStringLiteral("typed");
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(platform::FindStore(defaults()).findString(), QStringLiteral("typed"));
}

TEST_F(FindModel, AnEmptyStoredStringLeavesTheFindString)
{
    finder().setFindString(QStringLiteral("mine"), false);
    // An empty string in the store counts as nothing to take over, so activation does not wipe the
    // current one.
    platform::FindStore(defaults()).write(QString(), {});
    finder().appDidActivate();
    EXPECT_EQ(finder().findString(), QStringLiteral("mine"));
}

TEST_F(FindModel, NotSharingNeitherReadsNorWritesTheStore)
{
    defaults().setBool(QStringLiteral("Vx5DontShareFindString"), true);
    FakeFindPanel panel;
    finder().setPanelControls(&panel);
    platform::FindStore(defaults()).write(QStringLiteral("elsewhere"), {});
    finder().appDidActivate();
    EXPECT_NE(finder().findString(), QStringLiteral("elsewhere"));
    panel.findField = QStringLiteral("typed");
    finder().appDidDeactivate();
    // The typed text is still taken over by the finder itself; only the way to the store is
    // closed.
    EXPECT_EQ(finder().findString(), QStringLiteral("typed"));
    EXPECT_EQ(platform::FindStore(defaults()).findString(), QStringLiteral("elsewhere"));
}

TEST_F(FindModel, WhileBusyActivationLeavesTheFindString)
{
    finder().setFindString(QStringLiteral("running"), false);
    platform::FindStore(defaults()).write(QStringLiteral("elsewhere"), {});
    // A running search works with the current string, so activation must not change it under way.
    finder().setBusyFlag(true);
    finder().appDidActivate();
    EXPECT_EQ(finder().findString(), QStringLiteral("running"));
}

TEST_F(FindModel, SettingTheSameFindStringWritesNothing)
{
    FakeFindPanel panel;
    finder().setPanelControls(&panel);
    finder().setFindString(QStringLiteral("same"));
    // Puts a different string in the store behind the finder's back. Had the second call written
    // anything, this string would be gone.
    platform::FindStore(defaults()).write(QStringLiteral("changed meanwhile"), {});
    const int fieldSets = panel.findFieldSetCount;
    finder().setFindString(QStringLiteral("same"));
    EXPECT_EQ(platform::FindStore(defaults()).findString(), QStringLiteral("changed meanwhile"));
    // The panel field is not set again either, which would disturb a person typing in it.
    EXPECT_EQ(panel.findFieldSetCount, fieldSets);
}

TEST_F(FindModel, AStoreThatDoesNotDecodeIsIgnored)
{
    // First the whole entry has the wrong type. The finder reads it while being built and starts
    // with an empty string.
    defaults().setObject(platform::FindStore::kDefaultsKey, QStringLiteral("not a dictionary"));
    Vx5TextFinder fresh(defaults());
    EXPECT_EQ(fresh.findString(), QString(""));
    // Now the entry is a dictionary, but its parts are wrong: a number for the string and a string
    // for the options. The 12 must not turn into the text "12".
    defaults().setDictionary(
        platform::FindStore::kDefaultsKey,
        {{QStringLiteral("string"), 12}, {QStringLiteral("options"), QStringLiteral("x")}});
    Vx5TextFinder again(defaults());
    EXPECT_EQ(again.findString(), QString(""));
}

} // namespace
