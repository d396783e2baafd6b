// Vertical layout and ruled paper beside their horizontal and plain twins, on the user's road:
// the file opened by the document controller, menu items chosen as a click chooses them, keys
// sent to the text view, every step timed to its painted screen. Beside each time, the
// process's CPU time until the editor is idle again (background layout done, queued work
// handled), which is what the user waits on with a busy cursor.
//   first_screen: the file's first screen horizontal (the open) against Make Layout Vertical
//     on the opened file;
//   ctrl_end, keystroke: Ctrl+End, then a typed character at the end, in each layout;
//   ruled_set: Format ▸ Ruled Paper, Boxes, Set, against Wrap to Page with the same font
//     (the same pages without ruled paper);
//   print: the first 14 pages of the vertical page view to PDF, ruled and plain.
// The file comes from VX_VERTICAL_CORPUS (made by scripts/bench-vertical): 1mb.ja-utf8.txt.
#include "BenchSupport.h"

#include "document/Vx5PrintJob.h"
#include "document/Vx5RuledPaperSheet.h"
#include "document/Vx5SheetController.h"
#include "document/Vx5TextStorage.h"
#include "names/Vx5MenuTags.h"
#include "pageview/Vx6RuledPaper.h"
#include "platform/UserDefaults.h"
#include "support/MenuDriving.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QPrinter>
#include <QTimer>

