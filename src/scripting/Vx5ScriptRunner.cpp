/*
 * Runs a user's script to its end while the GUI thread stays in a nested event loop, and turns the
 * way it ended into a ScriptRunResult. A JavaScript file gets its own engine on a worker thread,
 * an executable its own process, and both are watched by the same stop key filter on the
 * application. Properties travel as JSON text: read on the calling thread, parsed and stringified
 * in the worker, then written back after the worker has been joined. The running engine is
 * published through a pointer under a mutex, so that another thread can interrupt it.
 */
#include "scripting/Vx5ScriptRunner.h"

#include "platform/Alert.h"
#include "platform/Localization.h"
#include "scripting/Vx5ScriptBridge.h"

#include <QtQml/QJSEngine>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMutex>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSaveFile>
#include <QThread>

#include <functional>

namespace {
// Wraps the bridge: the application and each document become objects whose properties are
// the object model's keys and whose methods are its commands.
const char kScriptPrelude[] = R"JS(
(function (bridge) {
    function wrap(value) {
        if (value !== null && typeof value === 'object' && value.__vxRangePairs !== undefined) {
            var pairs = new Float64Array(value.__vxRangePairs);
            var records = [];
            for (var i = 0; i < pairs.length; i += 2)
                records.push({ loc: pairs[i], len: pairs[i + 1] });
            return records;
        }
        if (Array.isArray(value))
            return value.map(wrap);
        if (value !== null && typeof value === 'object' && !(value instanceof ArrayBuffer)) {
            if (value.__vxDocumentSerial !== undefined)
                return objectFor(value.__vxDocumentSerial);
            for (var key in value)
                value[key] = wrap(value[key]);
        }
        return value;
    }
    function unwrap(value) {
        if (value !== null && typeof value === 'object') {
            if (value.__vxDocument !== undefined)
                return { __vxDocumentSerial: value.__vxDocument };
            if (Array.isArray(value))
                return value.map(unwrap);
            var plain = {};
            for (var key in value)
                plain[key] = unwrap(value[key]);
            return plain;
        }
        return value;
    }
    function objectFor(serial) {
        return new Proxy({}, {
            get: function (target, key) {
                if (key === '__vxDocument')
                    return serial === 0 ? undefined : serial;
                if (typeof key !== 'string' || key === 'then' || key === 'toJSON')
                    return undefined;
                if (bridge.isCommand(serial, key))
                    return function (argument) {
                        return wrap(bridge.invoke(serial, 'command', key,
                                                  argument === undefined ? {} : unwrap(argument)));
                    };
                return wrap(bridge.invoke(serial, 'get', key, null));
            },
            set: function (target, key, value) {
                bridge.invoke(serial, 'set', key, unwrap(value));
                return true;
            }
        });
    }
    return objectFor(0);
})
)JS";

// Stringifies the properties; a document object or a cycle throws, and nothing is stored.
const char kScriptPropertiesStore[] = R"JS(
(function (properties) {
    return JSON.stringify(properties, function (key, value) {
        if (value !== null && typeof value === 'object' && value.__vxDocument !== undefined)
            throw new TypeError('a document cannot be stored in properties');
        return value;
    });
})
)JS";

// Guards the pointer below, not the evaluation itself: it is held just long enough to set, clear
// or use the pointer, so an interrupt never waits for the script.
QMutex gRunningScriptLock;
// Points at an engine on the worker's stack, so it must be cleared before that engine goes out of
// scope. It is null while no JavaScript runs.
QJSEngine *gRunningScriptEngine = nullptr;

// Ctrl+period, the stop key, reaches the GUI thread as an ordinary key event while a script
// runs on its own thread or in its own process.
class ScriptStopKeyWatcher : public QObject
{
public:
    // The callback runs on the thread that delivers the key, so it has to stop the script from
    // outside, without waiting for it.
    explicit ScriptStopKeyWatcher(std::function<void()> stop) : m_stop(std::move(stop)) {}

    // Needed by runExecutable, where a killed process would otherwise look like a crashed one.
    // runFile asks the engine instead.
    bool stopped() const { return m_stopped; }

