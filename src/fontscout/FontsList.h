// The installed fonts for Fontscout's font list: their family names, sorted case-insensitively,
// without the hidden ones whose names begin with ".".
#pragma once

#include <QStringList>

#include <functional>

class FontsList
{
public:
    using Source = std::function<QStringList()>;

    // The names come from source; by default the font database's families.
    explicit FontsList(Source source = installedFamilies);

    QStringList sortedAvailableFonts() const;

    static QStringList installedFamilies();
    static bool isInstalled(const QString &familyName);

private:
    Source m_source;
};
