// Printing a window-view document to PDF: the file opened, laid out off screen on A4 pages
// behind the pre-print sheet, and every page painted into the PDF (no dialog). Run by
// scripts/bench-print beside paps and enscript on the same text, paper, margins and size.
#include "BenchSupport.h"

#include "document/Vx5PrintJob.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>

namespace {

void printFile(benchmark::State &state, const QString &path, const QString &pdf)
{
    Vx5PrintJob::setDirectPrinterSetup([pdf](QPrinter *printer) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
    });
    Vx5Document *document =
        Vx5DocumentController::sharedDocumentController()->openFile(path, nullptr);
    if (!document)
        return state.SkipWithError("the file did not open");
    QCoreApplication::processEvents();
    for (auto _ : state) {
        document->printShowingPrintPanel(false);
        while (document->printJob())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    state.counters["pdf_bytes"] = double(QFileInfo(pdf).size());
    vxbench::closeEverything();
}

void registerBenchmarks(const QDir &corpus)
{
    auto &defaults = platform::UserDefaults::standard();
    defaults.setBool(QStringLiteral("Vx5PlainText"), true);
    defaults.setString(QStringLiteral("Vx5PlainFontName"), QStringLiteral("Noto Sans Mono CJK JP"));
    // 10 points, the size the other programs are given.
    defaults.setDouble(QStringLiteral("Vx5PlainFontSize"), 10);
    for (const char *kind : {"japanese", "ascii"}) {
        const QString name = QString::fromLatin1(kind);
        benchmark::RegisterBenchmark((std::string("print/") + kind).c_str(), printFile,
                                     corpus.filePath(name + QStringLiteral(".txt")),
                                     corpus.filePath(name + QStringLiteral(".pdf")))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
}

} // namespace

int main(int argc, char **argv)
{
    return vxbench::runEditor(
        argc, argv,
        [] {
            const char *corpus = std::getenv("VX_PRINT_CORPUS");
            registerBenchmarks(
                QDir(QString::fromLocal8Bit(corpus ? corpus : "build/bench-corpora/print")));
        },
        vxbench::closeEverything);
}
