/*
 * Converts between a list of strings and archive bytes, and puts those bytes under a defaults key
 * or gets them back. The two storage functions are thin layers over the two archive functions, so
 * both ways share one version number, and the class name given when reading should be the one used
 * when writing.
 */
#include "find/StringListArchive.h"

#include "platform/Archive.h"
#include "platform/UserDefaults.h"

namespace {
constexpr int kStringListVersion = 1;
}

QByteArray archiveStringList(const QStringList &strings, const QString &className)
{
    platform::ArchiveRecord root(className, kStringListVersion);
    for (const QString &string : strings)
        root.appendValue(string);
    return platform::Archive::write(root);
}

std::optional<QStringList> unarchiveStringList(const QByteArray &data, const QString &className)
{
    const platform::ArchiveResult root =
        platform::Archive::read(data, className, kStringListVersion);
    if (!root)
        return std::nullopt;
    QStringList strings;
    for (const QVariant &value : root.record->values()) {
        // One value of another type rejects the whole list, so a caller does not get a shortened
        // one.
        if (value.typeId() != QMetaType::QString)
            return std::nullopt;
        strings.append(value.toString());
    }
    return strings;
}

std::optional<QStringList> storedStringList(const platform::UserDefaults &defaults,
                                            const QString &key, const QString &className)
{
    if (!defaults.object(key).isValid())
        return std::nullopt;
    return unarchiveStringList(defaults.dataForKey(key), className);
}

void storeStringList(platform::UserDefaults &defaults, const QString &key,
                     const QStringList &strings, const QString &className)
{
    defaults.setData(key, archiveStringList(strings, className));
}
