/*
 * Keeps one constant table with the names, limits and texts of the editor's two plug-ins and looks
 * rows up in it, by kind or by exact bundle file name, handing out the table's own rows, so that a
 * returned reference or pointer stays valid while the program runs.
 */
#include "plugins/Vx5KnownPlugins.h"

#include "plugins/Vx5ComparoPlugin.h"
#include "plugins/Vx5VetrixPlugin.h"

namespace {
const Vx5KnownPlugin kKnown[] = {
    {Vx5PluginManager::Kind::Vetrix, "Vetrix X.plugin", Vx5VetrixPlugin_iid,
     requriedMinimumVetrixRevision, "Failed to load Vx5Checker.nib", "Vetrix X",
     "Vetrix X needs to be updated for this Vellox X",
     "Vetrix X Rev.%2.2f or later is required. Download the latest Vetrix X and update.",
     "Download Vetrix X", "VetrixPageURL"},
    {Vx5PluginManager::Kind::Comparo, "Comparo.plugin", Vx5ComparoPlugin_iid,
     requriedMinimumComparoRevision, "Failed to load Comparo.nib", "Comparo X",
     "Comparo needs to be updated for this Vellox X",
     "Comparo X Rev.%2.2f or later is required. Download the latest Comparo X and update.",
     "Download Comparo X", "ComparoPageURL"},
};
} // namespace

const Vx5KnownPlugin &Vx5KnownPlugin::of(Vx5PluginManager::Kind kind)
{
    // The row index is fixed here, so the Vetrix row has to stay first and the Comparo row second.
    return kKnown[kind == Vx5PluginManager::Kind::Vetrix ? 0 : 1];
}

const Vx5KnownPlugin *Vx5KnownPlugin::withFileName(const QString &fileName)
{
    for (const Vx5KnownPlugin &known : kKnown) {
        if (fileName == QLatin1String(known.fileName))
            return &known;
    }
    return nullptr;
}
