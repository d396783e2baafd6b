/*
 * Holds the one plug-in host pointer that documents look up, nullptr until install().
 */
#include "document/Vx5DocumentPlugins.h"

namespace {
Vx5DocumentPlugins *gInstalledPlugins = nullptr;
}

Vx5DocumentPlugins *Vx5DocumentPlugins::installed()
{
    return gInstalledPlugins;
}

void Vx5DocumentPlugins::install(Vx5DocumentPlugins *plugins)
{
    gInstalledPlugins = plugins;
}
