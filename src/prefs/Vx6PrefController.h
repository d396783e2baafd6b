// The one controller of the preferences window: builds the window with its panes, opens and
// refreshes a pane on request, and tells the user when a change takes effect later.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;
class Vx6PrefsWindow;

class Vx6PrefController : public QObject
{
    Q_OBJECT
public:
    static Vx6PrefController *sharedPrefsController();
    // Lets the parts that know only Vx5PreferencesLink reach this controller.
    static void installPreferencesLink();

    // Builds the window once, shows it and makes it key.
    void showPrefPanel();
    void setup();
    // Run at the end of setup, so the plug-ins may add their panes; the plug-in host sets it.
    static std::function<void(Vx6PrefController *)> &pluginSetup();
    // Selects the pane with the identifier in a window already built; nothing otherwise.
    void selectPrefItemByLabel(const QString &identifier);
    // Shows the stored values again in the pane with the identifier, when it has a view.
    void updatePrefItemByLabel(const QString &identifier);

    // Sheets saying that a change takes effect with the next document, after the next launch,
    // or both.
    void AlertNextDoc();
    void AlertNextLaunch();
    void AlertNextLaunchAndDoc();

    // Writes every value typed into the view's fields and not yet confirmed.
    void updateAllEditingFieldOf(QWidget *view);
    void windowWillClose();

    Q_INVOKABLE void sortByAlphabet(QObject *sender = nullptr);
    Q_INVOKABLE void sortByCategory(QObject *sender = nullptr);

    // nullptr until the window was first built. Setting another window deletes the old one
    // (with its pane views); the next showPrefPanel builds a new one after nullptr.
    Vx6PrefsWindow *prefsWindow() const;
    void setPrefsWindow(Vx6PrefsWindow *window);
    // The view of a registered pane; nullptr when the pane is unknown or has no view.
    QWidget *viewOfPane(const QString &identifier) const;

private:
    Vx6PrefController() = default;
    void showAlert(const char *messageKey);

    QPointer<Vx6PrefsWindow> m_prefsWindow;
};
