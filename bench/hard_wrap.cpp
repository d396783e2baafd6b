// Hard wrap of one line of 1 MB: letters without a break opportunity beside the same bytes as
// words, through the document's command (the scripting command the menu's sheet runs, on an
// opened file, select all, until the wrapped text is painted) and through the Services worker
// (the text in, the wrapped text out). The files come from VX_HARD_WRAP_CORPUS (made by
// scripts/bench-hard-wrap, which times `fold` and `fmt` on the same bytes): nobreak.txt and
// words.txt. The wrap width is VX_HARD_WRAP_POINTS points.
#include "BenchSupport.h"

#include "app/Vx5Services.h"
#include "app/Vx5TextToolHooks.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/UserDefaults.h"
#include "scripting/Vx5DocumentScripting.h"

#include <QDir>
#include <QFile>

namespace {

using vxbench::cpuMilliseconds;

double wrapPoints()
{
    const char *points = std::getenv("VX_HARD_WRAP_POINTS");
    return points ? std::atof(points) : 300.0;
}

QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void keepOutput(const QString &path, const QString &text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
}

void paint(platform::TextViewBase *view)
{
    static QImage screen;
    QWidget *viewport = view->viewport();
    if (screen.size() != viewport->size())
        screen = QImage(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    viewport->render(&screen);
}

// The document's command on the whole opened file, to the repainted view.
void command(benchmark::State &state, const QString &path, const QString &output)
{
    const QVariantMap arguments{{QStringLiteral("selectAll"), true},
                                {QStringLiteral("wrappingWidth"), wrapPoints()}};
    for (auto _ : state) {
        state.PauseTiming();
        Vx5Document *document =
            Vx5DocumentController::sharedDocumentController()->openFile(path, nullptr);
        if (!document || !document->firstTextView()) {
            state.SkipWithError("the file did not open");
            break;
        }
        paint(document->firstTextView());
        state.ResumeTiming();
        const double cpuBefore = cpuMilliseconds();
        Vx5DocumentScripting(*document).handleToolScriptCommand(QStringLiteral("HardWrap"),
                                                                arguments);
        paint(document->firstTextView());
        state.PauseTiming();
        state.counters["cpu_ms"] = cpuMilliseconds() - cpuBefore;
        state.counters["lines"] = double(document->string().count(u'\n') + 1);
        keepOutput(output, document->string());
        vxbench::closeEverything();
        state.ResumeTiming();
    }
}

// The Services call's worker: the text in, the wrapped text out.
void service(benchmark::State &state, const QString &path, const QString &output)
{
    platform::UserDefaults::standard().setTransientObject(
        QString::fromLatin1(settingskey::trimmingWidth), wrapPoints());
    const QString text = fileText(path);
    for (auto _ : state) {
        const double cpuBefore = cpuMilliseconds();
        const Vx5ServiceReply reply =
            Vx5Services::runTextService(Vx5Services::TextService::HardwrapLines, text);
        state.PauseTiming();
        state.counters["cpu_ms"] = cpuMilliseconds() - cpuBefore;
        if (!reply.errorName.isEmpty()) {
            state.SkipWithError(qPrintable(reply.message));
            break;
        }
        state.counters["lines"] = double(reply.text.count(u'\n') + 1);
        keepOutput(output, reply.text);
        vxbench::closeEverything();
        state.ResumeTiming();
    }
}

void registerBenchmarks(const QDir &corpus)
{
    for (const char *kind : {"nobreak", "words"}) {
        const QString path = corpus.filePath(QString::fromLatin1(kind) + QStringLiteral(".txt"));
        const std::string name = kind;
        benchmark::RegisterBenchmark(
            ("command/" + name).c_str(), command, path,
            corpus.filePath(QStringLiteral("ours/command-%1.txt").arg(QString::fromLatin1(kind))))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3)
            ->UseRealTime();
        benchmark::RegisterBenchmark(
            ("service/" + name).c_str(), service, path,
            corpus.filePath(QStringLiteral("ours/service-%1.txt").arg(QString::fromLatin1(kind))))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3)
            ->UseRealTime();
    }
}

} // namespace

int main(int argc, char **argv)
{
    return vxbench::runEditor(
        argc, argv,
        [] {
            Vx5TextToolHooks::install();
            const char *corpus = std::getenv("VX_HARD_WRAP_CORPUS");
            registerBenchmarks(
                QDir(QString::fromLocal8Bit(corpus ? corpus : "build/bench-corpora/hard-wrap")));
        },
        vxbench::closeEverything);
}
