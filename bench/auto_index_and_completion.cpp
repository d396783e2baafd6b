// The auto index, the learning scan and one candidate look-up on real C: the headers under
// /usr/include concatenated to 10 MB (written to VX_AUTO_INDEX_CORPUS for the comparison with
// grep in scripts/bench-auto-index), with the factory C set's rows and key pattern. cpu_ms is the
// process's CPU time a run, the searching threads included.
#include "BenchSupport.h"

#include "coloring/Vx5SyntaxColoringStore.h"
#include "platform/UserDefaults.h"
#include "tools/Vx5FindFieldCompletion.h"
#include "tools/Vx6AutoIndex.h"
#include "tools/Vx6CompletionWords.h"

#include <QDirIterator>
#include <QFile>

namespace {

// Three benchmarks share the setup here: two scan one cached corpus with patterns taken from the
// factory C set, and the third searches a generated word list. Inputs are prepared before each
// timed loop, so file reading, decoding and sorting stay out of the figures. The two scans also
// report processor time per run and the size of their last result.
constexpr qsizetype corpusBytes = 10 * 1024 * 1024;

// The process's CPU time: the searches run on threads of their own.
using vxbench::cpuMilliseconds;

const QString &cHeaders()
{
    // Built on the first call and kept for the life of the process, so both scans read the same
    // string.
    static const QString text = [] {
        QByteArray bytes;
        QDirIterator headers(QStringLiteral("/usr/include"), {QStringLiteral("*.h")}, QDir::Files,
                             QDirIterator::Subdirectories);
        QStringList paths;
        while (headers.hasNext())
            paths.append(headers.next());
        // Directory iteration gives no fixed order; sorting makes the same set of headers yield
        // the same corpus each time.
        paths.sort();
        for (const QString &path : paths) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                bytes += file.readAll();
            if (bytes.size() >= corpusBytes)
                break;
        }
        // The last file read may overshoot the limit. The cut is by bytes and can split a
        // multi-byte character, which the decoding below turns into a replacement character. With
        // too few headers the corpus is simply shorter.
        bytes.truncate(corpusBytes);
        if (const char *out = std::getenv("VX_AUTO_INDEX_CORPUS")) {
            QFile copy(QString::fromLocal8Bit(out));
            if (copy.open(QIODevice::WriteOnly))
                copy.write(bytes);
        }
        return QString::fromUtf8(bytes);
    }();
    return text;
}

QVariantMap factoryCSet()
{
    const auto sets = Vx5SyntaxColoringStore::loadDefaultColoringDictionary();
    return sets ? sets->value(QStringLiteral("C")).toMap() : QVariantMap();
}

void autoIndexOfTenMegabytes(benchmark::State &state)
{
    const QList<Vx6AutoIndex::Row> rows = Vx6AutoIndex::rowsFrom(
        factoryCSet().value(QStringLiteral("Vx6AutoIndexArrayKey")).toList());
    const QString &text = cHeaders();
    qsizetype items = 0;
    const double cpuBefore = cpuMilliseconds();
    for (auto _ : state)
        items = Vx6AutoIndex::items(text, rows).size();
    // The clock adds up all threads, so this can exceed the elapsed time when searches run in
    // parallel.
    state.counters["cpu_ms"] = (cpuMilliseconds() - cpuBefore) / double(state.iterations());
    state.counters["items"] = double(items);
}

void learningScanOfTenMegabytes(benchmark::State &state)
{
    const QString pattern = factoryCSet()
                                .value(QStringLiteral("CompletionDictionary"))
                                .toMap()
                                .value(QStringLiteral("Vx6CompletionKeyPattern"))
                                .toString();
    const QString &text = cHeaders();
    qsizetype words = 0;
    const double cpuBefore = cpuMilliseconds();
    for (auto _ : state)
        words = Vx6CompletionWords::learnWords(text, pattern, {}).words.size();
    state.counters["cpu_ms"] = (cpuMilliseconds() - cpuBefore) / double(state.iterations());
    state.counters["words"] = double(words);
}

void lookUpInAHundredThousandWords(benchmark::State &state)
{
    QStringList words;
    // 7919 shares no factor with 100000, so each number from 0 to 99999 comes up exactly once, in
    // scattered order: word000000, word007919, word015838. The largest product, about 792 million,
    // still fits an int.
    for (int i = 0; i < 100000; ++i)
        words.append(QStringLiteral("word%1").arg(i * 7919 % 100000, 6, 10, QLatin1Char('0')));
    const Vx5CompletionWords document{Vx5FindFieldCompletion::sortedForPrefixSearch(words),
                                      QString(), false, false};
    // Exactly 100 of the words begin with this, word042100 to word042199.
    const QString text = QStringLiteral("word0421");
    for (auto _ : state) {
        const QStringList found =
            Vx5FindFieldCompletion::completions(text, platform::Range(0, text.size()), {}, document,
                                                platform::UserDefaults::standard());
        benchmark::DoNotOptimize(found);
    }
}

} // namespace

// The run count is fixed at three for the slow scans; the look-up below leaves it to the library.
BENCHMARK(autoIndexOfTenMegabytes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(learningScanOfTenMegabytes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(lookUpInAHundredThousandWords)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return vxbench::run(argc, argv);
}
