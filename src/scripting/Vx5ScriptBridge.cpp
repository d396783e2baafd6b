/*
 * Carries each call of a script from the script engine to the object model and its answer back.
 * invoke turns the argument into plain Qt values, has the call answered on the GUI thread while
 * the calling thread waits, then throws the error or converts the result. Script values are
 * handled only on the calling side; what crosses between threads is QVariant data. Documents
 * travel as serial numbers, so a script never holds a pointer to one.
 */
#include "scripting/Vx5ScriptBridge.h"

#include "document/Vx5Document.h"
#include "scripting/ScriptConventions.h"
#include "scripting/Vx5ApplicationScripting.h"
#include "scripting/Vx5DocumentScripting.h"

#include <QCoreApplication>
#include <QThread>
#include <QtQml/QJSEngine>

namespace sc = scriptconventions;

namespace {
// Marks a record as a document. valueForScript writes it and valueFromScript looks for it, so both
// must use this constant.
const QString kDocumentSerialKey = QStringLiteral("__vxDocumentSerial");

// "replaceAll" in a script is the command "ReplaceAll".
QString busCommandName(const QString &scriptName)
{
    // The empty name is returned early because at(0) needs at least one character.
    return scriptName.isEmpty() ? scriptName : scriptName.at(0).toUpper() + scriptName.mid(1);
}

// Documents become records the script side turns into document objects.
QVariant valueForScript(const QVariant &value)
{
    // The serial goes over as a double, the number type of scripts; that is exact for serials up
    // to 2 to the power of 53.
    if (value.userType() == qMetaTypeId<ScriptDocumentRef>())
        return QVariantMap{{kDocumentSerialKey, double(value.value<ScriptDocumentRef>().serial)}};
    // Lists and maps are walked to their full depth, so a document inside a list inside a record
    // is still found.
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList list = value.toList();
        for (QVariant &each : list)
            each = valueForScript(each);
        return list;
    }
    if (value.typeId() == QMetaType::QVariantMap) {
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = valueForScript(it.value());
        return map;
    }
    return value;
}

// The way back from valueForScript, for an argument that is itself a document record. A map
// without the serial key stays an ordinary map, such as a command's named arguments.
QVariant valueFromScript(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        if (map.contains(kDocumentSerialKey))
            return QVariant::fromValue(
                ScriptDocumentRef{quint64(map.value(kDocumentSerialKey).toDouble())});
    }
    return value;
}

// Runs on the GUI thread.
ScriptAnswer answerScriptCall(quint64 serial, const QString &kind, const QString &name,
                              const QVariant &argument)
{
    // Serial 0 never reaches the document lookup. Within the application a kind other than "get"
    // or "set" counts as a command.
    if (serial == 0) {
        if (kind == QLatin1String("get"))
            return Vx5ApplicationScripting::valueForKey(name);
        if (kind == QLatin1String("set"))
            return Vx5ApplicationScripting::setValueForKey(name, argument);
        // This name and makeDocument are answered before perform, in the spelling the script uses,
        // because they take a bare argument and not a map of named ones. isCommand lists the same
        // two; a third would have to be added in both places.
        if (name == QLatin1String("documentByName")) {
            Vx5Document *document = Vx5ApplicationScripting::documentByName(argument.toString());
            if (!document)
                return sc::error(
                    ScriptErrorKind::Range,
                    QStringLiteral("No document named \"%1\".").arg(argument.toString()));
            return Vx5ApplicationScripting::documentValue(document);
        }
        if (name == QLatin1String("makeDocument"))
            return Vx5ApplicationScripting::makeDocument(argument.toInt());
        return Vx5ApplicationScripting::perform(busCommandName(name), argument.toMap());
    }
    // Looked up anew for each call: a script may keep a document object long after its window was
    // closed, and then gets an error instead of a dangling pointer.
    Vx5Document *document = Vx5Document::documentForSerial(serial);
    if (!document)
        return sc::error(ScriptErrorKind::Failed, QStringLiteral("The document was closed."));
    Vx5DocumentScripting scripting(*document);
    if (kind == QLatin1String("get")) {
        ScriptAnswer value = scripting.valueForKey(name);
        // The handler gives this key as a number, while scripts get the four-character text. The
        // error test comes first, as a failed read has no value to convert.
        if (!value.error && name == QLatin1String("lineendings"))
            value.value = sc::fourCharCodeText(value.value.toUInt());
        return value;
    }
    if (kind == QLatin1String("set"))
        return scripting.setValueForKey(name, argument);
    return scripting.perform(busCommandName(name), argument.toMap());
}
} // namespace

