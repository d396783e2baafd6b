// A document window whose Preferences... item opens the preferences window; the window is
// thrown away after each test so the next builds it anew.
#pragma once

#include "support/EditorFixture.h"

#include <QStringList>

class QAbstractButton;
class QAction;
class QComboBox;
class QWidget;
class Vx5Document;
class Vx5TextView;
class Vx6PrefsWindow;
namespace platform {
class UserDefaults;
}

class PrefsFixture : public EditorFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Chooses Preferences... in the document window's menu bar.
    Vx6PrefsWindow *openPreferences();
    Vx6PrefsWindow *prefsWindow() const;
    // Clicks the toolbar button of the action.
    void clickToolBarItem(QAction *action);
    // Opens a pane by its overview button, as a user does after Show All.
    void openPaneFromOverview(const QString &identifier);
    // A control of the active pane (else of the window) by its object name.
    template <class T> T *control(const QString &name) const;
    QWidget *activeView() const;
    QString windowTitle() const;
    Vx5TextView *textView() const;

    // A click near the left edge, where a check box's box is.
    void click(QAbstractButton *button);
    // What choosing the item in the open pop-up sends.
    void choose(QComboBox *comboBox, int index);
    static platform::UserDefaults &defaults();

    Vx5Document *document = nullptr;
};

#include "prefs/Vx6PrefsWindow.h"

// In the active pane first: panes may name their controls alike.
template <class T> T *PrefsFixture::control(const QString &name) const
{
    if (QWidget *view = activeView())
        return view->findChild<T *>(name);
    return prefsWindow() ? prefsWindow()->findChild<T *>(name) : nullptr;
}
