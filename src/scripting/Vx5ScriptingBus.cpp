/*
 * Puts the editor's object model on the session bus and converts values in both directions.
 * install() gives the endpoint two callbacks for application calls and registers one
 * DocumentsObject for the subtree of document paths. A call's arguments are unwrapped by
 * fromBus(), the scripting classes do the work, and reply() turns their ScriptAnswer into an error
 * or into a list whose single value went through toBus(). Documents cross the bus as object paths
 * made from their serials; documentPath() notes the highest serial it has handed out, and
 * noDocumentMessage() later uses that to tell a closed document from one that was never there.
 */
#include "scripting/Vx5ScriptingBus.h"

#include "document/Vx5Document.h"
#include "platform/BusCaller.h"
#include "scripting/ScriptCommandArguments.h"
#include "scripting/Vx5ApplicationScripting.h"
#include "scripting/Vx5DocumentScripting.h"
#include "scripting/Vx5ScriptCallEndpoint.h"
#include "scripting/Vx5ScriptRunner.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>

#include <algorithm>
#include <optional>

namespace sc = scriptconventions;

namespace {
// A list of range records ({"len", "loc"} in 64-bit numbers, as find all answers) written
// straight onto the bus as aa{sv}: the same message as a list of maps, without QtDBus's walk
// through a copy of a million maps.
struct RangeRecordList
{
    QList<qlonglong> pairs; // location and length by turns
};

// QVariantMap keeps its keys sorted, so "len" is written before "loc" to give the same message as
// a list of maps. The pairs hold them the other way round: 5, 3 goes out as len 3, loc 5.
QDBusArgument &operator<<(QDBusArgument &argument, const RangeRecordList &records)
{
    // The element type is stated up front, so an empty list still carries the signature aa{sv}.
    argument.beginArray(QMetaType::fromType<QVariantMap>());
    const QString length = QStringLiteral("len"), location = QStringLiteral("loc");
    // The test on i + 1 leaves out a last location that has no length beside it, so at(i + 1)
    // stays in range.
    for (qsizetype i = 0; i + 1 < records.pairs.size(); i += 2) {
        argument.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QDBusVariant>());
        argument.beginMapEntry();
        argument << length << QDBusVariant(records.pairs.at(i + 1));
        argument.endMapEntry();
        argument.beginMapEntry();
        argument << location << QDBusVariant(records.pairs.at(i));
        argument.endMapEntry();
        argument.endMap();
    }
    argument.endArray();
    return argument;
}

// Answers are only sent.
const QDBusArgument &operator>>(const QDBusArgument &argument, RangeRecordList &)
{
    // qDBusRegisterMetaType() needs both stream operators to compile, so this one exists but reads
    // nothing and leaves the list as it was.
    return argument;
}
} // namespace

// The macro specialises a Qt template, so it must stand outside any namespace; that is why the
// unnamed namespace is closed here and a new one opened below.
Q_DECLARE_METATYPE(RangeRecordList)

