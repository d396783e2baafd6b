/*
 * Plays the desktop's file manager on a private bus, with the editor's link and the manager each
 * on a connection of its own. Calls the editor makes arrive over D-Bus in the slots, which append
 * to one list that tests read back. The constructor returns early when the bus or the editor's
 * connection fails, leaving the object unregistered, so tests must ask isRegistered() first.
 */
#include "windows/FakeFileManager.h"

#include "platform/FileManagerLink.h"

#include <QDBusConnection>

namespace {
const QString kManagerConnection = QStringLiteral("fake-file-manager");
const QString kEditorConnection = QStringLiteral("fake-file-manager-client");
} // namespace

FakeFileManager::FakeFileManager(Presence presence)
{
    if (!m_bus.isRunning())
        return;
    QDBusConnection editor = m_bus.connect(kEditorConnection);
    if (!editor.isConnected())
        return;
    platform::FileManagerLink::setConnectionName(kEditorConnection);
    // Absent counts as registered once the editor's connection stands, so a test can tell a bus
    // without a manager from having no bus.
    if (presence == Presence::Absent) {
        m_registered = true;
        return;
    }
    QDBusConnection manager = m_bus.connect(kManagerConnection);
    // The object is exported before the name is claimed: whoever sees the name finds the slots
    // ready.
    m_registered = manager.isConnected() &&
                   manager.registerObject(platform::FileManagerLink::objectPath, this,
                                          QDBusConnection::ExportAllSlots) &&
                   manager.registerService(platform::FileManagerLink::serviceName);
}

FakeFileManager::~FakeFileManager()
{
    // The link drops the connection's name before that connection is closed.
    platform::FileManagerLink::setConnectionName(QString());
    QDBusConnection::disconnectFromBus(kManagerConnection);
    QDBusConnection::disconnectFromBus(kEditorConnection);
}

void FakeFileManager::ShowFolders(const QStringList &uris, const QString &)
{
    m_calls.append(QStringLiteral("ShowFolders ") + uris.join(QLatin1Char(' ')));
}

void FakeFileManager::ShowItems(const QStringList &uris, const QString &)
{
    m_calls.append(QStringLiteral("ShowItems ") + uris.join(QLatin1Char(' ')));
}

void FakeFileManager::ShowItemProperties(const QStringList &uris, const QString &)
{
    m_calls.append(QStringLiteral("ShowItemProperties ") + uris.join(QLatin1Char(' ')));
}
