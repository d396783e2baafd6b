// The user's road: a file on disk opened by the document controller with the factory settings
// (word wrap, then the Japanese line-breaking mode) to its first painted screen; a keystroke in
// the opened document; the background layout that follows the first screen; peak memory.
// The files come from the folder in VX_ROAD_CORPUS (made by scripts/bench-road), named
// SIZEmb.KIND.txt.
#include "BenchSupport.h"
#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "platform/Alert.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextStorage.h"
#include "platform/text/TextViewBase.h"
#include "windows/Vx5DocDrawerView.h"
#include "windows/Vx5DocInfoView.h"
#include "windows/Vx5InfoDrawer.h"
#include "windows/Vx6TabbedWindow.h"
#include "windows/Vx6WindowController.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>

namespace {

double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void closeEverything()
{
    vxbench::closeEverything();
    settle();
}

void useWrappingMode(int mode)
{
    platform::UserDefaults::standard().registerDefaults(
        {{QStringLiteral("Vx5WordwrappingMode"), mode}});
}

using vxbench::paint;
using vxbench::screen;

// Opens the file and paints its first screen; the document's first text view.
platform::TextViewBase *openToFirstScreen(const QString &path)
{
    Vx5Document *document =
        Vx5DocumentController::sharedDocumentController()->openFile(path, nullptr);
    if (!document || !document->firstTextView())
        return nullptr;
    platform::TextViewBase *view = document->firstTextView();
    paint(view);
    return view;
}

bool backgroundLayoutPending(platform::TextViewBase *view)
{
    platform::LayoutManager *layout = view->layoutManager();
    return layout && layout->isBackgroundLayoutPending();
}

void open(benchmark::State &state, const QString &path, int mode)
{
    useWrappingMode(mode);
    qsizetype characters = 0;
    for (auto _ : state) {
        platform::TextViewBase *view = openToFirstScreen(path);
        if (!view) {
            state.SkipWithError("the file did not open");
            break;
        }
        state.PauseTiming();
        characters = view->layoutManager()->textStorage()->length();
        closeEverything();
        state.ResumeTiming();
    }
    state.counters["characters"] = double(characters);
}

// CPU time of the open to the first screen, then of the background layout until it stops.
void background(benchmark::State &state, const QString &path, int mode)
{
    useWrappingMode(mode);
    for (auto _ : state) {
        const double beforeOpen = vxbench::cpuMilliseconds();
        platform::TextViewBase *view = openToFirstScreen(path);
        const double afterOpen = vxbench::cpuMilliseconds();
        if (!view) {
            state.SkipWithError("the file did not open");
            break;
        }
        while (backgroundLayoutPending(view))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const double afterBackground = vxbench::cpuMilliseconds();
        state.counters["open_cpu_ms"] = afterOpen - beforeOpen;
        state.counters["background_cpu_ms"] = afterBackground - afterOpen;
        state.PauseTiming();
        closeEverything();
        state.ResumeTiming();
    }
}

using vxbench::sendKey;

// The file opened to its first screen, with the caret at a fraction of its text (a character
// in from the start, so that a Left key has somewhere to go); null when it did not open.
platform::TextViewBase *openWithCaretAt(benchmark::State &state, const QString &path, double where)
{
    useWrappingMode(0);
    platform::TextViewBase *view = openToFirstScreen(path);
    if (!view) {
        state.SkipWithError("the file did not open");
        return nullptr;
    }
    view->setFocus();
    const qsizetype length = view->layoutManager()->textStorage()->length();
    const qsizetype at = std::clamp<qsizetype>(qsizetype(where * length), 1, length);
    view->setSelectedRange(platform::Range{at, 0});
    view->scrollRangeToVisible(platform::Range{at, 0});
    paint(view);
    return view;
}

// A typed character at a place in the opened document, with the repaint of the screen.
void keystroke(benchmark::State &state, const QString &path, double where)
{
    platform::TextViewBase *view = openWithCaretAt(state, path, where);
    if (!view)
        return;
    sendKey(view, Qt::Key_W, QStringLiteral("w"));
    paint(view);
    for (auto _ : state) {
        sendKey(view, Qt::Key_X, QStringLiteral("x"));
        paint(view);
        benchmark::DoNotOptimize(screen().bits());
    }
    closeEverything();
}

// A typed character while the drawer's information tab counts the whole text on its worker,
// with the repaint; the main thread's share of starting the count (the copies of the text and
// the selection) is the counter "count_start_ms".
void keystrokeWhileCounting(benchmark::State &state, const QString &path, double where)
{
    platform::TextViewBase *view = openWithCaretAt(state, path, where);
    if (!view)
        return;
    Vx5Document *document = Vx5Document::currentDocumentForWindow(view->window());
    document->showDocumentInfo(nullptr);
    Vx5DocInfoView *info = document->windowController()->drawer()->drawerView()->infoView();
    sendKey(view, Qt::Key_W, QStringLiteral("w"));
    paint(view);
    QElapsedTimer timer;
    timer.start();
    info->updateAllStatus();
    info->spendTime();
    state.counters["count_start_ms"] = double(timer.nsecsElapsed()) / 1e6;
    for (auto _ : state) {
        sendKey(view, Qt::Key_X, QStringLiteral("x"));
        paint(view);
        benchmark::DoNotOptimize(screen().bits());
    }
    state.counters["still_counting"] = info->isCalculating() ? 1 : 0;
    while (info->isCalculating())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    closeEverything();
}

// Editing as people do at a place: a character typed, deleted with Backspace, the caret moved
// left and back; each key with the repaint of the screen.
void editing(benchmark::State &state, const QString &path, double where)
{
    platform::TextViewBase *view = openWithCaretAt(state, path, where);
    if (!view)
        return;
    for (auto _ : state) {
        for (const auto &[key, text] :
             {std::pair{int(Qt::Key_X), QStringLiteral("x")},
              std::pair{int(Qt::Key_Backspace), QString()}, std::pair{int(Qt::Key_Left), QString()},
              std::pair{int(Qt::Key_Right), QString()}}) {
            sendKey(view, key, text);
            paint(view);
        }
        benchmark::DoNotOptimize(screen().bits());
    }
    closeEverything();
}

// The highest resident size of a process that opened the file to its first screen.
void peakMemory(benchmark::State &state, const QString &path)
{
    useWrappingMode(0);
    const double before = peakResidentMegabytes();
    for (auto _ : state) {
        if (!openToFirstScreen(path))
            state.SkipWithError("the file did not open");
    }
    state.counters["peak_rss_mb"] = peakResidentMegabytes();
    state.counters["peak_rss_before_mb"] = before;
    closeEverything();
}

void registerBenchmarks(const QDir &corpus)
{
    const QStringList files =
        corpus.entryList({QStringLiteral("*mb.*.txt")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const QString path = corpus.filePath(file);
        const std::string name = QFileInfo(file).completeBaseName().toStdString();
        const bool huge = file.startsWith(QLatin1String("100mb"));
        for (int mode : {0, 1}) {
            const std::string suffix = mode == 0 ? "/wrap" : "/mode1";
            benchmark::RegisterBenchmark(("open/" + name + suffix).c_str(), open, path, mode)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(huge ? 1 : 3);
            if (huge)
                benchmark::RegisterBenchmark(("background/" + name + suffix).c_str(), background,
                                             path, mode)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1);
        }
        if (file == QLatin1String("100mb.ascii.txt")) {
            for (const auto &[label, where] :
                 {std::pair{"start", 0.0}, std::pair{"middle", 0.5}, std::pair{"end", 1.0}})
                benchmark::RegisterBenchmark(("keystroke/" + name + "/" + label).c_str(), keystroke,
                                             path, where)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(30);
            for (const auto &[label, where] :
                 {std::pair{"start", 0.0}, std::pair{"middle", 0.5}, std::pair{"end", 1.0}})
                benchmark::RegisterBenchmark(("keystroke_counting/" + name + "/" + label).c_str(),
                                             keystrokeWhileCounting, path, where)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(30);
            for (const auto &[label, where] :
                 {std::pair{"start", 0.0}, std::pair{"middle", 0.5}, std::pair{"end", 1.0}})
                benchmark::RegisterBenchmark(("editing/" + name + "/" + label).c_str(), editing,
                                             path, where)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(30);
            benchmark::RegisterBenchmark(("memory/" + name).c_str(), peakMemory, path)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    const std::unique_ptr<vxbench::LaunchedEditor> editor = vxbench::launchEditor(argc, argv);
    const char *corpus = std::getenv("VX_ROAD_CORPUS");
    registerBenchmarks(QDir(QString::fromLocal8Bit(corpus ? corpus : "build/bench-corpora/road")));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    closeEverything();
    return 0;
}
