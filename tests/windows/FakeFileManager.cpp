#include "windows/FakeFileManager.h"

#include "platform/FileManagerLink.h"

#include <QDBusConnection>

FakeFileManager::FakeFileManager()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    m_registered = bus.isConnected() &&
                   bus.registerObject(platform::FileManagerLink::objectPath, this,
                                      QDBusConnection::ExportAllSlots) &&
                   bus.registerService(platform::FileManagerLink::serviceName);
}

FakeFileManager::~FakeFileManager()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(platform::FileManagerLink::serviceName);
    bus.unregisterObject(platform::FileManagerLink::objectPath);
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
