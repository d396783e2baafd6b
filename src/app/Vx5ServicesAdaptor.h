// org.vellox.VelloxX.Services on the editor's bus object: the services other programs call.
// Calls from another user are refused; every failure is a D-Bus error, never a silent success.
#pragma once

#include "app/Vx5Services.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>

class Vx5SingleInstance;

class Vx5ServicesAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vellox.VelloxX.Services")
public:
    // Added to the object the editor registered on the bus (its single-instance object).
    Vx5ServicesAdaptor(QObject *busObject, const QDBusConnection &bus);
    // Offers the services on the single-instance object, and asks about every location its
    // Open hands over before fetching it.
    static void install(Vx5SingleInstance *instance, const QDBusConnection &bus);

public slots:
    QString AddPrefixesWithHardWrapping(const QString &text, const QDBusMessage &message);
    QString RemoveLFandPrefixes(const QString &text, const QDBusMessage &message);
    QString UnifyFullHalfChars(const QString &text, const QDBusMessage &message);
    QString HardwrapLines(const QString &text, const QDBusMessage &message);
    void OpenSelection(const QString &text, const QDBusMessage &message);
    void OpenFile(const QString &text, const QDBusMessage &message);
    void OpenFiles(const QStringList &paths, const QDBusMessage &message);

private:
    QString textService(Vx5Services::TextService service, const QString &text,
                        const QDBusMessage &message);
    bool refuseStranger(const QDBusMessage &message);
    void answer(const QDBusMessage &message, const Vx5ServiceReply &reply);

    QDBusConnection m_bus;
};
