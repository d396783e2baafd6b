/*
 * Offers the services on D-Bus, turning away callers of other users before any work is done. The
 * text slots return their result as the ordinary reply, while an error is sent by hand in its
 * place. OpenFile sends every reply by hand, since its outcome may come long after the slot has
 * returned. install attaches the adaptor to the single-instance object and also routes that
 * object's location requests to openFile, with the reply dropped.
 */
#include "app/Vx5ServicesAdaptor.h"

#include "app/Vx5SingleInstance.h"

#include <QDBusError>
#include <QTimer>

Vx5ServicesAdaptor::Vx5ServicesAdaptor(QObject *busObject, const QDBusConnection &bus)
    : QDBusAbstractAdaptor(busObject), m_bus(bus)
{
}

void Vx5ServicesAdaptor::install(Vx5SingleInstance *instance, const QDBusConnection &bus)
{
    // The instance is the parent and owns the adaptor, so no pointer is kept.
    new Vx5ServicesAdaptor(instance, bus);
    // Queued: the question comes after the Open call has been answered.
    connect(
        instance, &Vx5SingleInstance::openLocationRequested, instance,
        [](const QString &url) { Vx5Services::openFile(url, [](const Vx5ServiceReply &) {}); },
        Qt::QueuedConnection);
}

// True means the error has already been sent: the slot must then return without answering again.
bool Vx5ServicesAdaptor::refuseStranger(const QDBusMessage &message)
{
    if (Vx5SingleInstance::isCallerSameUser(m_bus, message))
        return false;
    message.setDelayedReply(true);
    m_bus.send(message.createErrorReply(QDBusError::AccessDenied,
                                        QStringLiteral("Caller is another user.")));
    return true;
}

// Sends the error of a failed service; a success is the slot's own return.
void Vx5ServicesAdaptor::answer(const QDBusMessage &message, const Vx5ServiceReply &reply)
{
    if (reply.succeeded())
        return;
    // Marking the reply as delayed keeps Qt from sending the slot's return value too; without it
    // the caller would be sent a second reply after the error.
    message.setDelayedReply(true);
    m_bus.send(message.createErrorReply(reply.errorName, reply.message));
}

QString Vx5ServicesAdaptor::textService(Vx5Services::TextService service, const QString &text,
                                        const QDBusMessage &message)
{
    if (refuseStranger(message))
        return {};
    const Vx5ServiceReply reply = Vx5Services::runTextService(service, text);
    answer(message, reply);
    // After a failure this text is empty and is not sent, as answer has marked the reply as
    // delayed.
    return reply.text;
}

QString Vx5ServicesAdaptor::AddPrefixesWithHardWrapping(const QString &text,
                                                        const QDBusMessage &message)
{
    return textService(Vx5Services::TextService::AddPrefixesWithHardWrapping, text, message);
}

QString Vx5ServicesAdaptor::RemoveLFandPrefixes(const QString &text, const QDBusMessage &message)
{
    return textService(Vx5Services::TextService::RemoveLFandPrefixes, text, message);
}

QString Vx5ServicesAdaptor::UnifyFullHalfChars(const QString &text, const QDBusMessage &message)
{
    return textService(Vx5Services::TextService::UnifyFullHalfChars, text, message);
}

QString Vx5ServicesAdaptor::HardwrapLines(const QString &text, const QDBusMessage &message)
{
    return textService(Vx5Services::TextService::HardwrapLines, text, message);
}

void Vx5ServicesAdaptor::OpenSelection(const QString &text, const QDBusMessage &message)
{
    if (!refuseStranger(message))
        answer(message, Vx5Services::openSelection(text));
}

void Vx5ServicesAdaptor::OpenFile(const QString &text, const QDBusMessage &message)
{
    if (refuseStranger(message))
        return;
    // A location asks the user first: answer once the question and the fetch are over, and
    // ask only after this call has returned to the bus.
    message.setDelayedReply(true);
    // The bus and the message are copied into both lambdas, because the message reference ends
    // with this slot while a fetch may still be running.
    QDBusConnection bus = m_bus;
    QTimer::singleShot(0, this, [bus, message, text] {
        Vx5Services::openFile(text, [bus, message](const Vx5ServiceReply &reply) {
            QDBusConnection connection = bus;
            // An empty reply tells the caller of success; without it the caller would wait until
            // its call timed out.
            connection.send(reply.succeeded()
                                ? message.createReply()
                                : message.createErrorReply(reply.errorName, reply.message));
        });
    });
}

void Vx5ServicesAdaptor::OpenFiles(const QStringList &paths, const QDBusMessage &message)
{
    if (!refuseStranger(message))
        answer(message, Vx5Services::openFiles(paths));
}
