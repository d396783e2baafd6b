/*
 * Owns access to the single preferences window and routes requests from the rest of the program to
 * its panes. The shared controller is created on first use and registers its callbacks with
 * Vx5PreferencesLink; the window follows later, when showPrefPanel finds none and calls setup. The
 * window is held in a QPointer that may be null at any time, so selecting, updating and sorting do
 * nothing without one.
 */
#include "prefs/Vx6PrefController.h"

#include "find/Vx5PreferencesLink.h"
#include "platform/Alert.h"
#include "platform/Localization.h"
#include "prefs/Vx6PrefPane.h"
#include "prefs/Vx6PrefPaneRegistry.h"
#include "prefs/Vx6PrefPaneView.h"
#include "prefs/Vx6PrefsWindow.h"

#include <QApplication>

#include <memory>

Vx6PrefController *Vx6PrefController::sharedPrefsController()
{
    static Vx6PrefController *shared = [] {
        auto *controller = new Vx6PrefController;
        // Parented to the application object, which deletes it; QApplication must therefore exist
        // before the first call.
        controller->setParent(qApp);
        installPreferencesLink();
        return controller;
    }();
    return shared;
}

void Vx6PrefController::installPreferencesLink()
{
    // The callbacks fetch the controller when they run, not while they are installed. Installation
    // happens inside the shared instance's static initialiser, and entering that again would be
    // undefined behaviour.
    Vx5PreferencesLink::install({
        [] { sharedPrefsController()->showPrefPanel(); },
        [](const QString &identifier) {
            sharedPrefsController()->selectPrefItemByLabel(identifier);
        },
        [](const QString &identifier) {
            sharedPrefsController()->updatePrefItemByLabel(identifier);
        },
    });
    Vx5PreferencesLink::installAutoIndexSelection([](const QString &title) {
        // Called by name, so the pane's class need not be known here; the method must be a slot or
        // invokable taking one QString.
        if (QWidget *pane = sharedPrefsController()->viewOfPane(QStringLiteral("AutoIndex")))
            QMetaObject::invokeMethod(pane, "selectIndexPopupWithTitle", Q_ARG(QString, title));
    });
}

void Vx6PrefController::showPrefPanel()
{
    if (!m_prefsWindow)
        setup();
    m_prefsWindow->showAndActivate();
}

void Vx6PrefController::setup()
{
    auto *window = new Vx6PrefsWindow;
    connect(window, &Vx6PrefsWindow::windowWillClose, this, &Vx6PrefController::windowWillClose);
    for (const Vx6PrefPaneRow &row : builtInPrefPanes()) {
        // A row without a factory still gets a pane, only with a null view, and its overview
        // button is then disabled.
        QWidget *view = row.makeView ? row.makeView(this) : nullptr;
        const QString label = platform::localizedString(QStringLiteral("PrefToolBar"),
                                                        QString::fromUtf8(row.labelKey));
        auto pane = std::make_unique<Vx6PrefPane>(QString::fromUtf8(row.identifier), label,
                                                  QString::fromUtf8(row.category), view,
                                                  QString::fromUtf8(row.iconName));
        if (!window->addPane(std::move(pane)))
            delete view;
    }
    window->setGroupsByCategory(true);
    // Set before the plug-ins run, so that they find the new window through prefsWindow().
    setPrefsWindow(window);
    if (const auto &plugins = pluginSetup())
        plugins(this);
}

std::function<void(Vx6PrefController *)> &Vx6PrefController::pluginSetup()
{
    // Starts out empty, which is why setup tests it before calling.
    static std::function<void(Vx6PrefController *)> setup;
    return setup;
}

Vx6PrefsWindow *Vx6PrefController::prefsWindow() const
{
    return m_prefsWindow;
}

void Vx6PrefController::setPrefsWindow(Vx6PrefsWindow *window)
{
    // Without this check, passing the current window again would delete it and then keep a pointer
    // to it.
    if (m_prefsWindow == window)
        return;
    delete m_prefsWindow;
    m_prefsWindow = window;
}

void Vx6PrefController::selectPrefItemByLabel(const QString &identifier)
{
    if (m_prefsWindow)
        m_prefsWindow->selectPaneWithIdentifier(identifier);
}

void Vx6PrefController::updatePrefItemByLabel(const QString &identifier)
{
    // The cast gives null for an unknown pane and for a view of another class, and both are
    // skipped.
    if (auto *view = qobject_cast<Vx6PrefPaneView *>(viewOfPane(identifier)))
        view->dispCurrentStates();
}

QWidget *Vx6PrefController::viewOfPane(const QString &identifier) const
{
    Vx6PrefPane *pane = m_prefsWindow ? m_prefsWindow->pane(identifier) : nullptr;
    return pane ? pane->mainView() : nullptr;
}

void Vx6PrefController::AlertNextDoc()
{
    showAlert("NextDocAlert");
}

void Vx6PrefController::AlertNextLaunch()
{
    showAlert("NextRunAlert");
}

void Vx6PrefController::AlertNextLaunchAndDoc()
{
    showAlert("NextDocAndLauchAlert");
}

void Vx6PrefController::showAlert(const char *messageKey)
{
    platform::AlertSpec spec;
    spec.message = platform::localized(messageKey);
    spec.buttons = {platform::localized("OK")};
    spec.window = m_prefsWindow;
    // The window may be deleted while the sheet is open; the QPointer copy lets the callback
    // notice. Otherwise focus goes back to the active pane.
    QPointer<Vx6PrefsWindow> window = m_prefsWindow;
    platform::Alert::beginSheet(spec, [window](int) {
        if (!window)
            return;
        window->raise();
        window->activateWindow();
        if (Vx6PrefPane *active = window->activePane(); active && active->mainView())
            active->mainView()->setFocus();
    });
}

void Vx6PrefController::updateAllEditingFieldOf(QWidget *view)
{
    Vx6PrefPane::updateAllEditingFieldOf(view);
}

void Vx6PrefController::windowWillClose()
{
    // Only the pane on show is committed at closing, not the others.
    if (m_prefsWindow && m_prefsWindow->activePane())
        updateAllEditingFieldOf(m_prefsWindow->activePane()->mainView());
}

void Vx6PrefController::sortByAlphabet(QObject *)
{
    if (!m_prefsWindow)
        return;
    m_prefsWindow->setGroupsByCategory(false);
    m_prefsWindow->showAll();
}

void Vx6PrefController::sortByCategory(QObject *)
{
    if (!m_prefsWindow)
        return;
    m_prefsWindow->setGroupsByCategory(true);
    m_prefsWindow->showAll();
}
