// org.vellox.VelloxX.ExternalEditor on the single-instance object: programs that hand the editor
// a file and want to hear when it was saved and closed. The caller's unique bus name is kept with
// each document it opened; every refusal and failure is a D-Bus error.
#pragma once

#include <QByteArray>
#include <QDBusAbstractAdaptor>
#include <QStringList>

class Vx5SingleInstance;

class Vx5ExternalEditorAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vellox.VelloxX.ExternalEditor")
public:
    explicit Vx5ExternalEditorAdaptor(Vx5SingleInstance *owner);

public slots:
    // Opens absolute local paths; answers once every one has opened or failed (a request that
    // arrives while another open runs waits for it).
    void OpenFiles(const QStringList &paths, const QByteArray &token, const QString &customPath);

private:
    Vx5SingleInstance *m_owner;
};
