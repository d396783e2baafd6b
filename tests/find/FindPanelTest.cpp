// The find panel's controls and its history and pattern menus, used as a person uses them.
#include "find/Vx5AddPatternPanel.h"
#include "find/Vx5FindPanelMenus.h"
#include "find/Vx5FindTextView.h"
#include "find/Vx5RegExpButton.h"
#include "find/Vx5TextFinderPanel.h"
#include "platform/KeyState.h"
#include "platform/UserDefaults.h"
#include "support/EditorFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {
// Compares the full title and returns the first match, or null when there is none. The menu is
// read anew on each call, so a test sees the entries as they stand after a change.
QAction *itemTitled(QToolButton *pullDown, const QString &title)
{
    for (QAction *action : pullDown->menu()->actions()) {
        if (action->text() == title)
            return action;
    }
    return nullptr;
}

// Separators become "-", which lets a test compare the whole menu, order and grouping included,
// with one list.
QStringList titles(QToolButton *pullDown)
{
    QStringList result;
    for (QAction *action : pullDown->menu()->actions())
        result.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return result;
}
} // namespace

// Builds the panel, the history and the menus directly, without a finder, so these tests cover
// only the controls and what the menus do to fields, history and defaults.
class FindPanelTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        platform::KeyState::shared(); // watching keys before the test holds Alt down
        m_history = std::make_unique<Vx5FindHistory>(defaults());
        // The history is loaded before the menus exist, so that updateAll fills them from the
        // stored entries.
        m_history->load();
        m_panel = std::make_unique<Vx5TextFinderPanel>();
        m_menus = std::make_unique<Vx5FindPanelMenus>(m_panel.get(), m_history.get(), defaults());
        m_menus->updateAll();
        m_panel->makeKeyAndOrderFront();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_panel.get()));
    }

    void TearDown() override
    {
        // The menus hold plain pointers to the panel and the history, so they must go first.
        m_menus.reset();
        m_panel.reset();
        m_history.reset();
        EditorFixture::TearDown();
    }

    static platform::UserDefaults &defaults() { return platform::UserDefaults::standard(); }

    Vx5FindItem entry(const QString &find, const QString &replace, unsigned options)
    {
        // A null replace string makes a find entry, while an empty but non-null one still makes a
        // replace entry and gets the name with both strings.
        Vx5FindItem item(replace.isNull() ? Vx5FindHistory::findHistoryName(find)
                                          : Vx5FindHistory::replaceHistoryName(find, replace),
                         find, replace, options);
        // These values are distinct from the ones a test sets by hand, so the defaults show
        // whether an entry's settings were applied. The stored 0x4 | 0x1 is 5.
        item.setRegExpOptions(0x4 | 0x1);
        item.setRegExpSyntax(5);
        item.setRegEscapeChar(165);
        return item;
    }

    std::unique_ptr<Vx5FindHistory> m_history;
    std::unique_ptr<Vx5TextFinderPanel> m_panel;
    std::unique_ptr<Vx5FindPanelMenus> m_menus;
};

TEST_F(FindPanelTest, TheControlsShowAndGiveBackTheOptionWordWithItsTitles)
{
    struct Case
    {
        unsigned word;
        const char *next;
        const char *findAll;
        const char *replaceAll;
    };
    // In the second row, 0x4 turns the button to "Find Previous", and the missing 0x40 keeps the
    // selection titles. The rows together use each bit from 0x1 to 0x40 at least once.
    const Case cases[] = {
        {0x1, "Find Next", "Find All in Selection", "Replace All in Selection"},
        {0x2 | 0x4, "Find Previous", "Find All in Selection", "Replace All in Selection"},
        {0x8 | 0x40, "Find Next", "Find All in Document", "Replace All in Document"},
        {0x10, "Find Next", "Find All in Selection", "Replace All in Selection"},
        {0x20 | 0x1 | 0x40, "Find Next", "Find All in Document", "Replace All in Document"},
    };
    for (const Case &c : cases) {
        m_panel->showOptionWord(c.word);
        // The word must come back from the controls unchanged, so a bit that no control holds
        // would be lost here.
        EXPECT_EQ(m_panel->optionWord(), c.word);
        EXPECT_EQ(m_panel->findNextButton()->text(), c.next);
        EXPECT_EQ(m_panel->findAllButton()->text(), c.findAll);
        EXPECT_EQ(m_panel->replaceAllButton()->text(), c.replaceAll);
        // The pop-up is off only while 0x8 is set, which is the third row alone.
        EXPECT_EQ(m_panel->findOptionPopup()->isEnabled(), !(c.word & 0x8));
    }
    // Clicking the backward box retitles the button at once.
    QTest::mouseClick(m_panel->findBackwardChkBox(), Qt::LeftButton, {}, QPoint(6, 6));
    // The last row, 0x61, left the backward box clear, so a single click checks it.
    EXPECT_EQ(m_panel->findNextButton()->text(), "Find Previous");
    EXPECT_EQ(m_panel->selectedTabViewIndex(), 1);
}

