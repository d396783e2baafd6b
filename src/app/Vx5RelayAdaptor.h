// org.vellox.VelloxX.Relay on the single-instance object: the relay companion hands over the
// dictionary of a temporary file it had the editor open. Only the connection that owns the
// relay's name now, of this user, is heard.
#pragma once

#include <QDBusAbstractAdaptor>
#include <QVariantMap>

class Vx5SingleInstance;

class Vx5RelayAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vellox.VelloxX.Relay")
public:
    explicit Vx5RelayAdaptor(Vx5SingleInstance *owner);

public slots:
    void HandOver(const QVariantMap &info);

private:
    Vx5SingleInstance *m_owner;
};
