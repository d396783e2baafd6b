// The named sets of multi-file targets: set name → paths, kept in the user defaults as a plain
// property-list dictionary and rewritten after every change.
#pragma once

#include "names/Vx5SettingsKeys.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace platform {
class UserDefaults;
}

class MultiFileSets
{
public:
    static inline const QString defaultsKey = settingskey::multiFileSearchFileSet;

    explicit MultiFileSets(platform::UserDefaults &defaults);

    // Sorted ignoring case.
    QStringList names() const;
    bool contains(const QString &name) const { return m_sets.contains(name); }
    QStringList pathsOfSet(const QString &name) const { return m_sets.value(name); }
    // Replaces a set of the same name.
    void setSet(const QString &name, const QStringList &paths);
    void removeSetForKey(const QString &name);

private:
    void store();

    platform::UserDefaults &m_defaults;
    QMap<QString, QStringList> m_sets;
};
