// The process-wide find store that stands in for a find pasteboard (Linux desktops have none):
// the last find string and its options dictionary, kept in the user defaults so that the last
// find string outlives the process.
#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace platform {

class UserDefaults;

class FindStore
{
public:
    static inline const QString kDefaultsKey = QStringLiteral("VxFindStore");

    explicit FindStore(UserDefaults &defaults) : m_defaults(defaults) {}

    // Replaces both entries.
    void write(const QString &findString, const QVariantMap &options);
    // The entries; a missing or mistyped entry is nullopt.
    std::optional<QString> findString() const;
    std::optional<QVariantMap> options() const;

private:
    UserDefaults &m_defaults;
};

} // namespace platform
