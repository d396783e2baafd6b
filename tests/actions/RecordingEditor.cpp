/*
 * Answers D-Bus method calls sent to /org/vellox/VelloxX or to a path below it, using in-memory
 * maps of open documents. handleMessage reduces the object path to "app" or a document number,
 * records the call, and then sends whatever answer builds for it. Documents come in through
 * openDocument or a Load call, both by way of newDocument, and go out through Close. Save is the
 * one call that touches a real file on disk.
 */
#include "RecordingEditor.h"

#include "actions/host/BusEditor.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFile>

namespace {
const QString service = QStringLiteral("org.vellox.VelloxX");
const QString documentsPrefix = QStringLiteral("/org/vellox/VelloxX/documents/");

QVariant documentPath(const QString &number)
{
    return QVariant::fromValue(QDBusObjectPath(documentsPrefix + number));
}

QDBusMessage replyWith(const QDBusMessage &message, const QVariantList &values = {})
{
    return message.createReply(QVariant(values));
}
} // namespace

RecordingEditor::RecordingEditor(const QDBusConnection &bus) : m_bus(bus)
{
    // SubPath brings calls for each path below the root to handleMessage, so documents need no
    // D-Bus objects of their own. If the name cannot be claimed, the && skips the object
    // registration and isRegistered() reports false.
    m_registered = m_bus.registerService(service) &&
                   m_bus.registerVirtualObject(QStringLiteral("/org/vellox/VelloxX"), this,
                                               QDBusConnection::SubPath);
}

RecordingEditor::~RecordingEditor()
{
    m_bus.unregisterObject(QStringLiteral("/org/vellox/VelloxX"), QDBusConnection::UnregisterTree);
    m_bus.unregisterService(service);
}

QString RecordingEditor::newDocument(const QString &path)
{
    // The counter only goes up, so a number is not reused after Close. A late call for closed
    // document "1" gets an error instead of reaching another file.
    const QString number = QString::number(m_nextDocument++);
    m_files.insert(number, path);
    m_order.prepend(number);
    return number;
}

QString RecordingEditor::openDocument(const QString &path, bool modified, bool behind)
{
    const QString number = newDocument(path);
    // The document stays in m_files, so it can still be addressed by number; only OrderedDocuments
    // loses sight of it.
    if (behind)
        m_order.removeAll(number);
    if (modified)
        m_modified.insert(number);
    return number;
}

QStringList RecordingEditor::callSummary() const
{
    QStringList summary;
    for (const RecordedCall &call : m_calls)
        summary.append(call.method + QLatin1Char(' ') + call.object);
    return summary;
}

bool RecordingEditor::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    // "/org/vellox/VelloxX/documents/3" becomes "3"; a path without the prefix, such as the root
    // itself, counts as "app".
    const QString object = message.path().startsWith(documentsPrefix)
                               ? message.path().mid(documentsPrefix.size())
                               : QStringLiteral("app");
    QVariantList arguments;
    for (const QVariant &each : message.arguments())
        arguments.append(actions::BusEditor::plainValue(each));
    // Recorded before the answer is built, so calls that end in an error reply are in the list
    // too.
    m_calls.append({object, message.member(), arguments});
    QDBusConnection(connection).send(answer(message, object, arguments));
    return true;
}

QDBusMessage RecordingEditor::answer(const QDBusMessage &message, const QString &object,
                                     const QVariantList &arguments)
{
    const QString method = message.member();
    if (object == QLatin1String("app")) {
        if (method == QLatin1String("OrderedDocuments")) {
            QList<QDBusObjectPath> paths;
            for (const QString &number : std::as_const(m_order))
                paths.append(QDBusObjectPath(documentsPrefix + number));
            return replyWith(message, {QVariant::fromValue(paths)});
        }
        if (method == QLatin1String("Documents")) {
            QList<QDBusObjectPath> paths;
            for (const QString &number : std::as_const(m_order))
                paths.append(QDBusObjectPath(documentsPrefix + number));
            // The documents missing from m_order follow in the map's key order, which is text
            // order: "10" comes before "2".
            for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
                if (!m_order.contains(it.key()))
                    paths.append(QDBusObjectPath(documentsPrefix + it.key()));
            }
            return replyWith(message, {QVariant::fromValue(paths)});
        }
        if (method == QLatin1String("Load")) {
            const QString path = arguments.value(0).toMap().value("path").toString();
            // A path that is already open, compared as exact text, gives back its existing number
            // and does not move to the front. Otherwise a new document is made in front, without
            // checking that the file exists.
            for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
                if (it.value() == path)
                    return replyWith(message, {documentPath(it.key())});
            }
            return replyWith(message, {documentPath(newDocument(path))});
        }
        return replyWith(message);
    }
    // Reached for numbers never handed out and for documents already closed.
    if (!m_files.contains(object))
        return message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"),
                                        QStringLiteral("No open document."));
    const QString file = m_files.value(object);
    if (method == QLatin1String("Get")) {
        const QString key = arguments.value(0).toString();
        if (key == QLatin1String("fileName"))
            return replyWith(message, {file});
        if (key == QLatin1String("modified"))
            return replyWith(message, {m_modified.contains(object)});
        if (key == QLatin1String("encoding"))
            return replyWith(message,
                             {m_encodings.value(object, QStringLiteral("Japanese (Shift JIS)"))});
        return replyWith(message);
    }
    if (method == QLatin1String("Set")) {
        // An ignored name leaves the earlier encoding in place, yet the reply is the same as for
        // an accepted one. A caller learns the difference only by a Get afterwards.
        if (arguments.value(0).toString() == QLatin1String("encoding") &&
            !m_ignoredEncodings.contains(arguments.value(1).toString()))
            m_encodings.insert(object, arguments.value(1).toString());
        return replyWith(message);
    }
    if (method == QLatin1String("Save")) {
        // Checked before the file is touched, so a failing save leaves it as it was. The match is
        // on the full path, while the message names just the last part: "/tmp/a.txt" gives
        // "a.txt".
        if (m_failingSaves.contains(file))
            return message.createErrorReply(QStringLiteral("org.vellox.VelloxX.Error.Failed"),
                                            QStringLiteral("VelloxX:AppleScript Error: %1 could "
                                                           "not be saved.")
                                                .arg(file.section(QLatin1Char('/'), -1)));
        QFile saved(file);
        if (saved.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = saved.readAll();
            saved.close();
            saved.remove(); // a new inode, as the editor's safe save makes
            if (saved.open(QIODevice::WriteOnly))
                saved.write(bytes);
        }
        return replyWith(message);
    }
    if (method == QLatin1String("Close")) {
        // Entries in m_encodings and m_modified stay behind, but cannot show up in another
        // document because numbers are not reused.
        m_files.remove(object);
        m_order.removeAll(object);
        return replyWith(message);
    }
    return replyWith(message);
}
