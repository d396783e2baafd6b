// The file drawer's recent roots, most recent first, kept in the user defaults. A revisited
// folder moves to the front; the list keeps at most its bound plus the newest entry.
#pragma once

#include <QStringList>

class FDPlacesHistory
{
public:
    static inline const QString historyKey = QStringLiteral("Vx6FDHistoryArray");
    static inline const QString maxKey = QStringLiteral("Vx6FDHistoryArrayMax");

    static QStringList places();
    static void registerPlacesHistory(const QString &folder);
};
