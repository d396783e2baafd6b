/*
 * Filters and sorts the font names a replaceable source delivers, asking the source again on each
 * call. An empty source gives an empty list.
 */
#include "fontscout/FontsList.h"

#include <QFontDatabase>

#include <algorithm>

FontsList::FontsList(Source source) : m_source(std::move(source)) {}

QStringList FontsList::sortedAvailableFonts() const
{
    QStringList names = m_source ? m_source() : QStringList();
    names.removeIf([](const QString &name) { return name.startsWith(u'.'); });
    // The stable sort leaves names that differ only in case in the order the source gave them.
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

QStringList FontsList::installedFamilies()
{
    return QFontDatabase::families();
}

bool FontsList::isInstalled(const QString &familyName)
{
    return !familyName.isEmpty() && installedFamilies().contains(familyName, Qt::CaseInsensitive);
}
