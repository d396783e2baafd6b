/*
 * Keeps one table of hooks for the whole program, built on first use.
 */
#include "document/Vx5DocumentHooks.h"

Vx5DocumentHooks &Vx5DocumentHooks::shared()
{
    static Vx5DocumentHooks hooks;
    return hooks;
}
