/*
 * Lays out the search folders, copies prebuilt stub libraries into bundles there, and reads back
 * what a loaded stub recorded.
 */
#include "plugins/PluginFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QVariant>

namespace pluginstubs {

SearchFolders makeSearchFolders(const QString &root)
{
    SearchFolders folders{root + QStringLiteral("/app/plugins"),
                          root + QStringLiteral("/home/PlugIns"),
                          root + QStringLiteral("/local/plugins")};
    for (const QString &folder : folders.all())
        QDir().mkpath(folder);
    return folders;
}

QString bundleNameOf(const QString &variant)
{
    return variant.startsWith(QLatin1String("comparo")) ? QStringLiteral("Comparo.plugin")
                                                        : QStringLiteral("Vetrix X.plugin");
}

QString putBundle(const QString &folder, const QString &variant, const QString &bundleName)
{
    const QString bundle = folder + QLatin1Char('/') + bundleName;
    QDir().mkpath(bundle);
    const QDir built(QStringLiteral(VX_PLUGIN_STUBS_DIR "/") + variant);
    const QStringList libraries = built.entryList({QStringLiteral("*.so")}, QDir::Files);
    // A variant's build folder must hold exactly one library; none or several give an empty path,
    // which callers can check.
    if (libraries.size() != 1)
        return {};
    const QString target = bundle + QLatin1Char('/') + libraries.first();
    // QFile::copy refuses to overwrite, so an earlier copy has to go first.
    QFile::remove(target);
    if (!QFile::copy(built.filePath(libraries.first()), target))
        return {};
    return bundle;
}

QStringList messagesOf(const QObject *stub)
{
    // A stub that isn't loaded counts as one without messages.
    return stub ? stub->property("messages").toStringList() : QStringList();
}

QString idOf(const void *object)
{
    // The address in hexadecimal without a prefix: an object at 0x1f40 becomes "1f40".
    return QString::number(quintptr(object), 16);
}

} // namespace pluginstubs
