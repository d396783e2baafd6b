/*
 * Sends method calls to the editor over D-Bus and turns the answers into plain Qt values. Both
 * public call methods choose a path and interface and end in call(), which sends the message,
 * waits in a nested event loop and builds the EditorReply. Failures come back as text in the
 * reply's error, with no values. Answers pass through plainValue and plainArgument, which call
 * each other until no nested D-Bus wrapper they know is left.
 */
#include "actions/host/BusEditor.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QEventLoop>

#include <limits>

namespace actions {

namespace {
const QString applicationPath = QStringLiteral("/org/vellox/VelloxX");
const QString applicationInterface = QStringLiteral("org.vellox.VelloxX.Application");
const QString documentInterface = QStringLiteral("org.vellox.VelloxX.Document");
// libdbus reads the largest time-out as none.
constexpr int noTimeout = std::numeric_limits<int>::max();

// These names mean that nobody answered, as opposed to the editor refusing a command, and call()
// words the two differently. Matching by prefix lets "Spawn" also cover its subordinate names,
// such as "Spawn.ExecFailed".
bool meansNoEditor(const QString &errorName)
{
    return errorName.startsWith(QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")) ||
           errorName.startsWith(QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")) ||
           errorName.startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn")) ||
           errorName.startsWith(QLatin1String("org.freedesktop.DBus.Error.NoReply")) ||
           errorName.startsWith(QLatin1String("org.freedesktop.DBus.Error.Disconnected"));
}

// QtDBus hands over containers it does not convert itself as a QDBusArgument, which is read like a
// stream: each asVariant() moves to the next element, and the begin and end calls must pair up
// around them. Arrays and structures both become lists, so a structure's fields are known only by
// position.
QVariant plainArgument(const QDBusArgument &argument)
{
    switch (argument.currentType()) {
    case QDBusArgument::ArrayType: {
        QVariantList list;
        argument.beginArray();
        while (!argument.atEnd())
            list.append(BusEditor::plainValue(argument.asVariant()));
        argument.endArray();
        return list;
    }
    case QDBusArgument::MapType: {
        QVariantMap map;
        argument.beginMap();
        while (!argument.atEnd()) {
            argument.beginMapEntry();
            // The key has to be read before the value, as both come from the same stream.
            const QVariant key = argument.asVariant();
            const QVariant value = argument.asVariant();
            argument.endMapEntry();
            // Keys become strings, so a numeric key 7 is stored as "7"; when a key repeats, the
            // later value wins.
            map.insert(key.toString(), BusEditor::plainValue(value));
        }
        argument.endMap();
        return map;
    }
    case QDBusArgument::StructureType: {
        QVariantList fields;
        argument.beginStructure();
        while (!argument.atEnd())
            fields.append(BusEditor::plainValue(argument.asVariant()));
        argument.endStructure();
        return fields;
    }
    default:
        return BusEditor::plainValue(argument.asVariant());
    }
}
} // namespace

BusEditor::BusEditor(const QDBusConnection &bus, const QString &service)
    : m_bus(bus), m_service(service)
{
}

EditorReply BusEditor::callApplication(const QString &method, const QVariantList &arguments)
{
    return call(applicationPath, applicationInterface, method, arguments);
}

EditorReply BusEditor::callDocument(const QString &documentPath, const QString &method,
                                    const QVariantList &arguments)
{
    QVariantList sent = arguments;
    // A bare value would be marshalled under its own type, so a key with the int 4 would go out as
    // "si". The QDBusVariant wrapper makes it "sv". Other methods send their arguments unchanged.
    if (method == QLatin1String("Set") && sent.size() == 2)
        sent[1] = QVariant::fromValue(QDBusVariant(sent.at(1))); // Set(s, v)
    return call(documentPath, documentInterface, method, sent);
}

QVariant BusEditor::plainValue(const QVariant &value)
{
    if (value.userType() == qMetaTypeId<QDBusVariant>())
        return plainValue(value.value<QDBusVariant>().variant());
    if (value.userType() == qMetaTypeId<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    if (value.userType() == qMetaTypeId<QDBusArgument>())
        return plainArgument(value.value<QDBusArgument>());
    // A list that QtDBus already converted can still hold wrapped elements, so each one is
    // unwrapped in place in the copy.
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList list = value.toList();
        for (QVariant &each : list)
            each = plainValue(each);
        return list;
    }
    return value;
}

EditorReply BusEditor::call(const QString &path, const QString &interface, const QString &method,
                            const QVariantList &arguments)
{
    if (!m_bus.isConnected())
        return {{}, QStringLiteral("The editor cannot be reached: there is no session bus.")};
    QDBusMessage message = QDBusMessage::createMethodCall(m_service, path, interface, method);
    message.setArguments(arguments);
    QDBusPendingCall pending = m_bus.asyncCall(message, noTimeout);
    // A call that has already finished skips the loop. Otherwise the nested loop delivers other
    // events until the reply arrives, so callers must expect other code, even another call through
    // this object, to run before this one returns.
    if (!pending.isFinished()) {
        QDBusPendingCallWatcher watcher(pending);
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const QDBusMessage reply = pending.reply();
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // The error must not be empty, since EditorReply::ok() takes an empty error for success;
        // the error's name stands in for a missing message.
        const QString why =
            reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
        if (meansNoEditor(reply.errorName()))
            return {{}, QStringLiteral("The editor cannot be reached: %1").arg(why)};
        return {{}, why};
    }
    EditorReply answer;
    // One list level is removed: an answer ["/d/1"] gives values ["/d/1"], while [["/d/1",
    // "/d/2"]] leaves one value that is itself a list. EditorDocuments::documentList accepts both
    // shapes.
    for (const QVariant &argument : reply.arguments()) {
        const QVariant plain = plainValue(argument);
        if (plain.typeId() == QMetaType::QVariantList)
            answer.values.append(plain.toList()); // the av every command answers
        else
            answer.values.append(plain);
    }
    return answer;
}

} // namespace actions
