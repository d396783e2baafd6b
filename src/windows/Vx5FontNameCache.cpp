/*
 * Answers display name requests from a map that is loaded on the first request and filled from
 * Vx5FontCollections as names are missed. Additions stay in memory, marked by m_needToSave, until
 * saveLocalFontNames is called; the class does not save on destruction, so callers must do it
 * after their lookups.
 */
#include "windows/Vx5FontNameCache.h"

#include "platform/PropertyList.h"
#include "windows/Vx5FontCollections.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QtDebug>

Vx5FontNameCache::Vx5FontNameCache(const QString &supportFolder, const QString &language)
{
    const QString name = sanitizedLanguage(language.isEmpty() ? currentLocalization() : language);
    m_path = QDir(supportFolder).filePath(QStringLiteral("FontNames/%1.plist").arg(name));
}

QString Vx5FontNameCache::currentLocalization()
{
    const QStringList languages = QLocale::system().uiLanguages();
    return languages.isEmpty() ? QStringLiteral("en") : languages.first();
}

// "zh-Hans" passes unchanged and "a/b.c" becomes "a_b_c"; a result of nothing but underscores, as
// from "../", falls back to "en".
QString Vx5FontNameCache::sanitizedLanguage(const QString &language)
{
    QString name = language;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_@-]")), QStringLiteral("_"));
    if (name.isEmpty() || name.count(QLatin1Char('_')) == name.size())
        return QStringLiteral("en");
    return name;
}

void Vx5FontNameCache::loadLocalFontNames()
{
    // Set before reading, so a missing or unreadable file is not tried again at each lookup.
    m_loaded = true;
    m_names.clear();
    const platform::PropertyListReadResult read = platform::PropertyList::readFile(m_path);
    if (read && read.value->typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = read.value->toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            m_names.insert(it.key(), it.value().toString());
        m_needToSave = false;
        return;
    }
    // Without a usable map the next save writes a file even if no name was added.
    m_needToSave = true;
}

bool Vx5FontNameCache::saveLocalFontNames()
{
    if (!m_needToSave)
        return true;
    // Cleared before the write: after a failure nothing is retried until a new name or a failed
    // load sets it again.
    m_needToSave = false;
    QVariantMap map;
    for (auto it = m_names.cbegin(); it != m_names.cend(); ++it)
        map.insert(it.key(), it.value());
    const bool made = QDir().mkpath(QFileInfo(m_path).absolutePath());
    if (!made ||
        !platform::PropertyList::writeFile(m_path, map, platform::PropertyListFormat::Xml)) {
        qWarning("Failed to save LocalFontNames.plist.");
        return false;
    }
    return true;
}

QString Vx5FontNameCache::fontDisplayNameFor(const QString &name)
{
    if (!m_loaded)
        loadLocalFontNames();
    const auto cached = m_names.constFind(name);
    if (cached != m_names.cend())
        return cached.value();
    const std::optional<QString> display = Vx5FontCollections::source().displayName(name);
    // An unknown font is not cached, so it is looked up anew and can gain a display name later.
    if (!display || display->isEmpty())
        return name;
    m_names.insert(name, *display);
    m_needToSave = true;
    return *display;
}
