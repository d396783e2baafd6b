// The Window menu lists the document windows; with Vx5_UseShortcutForWindowMenus on they take
// Ctrl+1 to Ctrl+9, skipping digits the menus already use, and keep theirs when renamed.
#include "app/Vx5MainMenu.h"
#include "app/Vx5WindowsMenu.h"
#include "document/SavePanelRequest.h"
#include "document/Vx5Document.h"
#include "names/Vx5MenuTags.h"
#include "platform/UserDefaults.h"
#include "support/EditorFixture.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>

using platform::defaults;

namespace {
// Finds the menu by the tag in its action's data rather than by its title, so the lookup does not
// depend on the wording. Returns null when no entry of the menu bar carries the tag.
QMenu *windowMenuOf(Vx6TabbedWindow *window)
{
    for (QAction *menuAction : window->menuBar()->actions()) {
        if (menuAction->data().toInt() == menutag::window::menu)
            return menuAction->menu();
    }
    return nullptr;
}

QList<QAction *> shownWindowItems(Vx6TabbedWindow *window)
{
    // Emitting aboutToShow runs whatever is connected to the opening of the menu without popping
    // it up, so the items are read in the state a user would meet. The filter then drops the
    // menu's fixed commands.
    QMenu *menu = windowMenuOf(window);
    emit menu->aboutToShow();
    QList<QAction *> items;
    for (QAction *item : menu->actions()) {
        if (Vx5WindowsMenu::isWindowItem(item))
            items.append(item);
    }
    return items;
}

// The window items as the user sees them when the menu opens: "title|shortcut".
QStringList windowItems(Vx6TabbedWindow *window)
{
    // An item without a shortcut yields its title and a bare bar, such as "notes|". PortableText
    // keeps the key names the same on every platform and in every language, so the tests can
    // compare with "Ctrl+1".
    QStringList items;
    for (QAction *item : shownWindowItems(window))
        items.append(item->text() + QLatin1Char('|') +
                     item->shortcut().toString(QKeySequence::PortableText));
    return items;
}

// The title of the checked window item: the front window's.
QStringList checkedItems(Vx6TabbedWindow *window)
{
    // A list rather than a single title, so that no checked item, or two of them, shows up as a
    // wrong size.
    QStringList checked;
    for (QAction *item : shownWindowItems(window)) {
        if (item->isChecked())
            checked.append(item->text());
    }
    return checked;
}

class WindowsMenu : public EditorFixture
{
protected:
    // Each call passes a new window controller, so the document gets a separate window instead of
    // a tab in an existing one. Settling before the return lets pending events run before the next
    // window opens or a menu is read.
    Vx5Document *openWindow()
    {
        Vx5Document *document = Vx5Document::openUntitled(false, newWindowController());
        document->showWindow();
        settle();
        return document;
    }
};

TEST_F(WindowsMenu, ThreeWindowsTakeCtrl1To3AndTheKeyBringsItsWindowForward)
{
    // Turned on before the first window opens, so that all three windows are listed under the
    // setting.
    defaults().setBool(QStringLiteral("Vx5_UseShortcutForWindowMenus"), true);
    Vx5Document *first = openWindow();
    Vx5Document *second = openWindow();
    Vx5Document *third = openWindow();
    const QStringList expected{
        QStringLiteral("%1|Ctrl+1").arg(first->displayName()),
        QStringLiteral("%1|Ctrl+2").arg(second->displayName()),
        QStringLiteral("%1|Ctrl+3").arg(third->displayName()),
    };
    // Each window has its own menu bar, so the first and the last opened are both read and must
    // show the same titles and digits.
    EXPECT_EQ(windowItems(first->window()), expected);
    EXPECT_EQ(windowItems(third->window()), expected);

    // Activation arrives as an event of its own: wait for it before and after the key.
    third->window()->makeKeyAndOrderFront();
    ASSERT_TRUE(QTest::qWaitForWindowActive(third->window()));
    // Key events go to the focused widget as real typing would; the window itself takes them when
    // nothing in it has focus.
    QWidget *focus = third->window()->focusWidget();
    QTest::keyClick(focus ? focus : third->window(), Qt::Key_2, Qt::ControlModifier);
    // The key orders the window front at once; its activation follows as the desktop allows.
    EXPECT_EQ(Vx6TabbedWindow::orderedWindows().value(0), second->window());
}

TEST_F(WindowsMenu, ADigitUsedElsewhereWithCtrlIsSkipped)
{
    defaults().setBool(QStringLiteral("Vx5_UseShortcutForWindowMenus"), true);
    // The first window takes Ctrl+1 before the binding claims Ctrl+2. The next two windows must
    // then get 3 and 4, as the checks below expect.
    Vx5Document *first = openWindow();
    // As a key binding would: Ctrl+2 on Select Next Tab.
    Vx5MainMenu::actionWithTag(first->window()->menuBar(), menutag::window::selectNextTab)
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+2")));
    Vx5Document *second = openWindow();
    Vx5Document *third = openWindow();
    const QStringList items = windowItems(second->window());
    ASSERT_EQ(items.size(), 3);
    EXPECT_TRUE(items.at(0).endsWith(QStringLiteral("|Ctrl+1")));
    EXPECT_TRUE(items.at(1).endsWith(QStringLiteral("|Ctrl+3")));
    // Checks title and digit together, so the skipped digit must also have shifted the third
    // window and not just the second.
    EXPECT_TRUE(items.at(2).startsWith(third->displayName() + QStringLiteral("|Ctrl+4")));
}

TEST_F(WindowsMenu, ARenamedWindowKeepsItsDigitAndAClosedOneFreesIt)
{
    defaults().setBool(QStringLiteral("Vx5_UseShortcutForWindowMenus"), true);
    Vx5Document *first = openWindow();
    Vx5Document *second = openWindow();
    const QString path = temporaryFolder() + QStringLiteral("/renamed.txt");
    // Answers the save panel without showing it: it accepts the new path and hands back the
    // encoding and line endings the request proposed. The path is captured by value, so the
    // responder does not depend on the local variable.
    Vx5Document::setSavePanelResponder([path](Vx5Document *, const SavePanelRequest &request) {
        SavePanelResult result;
        result.accepted = true;
        result.path = path;
        result.encoding = request.encoding;
        result.lineEndings = request.lineEndings;
        return result;
    });
    first->saveDocumentAs();
    settle();
    // The responder is shared by all documents, so it is removed before anything else can ask for
    // a path.
    Vx5Document::setSavePanelResponder(nullptr);
    QStringList items = windowItems(second->window());
    ASSERT_EQ(items.size(), 2);
    // The title has changed to the new file name while the digit is still 1.
    EXPECT_TRUE(items.at(0).startsWith(QStringLiteral("renamed.txt|Ctrl+1")))
        << qPrintable(items.at(0));

    second->window()->closeForGood();
    settle();
    EXPECT_EQ(windowItems(first->window()).size(), 1);
    // With the second window gone, digit 2 is free again and the new window must take it rather
    // than 3.
    Vx5Document *third = openWindow();
    items = windowItems(first->window());
    ASSERT_EQ(items.size(), 2);
    EXPECT_TRUE(items.at(1).startsWith(third->displayName() + QStringLiteral("|Ctrl+2")));
}

TEST_F(WindowsMenu, WithoutTheSettingWindowsAreListedWithoutShortcuts)
{
    Vx5Document *first = openWindow();
    Vx5Document *second = openWindow();
    // The setting is left untouched here, so this test also relies on its being off by default.
    // Both entries must end in the bare bar.
    EXPECT_EQ(windowItems(first->window()),
              (QStringList{first->displayName() + QLatin1Char('|'),
                           second->displayName() + QLatin1Char('|')}));
    EXPECT_EQ(checkedItems(second->window()).size(), 1);
}

// Needs no fixture, because the answer depends on just the digits passed in.
TEST(WindowsMenuDigits, TheNextNumberIsTheFirstFreeDigit)
{
    EXPECT_EQ(Vx5WindowsMenu::nextShortcutNumber({}), 1);
    // The lowest gap wins: 1 and 2 are taken, so the answer is 3 and not 5, the number after the
    // highest.
    EXPECT_EQ(Vx5WindowsMenu::nextShortcutNumber({1, 2, 4}), 3);
    // With all nine digits used there is no key left, and 0 says so.
    EXPECT_EQ(Vx5WindowsMenu::nextShortcutNumber({1, 2, 3, 4, 5, 6, 7, 8, 9}), 0);
}
} // namespace
