// The host's command line: "vxactions [FILE...]" opens the window with the files;
// "vxactions --run ACTION [FILE...]" runs the action with its saved parameters and exits.
#pragma once

#include <QStringList>

namespace actions {

struct ActionCommandLine
{
    QString runAction; // empty: open the window
    QStringList files;
    QString error; // a command line that cannot be followed

    static ActionCommandLine parse(const QStringList &arguments);
};

// Runs the named action from the command line; answers the exit code (0 when it was done).
int runFromCommandLine(const ActionCommandLine &commandLine);

} // namespace actions