TEST_F(FindPanelTest, ReturnInAFieldRunsFindNextAndTypesNothing)
{
    QSignalSpy clicks(m_panel->findNextButton(), &QPushButton::clicked);
    m_panel->findTextField()->setFocus();
    QTest::keyClicks(m_panel->findTextField(), QStringLiteral("abc"));
    QTest::keyClick(m_panel->findTextField(), Qt::Key_Return);
    // One click means that Return was handled once, as a press of the button; the text check below
    // shows that it added no line break.
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(m_panel->findTextField()->string(), "abc");
}

TEST_F(FindPanelTest, AFindHistoryEntryChangesTheFindFieldAndOptionsButNotTheReplaceField)
{
    // The older entry goes in first because the menu lists the newest on top.
    m_history->recordFind(entry(QStringLiteral("older"), QString(), 0x1));
    Vx5FindItem regExp = entry(QStringLiteral("a+b"), QString(), 0x8 | 0x10 | 0x4);
    // The find entry carries a replace string on purpose: choosing it must leave "mine" in the
    // replace field.
    regExp.setReplaceString(QStringLiteral("kept in the list"));
    m_history->recordFind(regExp);
    m_panel->replaceTextField()->setString(QStringLiteral("mine"));
    ASSERT_EQ(titles(m_panel->popFindHistory()),
              QStringList({"a+b", "older", "-", "Clear History"}));
    itemTitled(m_panel->popFindHistory(), "a+b")->trigger();
    EXPECT_EQ(m_panel->findTextField()->string(), "a+b");
    EXPECT_EQ(m_panel->replaceTextField()->string(), "mine");
    EXPECT_TRUE(m_panel->regExpressionChkBox()->isChecked());
    EXPECT_FALSE(m_panel->ignoreCaseChkBox()->isChecked());
    EXPECT_FALSE(m_panel->findBackwardChkBox()->isChecked()); // not applied
    EXPECT_FALSE(m_panel->findOptionPopup()->isEnabled());
    // The entry's regular-expression settings, without the engine's ignore-case bit.
    EXPECT_EQ(defaults().integerForKey("Vx5RegExpOptions"), 0x4);
    EXPECT_EQ(defaults().integerForKey("Vx5RegExpSyntax"), 5);
    EXPECT_EQ(defaults().integerForKey("Vx5RegExpEscapeChar"), 165);

    // The value 8 differs from the 5 that "older" also carries. That entry's word lacks 0x8, so
    // its regular-expression settings must not be written and 8 has to remain.
    defaults().setInteger("Vx5RegExpSyntax", 8);
    itemTitled(m_panel->popFindHistory(), "older")->trigger();
    EXPECT_EQ(m_panel->findTextField()->string(), "older");
    EXPECT_TRUE(m_panel->ignoreCaseChkBox()->isChecked());
    EXPECT_FALSE(m_panel->regExpressionChkBox()->isChecked());
    EXPECT_EQ(defaults().integerForKey("Vx5RegExpSyntax"), 8);
}

TEST_F(FindPanelTest, AReplaceHistoryEntrySetsBothFields)
{
    m_history->recordReplace(entry(QStringLiteral("abc"), QStringLiteral("XY"), 0x1));
    // The name of a replace entry is built from both strings with an arrow between them, and the
    // menu shows it as its title.
    const QString name = QStringLiteral("abc ") + QChar(0x2192) + QStringLiteral(" XY");
    ASSERT_EQ(titles(m_panel->popReplaceHistory()), QStringList({name, "-", "Clear History"}));
    itemTitled(m_panel->popReplaceHistory(), name)->trigger();
    EXPECT_EQ(m_panel->findTextField()->string(), "abc");
    EXPECT_EQ(m_panel->replaceTextField()->string(), "XY");
}

