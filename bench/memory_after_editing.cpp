// Memory of the user's road through a large file: open it, type 50 characters at its start, Find
// All of a word into the mark list, then close the results (Clear). Prints the resident memory
// after launch, the peak of the open, the peak of the typing and the find, the mark count and
// what stays once the results are closed, in MB, with the text's UTF-16 size beside them.
// Usage: memory_after_editing FILE WORD (scripts/bench-memory makes the file).
#include "BenchSupport.h"

#include "find/Vx5MarkListController.h"
#include "find/Vx5TextFinder.h"
#include "find/marklist/Vx5MarkListModel.h"
#include "platform/UserDefaults.h"
#include "platform/text/TextStorage.h"
#include "platform/text/TextViewBase.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

constexpr unsigned kWholeText = 0x40;

// VmRSS or VmHWM of this process, in MB.
double statusMegabytes(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string wanted = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(wanted, 0) == 0)
            return std::stod(line.substr(wanted.size())) / 1024.0;
    }
    return 0;
}

// Starts a new peak from the memory resident now.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FILE WORD\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QString word = QString::fromLocal8Bit(argv[2]);
    const std::unique_ptr<vxbench::LaunchedEditor> editor = vxbench::launchEditor(argc, argv);
    settle();
    const double launched = statusMegabytes("VmRSS");

    resetPeak();
    Vx5Document *document =
        Vx5DocumentController::sharedDocumentController()->openFile(path, nullptr);
    if (!document || !document->firstTextView()) {
        std::fprintf(stderr, "%s did not open\n", argv[1]);
        return 1;
    }
    platform::TextViewBase *view = document->firstTextView();
    view->window()->show();
    settle();
    const double openPeak = statusMegabytes("VmHWM");
    const double opened = statusMegabytes("VmRSS");
    const double textMegabytes = double(view->textStorage()->length()) * 2 / (1024.0 * 1024.0);

    resetPeak();
    document->makeFirstResponder();
    view->setSelectedRange(platform::Range{0, 0});
    for (int i = 0; i < 50; ++i) {
        vxbench::sendKey(view, Qt::Key_A + i % 26, QString(QChar(u'a' + i % 26)));
    }
    settle();
    const double typedPeak = statusMegabytes("VmHWM");

    Vx5MarkListController *markList = Vx5MarkListController::sharedInstance();
    platform::UserDefaults::standard().setInteger(QStringLiteral("Vx5FindOptions"), kWholeText);
    Vx5TextFinder *finder = Vx5TextFinder::sharedInstance();
    finder->setFindString(word);
    finder->findAllinDocument(nullptr);
    settle();
    const double findPeak = statusMegabytes("VmHWM");
    const qsizetype marks = markList->model()->totalMarkCount();
    const double found = statusMegabytes("VmRSS");

    markList->clearButtonClicked(nullptr);
    settle();
    const double closed = statusMegabytes("VmRSS");

    std::printf("text_utf16_mb\t%.0f\n", textMegabytes);
    std::printf("launched_mb\t%.0f\n", launched);
    std::printf("open_peak_mb\t%.0f\n", openPeak);
    std::printf("opened_mb\t%.0f\n", opened);
    std::printf("typing_peak_mb\t%.0f\n", typedPeak);
    std::printf("find_all_peak_mb\t%.0f\n", findPeak);
    std::printf("marks\t%lld\n", static_cast<long long>(marks));
    std::printf("with_marks_mb\t%.0f\n", found);
    std::printf("results_closed_mb\t%.0f\n", closed);
    std::fflush(stdout);
    std::_Exit(0); // the figures are out; tearing down 100 MB of layout tells nothing more
}