bool Vx5ScriptBridge::isCommand(double serial, const QString &name) const
{
    // The name is put through busCommandName just as answerScriptCall does, so a name accepted
    // here is looked up under the same spelling when it is run.
    if (serial == 0)
        return name == QLatin1String("documentByName") || name == QLatin1String("makeDocument") ||
               Vx5ApplicationScripting::hasCommand(busCommandName(name));
    return Vx5DocumentScripting::hasCommand(busCommandName(name));
}

QJSValue Vx5ScriptBridge::invoke(double serial, const QString &kind, const QString &name,
                                 const QJSValue &argument)
{
    // Converted before the change of thread, because a QJSValue belongs to its engine and must not
    // be used from the GUI thread.
    const QVariant value = valueFromScript(argument.toVariant());
    ScriptAnswer result;
    // Capturing by reference is sound because both ways of running it below finish before invoke
    // goes on, so the locals outlive the call.
    const auto run = [&] { result = answerScriptCall(quint64(serial), kind, name, value); };
    // A blocking queued call to one's own thread would wait for itself forever, so on the GUI
    // thread the call is made directly.
    if (QThread::currentThread() == qApp->thread())
        run();
    else
        QMetaObject::invokeMethod(qApp, run, Qt::BlockingQueuedConnection);
    // Thrown here, back on the calling side, since the engine may not be touched from inside run.
    // The returned undefined is not seen by the script, which gets the exception.
    if (result.error) {
        m_engine->throwError(QJSValue::GenericError, result.error->message);
        return QJSValue();
    }
    if (!result.value.isValid())
        return QJSValue();
    // The packed forms are tried before the general conversion: first a result that already holds
    // pairs, then a list that can be turned into them. Another list falls through to the
    // conversion at the end.
    if (result.value.userType() == qMetaTypeId<sc::RangeRecordPairs>())
        return packedRangePairs(result.value.value<sc::RangeRecordPairs>().pairs);
    if (result.value.typeId() == QMetaType::QVariantList) {
        const QJSValue records = rangeRecords(result.value.toList());
        if (!records.isUndefined())
            return records;
    }
    return m_engine->toScriptValue(valueForScript(result.value));
}

QJSValue Vx5ScriptBridge::rangeRecords(const QVariantList &records)
{
    // When the list cannot be expressed as pairs, undefined tells invoke to convert it the
    // ordinary way. It is a signal between these two methods, not an answer for the script.
    const std::optional<QList<qlonglong>> pairs = sc::rangeRecordPairs(records);
    if (!pairs)
        return QJSValue();
    return packedRangePairs(*pairs);
}

// The numbers go over as the bytes of doubles (an ArrayBuffer), which the script side reads
// through a Float64Array: a script's numbers are doubles anyway.
QJSValue Vx5ScriptBridge::packedRangePairs(const QList<qlonglong> &pairs)
{
    // Two numbers per record, eight bytes each: three records give six numbers and 48 bytes.
    // Leaving the memory uninitialized is allowed because the loop writes exactly pairs.size()
    // doubles and so fills it all.
    QByteArray numbers(pairs.size() * qsizetype(sizeof(double)), Qt::Uninitialized);
    double *number = reinterpret_cast<double *>(numbers.data());
    for (const qlonglong each : pairs)
        *number++ = double(each);
    QJSValue packed = m_engine->newObject();
    // The property name is what the script side recognizes a packed result by, so it must change
    // on both sides or not at all.
    packed.setProperty(QStringLiteral("__vxRangePairs"), m_engine->toScriptValue(numbers));
    return packed;
}
