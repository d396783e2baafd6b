// Installing a bundle the user opened with the editor, and uninstalling one. The bundle's
// metadata is read without running it; the copy goes under a temporary name first, so a
// failure leaves neither a half copy nor a lost old version.
#include "plugins/Vx5PluginManager.h"

#include "platform/Alert.h"
#include "platform/Localization.h"
#include "plugins/Vx5KnownPlugins.h"
#include "plugins/Vx5PluginBundle.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

using platform::localized;

namespace {
// Returns the position of the chosen button; in the questions below 0 is the one that agrees.
int askInstall(const QString &title, const QString &message, const QStringList &buttons)
{
    platform::AlertSpec spec;
    spec.title = title;
    spec.message = message;
    spec.buttons = buttons;
    return platform::Alert::runModal(spec);
}

QString namedAlertText(const char *format, const QString &value)
{
    return platform::filledIn(localized(format), {value});
}

// Stops at the first failure and leaves the partial copy for the caller to remove.
bool copyFolder(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QFileInfo info = it.fileInfo();
        // mid() keeps the part below the source folder with its leading slash: copying
        // /a/Comparo.plugin, the file /a/Comparo.plugin/lib/y goes to the target folder plus
        // "/lib/y".
        const QString target = to + source.mid(from.size());
        if (info.isSymLink())
            return false; // a link could lead out of the bundle
        // QFile::copy() does not overwrite, so the copy needs a target folder that does not hold
        // these files yet.
        if (info.isDir() ? !QDir().mkpath(target) : !QFile::copy(source, target))
            return false;
    }
    return true;
}

// A plain file where the folder belongs is moved aside, never removed.
bool makeFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir()) {
        QString aside = folder + QStringLiteral(".bak");
        // For a folder named P this tries P.bak, then P.bak2, P.bak3 and so on until a name is
        // free.
        for (int n = 2; QFileInfo::exists(aside); ++n)
            aside = folder + QStringLiteral(".bak%1").arg(n);
        if (!QFile::rename(folder, aside))
            return false;
    }
    return QDir().mkpath(folder);
}

QString temporaryName(const QString &folder, const QString &fileName)
{
    // For Comparo.plugin this gives .Comparo.plugin.installing, then .Comparo.plugin.installing2.
    // It lies in the target folder so that the final step is a plain rename, and discovery does
    // not know the name, so a leftover copy is not loaded.
    QString name = folder + QStringLiteral("/.") + fileName + QStringLiteral(".installing");
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = folder + QStringLiteral("/.%1.installing%2").arg(fileName).arg(n);
    return name;
}
} // namespace

// Checks the bundle, prepares the folder, asks about an old copy, copies and swaps at the end.
// True is returned only after the whole sequence; a rejected bundle, Cancel or a failure gives
// false.
bool Vx5PluginManager::installPlugin(const QString &bundlePath)
{
    const Vx5PluginBundle bundle(bundlePath);
    const QString fileName = bundle.fileName();
    const Vx5KnownPlugin *known = Vx5KnownPlugin::withFileName(fileName);
    if (!known || !bundle.hasPrincipalClass() ||
        bundle.interfaceIdentifier() != QLatin1String(known->interfaceIdentifier)) {
        askInstall(namedAlertText("'%@' is not a plugin file or broken.", fileName),
                   localized("The Installation was canceled."), {localized("OK")});
        return false;
    }
    const QString folder = userPluginsFolder();
    const QString target = folder + QLatin1Char('/') + fileName;
    const auto failed = [&] {
        askInstall(namedAlertText("Failed to install '%@'.", fileName), QString(),
                   {localized("OK")});
        return false;
    };
    if (!makeFolder(folder))
        return failed();
    // exists() follows links and is false for a dangling one, which would still occupy the name.
    const bool replacing = QFileInfo::exists(target) || QFileInfo(target).isSymLink();
    // Cancel returns before anything was copied, so there is no temporary folder to remove.
    if (replacing && askInstall(namedAlertText("'%@' already exists in PlugIns folder.", fileName),
                                namedAlertText("Old plugin (ver.%@) file will be moved to Trash.",
                                               versionStringWithPath(target)),
                                {localized("OK"), localized("Cancel")}) != 0)
        return false;
    const QString temporary = temporaryName(folder, fileName);
    if (!copyFolder(bundle.bundlePath(), temporary)) {
        QDir(temporary).removeRecursively();
        return failed();
    }
    // The order matters: the old copy goes to the Trash only once the new one is complete, and
    // QFile::rename() does not overwrite, so the target must be gone first. If the rename then
    // fails, the old version is in the Trash.
    if ((replacing && !QFile::moveToTrash(target)) || !QFile::rename(temporary, target)) {
        QDir(temporary).removeRecursively();
        return failed();
    }
    askInstall(namedAlertText("'%@' was installed successfully.", fileName),
               localized("Vellox X must be terminated in order to reload the new plugin."),
               {localized("Terminate")});
    return true;
}

void Vx5PluginManager::uninstallPlugin(const QString &bundleFileName)
{
    // A loaded plug-in is not dropped here; only its bundle is moved, and the plug-in stays in use
    // until the editor quits.
    const QString path = userPluginsFolder() + QLatin1Char('/') + bundleFileName;
    if (!QFileInfo::exists(path))
        return; // copies elsewhere are not the user's to remove here
    if (askInstall(namedAlertText("Plugin '%@' will be uninstalled.", bundleFileName),
                   localized("Plugin file will be moved to Trash and Vellox X will be terminated."),
                   {localized("Uninstall and Quit Vellox X"), localized("Cancel")}) != 0)
        return;
    if (!QFile::moveToTrash(path)) {
        askInstall(namedAlertText("Failed to uninstall '%@'.", bundleFileName), path,
                   {localized("OK")});
        return;
    }
    // Sent only after the move succeeded, so Cancel or a failure does not ask the editor to quit.
    emit terminateRequested();
}
