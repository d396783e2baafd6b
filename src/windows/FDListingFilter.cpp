/*
 * Decides which directory entries are listed, using values copied from the defaults by
 * fromDefaults. FDFileSystemItem::listFolder asks showsName first, which needs just the name, and
 * then shouldDisplay, which needs the path and type.
 */
#include "windows/FDListingFilter.h"

#include "find/FileMatching.h"
#include "find/StringListArchive.h"
#include "find/Vx5ExtensionsDataSource.h"
#include "platform/UserDefaults.h"

#include <QFileInfo>

FDListingFilter FDListingFilter::fromDefaults()
{
    FDListingFilter filter;
    filter.showHidden = platform::UserDefaults::standard().boolForKey(showHiddenKey);
    filter.targetExtensions = storedList(targetKey);
    filter.excludeExtensions = storedList(excludeKey);
    return filter;
}

QStringList FDListingFilter::storedList(const QString &key)
{
    return storedStringList(platform::UserDefaults::standard(), key,
                            Vx5ExtensionsDataSource::archiveClassName)
        .value_or(QStringList());
}

bool FDListingFilter::showsName(const QString &name) const
{
    return showHidden || !name.startsWith(QLatin1Char('.'));
}

bool FDListingFilter::needsTypeCodes() const
{
    auto quoted = [](const QStringList &list) {
        // A nonzero result marks a list entry that converts to a type code. Without such an entry
        // shouldDisplay skips the type lookup for the file.
        return std::any_of(list.cbegin(), list.cend(),
                           [](const QString &entry) { return ConvertToOSType(entry) != 0; });
    };
    return quoted(targetExtensions) || quoted(excludeExtensions);
}

bool FDListingFilter::shouldDisplay(const QString &fullPath, bool isDirectory) const
{
    // A searchable directory passes before either list is consulted; other directories are
    // filtered like files.
    if (isDirectory && isSearchableDirectory(fullPath))
        return true;
    if (targetExtensions.isEmpty() && excludeExtensions.isEmpty())
        return true;
    // suffix() is the part after the last dot: "a.tar.gz" is matched as "gz".
    const QString extension = QFileInfo(fullPath).suffix();
    const platform::FourCharCode type = needsTypeCodes() ? hfsTypeOfFile(fullPath) : 0;
    if (!targetExtensions.isEmpty() && !matchesExtensionList(targetExtensions, extension, type))
        return false;
    // Exclusion wins over the target list: with targets txt and md and md excluded, "a.txt" is
    // listed, but "a.md" and "a.c" are not.
    return excludeExtensions.isEmpty() || !matchesExtensionList(excludeExtensions, extension, type);
}
