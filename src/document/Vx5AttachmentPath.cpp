/*
 * Joins a file name to its package folder and returns the path only if it resolves to an entry
 * directly in that folder.
 */
#include "document/Vx5AttachmentPath.h"

#include <QDir>
#include <QFileInfo>

std::optional<QString> attachmentPathInPackage(const QString &packagePath, const QString &fileName)
{
    if (packagePath.isEmpty() || fileName.isEmpty() || fileName.contains(u'/') ||
        fileName.contains(QChar(0)) || fileName == QLatin1String(".") ||
        fileName == QLatin1String(".."))
        return std::nullopt;
    const QFileInfo package(packagePath);
    // Must be canonical, because it is compared with a canonical file path below; a package
    // reached through a link would otherwise fail the comparison for its existing files.
    const QString packageFolder = package.exists() ? package.canonicalFilePath()
                                                   : QDir::cleanPath(package.absoluteFilePath());
    const QString path = packageFolder + u'/' + fileName;
    const QFileInfo file(path);
    const QString resolved = file.exists() || file.isSymLink() ? file.canonicalFilePath() : path;
    // A link whose target is gone has no canonical path: it cannot be trusted either.
    if (resolved.isEmpty() || QFileInfo(resolved).absolutePath() != packageFolder)
        return std::nullopt;
    return path;
}
