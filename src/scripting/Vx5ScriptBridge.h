// The script engine's one way into the editor: every read, write and command of a script
// passes here, runs on the GUI thread through the object model's handlers, and comes back as
// a value or a thrown Error with the handler's message.
#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/QJSValue>

class QJSEngine;

class Vx5ScriptBridge : public QObject
{
    Q_OBJECT
public:
    explicit Vx5ScriptBridge(QJSEngine *engine) : m_engine(engine) {}

    // serial 0 is the application; kind is "get", "set" or "command".
    Q_INVOKABLE QJSValue invoke(double serial, const QString &kind, const QString &name,
                                const QJSValue &argument);
    Q_INVOKABLE bool isCommand(double serial, const QString &name) const;

private:
    // A list of range records ({loc, len}, as find all answers) goes over packed in pairs of
    // numbers, which the script side unpacks: converted and wrapped one by one, a million
    // records took most of a minute.
    QJSValue rangeRecords(const QVariantList &records);
    QJSValue packedRangePairs(const QList<qlonglong> &pairs);

    QJSEngine *m_engine;
};
