// Files that are one long line (minified JSON, base64, Japanese without breaks, nested markup
// as .txt and .html), each beside the same characters split into lines of 80: open to the
// first painted screen with the factory settings, and a keystroke (with its repaint) at the
// end of the long line against one at the end of a short line. The files come from the folder
// in VX_LONG_LINES_CORPUS (made by scripts/bench-long-lines): KIND.txt (or .html) and
// KIND.split.txt.
#include "BenchSupport.h"

#include "document/Vx5Document.h"
#include "windows/Vx6TabbedWindow.h"

#include <QDir>
#include <QPointer>

namespace {

using vxbench::paint;
using vxbench::screen;

platform::TextViewBase *openToFirstScreen(const QString &path)
{
    Vx5Document *document =
        Vx5DocumentController::sharedDocumentController()->openFile(path, nullptr);
    if (!document || !document->firstTextView())
        return nullptr;
    paint(document->firstTextView());
    return document->firstTextView();
}

void open(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        if (!openToFirstScreen(path)) {
            state.SkipWithError("the file did not open");
            break;
        }
        state.PauseTiming();
        vxbench::closeEverything();
        state.ResumeTiming();
    }
}

// A character typed at the end of the text's last line (the long line itself, or the last
// line of 80), with the repaint.
void keystroke(benchmark::State &state, const QString &path)
{
    platform::TextViewBase *view = openToFirstScreen(path);
    if (!view)
        return state.SkipWithError("the file did not open");
    view->setFocus();
    qsizetype end = view->textStorage()->length();
    if (end > 0 && view->textStorage()->characterAt(end - 1) == QLatin1Char('\n'))
        --end;
    view->setSelectedRange(platform::Range{end, 0});
    view->scrollRangeToVisible(platform::Range{end, 0});
    paint(view);
    for (auto _ : state) {
        vxbench::sendKey(view, Qt::Key_X, QStringLiteral("x"));
        paint(view);
        benchmark::DoNotOptimize(screen().bits());
    }
    vxbench::closeEverything();
}

void registerBenchmarks(const QDir &corpus)
{
    const QStringList files = corpus.entryList({QStringLiteral("*.txt"), QStringLiteral("*.html")},
                                               QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const QString path = corpus.filePath(file);
        const std::string name = file.toStdString();
        benchmark::RegisterBenchmark(("open/" + name).c_str(), open, path)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        if (!file.endsWith(QLatin1String(".html")))
            benchmark::RegisterBenchmark(("keystroke/" + name).c_str(), keystroke, path)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(30);
    }
}

} // namespace

int main(int argc, char **argv)
{
    return vxbench::runEditor(
        argc, argv,
        [] {
            const char *corpus = std::getenv("VX_LONG_LINES_CORPUS");
            registerBenchmarks(
                QDir(QString::fromLocal8Bit(corpus ? corpus : "build/bench-corpora/long-lines")));
        },
        vxbench::closeEverything);
}
