// One keystroke in a 100 MB text: the insertion, the relayout of its paragraph and the repaint
// of the visible part, at the start, in the middle and at the end of the text; then the same
// with continuous spell checking on, which checks only what was edited or came into view.
#include "BenchSupport.h"

#include "platform/UndoManager.h"

using namespace vxbench;

static void keystroke(benchmark::State &state, double where, bool spelling)
{
    Editor editor(text(100, Script::Ascii, Lines::Short));
    platform::UndoManager undo;
    editor.view.setUndoManager(&undo);
    editor.view.setTextCheckingOn(platform::TextViewBase::TextChecking::ContinuousSpelling,
                                  spelling);
    const qsizetype at = qsizetype(where * editor.storage.length());
    editor.view.setSelectedRange(platform::Range{at, 0});
    editor.view.scrollRangeToVisible(platform::Range{at, 0});
    editor.view.insertText(QStringLiteral("w")); // the first edit copies the shared text
    editor.paint();
    for (auto _ : state) {
        editor.view.insertText(QStringLiteral("x"));
        editor.paint();
        benchmark::DoNotOptimize(editor.image.bits());
    }
}

BENCHMARK_CAPTURE(keystroke, start_of_100MB, 0.0, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK_CAPTURE(keystroke, middle_of_100MB, 0.5, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK_CAPTURE(keystroke, end_of_100MB, 1.0, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK_CAPTURE(keystroke, start_of_100MB_spelling, 0.0, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK_CAPTURE(keystroke, middle_of_100MB_spelling, 0.5, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK_CAPTURE(keystroke, end_of_100MB_spelling, 1.0, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

int main(int argc, char **argv)
{
    return vxbench::run(argc, argv);
}
