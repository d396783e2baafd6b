// Find far down: in an opened 100 MB text (written as UTF-8 into VX_FIND_FAR_CORPUS, once), with
// the factory find options (ignoring case), the Find Next menu item from the top to the only
// "Zebra", 0.4 MB before the end, and the Find Previous item from the end to the only "Quagga", 0.4
// MB after the start; and Return pressed in the find panel's find field, the panel active, from
// the top to "Zebra". Each timed until the match is selected and the view, scrolled to it, has
// repainted.
#include "BenchSupport.h"

#include "app/Vx5MainMenu.h"
#include "document/Vx5Document.h"
#include "find/Vx5FindPanelController.h"
#include "find/Vx5FindTextView.h"
#include "find/Vx5TextFinder.h"
#include "find/Vx5TextFinderPanel.h"
#include "windows/Vx6TabbedWindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenuBar>
#include <QPointer>

namespace {

constexpr int findNextTag = 170200;
constexpr int findPreviousTag = 170300;
constexpr qsizetype distanceFromEdge = 400 * 1024;

QString corpusPath()
{
    const char *corpus = std::getenv("VX_FIND_FAR_CORPUS");
    return QDir(QString::fromLocal8Bit(corpus ? corpus : "build/bench-corpora/find-far"))
        .filePath(QStringLiteral("far.txt"));
}

void writeCorpus()
{
    const QString path = corpusPath();
    if (QFile::exists(path))
        return;
    QDir().mkpath(QFileInfo(path).path());
    QString text = vxbench::text(100, vxbench::Script::Ascii, vxbench::Lines::Short);
    const auto plant = [&text](qsizetype at, const QString &word) {
        std::copy(word.begin(), word.end(), text.data() + at);
    };
    plant(distanceFromEdge, QStringLiteral("Quagga"));
    plant(text.size() - distanceFromEdge, QStringLiteral("Zebra"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
}

// Settles the event loop for a moment: background layout near the caret, the lazy update.
void settle()
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 400)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

bool isPlantedMatchSelected(benchmark::State &state, platform::TextViewBase *view,
                            qsizetype expected)
{
    if (view->selectedRange().location == expected)
        return true;
    static std::string message;
    message =
        "the planted match was not selected: " + std::to_string(view->selectedRange().location) +
        " for " + std::to_string(expected);
    state.SkipWithError(message.c_str());
    return false;
}

// The corpus opened, its text view taking the keys; nullptr when it did not open.
Vx5Document *openCorpusWithFocus()
{
    Vx5Document *document =
        Vx5DocumentController::sharedDocumentController()->openFile(corpusPath(), nullptr);
    if (document && document->firstTextView())
        document->firstTextView()->setFocus();
    return document;
}

void findFarDown(benchmark::State &state, int tag, const QString &word, bool fromEnd)
{
    Vx5Document *document = openCorpusWithFocus();
    platform::TextViewBase *view = document ? document->firstTextView() : nullptr;
    if (!view)
        return state.SkipWithError("the file did not open");
    QAction *item = Vx5MainMenu::actionWithTag(document->window()->menuBar(), tag);
    if (!item)
        return state.SkipWithError("no such menu item");
    Vx5TextFinder::sharedInstance()->setFindString(word);
    const qsizetype length = view->textStorage()->length();
    const qsizetype expected = fromEnd ? distanceFromEdge : length - distanceFromEdge;
    vxbench::PaintWatcher watcher(view->viewport());
    for (auto _ : state) {
        state.PauseTiming();
        const qsizetype start = fromEnd ? length : 0;
        view->setSelectedRange(platform::Range{start, 0});
        view->scrollRangeToVisible(platform::Range{start, 0});
        settle();
        watcher.painted = false;
        state.ResumeTiming();
        // The items' handler in the finder, which the application's command forwarding calls
        // (a bare QApplication here forwards nothing).
        Vx5TextFinder *finder = Vx5TextFinder::sharedInstance();
        if (tag == findNextTag)
            finder->findNext(item);
        else
            finder->findPrevious(item);
        while (!watcher.painted)
            QCoreApplication::processEvents();
        if (!isPlantedMatchSelected(state, view, expected))
            break;
    }
    vxbench::closeEverything();
}

// The find panel in front with the word typed, Return pressed in its find field: the field
// passes the key on to the panel, which clicks its default button, Find Next.
void findFromPanel(benchmark::State &state)
{
    Vx5Document *document = openCorpusWithFocus();
    platform::TextViewBase *view = document ? document->firstTextView() : nullptr;
    if (!view)
        return state.SkipWithError("the file did not open");
    Vx5TextFinder *finder = Vx5TextFinder::sharedInstance();
    Vx5FindPanelController::installPanelLoader();
    Vx5TextFinderPanel *panel = Vx5FindPanelController::findPanel(finder);
    if (!panel)
        return state.SkipWithError("no find panel");
    const qsizetype expected = view->textStorage()->length() - distanceFromEdge;
    vxbench::PaintWatcher watcher(view->viewport());
    for (auto _ : state) {
        state.PauseTiming();
        view->setSelectedRange(platform::Range{0, 0});
        view->scrollRangeToVisible(platform::Range{0, 0});
        Vx5FindPanelController::orderFrontFindPanel(finder);
        panel->findTextField()->setString(QStringLiteral("Zebra"));
        panel->findTextField()->setFocus();
        settle();
        watcher.painted = false;
        state.ResumeTiming();
        vxbench::sendKey(panel->findTextField(), Qt::Key_Return, QStringLiteral("\r"));
        while (!watcher.painted)
            QCoreApplication::processEvents();
        if (!isPlantedMatchSelected(state, view, expected))
            break;
    }
    panel->hide();
    vxbench::closeEverything();
}

void registerBenchmarks()
{
    benchmark::RegisterBenchmark("find_far_down/find_next", findFarDown, findNextTag,
                                 QStringLiteral("Zebra"), false)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("find_far_down/find_previous", findFarDown, findPreviousTag,
                                 QStringLiteral("Quagga"), true)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    // Each repetition opens the file afresh: the first Return after opening, as the user has it.
    benchmark::RegisterBenchmark("find_far_down/panel_return", findFromPanel)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3);
}

} // namespace

int main(int argc, char **argv)
{
    return vxbench::runEditor(
        argc, argv,
        [] {
            writeCorpus();
            registerBenchmarks();
        },
        vxbench::closeEverything);
}
