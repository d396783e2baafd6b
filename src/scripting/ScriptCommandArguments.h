// The argument names each scripting command takes. A name no command of that kind takes is a
// caller's slip ("for" where "findString" was meant): it is answered, never silently ignored.
#pragma once

#include <QString>
#include <QVariantMap>

namespace ScriptCommandArguments {

// The first argument name the command does not take, or an empty text (also for a command
// this table does not describe).
QString unknownArgument(const QString &command, const QVariantMap &arguments);

} // namespace ScriptCommandArguments
