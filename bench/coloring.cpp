// Colouring with the factory C set over real C (the file in VX_COLORING_FILE, made by
// scripts/bench-coloring from the headers under /usr/include), marks written to two layout
// managers as two panes have: the whole text; one keystroke (the insert, the shift of both
// panes' marks and the recolouring pass) at the start, middle and end, on a plain line and
// inside a 2000-line comment; a text with 10,000 openers that never close; 1 MB with a rule
// whose end refers to the start's groups or whose look-ahead runs to the text end, against a
// plain rule. Through the editor: the file opened by the document controller to its first
// painted screen, as .c and as the same bytes in .txt (beside it, same name); the peak memory
// of a process that opened the HTML file in VX_COLORING_HTML (or its .txt twin) and coloured
// it whole (memory/*, one process each).
#include "BenchSupport.h"

#include "coloring/Vx5ColoringEngine.h"
#include "coloring/Vx5LanguageSetKeys.h"
#include "coloring/Vx5SyntaxColoringStore.h"
#include "document/Vx5LayoutColoringSink.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>

namespace {

struct TwoPanes
{
    explicit TwoPanes(const QString &text) : storage(text)
    {
        first.setTextContainer(&firstContainer);
        second.setTextContainer(&secondContainer);
        storage.addLayoutManager(&first);
        storage.addLayoutManager(&second);
    }
    platform::Range color(platform::Range range)
    {
        return color(range,
                     Vx5SyntaxColoringStore::sharedInstance().ruleArray(QStringLiteral("C")));
    }
    platform::Range color(platform::Range range, const QVariantList &rules)
    {
        Vx5LayoutColoringSink sink(storage);
        Vx5ColoringEngine engine(sink);
        problems.clear();
        return engine.doColoring(range, rules, &problems);
    }

    QStringList problems;

    platform::TextStorage storage;
    platform::TextContainer firstContainer, secondContainer;
    platform::LayoutManager first, second;
};

QString &corpus()
{
    static QString text;
    return text;
}

// The corpus cut to about `bytes`, at a line end.
QString sample(qsizetype bytes)
{
    const QString &all = corpus();
    if (bytes >= all.size())
        return all;
    const qsizetype end = all.indexOf(QLatin1Char('\n'), bytes);
    return all.left(end < 0 ? bytes : end + 1);
}

// A comment of 2000 lines in the middle of the text.
QString withLongComment(const QString &text)
{
    QString comment = QStringLiteral("\n/*\n");
    for (int i = 0; i < 2000; ++i)
        comment += QStringLiteral(" * line %1 of a long comment\n").arg(i);
    comment += QStringLiteral(" */\n");
    QString result = text;
    result.insert(text.indexOf(QLatin1Char('\n'), text.size() / 2) + 1, comment);
    return result;
}

void fullColoring(benchmark::State &state, qsizetype bytes)
{
    const QString text = sample(bytes);
    for (auto _ : state) {
        state.PauseTiming();
        TwoPanes panes(text);
        state.ResumeTiming();
        benchmark::DoNotOptimize(panes.color(platform::Range{0, text.size()}));
    }
    state.counters["MB"] = double(text.size()) / 1e6;
}

enum class Where { Start, Middle, End, InComment };

void keystroke(benchmark::State &state, qsizetype bytes, Where where)
{
    const QString text = withLongComment(sample(bytes));
    TwoPanes panes(text);
    panes.color(platform::Range{0, text.size()});
    qsizetype at = 0;
    switch (where) {
    case Where::Start:
        at = text.indexOf(QLatin1Char('\n'));
        break;
    case Where::Middle:
        at = text.indexOf(QLatin1Char('\n'), text.size() / 3);
        break;
    case Where::End:
        at = text.size() - 1;
        break;
    case Where::InComment:
        at = text.indexOf(QStringLiteral("line 1000 of"));
        break;
    }
    bool insert = true;
    for (auto _ : state) {
        // Typing and deleting by turns keeps the text the same size.
        if (insert)
            panes.storage.replaceCharacters(platform::Range{at, 0}, QStringLiteral("x"));
        else
            panes.storage.replaceCharacters(platform::Range{at, 1}, QString());
        benchmark::DoNotOptimize(panes.color(platform::Range{at, insert ? 1 : 0}));
        insert = !insert;
    }
}

void unterminatedOpeners(benchmark::State &state)
{
    QString text = sample(2 * 1024 * 1024);
    const qsizetype step = text.size() / 10001;
    for (int i = 10000; i >= 1; --i)
        text.insert(i * step, QStringLiteral("\"/*"));
    for (auto _ : state) {
        state.PauseTiming();
        TwoPanes panes(text);
        state.ResumeTiming();
        benchmark::DoNotOptimize(panes.color(platform::Range{0, text.size()}));
    }
}

// The factory C set with one more rule in front.
QVariantList cRulesWith(const char *start, const char *end)
{
    QVariantList rules = Vx5SyntaxColoringStore::sharedInstance().ruleArray(QStringLiteral("C"));
    rules.prepend(QVariantMap{{languageset::startString, QString::fromUtf8(start)},
                              {languageset::endString, QString::fromUtf8(end)},
                              {languageset::color, QStringLiteral("redColor")}});
    return rules;
}

void withRule(benchmark::State &state, const char *start, const char *end)
{
    const QString text = sample(1024 * 1024);
    const QVariantList rules = cRulesWith(start, end);
    int stopped = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TwoPanes panes(text);
        state.ResumeTiming();
        benchmark::DoNotOptimize(panes.color(platform::Range{0, text.size()}, rules));
        stopped = int(panes.problems.filter(QStringLiteral("work limit")).size());
    }
    state.counters["stopped_rules"] = stopped;
}