TEST_F(FindPanelTest, AltChoosingRemovesTheEntryAndClearHistoryEmptiesOnlyItsList)
{
    for (const char *s : {"one", "two", "three"})
        m_history->recordFind(entry(QString::fromUtf8(s), QString(), 1));
    m_history->recordReplace(entry(QStringLiteral("f"), QStringLiteral("r"), 1));
    // trigger() carries no modifier keys, so Alt has to be really held while the entry is chosen.
    // It is released right after, or the next choice would count as a removal too.
    QTest::keyPress(m_panel.get(), Qt::Key_Alt);
    itemTitled(m_panel->popFindHistory(), "two")->trigger();
    QTest::keyRelease(m_panel.get(), Qt::Key_Alt);
    // The field stays empty because a removed entry is not applied as well.
    EXPECT_EQ(m_panel->findTextField()->string(), "");
    EXPECT_EQ(m_history->findHistoryStrings(), QStringList({"three", "one"}));
    EXPECT_EQ(titles(m_panel->popFindHistory()).first(), "three");

    itemTitled(m_panel->popFindHistory(), "Clear History")->trigger();
    EXPECT_TRUE(m_history->findHistoryStrings().isEmpty());
    // With no entries left, the separator and the command still remain in the menu.
    EXPECT_EQ(titles(m_panel->popFindHistory()), QStringList({"-", "Clear History"}));
    EXPECT_EQ(m_history->replaceHistoryStrings().size(), 1);
}

TEST_F(FindPanelTest, AddPatternNamesThePatternInASheetAndASameNameReplacesIt)
{
    m_panel->findTextField()->setString(QStringLiteral("colou?r"));
    // The box is checked before the sheet opens, so that the stored pattern carries bit 0x8.
    m_panel->regExpressionChkBox()->setState(true);
    itemTitled(m_panel->popFindPatterns(), "Add Pattern")->trigger();
    Vx5AddPatternPanel *sheet = m_menus->addPatternPanel();
    // Triggering returns while the sheet is still open, so the test can fill it in. The accessor
    // gives null again once the sheet is closed.
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->nameField()->text(), "colou?r");
    sheet->nameField()->setText(QStringLiteral("Colour"));
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    EXPECT_EQ(m_menus->addPatternPanel(), nullptr);
    ASSERT_EQ(m_history->findPatterns().size(), 1);
    EXPECT_EQ(m_history->findPatterns().first().findOptions() & 0x8, 0x8u);
    // A null replace string marks a find pattern, in the same way as for history entries.
    EXPECT_TRUE(m_history->findPatterns().first().replaceString().isNull());

    m_panel->findTextField()->setString(QStringLiteral("colour"));
    itemTitled(m_panel->popFindPatterns(), "Add Pattern")->trigger();
    m_menus->addPatternPanel()->nameField()->setText(QStringLiteral("Colour"));
    QTest::mouseClick(m_menus->addPatternPanel()->okButton(), Qt::LeftButton);
    // Still one pattern, now with the new text: the name is the key, and the later "colour" takes
    // the place of "colou?r".
    ASSERT_EQ(m_history->findPatterns().size(), 1);
    EXPECT_EQ(m_history->findPatterns().first().findString(), "colour");

    // Cancel stores nothing.
    itemTitled(m_panel->popFindPatterns(), "Add Pattern")->trigger();
    m_menus->addPatternPanel()->nameField()->setText(QStringLiteral("Other"));
    QTest::mouseClick(m_menus->addPatternPanel()->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(m_history->findPatterns().size(), 1);

    // The pattern survives a restart and applies from the menu.
    Vx5FindHistory again(defaults());
    // This history reads the same live defaults object, so the pattern must have been stored there
    // when OK was clicked.
    again.load();
    ASSERT_EQ(again.findPatterns().size(), 1);
    // Emptied first, because the field could otherwise still hold the expected text from before.
    m_panel->findTextField()->setString(QString());
    itemTitled(m_panel->popFindPatterns(), "Colour")->trigger();
    EXPECT_EQ(m_panel->findTextField()->string(), "colour");
}