namespace {

constexpr int kPrintedPages = 14;

using vxbench::cpuMilliseconds;

// The main thread's CPU time of the timed steps so far: on a shared machine the wall time of
// a step also holds the waits for a core.
double &stepCpu()
{
    static double total = 0;
    return total;
}

using vxbench::paint;
using vxbench::screen;

platform::TextViewBase *viewOf(Vx5Document *document)
{
    return document ? document->firstTextView() : nullptr;
}

// Runs the event loop until the editor is idle: no layout manager of the text works in the
// background, and the last 400 ms (four of the views' idle ticks) took under 2% of a core.
// At most three minutes.
void untilIdle(Vx5Document *document)
{
    QElapsedTimer clock;
    clock.start();
    int quietWindows = 0;
    while (quietWindows < 4 && clock.elapsed() < 180'000) {
        const double cpuBefore = cpuMilliseconds();
        QEventLoop loop;
        QTimer::singleShot(100, &loop, &QEventLoop::quit);
        loop.exec();
        bool busy = cpuMilliseconds() - cpuBefore > 2;
        if (document && document->textStorage()) {
            for (platform::LayoutManager *manager : document->textStorage()->layoutManagers())
                busy = busy || manager->isBackgroundLayoutPending();
        }
        quietWindows = busy ? 0 : quietWindows + 1;
    }
}

// Per timed step: the main thread's CPU time, and the process's CPU time until idle.
void reportCpu(benchmark::State &state, double cpuToIdle, int stepsPerIteration)
{
    const double steps = double(std::max<qint64>(state.iterations(), 1) * stepsPerIteration);
    state.counters["step_cpu_ms"] = stepCpu() / steps;
    state.counters["cpu_to_idle_ms"] = cpuToIdle / double(std::max<qint64>(state.iterations(), 1));
}

void usePlainFont()
{
    auto &defaults = platform::UserDefaults::standard();
    defaults.setBool(QStringLiteral("Vx5PlainText"), true);
    // The ruled paper's own base font and size: fitting the text to the paper keeps its look.
    const Vx6RuledPaper paper;
    defaults.setString(QStringLiteral("Vx5PlainFontName"), paper.baseFontName());
    defaults.setDouble(QStringLiteral("Vx5PlainFontSize"), paper.baseFontSize());
}

Vx5Document *openShown(const QString &path)
{
    Vx5Document *document =
        Vx5DocumentController::sharedDocumentController()->openFile(path, nullptr);
    if (!document || !viewOf(document))
        return nullptr;
    document->window()->resize(1000, 800);
    document->window()->show();
    // Active, as the user's window is: the views' idle tick runs only then.
    document->window()->activateWindow();
    viewOf(document)->setFocus();
    return document;
}

using vxbench::sendKey;

// One timed step: `step` then the painted screen; its CPU until idle goes to `cpuToIdle`.
template <typename Step> double timedStep(Vx5Document *document, Step step, double *cpuToIdle)
{
    const double cpuBefore = cpuMilliseconds();
    const double threadBefore = cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
    QElapsedTimer clock;
    clock.start();
    step();
    QCoreApplication::sendPostedEvents();
    paint(viewOf(document));
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    stepCpu() += cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - threadBefore;
    untilIdle(document);
    *cpuToIdle += cpuMilliseconds() - cpuBefore;
    return seconds;
}

bool chooseVertical(Vx5Document *document)
{
    return menudriving::choose(document, menutag::format::makeLayoutVerticalOrHorizontal);
}

// The file opened and shown (turned vertical when asked), idle: its first screen painted.
Vx5Document *prepared(benchmark::State &state, const QString &path, bool vertical)
{
    Vx5Document *document = openShown(path);
    if (!document) {
        state.SkipWithError("the file did not open");
        return nullptr;
    }
    untilIdle(document); // the user looks at the file before turning it
    if (vertical && !chooseVertical(document)) {
        state.SkipWithError("Make Layout Vertical is not available");
        return nullptr;
    }
    paint(viewOf(document));
    untilIdle(document);
    return document;
}

void firstScreen(benchmark::State &state, const QString &path, bool vertical)
{
    usePlainFont();
    stepCpu() = 0;
    double cpu = 0;
    for (auto _ : state) {
        Vx5Document *document = nullptr;
        double seconds = 0;
        if (vertical) {
            document = prepared(state, path, false);
            if (!document)
                break;
            seconds = timedStep(
                document, [&] { chooseVertical(document); }, &cpu);
        } else {
            const double cpuBefore = cpuMilliseconds();
            const double threadBefore = cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
            QElapsedTimer clock;
            clock.start();
            document = openShown(path);
            if (!document) {
                state.SkipWithError("the file did not open");
                break;
            }
            QCoreApplication::sendPostedEvents();
            paint(viewOf(document));
            seconds = double(clock.nsecsElapsed()) / 1e9;
            stepCpu() += cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - threadBefore;
            untilIdle(document);
            cpu += cpuMilliseconds() - cpuBefore;
        }
        state.SetIterationTime(seconds);
        vxbench::closeEverything();
    }
    reportCpu(state, cpu, 1);
}

// Ctrl+End on a freshly opened file, then `keys` typed characters at the end, each to its
// painted screen; the time of the keys is their mean (ctrl_end: the Ctrl+End alone).
void endAndType(benchmark::State &state, const QString &path, bool vertical, int keys)
{
    usePlainFont();
    stepCpu() = 0;
    double cpu = 0;
    for (auto _ : state) {
        Vx5Document *document = prepared(state, path, vertical);
        if (!document)
            break;
        QWidget *view = viewOf(document);
        double endCpu = 0;
        const double stepCpuBefore = stepCpu();
        double seconds = timedStep(
            document, [&] { sendKey(view, Qt::Key_End, {}, Qt::ControlModifier); }, &endCpu);
        const double endStepCpu = stepCpu() - stepCpuBefore;
        if (keys > 0) {
            double keysCpu = 0;
            seconds = 0;
            for (int i = 0; i < keys; ++i) {
                const QChar letter(u'a' + i % 3);
                seconds += timedStep(
                    document, [&] { sendKey(view, Qt::Key_A + i % 3, QString(letter)); }, &keysCpu);
            }
            seconds /= keys;
            cpu += keysCpu / keys;
            stepCpu() -= endStepCpu;
        } else {
            cpu += endCpu;
        }
        state.SetIterationTime(seconds);
        vxbench::closeEverything();
    }
    reportCpu(state, cpu, std::max(keys, 1));
}

// Format ▸ Ruled Paper as the user fills it in: the paper on, Boxes, Set.
void setRuledBoxes(Vx5Document *document)
{
    Vx5SheetController::setResponder([](QDialog *dialog) {
        if (auto *sheet = qobject_cast<Vx5RuledPaperSheet *>(dialog)) {
            if (!sheet->useCheckBox()->isChecked())
                sheet->useCheckBox()->click();
            sheet->paperTypePopup()->setCurrentIndex(Vx6RuledPaper::Boxes);
            emit sheet->paperTypePopup()->activated(Vx6RuledPaper::Boxes);
            sheet->setClicked();
        }
    });
    menudriving::choose(document, menutag::format::ruledPaper);
    Vx5SheetController::setResponder(nullptr);
}

bool wrapToPage(Vx5Document *document)
{
    return menudriving::choose(document, menutag::view::wrapToPageOrWindow);
}

// The vertical window view of the file turned into pages: by the ruled paper's Set, or by
// Wrap to Page (the same pages, nothing ruled).
void ruledSet(benchmark::State &state, const QString &path, bool ruled)
{
    usePlainFont();
    stepCpu() = 0;
    double cpu = 0;
    for (auto _ : state) {
        Vx5Document *document = prepared(state, path, true);
        if (!document)
            break;
        const double seconds = timedStep(
            document,
            [&] {
                if (ruled)
                    setRuledBoxes(document);
                else
                    wrapToPage(document);
            },
            &cpu);
        if (!document->pageStrip() || document->ruledPaper().drawRuledPaper() != ruled) {
            state.SkipWithError("the pages did not come");
            break;
        }
        state.SetIterationTime(seconds);
        vxbench::closeEverything();
    }
    reportCpu(state, cpu, 1);
}

// The first pages of the vertical page view printed to PDF, ruled with boxes or not.
void printPages(benchmark::State &state, const QString &path, bool ruled, const QString &pdf)
{
    usePlainFont();
    stepCpu() = 0;
    Vx5PrintJob::setDirectPrinterSetup([pdf](QPrinter *printer) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        printer->setPrintRange(QPrinter::PageRange);
        printer->setFromTo(1, kPrintedPages);
    });
    Vx5Document *document = prepared(state, path, true);
    if (!document)
        return;
    if (ruled)
        setRuledBoxes(document);
    else
        wrapToPage(document);
    untilIdle(document);
    if (!document->pageStrip())
        return state.SkipWithError("the pages did not come");
    double cpu = 0;
    for (auto _ : state) {
        const double seconds = timedStep(
            document,
            [&] {
                document->printShowingPrintPanel(false);
                while (document->printJob())
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            },
            &cpu);
        state.SetIterationTime(seconds);
    }
    reportCpu(state, cpu, 1);
    state.counters["pdf_bytes"] = double(QFileInfo(pdf).size());
    Vx5PrintJob::setDirectPrinterSetup(nullptr);
    vxbench::closeEverything();
}

