// From a text in memory to its first painted screen: the storage, its paragraph index, the
// layout of the visible lines and an offscreen paint.
#include "BenchSupport.h"

using namespace vxbench;

static void openToFirstScreen(benchmark::State &state, Script script, Lines lines)
{
    // Fetched ahead of the loop, so that preparing the text is not timed.
    const QString &source = text(int(state.range(0)), script, lines);
    for (auto _ : state) {
        // Held by pointer so that the editor can be destroyed while the clock is stopped; a local
        // object would be torn down at the end of the loop body, after timing has resumed.
        auto editor = std::make_unique<Editor>(source);
        editor->paint();
        benchmark::DoNotOptimize(editor->image.bits());
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
    // QString counts UTF-16 code units, so a character outside the basic plane would count as two.
    state.SetLabel(QStringLiteral("%1 characters").arg(source.size()).toStdString());
}

// Each use registers three cases, whose argument of 1, 10 or 100 arrives as state.range(0). The
// closing semicolon is left to the caller.
#define OPEN_BENCHMARK(name, script, lines)                                                        \
    BENCHMARK_CAPTURE(openToFirstScreen, name, script, lines)                                      \
        ->Arg(1)                                                                                   \
        ->Arg(10)                                                                                  \
        ->Arg(100)                                                                                 \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Iterations(3)

OPEN_BENCHMARK(ascii_short_lines, Script::Ascii, Lines::Short);
OPEN_BENCHMARK(ascii_long_lines, Script::Ascii, Lines::Long);
OPEN_BENCHMARK(japanese_short_lines, Script::Japanese, Lines::Short);
OPEN_BENCHMARK(japanese_long_lines, Script::Japanese, Lines::Long);

int main(int argc, char **argv)
{
    return vxbench::run(argc, argv);
}
