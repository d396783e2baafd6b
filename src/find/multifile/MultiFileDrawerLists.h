// The lists of the multi-file drawer without its widgets: the targets (files and folders in the
// user's order), the extension entries to take and to leave out, loaded from and stored in the
// user defaults, and the file list of a run built from them.
#pragma once

#include "find/multifile/MultiFileGathering.h"
#include "find/multifile/Vx5MultiFileRun.h"
#include "names/Vx5SettingsKeys.h"

#include <QString>
#include <QStringList>

namespace platform {
class UserDefaults;
}

class MultiFileDrawerLists
{
public:
    static inline const QString targetsKey = settingskey::multiFileSearchTargets;
    static inline const QString targetExtensionsKey = settingskey::multiFileTargetExtensions;
    static inline const QString excludeExtensionsKey = settingskey::multiFileExcludeExtensions;

    // Reads the three lists; without a stored exclude list, the launch exclusions sorted
    // (not stored until the user edits them).
    explicit MultiFileDrawerLists(platform::UserDefaults &defaults);

    static QStringList sortedLaunchExclusions();

    QStringList &targetFileNamesArray() { return m_targets; }
    const QStringList &targetFileNamesArray() const { return m_targets; }
    QStringList &targeExtensionsArray() { return m_targetExtensions; }
    QStringList &excludeExtensionsArray() { return m_excludeExtensions; }
    void setTargetFileNamesArray(const QStringList &targets) { m_targets = targets; }
    void storeTargets();

    bool excludeBackupFile() const { return m_excludeBackupFile; }
    void setExcludeBackupFile(bool exclude) { m_excludeBackupFile = exclude; }

    // The files of a run: targets in order, folders walked through the filters (sizes are
    // tested by the run as it reaches each file).
    MultiFileList filesToSearchArray() const;
    // What a run starting now works on: these lists (as shown, an expanded folder included)
    // with the run options of the defaults.
    MultiFileRunRequest runRequest() const;
    // The filter against the paths taken so far (open panel, drops).
    bool isTargetFile(const QString &path, const QStringList &taken) const;
    // What the folders hold, walked through the filters (a folder row expanded in place).
    QStringList contentsOfFolders(const QStringList &folders) const;

private:
    MultiFileGathering gathering() const;

    platform::UserDefaults &m_defaults;
    QStringList m_targets;
    QStringList m_targetExtensions;
    QStringList m_excludeExtensions;
    bool m_excludeBackupFile = false;
};
