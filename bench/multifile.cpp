// Multi-file runs over the trees of $VX_MULTIFILE_CORPUS (made by scripts/bench-multifile):
// "tree" (10,000 files of 10 KB in UTF-8, cp932 and EUC-JP, a tenth with 1 to 5 "Zebra", links
// and a cycle) and "mr" (10 MB with the 200 words a multi-replace swaps). Besides the runs: the
// same per-file work without the run's frame, the chain of zero and one millisecond timers the
// frame steps on, and what a log line costs at the 10,000th line.
#include "BenchSupport.h"

#include "fileio/Vx5ReadingEngine.h"
#include "fileio/Vx5RichTextReaders.h"
#include "find/Vx5FindPanelController.h"
#include "find/Vx5FindTextView.h"
#include "find/Vx5MarkListController.h"
#include "find/Vx5TextFinder.h"
#include "find/Vx5TextFinderPanel.h"
#include "find/marklist/Vx5MarkListModel.h"
#include "find/multifile/MultiFileGathering.h"
#include "find/multifile/Vx5MultiFileRun.h"
#include "find/multifile/Vx5MultiProgressSheet.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace {

constexpr auto ms = benchmark::kMillisecond;

QString corpus(const char *name)
{
    const char *root = std::getenv("VX_MULTIFILE_CORPUS");
    return QString::fromLocal8Bit(root ? root : "build/bench-corpora/multifile") + u'/' +
           QLatin1String(name);
}

Vx5TextFinder &finder()
{
    static Vx5TextFinder theFinder(platform::UserDefaults::standard());
    return theFinder;
}

MultiFileRunRequest requestFor(const char *tree, bool withoutOpen)
{
    MultiFileRunRequest request;
    request.targetPaths = {corpus(tree)};
    request.replaceWithoutOpen = withoutOpen;
    request.suppressSniffAlerts = true;
    return request;
}