    // Installed on the application, the filter sees the key whichever widget has the focus.
    // Returning true keeps the stop key from also reaching that widget.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Tests for Ctrl among the modifiers, not for Ctrl alone, so Ctrl+Shift+period stops
            // the script too as long as the key still arrives as a period.
            if (key->key() == Qt::Key_Period && (key->modifiers() & Qt::ControlModifier)) {
                m_stopped = true;
                m_stop();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_stop;
    bool m_stopped = false;
};

// Returns a reference so that setServiceName can assign through it. The value is read at each
// start of an executable, so a change affects later runs but not a process already started.
QString &executableServiceName()
{
    static QString name = QStringLiteral("org.vellox.VelloxX");
    return name;
}

// What the worker needs, read beforehand, so that the thread itself opens no file.
struct ScriptRunInput
{
    QString source;
    QString fileName;
    // Empty when there is no properties file or it could not be opened; the script then starts
    // with an empty object.
    QString propertiesJson;
};

struct ScriptRunOutput
{
    ScriptRunResult result;
    // Set only after a successful run whose properties could be stringified. Without a value the
    // file on disk is left as it was.
    std::optional<QByteArray> propertiesJson;
};

// Runs on the worker thread from start to finish, because the engine must be created, used and
// destroyed on one thread. Script errors come back in the result.
ScriptRunOutput runOnThisThread(const ScriptRunInput &input)
{
    ScriptRunOutput output;
    QJSEngine engine;
    {
        QMutexLocker lock(&gRunningScriptLock);
        gRunningScriptEngine = &engine;
    }
    auto *bridge = new Vx5ScriptBridge(&engine);
    QJSValue application =
        engine.evaluate(QString::fromUtf8(kScriptPrelude)).call({engine.newQObject(bridge)});
    // The parentheses make the text an expression: a bare {"n":1} would be parsed as a block,
    // while ({"n":1}) gives the object.
    QJSValue properties = engine.evaluate(
        QStringLiteral("(") +
        (input.propertiesJson.isEmpty() ? QStringLiteral("{}") : input.propertiesJson) +
        QStringLiteral(")"));
    if (properties.isError() || !properties.isObject())
        properties = engine.newObject(); // a damaged file starts afresh
    engine.globalObject().setProperty(QStringLiteral("application"), application);
    engine.globalObject().setProperty(QStringLiteral("properties"), properties);
    // The file name is passed along so that the engine can attribute errors to the script.
    const QJSValue value = engine.evaluate(input.source, input.fileName);
    const bool interrupted = engine.isInterrupted();
    {
        // Clearing the pointer under the lock, while the engine still exists, ensures that
        // interruptRunningScript cannot reach a destroyed engine.
        QMutexLocker lock(&gRunningScriptLock);
        gRunningScriptEngine = nullptr;
    }
    // Tested before the error case, since an interrupted evaluation also yields an error and would
    // otherwise be reported as a failure. Properties changed up to then are dropped.
    if (interrupted) {
        output.result.outcome = ScriptRunResult::Cancelled;
        output.result.number = -128;
        return output;
    }
    if (value.isError()) {
        output.result.outcome = ScriptRunResult::Failed;
        output.result.message = value.property(QStringLiteral("message")).toString();
        output.result.brief = value.toString();
        const QJSValue number = value.property(QStringLiteral("number"));
        // An Error "boom" given number = 7 reports 7, with "boom" as message and "Error: boom" as
        // brief. Without a numeric "number" property it reports 1.
        output.result.number = number.isNumber() ? number.toInt() : 1;
        output.result.line = value.property(QStringLiteral("lineNumber")).toInt();
        return output;
    }
    // The global is looked up again because the script may have assigned a new object to it. If it
    // was set to undefined, stringify returns no string and nothing is stored.
    const QJSValue stored =
        engine.evaluate(QString::fromUtf8(kScriptPropertiesStore))
            .call({engine.globalObject().property(QStringLiteral("properties"))});
    if (stored.isError() || !stored.isString())
        qWarning("The properties of %s were not stored: %s", qPrintable(input.fileName),
                 qPrintable(stored.toString()));
    else
        output.propertiesJson = stored.toString().toUtf8();
    return output;
}
} // namespace

namespace Vx5ScriptRunner {

// Only the last suffix is dropped: "a.b.js" gives "a.b.properties.json" in the same folder.
QString propertiesPathFor(const QString &scriptPath)
{
    const QFileInfo info(scriptPath);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".properties.json"));
}

ScriptRunResult runFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ScriptRunResult result;
        result.outcome = ScriptRunResult::Failed;
        result.number = 1;
        result.message = QStringLiteral("The script %1 could not be read.").arg(path);
        result.brief = result.message;
        return result;
    }
    ScriptRunInput input;
    input.source = QString::fromUtf8(file.readAll());
    input.fileName = QFileInfo(path).fileName();
    QFile properties(propertiesPathFor(path));
    if (properties.open(QIODevice::ReadOnly))
        input.propertiesJson = QString::fromUtf8(properties.readAll());

    ScriptRunOutput output;
    // The lambda holds references to locals of this function, so the function must not return
    // before the thread has ended; wait() below sees to that.
    QThread *worker = QThread::create([&output, &input] { output = runOnThisThread(input); });
    QEventLoop loop;
    // The signal comes from the worker and is queued to this thread, so even a script that ends
    // before exec() is entered still ends the loop.
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    ScriptStopKeyWatcher watcher(&Vx5ScriptRunner::interruptRunningScript);
    qApp->installEventFilter(&watcher);
    worker->start();
    loop.exec(); // the engine's calls into the editor are answered here
    qApp->removeEventFilter(&watcher);
    // The finished signal comes shortly before the thread has really ended. Waiting here makes it
    // correct to read output and delete the worker.
    worker->wait();
    delete worker;

    if (output.propertiesJson) {
        // The new text replaces the old file only at commit, so a failed write keeps the earlier
        // properties. Such a failure is logged and leaves the script's outcome unchanged.
        QSaveFile store(propertiesPathFor(path));
        if (store.open(QIODevice::WriteOnly) && store.write(*output.propertiesJson) >= 0 &&
            store.commit())
            output.result.propertiesStored = true;
        else
            qWarning("The properties of %s could not be written: %s", qPrintable(path),
                     qPrintable(store.errorString()));
    }
    return output.result;
}

