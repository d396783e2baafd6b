/*
 * Keeps the recent folders as one string list in the user defaults, read and written back whole on
 * each registration.
 */
#include "windows/FDPlacesHistory.h"

#include "find/StringListArchive.h"
#include "platform/UserDefaults.h"

namespace {
const QString kClassName = QStringLiteral("Vx5PathArray");
}

QStringList FDPlacesHistory::places()
{
    return storedStringList(platform::UserDefaults::standard(), historyKey, kClassName)
        .value_or(QStringList());
}

void FDPlacesHistory::registerPlacesHistory(const QString &folder)
{
    auto &defaults = platform::UserDefaults::standard();
    QStringList history = places();
    const qint64 bound = std::max<qint64>(0, defaults.integerForKey(maxKey));
    history.removeAll(folder);
    // The cut comes before the prepend: with a bound of 3, adding d to a, b, c gives d, a, b, c; a
    // bound of 0 leaves just d.
    if (history.size() >= bound)
        history = history.mid(0, bound);
    history.prepend(folder);
    storeStringList(defaults, historyKey, history, kClassName);
}
