/*
 * Keeps the drawer's three lists in memory and builds from them whatever a search needs. The
 * constructor loads them from the user defaults, callers edit them through references, and
 * storeTargets() writes the targets back. Filtering questions go to a gathering made fresh from
 * the current lists, so an edit counts from the next call without being stored.
 */
#include "find/multifile/MultiFileDrawerLists.h"

#include "find/StringListArchive.h"
#include "find/Vx5ExtensionsDataSource.h"
#include "host/EditorServices.h"
#include "platform/UserDefaults.h"

namespace {
const QString &archiveClassName()
{
    return Vx5ExtensionsDataSource::archiveClassName;
}
} // namespace

MultiFileDrawerLists::MultiFileDrawerLists(platform::UserDefaults &defaults) : m_defaults(defaults)
{
    m_targets = storedStringList(defaults, targetsKey, archiveClassName()).value_or(QStringList());
    m_targetExtensions =
        storedStringList(defaults, targetExtensionsKey, archiveClassName()).value_or(QStringList());
    m_excludeExtensions = storedStringList(defaults, excludeExtensionsKey, archiveClassName())
                              .value_or(sortedLaunchExclusions());
}

QStringList MultiFileDrawerLists::sortedLaunchExclusions()
{
    QStringList exclusions = editorServices().excludedExtensions(); // made at launch
    Vx5ExtensionsDataSource::sortExtensions(exclusions);
    return exclusions;
}

void MultiFileDrawerLists::storeTargets()
{
    storeStringList(m_defaults, targetsKey, m_targets, archiveClassName());
}

// Sets the two extension filters only; the backup file choice is added by filesToSearchArray() and
// so does not reach isTargetFile() or contentsOfFolders().
MultiFileGathering MultiFileDrawerLists::gathering() const
{
    MultiFileGathering gathering;
    gathering.setTargetExtensions(m_targetExtensions);
    gathering.setExcludeExtensions(m_excludeExtensions);
    return gathering;
}

MultiFileList MultiFileDrawerLists::filesToSearchArray() const
{
    MultiFileGathering runGathering = gathering();
    runGathering.setExcludeBackupFile(m_excludeBackupFile);
    return runGathering.filesToSearchArray(m_targets);
}

MultiFileRunRequest MultiFileDrawerLists::runRequest() const
{
    // The defaults are read first and the lists then overwritten, so edits not yet stored still
    // apply to the run.
    MultiFileRunRequest request = MultiFileRunRequest::fromUserDefaults(m_defaults);
    request.targetPaths = m_targets;
    request.targetExtensions = m_targetExtensions;
    request.excludeExtensions = m_excludeExtensions;
    return request;
}

bool MultiFileDrawerLists::isTargetFile(const QString &path, const QStringList &taken) const
{
    return gathering().isTargetFile(path, taken);
}

QStringList MultiFileDrawerLists::contentsOfFolders(const QStringList &folders) const
{
    // The folders are passed as targets, so they are walked recursively and the result holds the
    // files in them, not the subfolders.
    return gathering().filesToSearchArray(folders).files;
}
