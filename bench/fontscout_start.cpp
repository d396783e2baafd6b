// Fontscout from nothing to its window painted with the installed fonts listed. The first
// iteration of a run is the cold start (the font database read for the first time); later
// ones show what a second window costs.
#include "BenchSupport.h"

#include "fontscout/FontscoutWindow.h"

#include <QListWidget>

static void windowWithFontListShown(benchmark::State &state)
{
    qsizetype fonts = 0;
    for (auto _ : state) {
        FontscoutWindow window;
        window.show();
        window.start();
        QApplication::processEvents();
        const QImage painted = window.grab().toImage();
        benchmark::DoNotOptimize(painted.bits());
        fonts = window.fontList()->count();
    }
    state.SetLabel(QStringLiteral("%1 fonts").arg(fonts).toStdString());
}

BENCHMARK(windowWithFontListShown)
    ->Name("cold_start")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(windowWithFontListShown)
    ->Name("another_window")
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return vxbench::run(argc, argv);
}
