/*
 * Gives the pane views their shared way of writing, reverting and announcing settings, all on the
 * standard user defaults.
 */
#include "prefs/Vx6PrefPaneView.h"

#include "document/Vx5FactoryDefaults.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "prefs/Vx6PrefController.h"

Vx6PrefPaneView::Vx6PrefPaneView(Vx6PrefController *prefController, QWidget *parent)
    : QWidget(parent), m_prefController(prefController)
{
}

void Vx6PrefPaneView::reverToDefaultSetting(QObject *)
{
    removeSettings(revertKeys());
    // Comes after the removal, so that the controls are set from what is left in the defaults.
    dispCurrentStates();
}

bool Vx6PrefPaneView::storeSetting(const QString &key, const QVariant &value)
{
    return Vx5FactoryDefaults::storeSetting(platform::UserDefaults::standard(), key, value);
}

bool Vx6PrefPaneView::storeIntegerSetting(const QString &key, qint64 value)
{
    const QVariant factory = Vx5FactoryDefaults::factoryDefaults().value(key);
    // Hands on the factory value in its own type. With a factory value of true, 1 is passed on as
    // that boolean, while 0 goes on as an integer.
    if (factory.isValid() && factory.toLongLong() == value)
        return storeSetting(key, factory);
    return storeSetting(key, value);
}

void Vx6PrefPaneView::removeSettings(const QStringList &keys)
{
    platform::UserDefaults &defaults = platform::UserDefaults::standard();
    for (const QString &key : keys)
        defaults.removeObject(key);
}

void Vx6PrefPaneView::postPreferencesDidChange()
{
    platform::NotificationCenter::defaultCenter().post(kVx6PreferencesDidChangeNotification, this);
}
