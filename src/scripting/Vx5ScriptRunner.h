// Runs one JavaScript file of the user's: a fresh engine on a worker thread with the global
// `application` (the same handlers D-Bus calls, carried to the GUI thread) and `properties`,
// read from "<name>.properties.json" beside the script and written back after a successful
// run. The script file itself is never rewritten. Ctrl+period interrupts a running script.
#pragma once

#include <QString>

struct ScriptRunResult
{
    enum Outcome { Succeeded, Failed, Cancelled };
    Outcome outcome = Succeeded;
    QString message; // the error's message
    QString brief;   // the error's brief message ("Error: boom"), the alert's title
    int number = 0;  // the thrown value's "number", else 1; −128 when cancelled
    int line = 0;    // the line of the script where it failed
    bool propertiesStored = false;
};

namespace Vx5ScriptRunner {

// Runs the file; the GUI thread keeps handling events (and the stop key) meanwhile.
ScriptRunResult runFile(const QString &path);
// The alert of a failed run ("%@ (Err No. %d)"); nothing for a cancelled one.
void showScriptError(const QString &scriptName, const ScriptRunResult &result);
// An executable of the scripts folder: started without a shell, the editor's bus name in
// VELLOX_X_SERVICE, while the event loop runs (so it may call the editor back); the stop key
// ends it. A non-zero exit fails with its status and the first line it wrote to stderr.
ScriptRunResult runExecutable(const QString &path);
// Runs a ".js" file or an executable, and shows its error.
void runScript(const QString &path);
// The bus name executables are told; the editor's own unless set.
void setServiceName(const QString &name);
// Interrupts the script running now, as the stop key does.
void interruptRunningScript();
bool isScriptRunning();
QString propertiesPathFor(const QString &scriptPath);

} // namespace Vx5ScriptRunner
