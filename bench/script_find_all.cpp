// Find all of 1,000,000 matches in 100 MB as a script asks for it: over D-Bus from another
// connection, and from a JavaScript macro, beside the find model's own find all on the same
// document. scripts/bench-script prints the ratios (run it under dbus-run-session).
#include "BenchSupport.h"

#include "app/Vx5SingleInstance.h"
#include "document/Vx5TextStorage.h"
#include "find/Vx5FindOptions.h"
#include "find/Vx5TextFinder.h"
#include "scripting/Vx5ScriptRunner.h"
#include "scripting/Vx5ScriptingBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// Times the same search for a million planted words in three ways: by calling the finder directly,
// by a D-Bus call and by running a JavaScript macro. The benchmarks share one Setting, which
// prepareSetting fills with the opened document, the bus service, a client connection and the
// macro's file. The preparation stays outside the timed loops. The closing step in main lets go of
// the client and the service before it closes the documents.
constexpr qsizetype plantedCount = 1000000;
const QString planted = QStringLiteral("Zebra");
// The process id keeps two runs on one session bus from claiming the same name.
const QString busName = QStringLiteral("org.vellox.VelloxXBench%1").arg(getpid());

// Owns the folder, the bus service and the client, but not the document, which is a plain pointer
// that closeEverything leaves behind.
struct Setting
{
    QTemporaryDir folder;
    Vx5Document *document = nullptr;
    std::unique_ptr<Vx5SingleInstance> editor;
    std::unique_ptr<QDBusConnection> client;
    QString documentPath;
    QString scriptPath;
};

Setting &setting()
{
    static Setting shared;
    return shared;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// The document, the bus name with a client of our own, and the macro: made once.
bool prepareSetting()
{
    Setting &shared = setting();
    if (shared.document)
        return true;
    const QString textPath = shared.folder.filePath(QStringLiteral("many-matches.txt"));
    // The words are planted in the generated text before it is encoded as UTF-8, so the document
    // is opened from a real file.
    writeFile(textPath, vxbench::withPlantedWord(
                            vxbench::text(100, vxbench::Script::Ascii, vxbench::Lines::Short),
                            planted, plantedCount)
                            .toUtf8());
    shared.document =
        Vx5DocumentController::sharedDocumentController()->openFile(textPath, nullptr);
    if (!shared.document)
        return false;
    shared.document->makeFirstResponder();
    shared.editor = std::make_unique<Vx5SingleInstance>(busName);
    if (!shared.editor->becomePrimary() || !shared.editor->isBusAvailable())
        return false;
    Vx5ScriptingBus::install(shared.editor.get());
    // A named connection is separate from Qt's shared session connection. The calls therefore pass
    // through the bus daemon as another program's would, even though both ends live in this
    // process.
    shared.client = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("bench-client")));
    // A document with serial 3 is reached at the service's object path followed by /documents/3.
    shared.documentPath = shared.editor->objectPath() +
                          QStringLiteral("/documents/%1").arg(shared.document->serial());
    shared.scriptPath = shared.folder.filePath(QStringLiteral("FindAll.js"));
    // The word and the number are written out in the macro and must change together with planted
    // and plantedCount. A wrong count throws, which inJavaScript sees as an outcome other than
    // Succeeded.
    writeFile(shared.scriptPath,
              "var found = application.orderedDocuments[0].findAll("
              "{findString: \"Zebra\", selectAll: true});\n"
              "if (found.length !== 1000000) throw new Error(\"found \" + found.length);\n");
    return true;
}

void findModel(benchmark::State &state)
{
    if (!prepareSetting())
        return state.SkipWithError("no document or no session bus");
    Vx5Document *document = setting().document;
    Vx5TextFinder *finder = Vx5TextFinder::sharedInstance();
    // Loaded before the loop so that it is not part of the first iteration's time.
    finder->loadUI();
    for (auto _ : state) {
        // Selects the whole text within the timed part, the counterpart of the selectAll argument
        // in the other two benchmarks.
        document->setSelectedRange(platform::Range{0, document->textStorage()->length()}, false,
                                   false);
        const QVariantList found =
            finder->findAll(planted, FindOption::IgnoreCase, false, false, document);
        // An exact count works only while the generated text itself holds no such word in upper or
        // lower case.
        if (found.size() != plantedCount)
            state.SkipWithError("not every planted match was found");
    }
}

void overTheBus(benchmark::State &state)
{
    if (!prepareSetting())
        return state.SkipWithError("no document or no session bus");
    const Setting &shared = setting();
    const QVariantMap arguments{{QStringLiteral("findString"), planted},
                                {QStringLiteral("selectAll"), true}};
    for (auto _ : state) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            busName, shared.documentPath, QStringLiteral("org.vellox.VelloxX.Document"),
            QStringLiteral("FindAll"));
        call.setArguments({arguments});
        // The service that answers runs in this same process, so a blocking call would stop the
        // event loop it needs. The call is asynchronous instead, with a limit of 600,000 ms, or
        // ten minutes.
        QDBusPendingCallWatcher watcher(shared.client->asyncCall(call, 600000));
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        // Enters the loop only while the reply is outstanding; the watcher's signal ends it.
        if (!watcher.isFinished())
            loop.exec();
        if (watcher.reply().type() != QDBusMessage::ReplyMessage)
            state.SkipWithError(qPrintable(watcher.reply().errorMessage()));
    }
}

void inJavaScript(benchmark::State &state)
{
    if (!prepareSetting())
        return state.SkipWithError("no document or no session bus");
    for (auto _ : state) {
        // Runs the macro from its file, so whatever runFile does to load and set it up counts too.
        const ScriptRunResult result = Vx5ScriptRunner::runFile(setting().scriptPath);
        if (result.outcome != ScriptRunResult::Succeeded)
            state.SkipWithError(qPrintable(result.message));
    }
}

} // namespace

int main(int argc, char **argv)
{
    return vxbench::runEditor(
        argc, argv,
        [] {
            const auto ms = benchmark::kMillisecond;
            // Wall-clock time is used because time spent waiting for the bus daemon would not show
            // up in this process's processor time.
            benchmark::RegisterBenchmark("find_all/find_model", findModel)->Unit(ms)->UseRealTime();
            benchmark::RegisterBenchmark("find_all/dbus", overTheBus)->Unit(ms)->UseRealTime();
            benchmark::RegisterBenchmark("find_all/javascript", inJavaScript)
                ->Unit(ms)
                ->UseRealTime();
        },
        [] {
            // The bus name and the client go while the application is still there.
            Setting &shared = setting();
            shared.client.reset();
            // Qt keeps a named connection in its own list, so dropping the client object alone
            // does not close it.
            QDBusConnection::disconnectFromBus(QStringLiteral("bench-client"));
            shared.editor.reset();
            vxbench::closeEverything();
            // Cleared because the documents have just been closed and the pointer must not be used
            // again.
            shared.document = nullptr;
        });
}