void showScriptError(const QString &scriptName, const ScriptRunResult &result)
{
    // The number is tested as well, so a script that throws an error numbered -128 also ends
    // without an alert.
    if (result.outcome != ScriptRunResult::Failed || result.number == -128)
        return;
    platform::AlertSpec spec;
    // The number goes in before the text, so a "%d" inside the brief message is not replaced.
    // Number 7 and "Error: boom" give "Error: boom (Err No. 7)".
    spec.title = platform::localizedString(QStringLiteral("%@ (Err No. %d)"))
                     .replace(QStringLiteral("%d"), QString::number(result.number))
                     .replace(QStringLiteral("%@"), result.brief);
    spec.message =
        platform::localizedString(QStringLiteral("%@\nApplication:%@  location:%d length:%d"));
    // Each pass fills the first placeholder left, so the order of the list matters: the message,
    // then the script's name. The numbers below follow the same way, the line and then a length
    // that is always 0.
    for (const QString &value : {result.message, scriptName}) {
        const qsizetype at = spec.message.indexOf(QStringLiteral("%@"));
        if (at >= 0)
            spec.message.replace(at, 2, value);
    }
    for (const int value : {result.line, 0}) {
        const qsizetype at = spec.message.indexOf(QStringLiteral("%d"));
        if (at >= 0)
            spec.message.replace(at, 2, QString::number(value));
    }
    spec.buttons = {platform::localizedString(QStringLiteral("OK"))};
    platform::Alert::runModal(spec);
}

ScriptRunResult runExecutable(const QString &path)
{
    ScriptRunResult result;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELLOX_X_SERVICE"), executableServiceName());
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QFileInfo(path).absolutePath());
    process.setProgram(path);
    process.setArguments({});
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // An error ends the loop as well, and can do so before the process has finished; hence the
    // check of its state further down.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    ScriptStopKeyWatcher watcher([&process] { process.kill(); });
    qApp->installEventFilter(&watcher);
    process.start();
    // If the start fails, the error signal has already been emitted and nothing would end the
    // loop, so it is not entered.
    if (process.waitForStarted())
        loop.exec(); // the editor answers the script's calls meanwhile
    qApp->removeEventFilter(&watcher);
    // Comes before the checks for errors and exit status, because a killed process would fail
    // those too.
    if (watcher.stopped()) {
        process.waitForFinished();
        result.outcome = ScriptRunResult::Cancelled;
        result.number = -128;
        return result;
    }
    if (process.state() != QProcess::NotRunning)
        process.waitForFinished();
    if (process.error() == QProcess::FailedToStart) {
        result.outcome = ScriptRunResult::Failed;
        result.number = 1;
        result.message = process.errorString();
        result.brief = result.message;
        return result;
    }
    // A process that crashed has no meaningful exit code and counts as -1. Exit code 3 with "no
    // file" as the first line on stderr gives number 3 and message "no file".
    const int status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    if (status != 0) {
        result.outcome = ScriptRunResult::Failed;
        result.number = status;
        result.message =
            QString::fromLocal8Bit(process.readAllStandardError()).section(QLatin1Char('\n'), 0, 0);
        result.brief = result.message;
    }
    return result;
}

// The suffix decides first, in any case: "Foo.JS" runs in the engine even when it is marked
// executable. A file of neither kind is only logged, without an alert.
void runScript(const QString &path)
{
    const QFileInfo info(path);
    const bool javaScript = info.suffix().compare(QLatin1String("js"), Qt::CaseInsensitive) == 0;
    if (!javaScript && !(info.isFile() && info.isExecutable())) {
        qWarning("%s is neither a JavaScript file nor an executable; not run", qPrintable(path));
        return;
    }
    showScriptError(info.fileName(), javaScript ? runFile(path) : runExecutable(path));
}

void setServiceName(const QString &name)
{
    executableServiceName() = name;
}

// Does nothing when no JavaScript runs. The lock is held during the call so that the worker cannot
// clear the pointer and destroy the engine meanwhile.
void interruptRunningScript()
{
    QMutexLocker lock(&gRunningScriptLock);
    if (gRunningScriptEngine)
        gRunningScriptEngine->setInterrupted(true);
}

// Tells of JavaScript only, as an executable sets no engine. It turns false once evaluation is
// over, before the properties are written.
bool isScriptRunning()
{
    QMutexLocker lock(&gRunningScriptLock);
    return gRunningScriptEngine != nullptr;
}

} // namespace Vx5ScriptRunner
