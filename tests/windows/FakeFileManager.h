// A file manager on a bus of the test's own: owns org.freedesktop.FileManager1 and records the
// URIs each call brings. The editor's file-manager link talks to that bus while it lives, so
// tests running side by side never meet each other's manager. Absent: the same private bus
// with nobody owning the name.
#pragma once

#include "support/PrivateBus.h"

#include <QObject>
#include <QStringList>

class FakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    enum class Presence { Present, Absent };
    explicit FakeFileManager(Presence presence = Presence::Present);
    ~FakeFileManager() override;

    // The bus runs and, when present, the manager owns its name there.
    bool isRegistered() const { return m_registered; }
    // Each call as "Member uri uri ...".
    const QStringList &calls() const { return m_calls; }

public slots:
    void ShowFolders(const QStringList &uris, const QString &startupId);
    void ShowItems(const QStringList &uris, const QString &startupId);
    void ShowItemProperties(const QStringList &uris, const QString &startupId);

private:
    PrivateBus m_bus;
    bool m_registered = false;
    QStringList m_calls;
};
