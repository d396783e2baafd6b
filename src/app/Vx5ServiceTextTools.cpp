/*
 * Holds the one shared tool table, built on first use.
 */
#include "app/Vx5ServiceTextTools.h"

Vx5ServiceTextTools &Vx5ServiceTextTools::shared()
{
    static Vx5ServiceTextTools tools;
    return tools;
}