namespace Vx5ScriptingBus {

namespace {
const QString kDocumentInterface = QStringLiteral("org.vellox.VelloxX.Document");

// Unpacks a container that QtDBus delivered still marshalled. Reading moves a cursor through the
// argument, so each begin needs its matching end and the elements must be taken in the order they
// were sent. Nested values go back through fromBus(), which calls this again for inner containers.
QVariant fromBusArgument(const QDBusArgument &argument)
{
    switch (argument.currentType()) {
    case QDBusArgument::MapType: {
        QVariantMap map;
        argument.beginMap();
        while (!argument.atEnd()) {
            argument.beginMapEntry();
            QVariant key;
            QDBusVariant value;
            // The key is read as whatever basic type was sent and stored as text, so a key of 7
            // becomes "7". When a key comes twice, the later value replaces the earlier.
            key = argument.asVariant();
            argument >> value;
            argument.endMapEntry();
            map.insert(key.toString(), fromBus(value.variant()));
        }
        argument.endMap();
        return map;
    }
    case QDBusArgument::ArrayType: {
        QVariantList list;
        argument.beginArray();
        while (!argument.atEnd())
            list.append(fromBus(argument.asVariant()));
        argument.endArray();
        return list;
    }
    // A structure loses its distinction from an array: handlers get both as a plain list, fields
    // in order.
    case QDBusArgument::StructureType: {
        QVariantList fields;
        argument.beginStructure();
        while (!argument.atEnd())
            fields.append(fromBus(argument.asVariant()));
        argument.endStructure();
        return fields;
    }
    default:
        return fromBus(argument.asVariant());
    }
}

// Serials count up from 1, so every path the bus has handed out is at or below this one.
quint64 gHighestSerialHandedOut = 0;

// Besides building the path, this records the serial. Paths sent to callers have to be made here,
// or noDocumentMessage() would say of a closed document that it does not exist.
QString documentPath(const QString &documentsPath, quint64 serial)
{
    gHighestSerialHandedOut = std::max(gHighestSerialHandedOut, serial);
    return documentsPath + QLatin1Char('/') + QString::number(serial);
}

// Words the failure once a lookup has found nothing. With 5 as the highest serial handed out, /3
// is reported as closed, while /9, /0 and a path whose end is not a number are reported as not
// existing.
QString noDocumentMessage(const QString &path, bool numbered, quint64 serial)
{
    if (!numbered || serial == 0 || serial > gHighestSerialHandedOut)
        return QStringLiteral("No document at %1: it does not exist.").arg(path);
    return QStringLiteral("No open document at %1 (it was closed).").arg(path);
}

// An invalid value means "nothing" and gives an empty list. An empty list as the value is still a
// value, so it goes out as one element that is itself empty.
QVariantList answerList(const ScriptAnswer &answer, const QString &documentsPath)
{
    if (!answer.value.isValid())
        return {};
    return {toBus(answer.value, documentsPath)};
}

QDBusMessage unknownArgumentReply(const QDBusMessage &call, const QString &argument)
{
    return call.createErrorReply(
        QDBusError::InvalidArgs,
        QStringLiteral("%1 takes no argument \"%2\".").arg(call.member(), argument));
}

// The document object of each open document, one subtree under the editor's object.
class DocumentsObject : public QDBusVirtualObject
{
public:
    explicit DocumentsObject(QString documentsPath) : m_documentsPath(std::move(documentsPath)) {}

    // Describes any path below the root in the same way, without looking up whether a document has
    // that serial; the root itself has no document interface to describe.
    QString introspect(const QString &path) const override
    {
        if (path == m_documentsPath)
            return {};
        QString xml = QStringLiteral("<interface name=\"%1\">").arg(kDocumentInterface);
        xml += QStringLiteral("<method name=\"Get\"><arg name=\"key\" type=\"s\" direction=\"in\"/>"
                              "<arg type=\"av\" direction=\"out\"/></method>");
        xml += QStringLiteral("<method name=\"Set\"><arg name=\"key\" type=\"s\" direction=\"in\"/>"
                              "<arg name=\"value\" type=\"v\" direction=\"in\"/>"
                              "<arg type=\"av\" direction=\"out\"/></method>");
        // Get and Set are written out above because answer() handles them itself. The rest come
        // from commandNames(), so a command added there is described without a change here.
        const QStringList names = Vx5DocumentScripting::commandNames();
        for (const QString &name : names) {
            xml += QStringLiteral("<method name=\"%1\"><arg name=\"arguments\" type=\"a{sv}\" "
                                  "direction=\"in\"/><arg type=\"av\" direction=\"out\"/></method>")
                       .arg(name);
        }
        return xml + QStringLiteral("</interface>");
    }

