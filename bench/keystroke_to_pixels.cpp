// Keystroke to pixels: a key pressed in the editor's window, timed until the text view has
// repainted, beside a QPlainTextEdit with the same text and font in a window of the same size.
// The document is 1,000 lines of Japanese opened as the user opens it (factory settings, the
// Japanese line-breaking mode, wrapped at the window's width), the caret in a wrapped line in
// the middle. Each case reports the median and 90th percentile of its keys in milliseconds
// (counters median_ms and p90_ms); scripts/bench-keystroke prints them as ratios.
#include "BenchSupport.h"

#include "document/Vx5Document.h"
#include "platform/UserDefaults.h"
#include "windows/Vx6TabbedWindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>
#include <vector>

namespace {

constexpr int lineCount = 1000;
constexpr int keysPerCase = 200;
const QString typed = QStringLiteral("あ");

// Lines of 10 to 130 characters, so that some wrap at the window's width and some do not.
QString japaneseDocument()
{
    const QString piece = QStringLiteral("日本語の文章を組むときは、行頭と行末の規則に従う。");
    QString text;
    for (int line = 0; line < lineCount; ++line) {
        const int length = 10 + (line * 37) % 121;
        for (int i = 0; i < length; ++i)
            text += piece[i % piece.size()];
        text += QLatin1Char('\n');
    }
    return text;
}

// Time from a key press (and its release) until the watched viewport's repaint has run.
double keyToPixelsMs(QWidget *target, vxbench::PaintWatcher &watcher, int key, const QString &text)
{
    QCoreApplication::processEvents();
    watcher.painted = false;
    QElapsedTimer clock;
    clock.start();
    vxbench::sendKey(target, key, text);
    while (!watcher.painted && clock.elapsed() < 1000)
        QCoreApplication::processEvents();
    return double(clock.nsecsElapsed()) / 1e6;
}

struct Key
{
    int key;
    QString text;
};

enum class Case { Typing, Backspace, Return };

// The key timed and the key that takes it back, untimed, so the text stays as it was.
std::pair<Key, Key> keysFor(Case which)
{
    const Key character{Qt::Key_A, typed};
    const Key backspace{Qt::Key_Backspace, QString()};
    switch (which) {
    case Case::Typing:
        return {character, backspace};
    case Case::Backspace:
        return {backspace, character};
    case Case::Return:
        return {Key{Qt::Key_Return, QStringLiteral("\r")}, backspace};
    }
    return {character, backspace};
}

void report(benchmark::State &state, std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    state.counters["median_ms"] = samples[samples.size() / 2];
    state.counters["p90_ms"] = samples[samples.size() * 9 / 10];
}

void runKeys(benchmark::State &state, QWidget *target, QWidget *viewport, Case which)
{
    vxbench::PaintWatcher watcher(viewport);
    const auto [timed, undo] = keysFor(which);
    std::vector<double> samples;
    for (auto _ : state) {
        samples.clear();
        for (int i = 0; i < keysPerCase; ++i) {
            if (which == Case::Backspace)
                keyToPixelsMs(target, watcher, undo.key, undo.text);
            samples.push_back(keyToPixelsMs(target, watcher, timed.key, timed.text));
            if (which != Case::Backspace)
                keyToPixelsMs(target, watcher, undo.key, undo.text);
        }
    }
    report(state, samples);
}

QString documentPath()
{
    static QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("japanese.txt"));
    if (!QFile::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(japaneseDocument().toUtf8());
    }
    return path;
}

// The caret in the middle of paragraph 500 (a wrapped one), shown.
qsizetype caretPosition(const QString &text)
{
    qsizetype at = 0;
    for (int line = 0; line < lineCount / 2; ++line)
        at = text.indexOf(QLatin1Char('\n'), at) + 1;
    return at + (10 + (lineCount / 2 * 37) % 121) / 2;
}

QFont g_editorFont;
QSize g_viewportSize;

void editor(benchmark::State &state, Case which)
{
    platform::UserDefaults::standard().registerDefaults(
        {{QStringLiteral("Vx5WordwrappingMode"), 1}});
    Vx5Document *document =
        Vx5DocumentController::sharedDocumentController()->openFile(documentPath(), nullptr);
    platform::TextViewBase *view = document ? document->firstTextView() : nullptr;
    if (!view)
        return state.SkipWithError("the file did not open");
    view->window()->activateWindow();
    view->setFocus();
    const qsizetype caret = caretPosition(japaneseDocument());
    view->setSelectedRange(platform::Range{caret, 0});
    view->scrollRangeToVisible(platform::Range{caret, 0});
    g_editorFont = view->layoutManager()->font();
    g_viewportSize = view->viewport()->size();
    const qsizetype before = view->textStorage()->length();
    runKeys(state, view, view->viewport(), which);
    if (view->textStorage()->length() != before)
        state.SkipWithError("the keys did not edit the text");
    vxbench::closeEverything();
}

void plainTextEdit(benchmark::State &state, Case which)
{
    if (g_viewportSize.isEmpty())
        return state.SkipWithError("the editor's cases run first");
    QPlainTextEdit edit;
    edit.setFont(g_editorFont);
    edit.setPlainText(japaneseDocument());
    edit.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit.show();
    const QSize frame = edit.size() - edit.viewport()->size();
    edit.resize(g_viewportSize + frame);
    edit.activateWindow();
    edit.setFocus();
    QTextCursor cursor(edit.document());
    cursor.setPosition(int(caretPosition(japaneseDocument())));
    edit.setTextCursor(cursor);
    edit.ensureCursorVisible();
    QCoreApplication::processEvents();
    const int before = edit.document()->characterCount();
    runKeys(state, &edit, edit.viewport(), which);
    if (edit.document()->characterCount() != before)
        state.SkipWithError("the keys did not edit the text");
}

void registerBenchmarks()
{
    const std::pair<const char *, Case> cases[] = {
        {"typing", Case::Typing}, {"backspace", Case::Backspace}, {"return", Case::Return}};
    for (const auto &[name, which] : cases)
        benchmark::RegisterBenchmark((std::string("editor/") + name).c_str(), editor, which)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    for (const auto &[name, which] : cases)
        benchmark::RegisterBenchmark((std::string("plain_text_edit/") + name).c_str(),
                                     plainTextEdit, which)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
}

} // namespace

int main(int argc, char **argv)
{
    return vxbench::runEditor(argc, argv, registerBenchmarks, vxbench::closeEverything);
}
