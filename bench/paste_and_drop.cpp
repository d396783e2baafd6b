// Pasting and dropping into a document's text view: a box paste of 10,000 pieces onto the lines
// of a text, and a 10 MB file dropped into a text, beside `cat` reading the same file. Each
// iteration's edit is undone outside the timing.
#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "platform/Alert.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "platform/text/LayoutManager.h"
#include "views/MultipleSelectionPasteboard.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QApplication>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Times two edits made through a real document's text view, with a shell command reading a file
// for comparison. Each editor benchmark opens an untitled plain-text document, lays it out, then
// makes one edit per iteration and checks that the text grew. The edit is undone while the timer
// is paused, so the next iteration starts from the same text. The drop and the cat share one file
// in a temporary folder, written by whichever asks first. The environment variables must be set
// before the application object exists.
QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// processEvents alone leaves objects given to deleteLater alive while no event loop runs, so their
// deletion is sent explicitly first. The second call spends about 10 ms at most on other events.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

Vx5TextView *openPlainDocument(const QString &text)
{
    platform::UserDefaults::standard().setBool(QStringLiteral("Vx5PlainText"), true);
    Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
    // Gives the new document up to about 200 ms (20 rounds of 10 ms) to handle its events before
    // its views are used.
    for (int round = 0; round < 20; ++round)
        settle();
    Vx5TextView *view = document->splitView()->firstTextView();
    view->replaceCharacters(platform::Range{0, 0}, text);
    // Lays out the whole text now, so that this work does not fall into the first timed edit.
    view->layoutManager()->ensureLayoutUpToCharacterIndex(text.size());
    settle();
    return view;
}

void undoAll(Vx5TextView *view)
{
    // Ends any run of joined edits, so that the single undo below takes back the benchmark's edit
    // as a step of its own.
    view->breakUndoCoalescing();
    settle();
    view->undoManager()->undo();
    settle();
}

void boxPaste10000(benchmark::State &state)
{
    constexpr int pieces = 10000;
    QString lines;
    QStringList texts;
    for (int k = 0; k < pieces; ++k) {
        lines += QStringLiteral("line %1 of the text\n").arg(k);
        texts.append(QStringLiteral("piece %1").arg(k));
    }
    Vx5TextView *view = openPlainDocument(lines);
    QMimeData data;
    MultipleSelectionPasteboard::writePieces(&data, texts);
    const QString before = view->string();
    for (auto _ : state) {
        view->setSelectedRange(platform::Range{0, 0});
        view->doBoxPaste(&data, false);
        state.PauseTiming();
        // data.text() is taken to hold the pieces with one separator between neighbours, which do
        // not land in the lines. The pieces add up to 98,890 characters, and the 9,999 separators
        // are subtracted.
        if (view->string().size() != before.size() + data.text().size() - (pieces - 1))
            state.SkipWithError("the pieces did not all land");
        undoAll(view);
        state.ResumeTiming();
    }
}

QString tenMegabyteFile()
{
    const QString path = folder().filePath(QStringLiteral("ten.txt"));
    if (QFile::exists(path))
        return path;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    const QByteArray line = "The quick brown fox jumps over the lazy dog, line after line.\n";
    // Writes whole lines only, so the file ends slightly above the limit: 169,126 lines of 62
    // bytes make 10,485,812 bytes, 52 more than 10 MB.
    for (qint64 written = 0; written < 10 * 1024 * 1024; written += line.size())
        file.write(line);
    return path;
}

void drop10MBFile(benchmark::State &state)
{
    const QString path = tenMegabyteFile();
    Vx5TextView *view = openPlainDocument(QStringLiteral("before\nafter\n"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const qsizetype length = view->string().size();
    for (auto _ : state) {
        view->velloxDragOperation(&data, QPointF(2, 2), Qt::NoModifier, false, Qt::CopyAction);
        // Painting the view is part of the timed work, so the time runs until the dropped text
        // could be seen.
        QImage shot = view->viewport()->grab().toImage();
        benchmark::DoNotOptimize(shot.bits());
        state.PauseTiming();
        if (view->string().size() <= length)
            state.SkipWithError("the file was not dropped in");
        undoAll(view);
        state.ResumeTiming();
    }
}

void cat10MBFile(benchmark::State &state)
{
    // The file is made here, outside the loop; the time of each run includes starting the shell
    // and cat.
    const QByteArray command = "cat '" + tenMegabyteFile().toLocal8Bit() + "' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.constData()) != 0)
            state.SkipWithError("cat failed");
    }
}

} // namespace

BENCHMARK(boxPaste10000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(drop10MBFile)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(cat10MBFile)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv)
{
    // A platform chosen by the caller is kept. This has to come before the QApplication, which
    // picks its platform when constructed.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The editor's settings and data of this run stay in a folder of its own.
    QTemporaryDir home;
    setenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit().constData(), 1);
    setenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit().constData(), 1);
    QApplication application(argc, argv);
    Vx5DocumentController::registerAsEditorServices();
    Vx5DocumentController::sharedDocumentController()->applicationWillFinishLaunching();
    // Answers each alert with 0 at once, since nobody can click a button in an offscreen run.
    platform::Alert::setResponder([](const platform::AlertSpec &) { return 0; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