    // Returning false hands the message back to QtDBus, which is how calls to standard interfaces
    // such as Introspectable get their answer. True means a reply has been sent, a refusal
    // included. D-Bus lets a caller leave the interface out, so an empty one is accepted.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.type() != QDBusMessage::MethodCallMessage)
            return false;
        if (!message.interface().isEmpty() && message.interface() != kDocumentInterface)
            return false;
        QDBusConnection bus = connection;
        // This stands before answer(), so a refused call reaches neither the document lookup nor a
        // command.
        if (!platform::isBusCallerSameUser(connection, message)) {
            bus.send(message.createErrorReply(QDBusError::AccessDenied,
                                              QStringLiteral("Caller is another user.")));
            return true;
        }
        bus.send(answer(message));
        return true;
    }

private:
    // Resolves the document first, then tries Get and Set, then the commands, so a bad path is
    // reported before a bad member name.
    QDBusMessage answer(const QDBusMessage &message) const
    {
        const QString prefix = m_documentsPath + QLatin1Char('/');
        bool ok = false;
        // The whole rest of the path must be a number: ".../documents/12" gives 12, while
        // ".../documents/12/x" leaves ok false and ends as an unknown object.
        const quint64 serial = message.path().startsWith(prefix)
                                   ? message.path().mid(prefix.size()).toULongLong(&ok)
                                   : 0;
        Vx5Document *document = ok ? Vx5Document::documentForSerial(serial) : nullptr;
        if (!document)
            return message.createErrorReply(QDBusError::UnknownObject,
                                            noDocumentMessage(message.path(), ok, serial));
        Vx5DocumentScripting scripting(*document);
        const QVariantList arguments = message.arguments();
        const QString member = message.member();
        // Get and Set match only with their exact number of arguments. With another number they
        // fall through and are looked up as command names like any other member.
        if (member == QLatin1String("Get") && arguments.size() == 1)
            return reply(message, scripting.valueForKey(arguments.first().toString()),
                         m_documentsPath);
        if (member == QLatin1String("Set") && arguments.size() == 2)
            return reply(
                message,
                scripting.setValueForKey(arguments.first().toString(), fromBus(arguments.at(1))),
                m_documentsPath);
        if (!Vx5DocumentScripting::hasCommand(member))
            return message.createErrorReply(QDBusError::UnknownMethod,
                                            QStringLiteral("No command %1.").arg(member));
        // Only the first argument is read. A missing one, or one that is not a record, gives an
        // empty record.
        const QVariantMap record =
            arguments.isEmpty() ? QVariantMap() : fromBus(arguments.first()).toMap();
        // Checked before perform(), so a misspelt argument name fails the call with nothing done
        // instead of being dropped.
        if (const QString unknown = ScriptCommandArguments::unknownArgument(member, record);
            !unknown.isEmpty())
            return unknownArgumentReply(message, unknown);
        return reply(message, scripting.perform(member, record), m_documentsPath);
    }