void registerBenchmarks(const QDir &corpus)
{
    const QString path = corpus.filePath(QStringLiteral("1mb.ja-utf8.txt"));
    // VX_VERTICAL_ITERATIONS: the runs of each case (3).
    const char *runs = std::getenv("VX_VERTICAL_ITERATIONS");
    const int iterations = runs ? std::max(1, std::atoi(runs)) : 3;
    const auto add = [iterations](const std::string &name, auto function, auto... arguments) {
        benchmark::RegisterBenchmark(name.c_str(), function, arguments...)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(iterations);
    };
    for (const bool vertical : {false, true}) {
        const std::string layout = vertical ? "/vertical" : "/horizontal";
        add("first_screen" + layout, firstScreen, path, vertical);
        add("ctrl_end" + layout, endAndType, path, vertical, 0);
        add("keystroke" + layout, endAndType, path, vertical, 8);
    }
    for (const bool ruled : {false, true}) {
        const std::string paper = ruled ? "/ruled" : "/plain";
        add("ruled_set" + paper, ruledSet, path, ruled);
        add("print" + paper, printPages, path, ruled,
            corpus.filePath(QStringLiteral("print%1.pdf").arg(ruled ? "ruled" : "plain")));
    }
}

} // namespace

int main(int argc, char **argv)
{
    return vxbench::runEditor(
        argc, argv,
        [] {
            const char *corpus = std::getenv("VX_VERTICAL_CORPUS");
            registerBenchmarks(
                QDir(QString::fromLocal8Bit(corpus ? corpus : "build/bench-corpora/vertical")));
        },
        vxbench::closeEverything);
}
