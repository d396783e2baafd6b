// The regular-expression settings the find panels, Find and Select and the Find pane share, as
// the user defaults keep them; read and stored together so every reader sees the same three.
#pragma once

#include <QtGlobal>

namespace platform {
class UserDefaults;
}
class Vx5FindItem;

struct Vx5RegExpDefaults
{
    quint64 options = 0;
    qint64 syntax = 0;
    quint32 escapeCode = 0; // 0 stands for the backslash

    static Vx5RegExpDefaults fromUserDefaults(const platform::UserDefaults &defaults);
    // A stored pattern's settings become the shared ones; its ignore-case bit is left out, as the
    // find options carry it.
    static void storeFromItem(platform::UserDefaults &defaults, const Vx5FindItem &item);
};