QString twinPath(const QString &path, const QString &suffix)
{
    const QFileInfo info(path);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('.') + suffix;
}

// Opens the file and paints its first screen; the document's first text view.
platform::TextViewBase *openToFirstScreen(const QString &path, QImage &screen)
{
    Vx5Document *document =
        Vx5DocumentController::sharedDocumentController()->openFile(path, nullptr);
    if (!document || !document->firstTextView())
        return nullptr;
    platform::TextViewBase *view = document->firstTextView();
    QWidget *viewport = view->viewport();
    if (screen.size() != viewport->size())
        screen = QImage(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    viewport->render(&screen);
    return view;
}

void waitForWholeColoring(platform::TextViewBase *view)
{
    Vx5Document *document = Vx5Document::currentDocumentForWindow(view->window());
    while (document && document->isWholeColoringPending())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// From the file on disk to its first painted screen; for a coloured file, the runs of colour
// the first pane holds then and the time until the whole text is coloured.
void firstScreen(benchmark::State &state, const QString &path)
{
    QImage screen;
    int runs = 0;
    double wholeMs = 0;
    // The first open in a process pays for what every later one finds ready (fonts, the
    // language sets, the widgets' first show): once, untimed, so both files start alike.
    if (platform::TextViewBase *view = openToFirstScreen(path, screen)) {
        waitForWholeColoring(view);
        vxbench::closeEverything();
    }
    for (auto _ : state) {
        platform::TextViewBase *view = openToFirstScreen(path, screen);
        if (!view) {
            state.SkipWithError("the file did not open");
            break;
        }
        state.PauseTiming();
        runs = view->layoutManager()->temporaryAttributes().runCount();
        QElapsedTimer whole;
        whole.start();
        waitForWholeColoring(view);
        wholeMs = double(whole.nsecsElapsed()) / 1e6;
        vxbench::closeEverything();
        state.ResumeTiming();
    }
    state.counters["first_screen_runs"] = runs;
    state.counters["rest_coloured_ms"] = wholeMs;
}

// The highest resident size of a process that opened the file and coloured it whole.
void peakMemory(benchmark::State &state, const QString &path)
{
    QImage screen;
    for (auto _ : state) {
        platform::TextViewBase *view = openToFirstScreen(path, screen);
        if (!view) {
            state.SkipWithError("the file did not open");
            break;
        }
        waitForWholeColoring(view);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
    vxbench::closeEverything();
}

void registerAll()
{
    QFile file(QString::fromLocal8Bit(qgetenv("VX_COLORING_FILE")));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("VX_COLORING_FILE names no readable file");
    corpus() = QString::fromUtf8(file.readAll());
    const qsizetype big = corpus().size();
    const qsizetype small = 100 * 1024;
    benchmark::RegisterBenchmark("full/2panes/10MB", fullColoring, big)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("full/2panes/2MB_plain", fullColoring, 2 * 1024 * 1024)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("openers/10000_in_2MB", unterminatedOpeners)
        ->Unit(benchmark::kMillisecond);
    const std::tuple<const char *, const char *, const char *> extraRules[] = {
        {"plain", "x", ""},
        {"backreference_end", "(x)", "\\1Q"},
        {"lookahead_to_end", "x(?=[\\s\\S]*y)", ""}};
    for (const auto &[name, start, end] : extraRules)
        benchmark::RegisterBenchmark((std::string("rules/1MB/") + name).c_str(), withRule, start,
                                     end)
            ->Unit(benchmark::kMillisecond);
    const QString cFile = QString::fromLocal8Bit(qgetenv("VX_COLORING_FILE"));
    for (const char *suffix : {"c", "txt"})
        benchmark::RegisterBenchmark((std::string("first_screen/10MB.") + suffix).c_str(),
                                     firstScreen, twinPath(cFile, QString::fromLatin1(suffix)))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    const QString html = QString::fromLocal8Bit(qgetenv("VX_COLORING_HTML"));
    if (!html.isEmpty()) {
        for (const char *suffix : {"html", "txt"})
            benchmark::RegisterBenchmark((std::string("memory/5MB.") + suffix).c_str(), peakMemory,
                                         twinPath(html, QString::fromLatin1(suffix)))
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
    }
    const std::pair<const char *, Where> places[] = {{"start", Where::Start},
                                                     {"middle", Where::Middle},
                                                     {"end", Where::End},
                                                     {"comment", Where::InComment}};
    for (const auto &[name, where] : places) {
        for (const auto &[size, bytes] : {std::pair{"10MB", big}, std::pair{"100KB", small}})
            benchmark::RegisterBenchmark((std::string("keystroke/") + name + "/" + size).c_str(),
                                         keystroke, bytes, where)
                ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char **argv)
{
    const std::unique_ptr<vxbench::LaunchedEditor> editor = vxbench::launchEditor(argc, argv);
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vxbench::closeEverything();
    return 0;
}
