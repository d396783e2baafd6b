/*
 * Recognizes a known plug-in bundle by its name, asks the user and passes the path to a stored
 * function, whose result becomes the answer, while Cancel and a missing function both give false.
 */
#include "plugins/Vx5PluginInstall.h"

#include "platform/Alert.h"
#include "platform/Localization.h"

#include <QFileInfo>

using platform::localized;

namespace {
Vx5PluginInstall::Installer &installer()
{
    // Created on first use and empty until setInstaller() fills it; an empty std::function tests
    // as false below.
    static Vx5PluginInstall::Installer hook;
    return hook;
}
} // namespace

void Vx5PluginInstall::setInstaller(Installer hook)
{
    installer() = std::move(hook);
}

bool Vx5PluginInstall::isPluginBundle(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    // The match is exact and case-sensitive and does not touch the disk. The names repeat those in
    // Vx5KnownPlugins.cpp and have to change together with them.
    return name == QLatin1String("Vetrix X.plugin") || name == QLatin1String("Comparo.plugin");
}

bool Vx5PluginInstall::askToInstallPlugin(const QString &path)
{
    platform::AlertSpec spec;
    spec.title = localized("Do you want to install the plug-in?");
    spec.message = localized("The plug-in at \"%@\" will be installed and run as part of "
                             "Vellox X.")
                       .replace(QStringLiteral("%@"), path);
    spec.buttons = {localized("Install"), localized("Cancel")};
    if (platform::Alert::runModal(spec) != 0)
        return false;
    if (installer())
        return installer()(path);
    platform::AlertSpec unavailable;
    unavailable.title = localized("Plug-ins can't be installed in this version.");
    unavailable.message = path;
    unavailable.buttons = {localized("OK")};
    platform::Alert::runModal(unavailable);
    return false;
}
