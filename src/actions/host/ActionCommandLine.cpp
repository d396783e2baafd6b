/*
 * Splits the host's arguments into an action name and files, and runs an action without a window.
 * A parse failure travels in the error field, so a caller looks there before using the rest. A run
 * loads the action libraries, gives the action its saved parameters, and reports through the
 * streams and the exit code.
 */
#include "actions/host/ActionCommandLine.h"

#include "actions/host/ActionLoader.h"
#include "actions/host/ActionParameterStore.h"
#include "actions/host/BusEditor.h"
#include "actions/kit/ActionsConfig.h"

#include <QDBusConnection>
#include <QTextStream>

namespace actions {

ActionCommandLine ActionCommandLine::parse(const QStringList &arguments)
{
    ActionCommandLine line;
    bool filesOnly = false;
    // Starts at 1 because argument 0 is the program name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (!filesOnly && argument == QLatin1String("--")) {
            // After "--" even "--run" is a file name: "-- --run a" gives the files "--run" and
            // "a".
            filesOnly = true;
        } else if (!filesOnly && argument == QLatin1String("--run")) {
            if (i + 1 >= arguments.size()) {
                line.error = QStringLiteral("--run needs the name of an action.");
                return line;
            }
            // Takes the next argument whatever it looks like, and skips it as a file; a repeated
            // --run overrides the earlier one.
            line.runAction = arguments.at(++i);
        } else if (!filesOnly && argument.startsWith(QLatin1String("--"))) {
            line.error = QStringLiteral("Unknown option %1.").arg(argument);
            return line;
        } else {
            line.files.append(argument);
        }
    }
    return line;
}

int runFromCommandLine(const ActionCommandLine &commandLine)
{
    QTextStream errors(stderr);
    ActionLoader loader;
    loader.loadFrom(ActionLoader::actionFolders());
    for (const QString &problem : loader.problems())
        errors << problem << Qt::endl;
    IAction *action = loader.find(commandLine.runAction);
    if (!action) {
        errors << QStringLiteral("vxactions: no action named %1.").arg(commandLine.runAction)
               << Qt::endl;
        // 2 means the action was not found; 1 is kept for an action that ran and was not done.
        return 2;
    }
    const ActionParameterStore store(configFolder());
    QString error;
    // Unreadable parameters come back as an empty map, so the run goes on after the error is
    // printed.
    action->setParameters(store.load(action->identifier(), &error));
    if (!error.isEmpty())
        errors << error << Qt::endl;
    BusEditor editor(QDBusConnection::sessionBus());
    const ActionResult result = action->run(commandLine.files, editor);
    if (result.done && !result.message.isEmpty())
        QTextStream(stdout) << result.message << Qt::endl;
    else if (!result.done)
        errors << result.message << Qt::endl;
    return result.done ? 0 : 1;
}

} // namespace actions
