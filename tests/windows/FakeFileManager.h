// A file manager on the test's session bus: owns org.freedesktop.FileManager1 and records the
// URIs each call brings.
#pragma once

#include <QObject>
#include <QStringList>

class FakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    FakeFileManager();
    ~FakeFileManager() override;

    bool isRegistered() const { return m_registered; }
    // Each call as "Member uri uri ...".
    const QStringList &calls() const { return m_calls; }

public slots:
    void ShowFolders(const QStringList &uris, const QString &startupId);
    void ShowItems(const QStringList &uris, const QString &startupId);
    void ShowItemProperties(const QStringList &uris, const QString &startupId);

private:
    bool m_registered = false;
    QStringList m_calls;
};
