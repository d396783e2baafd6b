// The Edit menu's Spelling and Substitutions items, chosen as a user does, reach the focused
// text view, and show its switches when the menu opens.
#include "app/Vx5DocumentController.h"
#include "app/Vx5MainMenu.h"
#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "names/Vx5MenuTags.h"
#include "platform/UserDefaults.h"
#include "platform/text/SpellingPanel.h"
#include "support/EditorFixture.h"
#include "support/MenuDriving.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using platform::Range;

namespace {
// Every one of these is taken out of the shared user defaults after each test, so that a switch
// turned on through the menu in one test does not start out checked in the next.
const char *const kSwitchKeys[] = {"Vx5ContinuousSpellChecking", "Vx6SmartDashes",
                                   "Vx6AutoSpellingCorrection"};
}

class TextCheckingMenu : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // The default has to be written before the controller takes its properties from the
        // defaults, and the document is opened after both, so that it starts as plain text.
        platform::UserDefaults::standard().setBool(QStringLiteral("Vx5PlainText"), true);
        Vx5DocumentController::sharedDocumentController()->initPropertiesFromDefaults();
        document = Vx5Document::openUntitled(false, nullptr);
        ASSERT_TRUE(waitUntilOpened({document}));
        document->window()->show();
        view()->setFocus();
        settle();
    }
    void TearDown() override
    {
        for (const char *key : kSwitchKeys)
            platform::UserDefaults::standard().removeObject(QString::fromLatin1(key));
        // existing() can be null, as in a test that never showed the panel. Hiding it here keeps a
        // panel left open by one test from changing the item's title in the next.
        if (platform::SpellingPanel *panel = platform::SpellingPanel::existing())
            panel->hide();
        EditorFixture::TearDown();
    }
    Vx5TextView *view() const { return document->splitView()->firstTextView(); }
    // The item after its menu was shown, as the user sees it.
    QAction *shownItem(int tag) const
    {
        return menudriving::shownItem(document->window()->menuBar(), tag);
    }
    void type(const QString &text)
    {
        view()->setFocus();
        QTest::keyClicks(view(), text);
        settle();
    }

    Vx5Document *document = nullptr;
};

TEST_F(TextCheckingMenu, CheckSpellingWhileTypingFromTheMenuUnderlinesWhatIsTyped)
{
    QAction *item = shownItem(menutag::edit::checkSpellingWhileTyping);
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    // The item is fetched through the menu again because its check mark is brought up to date when
    // the menu opens.
    EXPECT_TRUE(shownItem(menutag::edit::checkSpellingWhileTyping)->isChecked());
    EXPECT_TRUE(platform::UserDefaults::standard().boolForKey("Vx5ContinuousSpellChecking"));
    type(QStringLiteral("Some wrnog words "));
    // Grabbing renders the viewport at once, without waiting for the window system to ask for a
    // paint, so the ranges below are read after a paint.
    view()->viewport()->grab();
    // "Some " fills positions 0 to 4, so "wrnog" starts at 5 and is 5 characters long.
    EXPECT_EQ(view()->misspelledRanges(), QVector<Range>({Range{5, 5}}));
}

TEST_F(TextCheckingMenu, SmartDashesFromTheMenuAndTheItemsWithoutALibraryDisabled)
{
    shownItem(menutag::edit::smartDashes)->trigger();
    EXPECT_TRUE(shownItem(menutag::edit::smartDashes)->isChecked());
    // Six characters are typed and five remain: the two hyphens become one em dash, and the spaces
    // around them stay.
    type(QStringLiteral("a -- b"));
    EXPECT_EQ(document->textStorage()->string(), QStringLiteral("a \u2014 b"));
    for (int tag : {menutag::edit::checkGrammarWithSpelling, menutag::edit::smartLinks,
                    menutag::edit::dataDetectors, menutag::edit::startSpeaking,
                    menutag::edit::stopSpeaking}) {
        SCOPED_TRACE(tag);
        QAction *disabled = shownItem(tag);
        ASSERT_TRUE(disabled);
        EXPECT_FALSE(disabled->isEnabled());
    }
}

TEST_F(TextCheckingMenu, ShowSpellingOpensThePanelOnTheFirstMisspelledWordAndRetitlesItself)
{
    type(QStringLiteral("Fine and wrnog."));
    // The caret goes back to the start, ahead of the misspelling. "Fine and " is 9 characters
    // long, which gives the selection {9, 5} expected below.
    view()->setSelectedRange(Range{0, 0});
    QAction *item = shownItem(menutag::edit::showSpellingAndGrammar);
    ASSERT_TRUE(item && item->isEnabled());
    EXPECT_EQ(item->text(), QStringLiteral("Show Spelling and Grammar..."));
    item->trigger();
    platform::SpellingPanel *panel = platform::SpellingPanel::existing();
    ASSERT_TRUE(panel && panel->isVisible());
    EXPECT_EQ(panel->word(), QStringLiteral("wrnog"));
    EXPECT_EQ(view()->selectedRange(), (Range{9, 5}));
    EXPECT_EQ(shownItem(menutag::edit::showSpellingAndGrammar)->text(),
              QStringLiteral("Hide Spelling and Grammar..."));
}
