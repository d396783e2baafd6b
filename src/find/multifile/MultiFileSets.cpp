/*
 * The defaults are read once, on construction; after that m_sets answers every query, and each
 * change writes the whole dictionary back.
 */
#include "find/multifile/MultiFileSets.h"

#include "platform/UserDefaults.h"

#include <algorithm>

MultiFileSets::MultiFileSets(platform::UserDefaults &defaults) : m_defaults(defaults)
{
    const QVariantMap stored = defaults.dictionaryForKey(defaultsKey);
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        QStringList paths;
        for (const QVariant &path : it.value().toList()) {
            // Entries that are not strings are dropped, but the set itself is kept, even with no
            // paths left.
            if (path.typeId() == QMetaType::QString)
                paths.append(path.toString());
        }
        m_sets.insert(it.key(), paths);
    }
}

QStringList MultiFileSets::names() const
{
    QStringList names = m_sets.keys();
    // The keys arrive in case-sensitive order, and the stable sort keeps it for names that differ
    // only in case: "Logs" stays before "logs".
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

void MultiFileSets::setSet(const QString &name, const QStringList &paths)
{
    m_sets.insert(name, paths);
    store();
}

void MultiFileSets::removeSetForKey(const QString &name)
{
    // An unknown name removes nothing, so the defaults are not written.
    if (m_sets.remove(name))
        store();
}

void MultiFileSets::store()
{
    QVariantMap dictionary;
    for (auto it = m_sets.begin(); it != m_sets.end(); ++it) {
        QVariantList paths;
        for (const QString &path : it.value())
            paths.append(path);
        dictionary.insert(it.key(), paths);
    }
    m_defaults.setDictionary(defaultsKey, dictionary);
}
