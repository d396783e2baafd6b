// One frame of scrolling through a text with the number strip and the ruler shown: the text
// view scrolls by a page, then the strip and the ruler repaint. Timed per frame at 1, 10 and
// 100 MB: it should not grow with the size of the text. Paragraph numbers use the paragraph
// table (non-contiguous layout); line numbers use the visual-line table.
#include "BenchSupport.h"

#include "document/Vx5TextStorage.h"
#include "support/PlainEditingDocument.h"
#include "views/Vx5NumberScrollView.h"
#include "views/Vx5RulerView.h"
#include "views/Vx5SingleTextView.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"

#include <QScrollBar>
#include <QVBoxLayout>

using namespace vxbench;

namespace {

class BenchDocument : public PlainEditingDocument
{
public:
    bool paragraphs = true;
    bool allowsNonContiguousLayout() const override { return paragraphs; }
    QColor numberColor() const override { return Qt::black; }
};

struct Pane
{
    Pane(const QString &text, bool paragraphs) : storage()
    {
        document.paragraphs = paragraphs;
        storage.replaceCharacters(platform::Range{0, 0}, text);
        window.resize(800, 600);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        split = new Vx5SplitView(&storage, &document, &window);
        layout->addWidget(split);
        window.show();
        split->setNumberMode(paragraphs ? 1 : 0);
        view()->layoutManager()->setBackgroundLayoutEnabled(false);
        split->setRulerVisible(true);
        view()->spendTime(); // shows the ruler and builds the number tables
        view()->lineTables()->updateLineInfoArray(0);
    }
    ~Pane() { delete split; }
    Vx5SingleTextView *pane() const { return split->textViewArray().first(); }
    Vx5TextView *view() const { return pane()->textView(); }
    void frame()
    {
        QScrollBar *bar = view()->verticalScrollBar();
        bar->setValue(bar->value() + bar->pageStep());
        render(pane()->numberScrollView(), strip);
        render(view()->myRulerView(), ruler);
    }
    static void render(QWidget *widget, QImage &image)
    {
        if (image.size() != widget->size())
            image = QImage(widget->size(), QImage::Format_ARGB32_Premultiplied);
        widget->render(&image);
    }

    BenchDocument document;
    Vx5TextStorage storage;
    QWidget window;
    Vx5SplitView *split = nullptr;
    QImage strip, ruler;
};

void scrollFrame(benchmark::State &state, bool paragraphs)
{
    Pane pane(text(int(state.range(0)), Script::Ascii, Lines::Short), paragraphs);
    pane.view()->verticalScrollBar()->setValue(pane.view()->verticalScrollBar()->maximum() / 2);
    pane.frame();
    for (auto _ : state) {
        pane.frame();
        benchmark::DoNotOptimize(pane.strip.bits());
    }
    state.counters["frames"] = double(state.iterations());
}

void paragraphNumbersScrollFrame(benchmark::State &state)
{
    scrollFrame(state, true);
}
void lineNumbersScrollFrame(benchmark::State &state)
{
    scrollFrame(state, false);
}

} // namespace

BENCHMARK(paragraphNumbersScrollFrame)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);
BENCHMARK(lineNumbersScrollFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(50);

int main(int argc, char **argv)
{
    return run(argc, argv);
}
