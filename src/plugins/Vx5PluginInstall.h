// Opening a plug-in bundle installs it, after asking. The plug-in manager fills the hook when
// it is built; until then the question is answered with a message that it cannot be done yet.
#pragma once

#include <QString>

#include <functional>

class Vx5PluginInstall
{
public:
    // Installs the bundle at the path; true when the editor has to quit to load it.
    using Installer = std::function<bool(const QString &path)>;
    static void setInstaller(Installer installer);

    // The editor's two known plug-in bundles, by their names.
    static bool isPluginBundle(const QString &path);
    // Asks, naming the full path; Cancel installs nothing. True when the editor has to quit.
    static bool askToInstallPlugin(const QString &path);
};
