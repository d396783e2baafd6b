// The document drawer's statistics (words, visibles, bytes, selected characters) over a whole
// file's text with a selection in its middle, for each file of $VX_STATISTICS_CORPUS
// (scripts/bench-statistics puts it beside `wc -m -w` on the same files).
#include "BenchSupport.h"

#include "document/Vx5TextStatistics.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

void countStatistics(benchmark::State &state, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the file did not open");
        return;
    }
    const QString text = QString::fromUtf8(file.readAll());
    const QVector<platform::Range> selection{platform::Range{text.size() / 3, text.size() / 3}};
    qint64 words = 0;
    for (auto _ : state) {
        const Vx5TextStatistics counts = Vx5TextStatistics::count(text, selection);
        words = counts.wordsInDocument;
        benchmark::DoNotOptimize(counts);
    }
    state.counters["words"] = double(words);
    state.counters["characters"] = double(text.size());
}

void registerBenchmarks(const QDir &corpus)
{
    for (const QString &file : corpus.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
        const std::string name = QFileInfo(file).completeBaseName().toStdString();
        benchmark::RegisterBenchmark(("statistics/" + name).c_str(), countStatistics,
                                     corpus.filePath(file))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(file.startsWith(QLatin1String("100mb")) ? 3 : 10);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (const char *corpus = std::getenv("VX_STATISTICS_CORPUS"))
        registerBenchmarks(QDir(QString::fromLocal8Bit(corpus)));
    return vxbench::run(argc, argv);
}
