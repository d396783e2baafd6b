/*
 * Finds help files in a folder that can be replaced at run time.
 */
#include "app/Vx5HelpResources.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
QString &chosenFolder()
{
    static QString folder;
    return folder;
}
} // namespace

namespace Vx5HelpResources {

QString folder()
{
    // Looked up on every call, so a new folder takes effect at once and an empty one restores the
    // default beside the executable.
    if (!chosenFolder().isEmpty())
        return chosenFolder();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/help");
}

void setFolder(const QString &folder)
{
    chosenFolder() = folder;
}

QString pathOf(const QString &fileName)
{
    const QFileInfo info(folder() + QLatin1Char('/') + fileName);
    return info.isFile() ? info.absoluteFilePath() : QString();
}

} // namespace Vx5HelpResources
