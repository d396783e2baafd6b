// The application as scripts see it: the documents element (one document per window, its
// selected tab, front first), the application's properties and one handler per command, each
// taking the argument record and answering a value or a ScriptError.
#pragma once

#include "scripting/ScriptConventions.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class Vx5Document;

// A document in a script's answer; D-Bus gives its object path, a script its wrapper.
struct ScriptDocumentRef
{
    quint64 serial = 0;
};
Q_DECLARE_METATYPE(ScriptDocumentRef)

namespace Vx5ApplicationScripting {

QList<Vx5Document *> orderedDocuments();
Vx5Document *documentByName(const QString &name);
QVariant documentValue(Vx5Document *document);
// Every document in a window, tabs behind the front one included (front window first): what a
// caller needs to tell a document it opened from one the user had open.
ScriptAnswer everyDocument();

ScriptAnswer valueForKey(const QString &key);
ScriptAnswer setValueForKey(const QString &key, const QVariant &value);

// Commands by their bus name ("Load", "DoMenu").
bool hasCommand(const QString &name);
ScriptAnswer perform(const QString &command, const QVariantMap &arguments);

ScriptAnswer handleActivateScriptCommand(const QVariantMap &arguments);
ScriptAnswer handleLoadScriptCommand(const QVariantMap &arguments);
// Why a load is refused for its arguments alone (no path, a path that is not absolute and
// local), before any file is looked at; nothing when it may go ahead.
std::optional<ScriptError> loadRefusal(const QVariantMap &arguments);
ScriptAnswer handleCompareScriptCommand(const QVariantMap &arguments);
ScriptAnswer handleConvertScriptCommand(const QVariantMap &arguments);
ScriptAnswer handleDoMenuScriptCommand(const QVariantMap &arguments);
ScriptAnswer handleClearFindResultsScriptCommand(const QVariantMap &arguments);
ScriptAnswer handleGetVetrixVersionScriptCommand(const QVariantMap &arguments);
ScriptAnswer handleClearErrorResultsScriptCommand(const QVariantMap &arguments);
ScriptAnswer handleSaveErrorResultsScriptCommand(const QVariantMap &arguments);
// A new untitled document in a new window, placed at that index of the documents element.
ScriptAnswer makeDocument(int index);

} // namespace Vx5ApplicationScripting
