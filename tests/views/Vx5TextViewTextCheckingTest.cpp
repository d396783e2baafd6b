// The editing text view's text-checking switches live in the user defaults: read when a pane
// is built and when the preferences change, stored when the user flips one from its command.
#include "SplitViewTestSupport.h"

#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QTest>
#include <gtest/gtest.h>

using platform::Range;
using TextChecking = platform::TextViewBase::TextChecking;

namespace {

// The defaults keys that the fixture clears after a test. A key set by a new test has to be added
// here, or its value stays for the tests that follow. The last one holds the replacement entries
// and not a switch.
const QStringList switchKeys = {
    "Vx5ContinuousSpellChecking", "Vx5SmartTextEditing",  "Vx6_GrammarChecking",
    "Vx6_SmarkQuotesEditing",     "Vx6_SmarkLinkEditing", "Vx6AutoSpellingCorrection",
    "Vx6AutoTextReplacement",     "Vx6AutoDataDetection", "Vx6SmartDashes",
    "Vx6TextReplacementItems",
};

class Vx5TextViewTextCheckingTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (const QString &key : switchKeys)
            defaults().removeObject(key);
    }
    static platform::UserDefaults &defaults() { return platform::UserDefaults::standard(); }
    // Gives the view focus before sending the keys, then runs the events they queued, so that
    // callers see the text after any substitution.
    static void type(Vx5TextView *view, const QString &text)
    {
        view->setFocus();
        QTest::keyClicks(view, text);
        QCoreApplication::processEvents();
    }
};

TEST_F(Vx5TextViewTextCheckingTest, APaneStartsWithTheSwitchesOfTheDefaults)
{
    // Set before the window is built, because the view takes its switches from the defaults at
    // construction.
    defaults().setBool("Vx5ContinuousSpellChecking", true);
    defaults().setBool("Vx6SmartDashes", true);
    defaults().setBool("Vx6_SmarkQuotesEditing", false);
    SplitViewWindow window;
    Vx5TextView *view = window.textView();
    EXPECT_TRUE(view->isTextCheckingOn(TextChecking::ContinuousSpelling));
    EXPECT_TRUE(view->isTextCheckingOn(TextChecking::DashSubstitution));
    EXPECT_FALSE(view->isTextCheckingOn(TextChecking::QuoteSubstitution));
    type(view, QStringLiteral("a -- wrnog \"x\" "));
    EXPECT_EQ(view->string(), QStringLiteral("a \u2014 wrnog \"x\" "));
    view->viewport()->grab();
    // Positions count in the changed text: the two hyphens have become one dash, so the misspelled
    // word starts at 4 and not at 5. The grab above forces a paint before the ranges are read.
    EXPECT_EQ(view->misspelledRanges(), QVector<Range>({Range{4, 5}}));
}

TEST_F(Vx5TextViewTextCheckingTest, AToggledSwitchIsStoredAndEveryOpenViewFollows)
{
    SplitViewWindow first(QStringLiteral("one"));
    SplitViewWindow second(QStringLiteral("two"));
    // Confirms the switch starts off, so the later true can only come from the toggle in the other
    // view.
    ASSERT_FALSE(second.textView()->isTextCheckingOn(TextChecking::SpellingCorrection));
    first.textView()->toggleAutomaticSpellingCorrection(nullptr);
    EXPECT_TRUE(defaults().boolForKey("Vx6AutoSpellingCorrection"));
    EXPECT_TRUE(second.textView()->isTextCheckingOn(TextChecking::SpellingCorrection));
    first.textView()->toggleAutomaticSpellingCorrection(nullptr);
    EXPECT_FALSE(defaults().boolForKey("Vx6AutoSpellingCorrection"));
    EXPECT_FALSE(second.textView()->isTextCheckingOn(TextChecking::SpellingCorrection));
}

TEST_F(Vx5TextViewTextCheckingTest, ChangedPreferencesAreReadAgain)
{
    SplitViewWindow window;
    Vx5TextView *view = window.textView();
    defaults().setBool("Vx6AutoTextReplacement", true);
    defaults().setArray("Vx6TextReplacementItems",
                        {QVariantMap{{"replace", "vx"}, {"with", "Vellox X"}},
                         QVariantMap{{"with", "an entry without its text is skipped"}}});
    // Writing the defaults does not reach an open view; it reads them again when the notification
    // is posted.
    EXPECT_FALSE(view->isTextCheckingOn(TextChecking::TextReplacement));
    platform::NotificationCenter::defaultCenter().post("Vx6PreferencesDidChangeNotification");
    EXPECT_TRUE(view->isTextCheckingOn(TextChecking::TextReplacement));
    EXPECT_EQ(view->textReplacements().size(), 1);
    // The space after vx ends the word and lets it be replaced. The (c) stays as typed because
    // only the listed entries apply.
    type(view, QStringLiteral("vx (c) "));
    EXPECT_EQ(view->string(), QStringLiteral("Vellox X (c) "));
}

TEST_F(Vx5TextViewTextCheckingTest, AFinalizedViewNoLongerListens)
{
    SplitViewWindow window;
    Vx5TextView *view = window.textView();
    // The view still exists and can be asked, but the notification no longer reaches it, so the
    // switch stays off although the default is now on.
    view->myFinalize();
    defaults().setBool("Vx6SmartDashes", true);
    platform::NotificationCenter::defaultCenter().post("Vx6PreferencesDidChangeNotification");
    EXPECT_FALSE(view->isTextCheckingOn(TextChecking::DashSubstitution));
}

} // namespace
