// Shared by the benchmark programs: generated texts of a given size and a main that sets up an
// offscreen Qt application before Google Benchmark runs.
#pragma once

#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "platform/Alert.h"
#include "platform/ModalDialog.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"
#include "platform/text/TextViewBase.h"
#include "windows/Vx6TabbedWindow.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace vxbench {

enum class Script { Ascii, Japanese };
enum class Lines { Short, Long };

// A text of about `megabytes` MB as UTF-8 (ASCII: one byte a character, Japanese: three), in
// lines of about 60 (short) or 2000 (long) characters. Built once per kind and size.
inline const QString &text(int megabytes, Script script, Lines lines)
{
    static std::map<std::tuple<int, Script, Lines>, QString> cache;
    const auto key = std::make_tuple(megabytes, script, lines);
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    const QString piece =
        script == Script::Ascii
            ? QStringLiteral("The quick brown fox jumps over the lazy dog. ")
            : QStringLiteral("日本語の文章を組むときは、行頭と行末の規則に従う。");
    const int bytesPerCharacter = script == Script::Ascii ? 1 : 3;
    const qsizetype characters = qsizetype(megabytes) * 1024 * 1024 / bytesPerCharacter;
    const qsizetype lineLength = lines == Lines::Short ? 60 : 2000;
    QString result;
    result.reserve(characters);
    qsizetype column = 0;
    int counter = 0;
    while (result.size() < characters) {
        if (column >= lineLength) {
            result += QLatin1Char('\n');
            column = 0;
            result += QString::number(++counter) + QLatin1Char(' ');
        }
        result += piece;
        column += piece.size();
    }
    result.truncate(characters);
    return cache.emplace(key, std::move(result)).first->second;
}

// The text with `word` written over it `count` times, spread evenly.
inline QString withPlantedWord(QString text, const QString &word, qsizetype count)
{
    const qsizetype step = text.size() / count;
    QChar *characters = text.data();
    for (qsizetype i = 0; i < count; ++i)
        std::copy(word.begin(), word.end(), characters + i * step + step / 2);
    return text;
}

// The image a benchmark paints the view's visible part into, kept between paints.
// CPU time so far, of the process or (CLOCK_THREAD_CPUTIME_ID) of the calling thread.
inline double cpuMilliseconds(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// A key pressed and let go, as the window system hands it to the widget.
inline void sendKey(QWidget *widget, int key, const QString &text = {},
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

inline QImage &screen()
{
    static QImage image;
    return image;
}

// Paints what the view shows, as the screen would get it.
inline void paint(platform::TextViewBase *view)
{
    QWidget *viewport = view->viewport();
    if (screen().size() != viewport->size())
        screen() = QImage(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    viewport->render(&screen());
    benchmark::DoNotOptimize(screen().bits());
}

inline QFont editorFont()
{
    QFont font(QStringLiteral("Noto Sans Mono CJK JP"));
    font.setPixelSize(14);
    return font;
}

// A storage shown by one text view of 800 × 600 points, laid out lazily, no background work.
struct Editor
{
    explicit Editor(const QString &string) : storage(string)
    {
        layout.setBackgroundLayoutEnabled(false);
        layout.setFont(editorFont());
        layout.setTextContainer(&container);
        storage.addLayoutManager(&layout);
        view.resize(800, 600);
        view.setLayoutManager(&layout);
    }
    // Paints what is visible, as a screen update would.
    void paint()
    {
        if (image.size() != view.viewport()->size())
            image = QImage(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        view.viewport()->render(&image);
    }
    platform::TextStorage storage;
    platform::TextContainer container;
    platform::LayoutManager layout;
    platform::TextViewBase view;
    QImage image;
};

inline int run(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    Vx5DocumentController::registerAsEditorServices();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The editor while it runs: its settings folder outlives the application.
struct LaunchedEditor
{
    QTemporaryDir settings;
    std::optional<QApplication> application;
};

// Launches the editor as the user's is: offscreen, its settings in a folder of their own, alerts
// answered with their default button, dialogs accepted as they stand. `argc` must outlive the
// editor.
inline std::unique_ptr<LaunchedEditor> launchEditor(int &argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    auto editor = std::make_unique<LaunchedEditor>();
    setenv("XDG_CONFIG_HOME", editor->settings.path().toLocal8Bit().constData(), 1);
    editor->application.emplace(argc, argv);
    Vx5DocumentController::registerAsEditorServices();
    Vx5DocumentController::sharedDocumentController()->applicationWillFinishLaunching();
    platform::Alert::setResponder([](const platform::AlertSpec &) { return 0; });
    // Questions such as which encoding a file is in take the detected answer.
    platform::ModalDialog::setResponder([](QDialog *dialog) { dialog->accept(); });
    return editor;
}

// Runs the benchmarks that `prepare` registers inside the launched editor; `finish` runs after
// them, while the editor is still up.
inline int runEditor(int argc, char **argv, const std::function<void()> &prepare,
                     const std::function<void()> &finish = {})
{
    const std::unique_ptr<LaunchedEditor> editor = launchEditor(argc, argv);
    prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (finish)
        finish();
    return 0;
}

// Deletes every document window and forgets the untitled document of launch, so the next
// repetition opens into an empty application.
inline void closeEverything()
{
    QList<QPointer<Vx6TabbedWindow>> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<Vx6TabbedWindow *>(widget))
            windows.append(window);
    }
    for (const QPointer<Vx6TabbedWindow> &window : windows)
        delete window.data();
    Vx5Document::setTransientDocument(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Notes when a widget's paint event arrives.
class PaintWatcher : public QObject
{
public:
    explicit PaintWatcher(QWidget *watched) { watched->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

} // namespace vxbench
