// Scrolling to the end of a 100 MB text, building its line table, and the scan for line ends
// beside a plain memchr pass over the same bytes.
#include "BenchSupport.h"

#include "platform/text/ParagraphSeparators.h"
#include "views/Vx5LineTables.h"

#include <cstring>

using namespace vxbench;

// Times view and line-table work on a 100 MB ASCII text, and two plain scans of the same
// characters. The scroll benchmark builds a fresh editor with the timer paused, so no iteration
// profits from layout done by an earlier one. The table benchmarks keep one editor and time either
// a full build or an update after an insertion. The two scans read the same UTF-16 buffer and
// report bytes per second, so their rates can be compared directly.
static void scrollToEnd(benchmark::State &state)
{
    const QString &source = text(100, Script::Ascii, Lines::Short);
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = std::make_unique<Editor>(source);
        editor->paint();
        state.ResumeTiming();
        editor->view.scrollToEndOfDocument();
        editor->paint();
        benchmark::DoNotOptimize(editor->image.bits());
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(scrollToEnd)->Unit(benchmark::kMillisecond)->Iterations(5);

static void paragraphTableBuild(benchmark::State &state)
{
    Editor editor(text(100, Script::Ascii, Lines::Short));
    for (auto _ : state) {
        // New tables in each iteration, so that nothing built earlier is reused.
        Vx5LineTables tables(&editor.layout);
        benchmark::DoNotOptimize(tables.updateLineInfoArray(0));
    }
}
BENCHMARK(paragraphTableBuild)->Unit(benchmark::kMillisecond)->Iterations(5);

static void paragraphTableRebuildAfterTyping(benchmark::State &state)
{
    Editor editor(text(100, Script::Ascii, Lines::Short));
    // QString shares its characters until one copy is changed, so a first edit may copy the whole
    // text. This edit takes that cost before the timing.
    editor.storage.replaceCharacters(platform::Range{10, 0}, QStringLiteral("w")); // own copy
    Vx5LineTables tables(&editor.layout);
    // A complete build first, so that the loop measures only the update from position 10 and the
    // insertion itself.
    tables.updateLineInfoArray(0);
    for (auto _ : state) {
        editor.storage.replaceCharacters(platform::Range{10, 0}, QStringLiteral("x"));
        benchmark::DoNotOptimize(tables.updateLineInfoArray(10));
    }
}
BENCHMARK(paragraphTableRebuildAfterTyping)->Unit(benchmark::kMillisecond)->Iterations(5);

static void lineEndScan(benchmark::State &state)
{
    const QString &source = text(100, Script::Ascii, Lines::Short);
    const auto *units = reinterpret_cast<const char16_t *>(source.utf16());
    for (auto _ : state) {
        qsizetype count = 0;
        platform::forEachParagraphSeparator(units, source.size(), 0, [&](qsizetype) { ++count; });
        benchmark::DoNotOptimize(count);
    }
    // QString stores two bytes per code unit, so 1,000 units count as 2,000 bytes.
    state.SetBytesProcessed(state.iterations() * source.size() * 2);
}
BENCHMARK(lineEndScan)->Unit(benchmark::kMillisecond)->Iterations(10);

static void memchrPass(benchmark::State &state)
{
    const QString &source = text(100, Script::Ascii, Lines::Short);
    // Searching UTF-16 by bytes gives one hit per line feed only because the text is ASCII. A
    // character such as U+0A05 also contains the byte 0x0A and would be counted.
    const char *bytes = reinterpret_cast<const char *>(source.utf16());
    const size_t size = size_t(source.size()) * 2;
    for (auto _ : state) {
        qsizetype count = 0;
        // Each search resumes one byte after the last hit with the length reduced to match: after
        // a hit at offset 4 it starts at 5 with size - 5 bytes left.
        for (const char *at = bytes;
             (at = static_cast<const char *>(std::memchr(at, '\n', size - size_t(at - bytes))));
             ++at)
            ++count;
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(state.iterations() * qint64(size));
}
BENCHMARK(memchrPass)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv)
{
    return vxbench::run(argc, argv);
}
