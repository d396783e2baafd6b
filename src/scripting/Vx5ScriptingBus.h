// The object model on the session bus: org.vellox.VelloxX.Application on the editor's own
// object and org.vellox.VelloxX.Document at <object>/documents/<serial> for every open
// document. Every command takes a{sv} and answers av (empty for nothing, else the value);
// errors are org.vellox.VelloxX.Error.Range, .InvalidArgument, .InternalInconsistency and
// .Failed. Only callers of this user are answered.
#pragma once

#include "scripting/ScriptConventions.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariant>

class Vx5ScriptCallEndpoint;

namespace Vx5ScriptingBus {

// Offers the object model on the endpoint's connection (the single-instance object's).
void install(Vx5ScriptCallEndpoint *endpoint);

// What a value from the bus means to a handler (variants and nested records unwrapped), and
// what a handler's value becomes on the bus (documents as object paths).
QVariant fromBus(const QVariant &value);
QVariant toBus(const QVariant &value, const QString &documentsPath);
QString errorName(ScriptErrorKind kind);
QDBusMessage reply(const QDBusMessage &call, const ScriptAnswer &answer,
                   const QString &documentsPath);

} // namespace Vx5ScriptingBus
