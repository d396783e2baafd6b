/*
 * Finds action libraries in the host's folders, loads them and keeps those that offer IAction. A
 * library left out adds a line to the problems, and loading goes on with the next one.
 */
#include "actions/host/ActionLoader.h"

#include "actions/host/ActionTrust.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QPluginLoader>

namespace actions {

ActionLoader::ActionLoader() = default;
ActionLoader::~ActionLoader() = default;

QStringList ActionLoader::actionFolders()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    // A program in /usr/bin looks in /usr/lib/vellox-x/actions.
    QStringList folders{
        QDir::cleanPath(programFolder + QStringLiteral("/../lib/vellox-x/actions"))};
    const QString buildFolder = QDir::cleanPath(QStringLiteral(VX_BUILD_DIR));
    // The added slash keeps a sibling such as "build2" from passing for a folder inside "build".
    if (programFolder == buildFolder || programFolder.startsWith(buildFolder + QLatin1Char('/')))
        folders.append(buildFolder + QStringLiteral("/actions"));
    return folders;
}

void ActionLoader::loadFrom(const QStringList &folders)
{
    for (const QString &folder : folders) {
        const QDir dir(folder);
        // Sorting by name makes the load order repeatable, which matters because the first library
        // with an identifier wins.
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
            if (QLibrary::isLibrary(name))
                loadLibrary(dir.filePath(name));
        }
    }
}

void ActionLoader::loadLibrary(const QString &path)
{
    // Must come before instance(), since loading a library already runs its static initialisers.
    if (const QString why = whyNotTrusted(path); !why.isEmpty()) {
        m_problems.append(QStringLiteral("%1 was not loaded: %2.").arg(path, why));
        return;
    }
    auto loader = std::make_unique<QPluginLoader>(path);
    QObject *instance = loader->instance();
    // The cast of a null instance is null too, so a failed load and a foreign interface share the
    // branch below.
    auto *action = qobject_cast<IAction *>(instance);
    if (!action) {
        m_problems.append(QStringLiteral("%1 is no action: %2")
                              .arg(path, instance ? QStringLiteral("it offers another interface")
                                                  : loader->errorString()));
        return;
    }
    if (find(action->identifier())) {
        m_problems.append(QStringLiteral("%1 was not loaded: %2 is loaded already.")
                              .arg(path, action->identifier()));
        return;
    }
    m_actions.append(action);
    m_loaders.push_back(std::move(loader));
}

// Answers the first match in load order, or null.
IAction *ActionLoader::find(const QString &name) const
{
    for (IAction *action : m_actions) {
        if (action->identifier() == name || action->name() == name)
            return action;
    }
    return nullptr;
}

} // namespace actions
