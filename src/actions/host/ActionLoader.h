// The actions of the host: the trusted libraries of its action folders that offer IAction.
// The folders are "lib/vellox-x/actions" of the install prefix and, for a host run from the
// editor's build folder, "actions" of that folder.
#pragma once

#include "actions/kit/IAction.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <vector>

class QPluginLoader;

namespace actions {

class ActionLoader
{
public:
    ActionLoader();
    ~ActionLoader();

    static QStringList actionFolders();
    void loadFrom(const QStringList &folders);

    QList<IAction *> actions() const { return m_actions; }
    // By identifier or shown name.
    IAction *find(const QString &name) const;
    // The libraries left out, each with why.
    QStringList problems() const { return m_problems; }

private:
    void loadLibrary(const QString &path);

    std::vector<std::unique_ptr<QPluginLoader>> m_loaders;
    QList<IAction *> m_actions;
    QStringList m_problems;
};

} // namespace actions
