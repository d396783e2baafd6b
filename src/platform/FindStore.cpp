/*
 * Keeps the last find string and its options together as one dictionary under a single defaults
 * key, which every read fetches anew.
 */
#include "platform/FindStore.h"

#include "platform/UserDefaults.h"

namespace platform {

namespace {
const QString kStringKey = QStringLiteral("string");
const QString kOptionsKey = QStringLiteral("options");
} // namespace

void FindStore::write(const QString &findString, const QVariantMap &options)
{
    m_defaults.setDictionary(kDefaultsKey, {{kStringKey, findString}, {kOptionsKey, options}});
}

std::optional<QString> FindStore::findString() const
{
    const QVariant value = m_defaults.dictionaryForKey(kDefaultsKey).value(kStringKey);
    // The type is checked before converting, because toString would turn a stored number such as 5
    // into "5" instead of reporting a mistyped entry.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<QVariantMap> FindStore::options() const
{
    const QVariant value = m_defaults.dictionaryForKey(kDefaultsKey).value(kOptionsKey);
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value.toMap();
}

} // namespace platform
