/*
 * Treats paths mostly as text split at "/"; cleanedUpPath and resolveAliasFile alone ask the file
 * system. displayFileName and fileNameFromDisplayFileName share one separator constant, so the
 * name joined by the first can be cut out again by the second. relativePathForBasePath compares
 * components exactly as given, so both of its paths need the same cleaned form beforehand.
 */
#include "fileio/PathHelpers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

const QString displaySeparator = QStringLiteral("  \u2014  ");

// Components the way a path is split for comparing: an absolute path starts with "/".
QStringList pathComponents(const QString &path)
{
    QStringList components;
    if (path.startsWith(u'/'))
        components.append(QStringLiteral("/"));
    for (const QString &part : path.split(u'/', Qt::SkipEmptyParts))
        components.append(part);
    return components;
}

} // namespace

QString cleanedUpPath(const QString &path)
{
    // canonicalFilePath() is empty for a missing file, hence the fallback; an empty input comes
    // back empty instead of being made absolute.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    if (resolved.isEmpty())
        return path.isEmpty() ? path : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return resolved;
}

QString pathWithExtension(const QString &path, const QString &extension)
{
    // A dot counts only after the first character of the name: in "/a.b/c" it belongs to the
    // folder and in "/a/.rc" it starts the name, so both paths simply gain the extension.
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > nameStart ? path.left(dot) : path;
    return base + QLatin1Char('.') + extension;
}

QString resolveAliasFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QString();
    return info.isSymLink() ? info.canonicalFilePath() : path;
}

QString displayFileName(const QString &path)
{
    const QFileInfo info(path);
    // max() turns the -1 of a path without "/" into 0, because left() with a negative count
    // returns the whole string.
    QString folder = path.left(std::max<qsizetype>(path.lastIndexOf(u'/'), 0));
    if (folder.isEmpty() && path.startsWith(u'/'))
        folder = QStringLiteral("/");
    return info.fileName() + displaySeparator + folder;
}

QString fileNameFromDisplayFileName(const QString &displayName)
{
    const qsizetype separator = displayName.indexOf(displaySeparator);
    return separator < 0 ? displayName : displayName.left(separator);
}

QString relativePathForBasePath(const QString &target, const QString &basePath)
{
    const QStringList targetParts = pathComponents(target);
    const QStringList baseParts = pathComponents(basePath);
    // For "/a/x/y" seen from "/a/b/c" the shared parts are "/" and "a"; "b" and "c" each give one
    // "../", so the result is "../../x/y". Equal paths give an empty string.
    qsizetype shared = 0;
    while (shared < targetParts.size() && shared < baseParts.size() &&
           targetParts.at(shared) == baseParts.at(shared))
        ++shared;
    if (shared == 0)
        return target;
    QString relative;
    for (qsizetype i = shared; i < baseParts.size(); ++i)
        relative += QStringLiteral("../");
    QStringList rest = targetParts.mid(shared);
    if (!rest.isEmpty() && !relative.isEmpty() && !relative.endsWith(u'/'))
        relative += u'/';
    return relative + rest.join(u'/');
}

QString digestMD5For(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}