// Runs the event loop until the run ends, then clicks Done. It waits for events as the
// application's loop does, leaving the cores to the run's reading threads.
void finishRun(Vx5MultiFileRun *run)
{
    while (run->isRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    run->multiProgressSheet()->doneButtonClicked();
}

void clearMarks()
{
    Vx5MarkListController::sharedInstance()->clearButtonClicked(nullptr);
}

void findRun(benchmark::State &state)
{
    Vx5MultiFileRun *run = Vx5MultiFileRun::of(finder());
    finder().setFindString(QStringLiteral("Zebra"), false);
    for (auto _ : state) {
        clearMarks();
        run->startMultiFileSearch(requestFor("tree", false));
        finishRun(run);
    }
    state.counters["found"] = run->multiFileFoundCount();
}

void pressReturn(QWidget *widget)
{
    vxbench::sendKey(widget, Qt::Key_Return, QStringLiteral("\r"));
}

// The run as the user starts it: the find panel in front with its multi-file box on and the tree
// as the drawer's target, "Zebra" typed and Return pressed in the find field (Find All is the
// default button then); timed until the run has ended with its marks listed.
void findFromPanel(benchmark::State &state)
{
    Vx5TextFinder *shared = Vx5TextFinder::sharedInstance();
    Vx5FindPanelController::installPanelLoader();
    Vx5TextFinderPanel *panel = Vx5FindPanelController::findPanel(shared);
    if (!panel)
        return state.SkipWithError("no find panel");
    Vx5FindPanelController::orderFrontFindPanel(shared);
    if (!panel->multiFileChkBox()->isChecked())
        panel->multiFileChkBox()->click();
    // The drawer's target list, as if the tree had been dropped on it.
    Vx5MultiFileRun::setRequestProvider([] { return requestFor("tree", false); });
    Vx5MultiFileRun *run = Vx5MultiFileRun::of(*shared);
    Vx5MarkListModel *marks = Vx5MarkListController::sharedInstance()->model();
    for (auto _ : state) {
        state.PauseTiming();
        clearMarks();
        panel->findTextField()->setString(QStringLiteral("Zebra"));
        panel->findTextField()->setFocus();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        pressReturn(panel->findTextField());
        finishRun(run);
        if (marks->totalMarkCount() == 0)
            state.SkipWithError("nothing was listed");
    }
    state.counters["found"] = run->multiFileFoundCount();
    clearMarks();
    panel->multiFileChkBox()->click();
    panel->hide();
}

// The work of each file of a find run (list, size test, read, find all into the mark list),
// without steps, panel or log.
void findFrameless(benchmark::State &state)
{
    finder().setFindString(QStringLiteral("Zebra"), false);
    const platform::UserDefaults &defaults = platform::UserDefaults::standard();
    for (auto _ : state) {
        clearMarks();
        Vx5RichTextReaders readers;
        const Vx5ReadingEngine reading(
            ReadingSettings::fromUserDefaults(defaults,
                                              Vx5OpenOptions::initPropertiesFromDefaults(defaults)),
            nullptr, &readers);
        MultiFileGathering gathering;
        finder().setMultiFileFoundCount(0);
        for (const QString &path : gathering.filesToSearchArray({corpus("tree")}).files) {
            if (MultiFileGathering::isHugeFile(path, false, 64))
                continue;
            const ReadResult read = reading.readFromPath(path, true, 0);
            if (read.ok)
                finder().simpleFindAllinRange({0, read.text.size()}, read.text, nullptr, path);
        }
    }
    state.counters["found"] = finder().multiFileFoundCount();
}

// Each iteration swaps one way, the next back, so every one does the same work.
void replaceRun(benchmark::State &state)
{
    Vx5MultiFileRun *run = Vx5MultiFileRun::of(finder());
    bool forward = true;
    for (auto _ : state) {
        finder().setFindString(forward ? QStringLiteral("Zebra") : QStringLiteral("Zebrb"), false);
        finder().setReplaceString(forward ? QStringLiteral("Zebrb") : QStringLiteral("Zebra"));
        run->startMultiFileReplace(requestFor("tree", true));
        finishRun(run);
        forward = !forward;
    }
    state.counters["replaced"] = run->multiFileFoundCount();
}

QList<Vx5MultiReplacePair> swapPairs(bool forward)
{
    QList<Vx5MultiReplacePair> pairs;
    for (int i = 0; i < 200; ++i) {
        const QString lower = QStringLiteral("w%1x").arg(i, 3, 10, QLatin1Char('0'));
        const QString upper = QStringLiteral("W%1X").arg(i, 3, 10, QLatin1Char('0'));
        pairs.append(forward ? Vx5MultiReplacePair{lower, upper}
                             : Vx5MultiReplacePair{upper, lower});
    }
    return pairs;
}

void multiReplaceRun(benchmark::State &state)
{
    Vx5MultiFileRun *run = Vx5MultiFileRun::of(finder());
    bool forward = true;
    for (auto _ : state) {
        run->startMultiFileMultiReplace(requestFor("mr", true), swapPairs(forward));
        finishRun(run);
        forward = !forward;
    }
    state.counters["replaced"] = run->multiFileFoundCount();
}

// 10,000 steps chained on single-shot timers, as a run chains its files.
void timerChain(benchmark::State &state)
{
    const int interval = int(state.range(0));
    for (auto _ : state) {
        QEventLoop loop;
        int left = 10000;
        std::function<void()> step = [&] {
            if (--left == 0)
                loop.quit();
            else
                QTimer::singleShot(interval, step);
        };
        QTimer::singleShot(interval, step);
        loop.exec();
    }
}

// A log line at the 10,000th line against one at the first.
void logLines(benchmark::State &state)
{
    Vx5MultiProgressSheet panel;
    double first = 0, last = 0;
    for (auto _ : state) {
        panel.beginSheetWithTitle(QStringLiteral("Multi-File Search"), nullptr, false);
        QElapsedTimer timer;
        for (int i = 0; i < 10000; ++i) {
            if (i == 0 || i == 9900)
                timer.start();
            panel.addLogWithType(i % 3 - 1, QStringLiteral("2 Found in "),
                                 QStringLiteral("file%1.txt  —  /tmp/tree/d%2").arg(i).arg(i / 100),
                                 QStringLiteral("/tmp/tree/file%1.txt").arg(i));
            if (i == 99)
                first = timer.nsecsElapsed() / 1e3;
            if (i == 9999)
                last = timer.nsecsElapsed() / 1e3;
        }
    }
    state.counters["first100_us"] = first;
    state.counters["last100_us"] = last;
}

} // namespace

int main(int argc, char **argv)
{
    return vxbench::runEditor(argc, argv, [] {
        benchmark::RegisterBenchmark("multifile/find_run", findRun)->Unit(ms)->Iterations(3);
        benchmark::RegisterBenchmark("multifile/find_from_panel", findFromPanel)
            ->Unit(ms)
            ->Iterations(3);
        benchmark::RegisterBenchmark("multifile/find_frameless", findFrameless)
            ->Unit(ms)
            ->Iterations(3);
        benchmark::RegisterBenchmark("multifile/replace_run", replaceRun)->Unit(ms)->Iterations(2);
        benchmark::RegisterBenchmark("multifile/multi_replace", multiReplaceRun)
            ->Unit(ms)
            ->Iterations(2);
        benchmark::RegisterBenchmark("multifile/timer_chain_ms", timerChain)
            ->Arg(0)
            ->Arg(1)
            ->Unit(ms)
            ->Iterations(1);
        benchmark::RegisterBenchmark("multifile/log_lines", logLines)->Unit(ms)->Iterations(1);
    });
}
