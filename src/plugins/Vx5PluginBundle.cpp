/*
 * Inspects a plug-in folder without loading its library. The constructor finds the single library
 * and reads its embedded metadata once; the getters then answer from that stored record, with
 * empty values when no library or metadata was found. unsafeReason() looks at the file system
 * afresh on every call, going from the library up to the search folder, and returns the first
 * objection.
 */
#include "plugins/Vx5PluginBundle.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QPluginLoader>

#include <unistd.h>

namespace {
QString findLibrary(const QString &bundlePath)
{
    const QDir bundle(bundlePath);
    QStringList libraries;
    // Hidden files are listed too, so a hidden second library also makes the choice ambiguous and
    // yields an empty path. Subfolders are not entered.
    for (const QFileInfo &entry : bundle.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (QLibrary::isLibrary(entry.fileName()))
            libraries.append(entry.absoluteFilePath());
    }
    return libraries.size() == 1 ? libraries.first() : QString();
}

// The owner and the write bits of one path. Inside the search folder a link is refused: it
// could point anywhere.
QString unsafeReasonOf(const QString &path, bool linkAllowed = false)
{
    const QFileInfo info(path);
    // Tested before exists(), which follows links: a dangling link is reported here as a link, not
    // as missing.
    if (info.isSymLink() && !linkAllowed)
        return QStringLiteral("'%1' is a symbolic link").arg(path);
    if (!info.exists())
        return QStringLiteral("'%1' does not exist").arg(path);
    const uint owner = info.ownerId();
    if (owner != ::getuid() && owner != 0)
        return QStringLiteral("'%1' belongs to someone else").arg(path);
    if (info.permissions() & (QFile::WriteGroup | QFile::WriteOther))
        return QStringLiteral("'%1' can be written by others").arg(path);
    return {};
}
} // namespace

Vx5PluginBundle::Vx5PluginBundle(const QString &bundlePath)
    : m_bundlePath(QFileInfo(bundlePath).absoluteFilePath())
{
    if (!QFileInfo(m_bundlePath).isDir())
        return;
    m_libraryPath = findLibrary(m_bundlePath);
    if (!m_libraryPath.isEmpty())
        m_metaData = QPluginLoader(m_libraryPath).metaData();
}

QString Vx5PluginBundle::fileName() const
{
    return QFileInfo(m_bundlePath).fileName();
}

bool Vx5PluginBundle::hasPrincipalClass() const
{
    return !interfaceIdentifier().isEmpty() &&
           !m_metaData.value(QLatin1String("className")).toString().isEmpty();
}

QString Vx5PluginBundle::interfaceIdentifier() const
{
    return m_metaData.value(QLatin1String("IID")).toString();
}

QString Vx5PluginBundle::shortVersionString() const
{
    // The plug-in's own JSON sits under "MetaData", one level below "IID" and "className". A
    // missing key gives an empty string.
    return m_metaData.value(QLatin1String("MetaData"))
        .toObject()
        .value(QLatin1String("CFBundleShortVersionString"))
        .toString();
}

QString Vx5PluginBundle::version() const
{
    return m_metaData.value(QLatin1String("MetaData"))
        .toObject()
        .value(QLatin1String("CFBundleVersion"))
        .toString();
}

float Vx5PluginBundle::shortVersion() const
{
    return shortVersionString().toFloat(); // unreadable reads as 0.0, older than any
}

QString Vx5PluginBundle::unsafeReason(const QString &searchFolder) const
{
    if (m_libraryPath.isEmpty())
        return QStringLiteral("'%1' holds no single library").arg(m_bundlePath);
    if (QString reason = unsafeReasonOf(m_libraryPath); !reason.isEmpty())
        return reason;
    const QString top = QDir::cleanPath(QFileInfo(searchFolder).absoluteFilePath());
    QString folder = QDir::cleanPath(m_bundlePath);
    // With search folder /p and bundle /p/Comparo.plugin, the bundle folder is checked, then /p
    // itself, where the walk ends. Only that top folder may be a link. A bundle outside the search
    // folder ends the walk after its own folder.
    while (true) {
        if (QString reason = unsafeReasonOf(folder, folder == top); !reason.isEmpty())
            return reason;
        if (folder == top || !folder.startsWith(top + QLatin1Char('/')))
            break;
        folder = QFileInfo(folder).path();
    }
    return {};
}
