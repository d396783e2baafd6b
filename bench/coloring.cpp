// Colouring with the factory C set over real C (the file in VX_COLORING_FILE, made by
// scripts/bench-coloring from the headers under /usr/include), marks written to two layout
// managers as two panes have: the whole text; one keystroke (the insert, the shift of both
// panes' marks and the recolouring pass) at the start, middle and end, on a plain line and
// inside a 2000-line comment; and a text with 10,000 openers that never close.
#include "BenchSupport.h"

#include "coloring/Vx5ColoringEngine.h"
#include "coloring/Vx5SyntaxColoringStore.h"
#include "document/Vx5LayoutColoringSink.h"

#include <QFile>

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
        QStringList problems;
        Vx5LayoutColoringSink sink(storage);
        Vx5ColoringEngine engine(sink);
        return engine.doColoring(
            range, Vx5SyntaxColoringStore::sharedInstance().ruleArray(QStringLiteral("C")),
            &problems);
    }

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
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
