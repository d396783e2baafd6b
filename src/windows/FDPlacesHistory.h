// The file drawer's recent roots, most recent first, kept in the user defaults. A revisited
// folder moves to the front; the list keeps at most its bound plus the newest entry.
#pragma once

#include "names/Vx5SettingsKeys.h"

#include <QStringList>

class FDPlacesHistory
{
public:
    static inline const QString historyKey = settingskey::fileDrawerHistory;
    static inline const QString maxKey = settingskey::fileDrawerHistoryMax;

    static QStringList places();
    static void registerPlacesHistory(const QString &folder);
};
