/*
 * Gives access to the factory settings and registers them with a store.
 */
#pragma once
#include <QVariantMap>
namespace platform { class UserDefaults; }
namespace Vx5FactoryDefaults {
QVariantMap factoryDefaults();
void registerFactoryDefaults(platform::UserDefaults &defaults);
}