TEST_F(FindPanelTest, APatternNamedAddPatternIsDroppedAndAltChoosingAPatternDeletesIt)
{
    m_panel->replaceTextField()->setString(QStringLiteral("r"));
    m_panel->findTextField()->setString(QStringLiteral("f"));
    itemTitled(m_panel->popReplacePatterns(), "Add Pattern")->trigger();
    ASSERT_NE(m_menus->addPatternPanel(), nullptr);
    // The proposed name joins both fields, here "f" and "r", as in the replace history.
    EXPECT_EQ(m_menus->addPatternPanel()->nameField()->text(),
              QStringLiteral("f ") + QChar(0x2192) + QStringLiteral(" r"));
    m_menus->addPatternPanel()->nameField()->setText(QStringLiteral("Add Pattern"));
    QTest::mouseClick(m_menus->addPatternPanel()->okButton(), Qt::LeftButton);
    // The command itself stands first in the menu, so mid(1) skips it and looks only for a pattern
    // with the same title, which could not be told apart from the command.
    EXPECT_FALSE(titles(m_panel->popReplacePatterns()).mid(1).contains("Add Pattern"));
    EXPECT_TRUE(m_history->replacePatterns().isEmpty());

    // Added straight to the history with no updateAll call, so the menu has to pick up the change
    // by itself.
    m_history->addReplacePattern(Vx5FindItem(QStringLiteral("Swap"), "a", "b", 0));
    QTest::keyPress(m_panel.get(), Qt::Key_Alt);
    itemTitled(m_panel->popReplacePatterns(), "Swap")->trigger();
    QTest::keyRelease(m_panel.get(), Qt::Key_Alt);
    EXPECT_TRUE(m_history->replacePatterns().isEmpty());
    // Had the pattern been applied, the field would now hold "b".
    EXPECT_EQ(m_panel->replaceTextField()->string(), "r");
}

TEST_F(FindPanelTest, ABuiltInExpressionIsInsertedAndSwitchesRegularExpressionsOn)
{
    // Puts a pattern of the user's own in the same menu, so the built-in one must be recognised
    // among entries of another kind.
    m_history->addFindPattern(Vx5FindItem(QStringLiteral("Mine"), "x", QString(), 0));
    const Vx5BuiltInPattern row = m_history->builtInFindPatterns().first();
    int clicked = 0;
    m_menus->setRegExpCheckBoxClicked([&clicked] { ++clicked; });
    m_panel->findTextField()->setString(QStringLiteral("<>"));
    // The caret stands between the brackets, so insertion gives "<", the expression, then ">".
    // Replacing the whole text, as a stored pattern does, would lose the brackets.
    m_panel->findTextField()->setSelectedRange(platform::Range(1, 0));
    itemTitled(m_panel->popFindPatterns(), row.title)->trigger();
    EXPECT_EQ(m_panel->findTextField()->string(), "<" + row.expression + ">");
    EXPECT_TRUE(m_panel->regExpressionChkBox()->isChecked());
    // Setting the box from the menu must report the change just as a user's click would, and only
    // once.
    EXPECT_EQ(clicked, 1);
}

// The panel first shows over the window the user works in, wholly on its screen, however
// close to the screen's corner that window is; later it keeps the place the user gave it.
TEST_F(EditorFixture, TheFindPanelFirstShowsWhollyOnTheScreenOfTheActiveWindow)
{
    QWidget window;
    const QRect available = window.screen()->availableGeometry();
    // The window starts about 150 pixels from the right edge and 100 from the bottom, too near the
    // corner for a panel to open down and right of it without leaving the screen.
    window.setGeometry(available.right() - 150, available.bottom() - 100, 140, 90);
    window.show();
    window.activateWindow();
    // The panel takes its screen from the active window, so activation has to be complete before
    // the panel is shown.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    Vx5TextFinderPanel panel;
    panel.makeKeyAndOrderFront();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // The frame is measured, not just the content, so the title bar must be on the screen too.
    EXPECT_TRUE(available.contains(panel.frameGeometry()))
        << "panel at " << panel.frameGeometry().x() << "," << panel.frameGeometry().y();

    // A place well away from the first one, so a second automatic placement would show up in
    // pos().
    const QPoint moved = available.topLeft() + QPoint(10, 10);
    panel.move(moved);
    panel.hide();
    panel.makeKeyAndOrderFront();
    EXPECT_EQ(panel.pos(), moved);
}
