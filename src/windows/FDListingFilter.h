// What the file drawer lists of a folder: hidden names only when asked for, folders always
// (packages by the filters, except mail boxes), files by the target and exclude lists. Read
// from the user defaults once per listing, so a listing can run on another thread.
#pragma once

#include "names/Vx5SettingsKeys.h"

#include <QStringList>

class FDListingFilter
{
public:
    static inline const QString targetKey = settingskey::fileDrawerTargetExtensions;
    static inline const QString excludeKey = settingskey::fileDrawerExcludeExtensions;
    static inline const QString showHiddenKey = settingskey::fileDrawerShowsHiddenFiles;

    static FDListingFilter fromDefaults();
    // The stored list under key; empty when absent or unreadable.
    static QStringList storedList(const QString &key);

    bool showHidden = false;
    QStringList targetExtensions;
    QStringList excludeExtensions;

    bool showsName(const QString &name) const;
    // Whether the entry at fullPath is listed; isDirectory is its type with links followed.
    bool shouldDisplay(const QString &fullPath, bool isDirectory) const;

private:
    bool needsTypeCodes() const;
};
