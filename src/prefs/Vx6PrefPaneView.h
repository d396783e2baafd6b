// What every preferences pane view offers the window: it shows the stored settings on request
// and writes each control back so that the user's defaults keep only what differs from the
// factory values.
#pragma once

#include "prefs/Vx6PrefController.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class Vx6PrefPaneView : public QWidget
{
    Q_OBJECT
public:
    explicit Vx6PrefPaneView(Vx6PrefController *prefController, QWidget *parent = nullptr);

    // Sets every control from the current user defaults.
    virtual void dispCurrentStates() = 0;
    // Removes revertKeys() from the user's defaults and shows the factory values again; a
    // sender means the user asked (panes that alert on a revert do it then).
    virtual void reverToDefaultSetting(QObject *sender);

    Vx6PrefController *prefController() const { return m_prefController; }

protected:
    // The keys a revert removes; panes with tabs may answer for the selected tab only.
    virtual QStringList revertKeys() const { return {}; }

    // The factory-value rule: nothing when the value is the stored one, the key removed when it
    // is the factory value, stored otherwise. Returns whether the setting changed.
    static bool storeSetting(const QString &key, const QVariant &value);
    // The same for a switch kept as the integer 0 or 1 whose factory value may be a boolean.
    static bool storeIntegerSetting(const QString &key, qint64 value);
    static void removeSettings(const QStringList &keys);
    // Tells open text views to read their switches again.
    void postPreferencesDidChange();

private:
    QPointer<Vx6PrefController> m_prefController;
};

// Posted by a pane after a change that open text views apply at once.
inline const QString kVx6PreferencesDidChangeNotification =
    QStringLiteral("Vx6PreferencesDidChangeNotification");