    QString m_documentsPath;
};

QVariantMap commandRecord(const QDBusMessage &call)
{
    const QVariantList arguments = call.arguments();
    return arguments.isEmpty() ? QVariantMap() : fromBus(arguments.first()).toMap();
}

// An application command refused for its arguments alone: an argument name it does not take,
// a load's missing or relative path.
std::optional<QDBusMessage> refusalOfApplicationCall(const QDBusMessage &call)
{
    const QVariantMap record = commandRecord(call);
    if (const QString unknown = ScriptCommandArguments::unknownArgument(call.member(), record);
        !unknown.isEmpty())
        return unknownArgumentReply(call, unknown);
    // Load's path is judged from the record before the command runs. Its refusal carries one of
    // the editor's own error names, whereas an unknown argument gets the standard InvalidArgs.
    if (call.member() == QLatin1String("Load")) {
        if (const std::optional<ScriptError> refusal = Vx5ApplicationScripting::loadRefusal(record))
            return call.createErrorReply(errorName(refusal->kind), refusal->message);
    }
    return std::nullopt;
}

// org.vellox.VelloxX.Application's commands, as the single-instance object hands them over.
QDBusMessage answerApplicationCall(const QDBusMessage &call, const QString &documentsPath)
{
    const QVariantList arguments = call.arguments();
    const QString member = call.member();
    // A missing argument reads as empty text, so Get without a key asks for the empty key instead
    // of failing here.
    const auto firstText = [&arguments] {
        return arguments.isEmpty() ? QString() : arguments.first().toString();
    };
    if (member == QLatin1String("OrderedDocuments"))
        return reply(call, Vx5ApplicationScripting::valueForKey(QStringLiteral("orderedDocuments")),
                     documentsPath);
    if (member == QLatin1String("Documents"))
        return reply(call, Vx5ApplicationScripting::everyDocument(), documentsPath);
    if (member == QLatin1String("DocumentByName")) {
        Vx5Document *document = Vx5ApplicationScripting::documentByName(firstText());
        if (!document)
            return reply(call,
                         sc::error(ScriptErrorKind::Range,
                                   QStringLiteral("No document named \"%1\".").arg(firstText())),
                         documentsPath);
        return reply(call, Vx5ApplicationScripting::documentValue(document), documentsPath);
    }
    // No argument counts as 0, and so does one that does not convert to a number.
    if (member == QLatin1String("MakeDocument"))
        return reply(call,
                     Vx5ApplicationScripting::makeDocument(
                         arguments.isEmpty() ? 0 : arguments.first().toInt()),
                     documentsPath);
    if (member == QLatin1String("Get"))
        return reply(call, Vx5ApplicationScripting::valueForKey(firstText()), documentsPath);
    if (member == QLatin1String("Set") && arguments.size() == 2)
        return reply(call,
                     Vx5ApplicationScripting::setValueForKey(firstText(), fromBus(arguments.at(1))),
                     documentsPath);
    // Comes after the members above because their arguments are not records and have no names to
    // check.
    if (std::optional<QDBusMessage> refusal = refusalOfApplicationCall(call))
        return *refusal;
    return reply(call, Vx5ApplicationScripting::perform(member, commandRecord(call)),
                 documentsPath);
}
} // namespace

// Strips bus types layer by layer until plain Qt values remain: a variant holding a variant
// holding 5 gives 5. Types not named here pass through unchanged.
QVariant fromBus(const QVariant &value)
{
    if (value.userType() == qMetaTypeId<QDBusVariant>())
        return fromBus(value.value<QDBusVariant>().variant());
    if (value.userType() == qMetaTypeId<QDBusArgument>())
        return fromBusArgument(value.value<QDBusArgument>());
    // An object path becomes plain text; it is not turned back into a document reference.
    if (value.userType() == qMetaTypeId<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    if (value.typeId() == QMetaType::QVariantMap) {
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = fromBus(it.value());
        return map;
    }
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList list = value.toList();
        for (QVariant &each : list)
            each = fromBus(each);
        return list;
    }
    return value;
}

// The order of the tests matters: special types first, then containers, and within lists the
// narrowest bus type that fits each element.
QVariant toBus(const QVariant &value, const QString &documentsPath)
{
    // These pairs are already compact, so they go out without a map being built for each range.
    if (value.userType() == qMetaTypeId<sc::RangeRecordPairs>())
        return QVariant::fromValue(RangeRecordList{value.value<sc::RangeRecordPairs>().pairs});
    if (value.userType() == qMetaTypeId<ScriptDocumentRef>())
        return QVariant::fromValue(
            QDBusObjectPath(documentPath(documentsPath, value.value<ScriptDocumentRef>().serial)));
    if (value.typeId() == QMetaType::QVariantMap) {
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = toBus(it.value(), documentsPath);
        return map;
    }
    if (value.typeId() == QMetaType::QVariantList) {
        const QVariantList list = value.toList();
        if (list.isEmpty())
            return list; // an empty av: "none" of any kind
        // Both flags start true and would stay so for an empty list, which would then go out as a
        // list of object paths; the return above prevents that.
        bool allRecords = true;
        bool allDocuments = true;
        for (const QVariant &each : list) {
            allRecords = allRecords && each.typeId() == QMetaType::QVariantMap;
            allDocuments = allDocuments && each.userType() == qMetaTypeId<ScriptDocumentRef>();
        }
        if (allDocuments) {
            QList<QDBusObjectPath> paths; // ao
            for (const QVariant &each : list)
                paths.append(QDBusObjectPath(
                    documentPath(documentsPath, each.value<ScriptDocumentRef>().serial)));
            return QVariant::fromValue(paths);
        }
        // Tried before the general record case, since a list of ranges passes allRecords too.
        // Without pairs the records are converted one at a time below.
        if (const auto pairs = allRecords ? sc::rangeRecordPairs(list) : std::nullopt)
            return QVariant::fromValue(RangeRecordList{*pairs}); // aa{sv}
        if (allRecords) {
            QList<QVariantMap> records; // aa{sv}
            for (const QVariant &each : list)
                records.append(toBus(each, documentsPath).toMap());
            return QVariant::fromValue(records);
        }
        // A mixed list stays av with each element converted by itself: a reference to document 3
        // and the text "a" become an object path and a string.
        QVariantList converted;
        for (const QVariant &each : list)
            converted.append(toBus(each, documentsPath));
        return converted;
    }
    return value;
}

