/*
 * Drives the preferences window as a user would, over one untitled document whose menu bar opens
 * it. The window belongs to the shared controller, so the helpers ask the controller for it each
 * time instead of keeping a pointer. After each click or choice they let the application settle,
 * so a test can check results at once. openPreferences() has to succeed before the tool bar,
 * overview and title helpers are used.
 */
#include "PrefsFixture.h"

#include "document/Vx5Document.h"
#include "names/Vx5MenuTags.h"
#include "platform/UserDefaults.h"
#include "prefs/Vx6PrefController.h"
#include "prefs/Vx6PrefOverview.h"
#include "prefs/Vx6PrefPane.h"
#include "support/MenuDriving.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

void PrefsFixture::SetUp()
{
    EditorFixture::SetUp();
    document = Vx5Document::openUntitled(false, nullptr);
    ASSERT_TRUE(waitUntilOpened({document}));
    document->window()->show();
    settle();
}

void PrefsFixture::TearDown()
{
    // The shared controller outlives the test, so its window is dropped here; otherwise the next
    // test would start with this one's window and active pane.
    Vx6PrefController::sharedPrefsController()->setPrefsWindow(nullptr);
    EditorFixture::TearDown();
}

Vx6PrefsWindow *PrefsFixture::openPreferences()
{
    QAction *item =
        menudriving::shownItem(document->window()->menuBar(), menutag::edit::preferences);
    // Null tells the caller that the item is not shown or is disabled, so tests assert the result.
    if (!item || !item->isEnabled())
        return nullptr;
    item->trigger();
    settle();
    return prefsWindow();
}

Vx6PrefsWindow *PrefsFixture::prefsWindow() const
{
    return Vx6PrefController::sharedPrefsController()->prefsWindow();
}

void PrefsFixture::clickToolBarItem(QAction *action)
{
    QWidget *button = prefsWindow()->prefsToolBar()->widgetForAction(action);
    ASSERT_TRUE(button) << qPrintable(action->text());
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
}

void PrefsFixture::openPaneFromOverview(const QString &identifier)
{
    clickToolBarItem(prefsWindow()->showAllAction());
    auto *button = prefsWindow()->overview()->findChild<QToolButton *>(identifier);
    ASSERT_TRUE(button) << qPrintable(identifier);
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
}

QWidget *PrefsFixture::activeView() const
{
    // Gives null, not a failure, when there is no window or no active pane.
    Vx6PrefPane *pane = prefsWindow() ? prefsWindow()->activePane() : nullptr;
    return pane ? pane->mainView() : nullptr;
}

QString PrefsFixture::windowTitle() const
{
    return prefsWindow()->windowTitle();
}

Vx5TextView *PrefsFixture::textView() const
{
    return document->splitView()->firstTextView();
}

void PrefsFixture::click(QAbstractButton *button)
{
    ASSERT_TRUE(button);
    // Clicks near the left edge, where a check box has its indicator. The middle of a wide box can
    // lie beyond its label, where a click does nothing.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    settle();
}

void PrefsFixture::choose(QComboBox *comboBox, int index)
{
    ASSERT_TRUE(comboBox);
    comboBox->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, so the signal for a user's choice is sent by hand.
    emit comboBox->activated(index);
    settle();
}

platform::UserDefaults &PrefsFixture::defaults()
{
    return platform::UserDefaults::standard();
}
