/*
 * Sorts paths into packages and plain folders by their extension, and compares a file's extension
 * and type code with the entries of a list.
 */
#include "find/FileMatching.h"

#include "platform/FinderInfo.h"

#include <QFileInfo>
#include <QSet>

namespace {
// Kept in lower case, since isPackage looks up the lowered suffix.
const QSet<QString> &packageExtensions()
{
    static const QSet<QString> extensions = {
        QStringLiteral("app"),    QStringLiteral("rtfd"),      QStringLiteral("bundle"),
        QStringLiteral("framework"), QStringLiteral("plugin"), QStringLiteral("kext"),
        QStringLiteral("pkg"),    QStringLiteral("mpkg"),      QStringLiteral("mbox"),
        QStringLiteral("wdgt"),   QStringLiteral("xcodeproj"), QStringLiteral("pbproj"),
        QStringLiteral("nib"),    QStringLiteral("vxplugin")};
    return extensions;
}
} // namespace

bool isPackage(const QString &path)
{
    const QFileInfo info(path);
    return info.isDir() && packageExtensions().contains(info.suffix().toLower());
}

bool isSearchableDirectory(const QString &path)
{
    if (!isPackage(path))
        return true;
    return QFileInfo(path).suffix().compare(QLatin1String("mbox"), Qt::CaseInsensitive) == 0;
}

platform::FourCharCode ConvertToOSType(const QString &string)
{
    // Needs the opening quote and four characters; the closing quote is not checked.
    if (!string.startsWith(QLatin1Char('\'')) || string.size() < 5)
        return 0;
    platform::FourCharCode code = 0;
    // The first character ends up in the highest byte: "'TEXT'" gives 0x54455854.
    for (int i = 1; i <= 4; ++i)
        code = (code << 8) | (string.at(i).unicode() & 0xFF);
    return code;
}

platform::FourCharCode hfsTypeOfFile(const QString &path)
{
    const std::optional<platform::FinderInfo> info = platform::FinderInfo::read(path);
    return info ? info->type() : 0;
}

bool matchesExtensionList(const QStringList &list, const QString &extension,
                          platform::FourCharCode type)
{
    for (const QString &entry : list) {
        const platform::FourCharCode entryType = ConvertToOSType(entry);
        // A type entry is never compared as an extension.
        if (entryType == 0 && extension.compare(entry, Qt::CaseInsensitive) == 0)
            return true;
        // Plain extension entries convert to 0, so without the check for 0 a file with no type
        // would match each of them.
        if (type != 0 && type == entryType)
            return true;
    }
    return false;
}