// The switch has no default, so a compiler can warn when a kind is added without a name. Failed
// shares the final return with any value outside the enumeration.
QString errorName(ScriptErrorKind kind)
{
    switch (kind) {
    case ScriptErrorKind::Range:
        return QStringLiteral("org.vellox.VelloxX.Error.Range");
    case ScriptErrorKind::InvalidArgument:
        return QStringLiteral("org.vellox.VelloxX.Error.InvalidArgument");
    case ScriptErrorKind::InternalInconsistency:
        return QStringLiteral("org.vellox.VelloxX.Error.InternalInconsistency");
    case ScriptErrorKind::Failed:
        break;
    }
    return QStringLiteral("org.vellox.VelloxX.Error.Failed");
}

// An error takes precedence: if one is set, the answer's value is not looked at.
QDBusMessage reply(const QDBusMessage &call, const ScriptAnswer &answer,
                   const QString &documentsPath)
{
    if (answer.error)
        return call.createErrorReply(errorName(answer.error->kind), answer.error->message);
    // The list is wrapped in a QVariant to be one argument of type av. Passed bare, it would pick
    // the overload that takes a list of arguments, and each element would become an argument of
    // its own.
    return call.createReply(QVariant::fromValue(answerList(answer, documentsPath)));
}

// The endpoint must not be null. The types are registered first, because QtDBus cannot marshal a
// reply holding one of them until it knows them.
void install(Vx5ScriptCallEndpoint *endpoint)
{
    qDBusRegisterMetaType<QList<QVariantMap>>();
    qDBusRegisterMetaType<RangeRecordList>();
    qDBusRegisterMetaType<QList<QDBusObjectPath>>();
    const QString documentsPath = endpoint->objectPath() + QStringLiteral("/documents");
    Vx5ScriptRunner::setServiceName(endpoint->serviceName());
    // The path is captured by value because the handler outlives this function.
    endpoint->setScriptCallHandler([documentsPath](const QDBusMessage &call) {
        return answerApplicationCall(call, documentsPath);
    });
    // The same function also runs inside answerApplicationCall(), so a rule added to it applies in
    // both places.
    endpoint->setScriptCallCheck(&refusalOfApplicationCall);
    QDBusConnection bus = endpoint->connection();
    QObject *owner = endpoint->endpointObject();
    auto *documents = new DocumentsObject(documentsPath);
    documents->setParent(owner); // the subtree lives as long as the editor's object
    // With SubPath this one object receives the calls for every path below documentsPath, so
    // opening or closing a document needs no registration.
    bus.registerVirtualObject(documentsPath, documents, QDBusConnection::SubPath);
    // QObject emits destroyed before it deletes its children, so the path is taken off the bus
    // while the DocumentsObject still exists. The lambda holds its own copy of the connection and
    // uses neither object.
    QObject::connect(owner, &QObject::destroyed, [bus, documentsPath]() mutable {
        bus.unregisterObject(documentsPath, QDBusConnection::UnregisterTree);
    });
}

} // namespace Vx5ScriptingBus
