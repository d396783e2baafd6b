// Find next, find all and replace all in a 100 MB text with planted matches: the texts of
// BenchSupport.h with "Zebra" once at the very end, or 1,000,000 times spread over the text.
// The texts are written as UTF-8 files into VX_FIND_CORPUS (once) and opened from there as the
// user opens them, so that scripts/bench-find times grep, sed and rg on the same bytes.
#include "BenchSupport.h"

#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "find/Vx5MarkListController.h"
#include "find/Vx5TextFinder.h"
#include "find/marklist/Vx5MarkListModel.h"
#include "platform/Alert.h"
#include "platform/Regex.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "platform/text/TextStorage.h"
#include "platform/text/TextViewBase.h"
#include "windows/Vx6TabbedWindow.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QVariantMap>

#include <algorithm>
#include <cstring>
#include <fstream>

using platform::Range;

namespace {

constexpr int megabytes = 100;
constexpr qsizetype plantedCount = 1000000;
const QString planted = QStringLiteral("Zebra");
const QString regexPattern = QStringLiteral("Ze[a-c]ra");

const QString &baseText()
{
    return vxbench::text(megabytes, vxbench::Script::Ascii, vxbench::Lines::Short);
}

// 30 MB of Japanese as UTF-8, with "規則" in every sentence, for find all beside rg.
const QString japanesePattern = QStringLiteral("規[則約]");

const QString &japaneseText()
{
    return vxbench::text(30, vxbench::Script::Japanese, vxbench::Lines::Short);
}

const QString &oneMatchText()
{
    static const QString text = [] {
        QString result = baseText();
        std::copy(planted.begin(), planted.end(), result.data() + result.size() - 6);
        result[result.size() - 1] = u'\n';
        return result;
    }();
    return text;
}

const QString &manyMatchesText()
{
    static const QString text = vxbench::withPlantedWord(baseText(), planted, plantedCount);
    return text;
}

void writeCorpus(const QString &folder)
{
    QDir().mkpath(folder);
    const std::pair<const char *, const QString *(*)()> files[] = {
        {"one-match.txt", [] { return &oneMatchText(); }},
        {"many-matches.txt", [] { return &manyMatchesText(); }},
        {"japanese-30mb.txt", [] { return &japaneseText(); }}};
    for (const auto &[name, text] : files) {
        QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write(text()->toUtf8());
    }
}

using vxbench::paint;
using vxbench::screen;

QString corpusFolder()
{
    const char *corpus = std::getenv("VX_FIND_CORPUS");
    return QString::fromLocal8Bit(corpus ? corpus : "build/bench-corpora/find");
}

// The corpus file opened as the user opens it, its first screen painted.
Vx5Document *openCorpusFile(const char *name)
{
    Vx5Document *document = Vx5DocumentController::sharedDocumentController()->openFile(
        QDir(corpusFolder()).filePath(QString::fromLatin1(name)), nullptr);
    if (document && document->firstTextView())
        paint(document->firstTextView());
    return document;
}

constexpr unsigned kRegularExpression = 0x8;
constexpr unsigned kIgnoreCase = 0x1;
constexpr unsigned kWholeText = 0x40;

// Find next from the start of the text to the only match, at its end, until the match is
// selected and the screen that shows it painted.
void findNext(benchmark::State &state, unsigned option, const QString &findString)
{
    Vx5Document *document = openCorpusFile("one-match.txt");
    if (!document)
        return state.SkipWithError("the file did not open");
    Vx5TextFinder *finder = Vx5TextFinder::sharedInstance();
    for (auto _ : state) {
        if (!finder->find(findString, option, true, false, document))
            state.SkipWithError("the planted match was not found");
        paint(document->firstTextView());
    }
    vxbench::closeEverything();
}

// Find all as result records, one dictionary per match.
void findAll(benchmark::State &state, unsigned option, const QString &findString)
{
    Vx5Document *document = openCorpusFile("many-matches.txt");
    if (!document)
        return state.SkipWithError("the file did not open");
    platform::TextViewBase *view = document->firstTextView();
    view->setSelectedRange(Range{0, view->textStorage()->length()});
    Vx5TextFinder *finder = Vx5TextFinder::sharedInstance();
    for (auto _ : state) {
        const QVariantList records = finder->findAll(findString, option, false, false, document);
        if (records.size() != plantedCount)
            state.SkipWithError("not every planted match was found");
    }
    vxbench::closeEverything();
}

// A regular expression that matches about a thousand times in the 100 MB text (line numbers
// ending in 000), found all as result records: the engine's walk over the text is the work.
const QString sparsePattern = QStringLiteral("[0-9]+000 The");

// Find all with a regular expression over the whole of a corpus file, as result records.
void findAllRegexIn(benchmark::State &state, const char *file, const QString &pattern)
{
    Vx5Document *document = openCorpusFile(file);
    if (!document)
        return state.SkipWithError("the file did not open");
    platform::TextViewBase *view = document->firstTextView();
    view->setSelectedRange(Range{0, view->textStorage()->length()});
    Vx5TextFinder *finder = Vx5TextFinder::sharedInstance();
    qsizetype found = 0;
    for (auto _ : state)
        found = finder->findAll(pattern, kRegularExpression, false, false, document).size();
    state.counters["found"] = double(found);
    vxbench::closeEverything();
}

// The engine alone on the same text: one walk, and the walks in pieces at once.
void sparseEngine(benchmark::State &state, bool atOnce)
{
    const QString &text = oneMatchText();
    const platform::Regex regex(sparsePattern, platform::Regex::NegateSingleLine);
    const Range whole{0, text.size()};
    qsizetype found = 0;
    for (auto _ : state)
        found = atOnce ? regex.matchRangesAtOnce(text, whole).size()
                       : regex.allMatches(text, whole).size();
    state.counters["found"] = double(found);
}

// Replace all until the storage has changed, the undo action is recorded and the first screen
// is laid out and painted.
void replaceAll(benchmark::State &state, unsigned option, const QString &findString,
                const QString &replaceString)
{
    Vx5Document *document = openCorpusFile("many-matches.txt");
    if (!document)
        return state.SkipWithError("the file did not open");
    platform::TextViewBase *view = document->firstTextView();
    Vx5TextFinder *finder = Vx5TextFinder::sharedInstance();
    for (auto _ : state) {
        const int replaced = finder->replaceAll(findString, replaceString, option | kWholeText,
                                                false, document, true);
        paint(view);
        if (replaced != plantedCount)
            state.SkipWithError("not every planted match was replaced");
        state.PauseTiming();
        document->undoManager()->undo();
        document->undoManager()->removeAllActions();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    vxbench::closeEverything();
}

// --- the mark list

qint64 residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    qint64 pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4096;
}

// Find all as the user runs it, into the mark list: excerpts, paragraph numbers counted on from
// mark to mark, the switch to appending at 1000 marks and one reload showing the file's node.
void markListFindAll(benchmark::State &state)
{
    Vx5Document *document = openCorpusFile("many-matches.txt");
    if (!document)
        return state.SkipWithError("the file did not open");
    document->makeFirstResponder();
    Vx5MarkListController *markList = Vx5MarkListController::sharedInstance();
    markList->orderFrontMarkList();
    platform::UserDefaults::standard().setInteger(QStringLiteral("Vx5FindOptions"), kWholeText);
    Vx5TextFinder *finder = Vx5TextFinder::sharedInstance();
    finder->setFindString(planted);
    qint64 bytesPerMark = 0;
    for (auto _ : state) {
        const qint64 before = residentBytes();
        finder->findAllinDocument(nullptr);
        if (markList->model()->totalMarkCount() != plantedCount)
            state.SkipWithError("not every planted match was marked");
        if (bytesPerMark == 0)
            bytesPerMark = (residentBytes() - before) / plantedCount;
        state.PauseTiming();
        markList->clearButtonClicked(nullptr);
        state.ResumeTiming();
    }
    state.counters["bytes_per_mark"] = double(bytesPerMark);
    vxbench::closeEverything();
}

// A document of 100 MB holding 1,000,000 marks, the list made once.
Vx5Document *markedCorpusDocument()
{
    Vx5Document *document = openCorpusFile("many-matches.txt");
    if (!document)
        return nullptr;
    Vx5MarkListController *markList = Vx5MarkListController::sharedInstance();
    markList->clearButtonClicked(nullptr);
    const QString &text = document->firstTextView()->textStorage()->string();
    for (qsizetype at = text.indexOf(planted); at >= 0; at = text.indexOf(planted, at + 1))
        markList->addMarkWithDocument(document, Range{at, planted.size()}, QString(), text);
    markList->reloadOutLineViewWithDocument(document, QString());
    return document;
}

// One keystroke typed at the top and taken back: every mark shifted twice.
void markListTrackKeystroke(benchmark::State &state)
{
    Vx5Document *document = markedCorpusDocument();
    if (!document)
        return state.SkipWithError("the file did not open");
    Vx5MarkListModel *model = Vx5MarkListController::sharedInstance()->model();
    for (auto _ : state) {
        model->didProcessEditing(document, Range{0, 1}, 1);
        model->didProcessEditing(document, Range{0, 0}, -1);
    }
    if (model->totalMarkCount() != plantedCount)
        state.SkipWithError("marks were lost");
    Vx5MarkListController::sharedInstance()->clearButtonClicked(nullptr);
    vxbench::closeEverything();
}

// The same work on a bare array of ranges: the floor for following an edit.
void rangeArrayPass(benchmark::State &state)
{
    std::vector<Range> ranges(plantedCount);
    for (qsizetype i = 0; i < plantedCount; ++i)
        ranges[size_t(i)] = Range{100 + i * 100, 5};
    for (auto _ : state) {
        for (const qsizetype change : {1, -1}) {
            for (Range &range : ranges) {
                if (range.location > 0)
                    range.location += change;
            }
            benchmark::DoNotOptimize(ranges.data());
        }
    }
}

// The paragraph recount after the pause: one pass over the text for all marks.
void markListRecount(benchmark::State &state)
{
    Vx5Document *document = markedCorpusDocument();
    if (!document)
        return state.SkipWithError("the file did not open");
    Vx5MarkListModel *model = Vx5MarkListController::sharedInstance()->model();
    Vx5FileMark *file = model->fileMarkForDocument(document);
    for (auto _ : state) {
        state.PauseTiming();
        for (qsizetype i = 0; i < file->markCount(); ++i)
            file->setParaNum(i, -1);
        state.ResumeTiming();
        model->recalcuParagraphNumbers(file);
    }
    Vx5MarkListController::sharedInstance()->clearButtonClicked(nullptr);
    vxbench::closeEverything();
}

// memchr counting the line feeds of the same text's bytes: the floor for the recount.
void memchrLineFeeds(benchmark::State &state)
{
    const QByteArray bytes = manyMatchesText().toUtf8();
    for (auto _ : state) {
        qsizetype count = 0;
        const char *at = bytes.constData();
        const char *end = at + bytes.size();
        while ((at = static_cast<const char *>(std::memchr(at, '\n', size_t(end - at))))) {
            ++count;
            ++at;
        }
        benchmark::DoNotOptimize(count);
    }
}

void registerBenchmarks()
{
    const auto ms = benchmark::kMillisecond;
    const QString gnu = QStringLiteral("Gnu");
    benchmark::RegisterBenchmark("find_next/plain", findNext, 0u, planted)->Unit(ms);
    benchmark::RegisterBenchmark("find_next/ignore_case", findNext, kIgnoreCase,
                                 QStringLiteral("zebra"))
        ->Unit(ms);
    benchmark::RegisterBenchmark("find_next/regex", findNext, kRegularExpression, regexPattern)
        ->Unit(ms);
    benchmark::RegisterBenchmark("find_all/plain", findAll, 0u, planted)->Unit(ms);
    benchmark::RegisterBenchmark("find_all/regex", findAll, kRegularExpression, regexPattern)
        ->Unit(ms);
    benchmark::RegisterBenchmark("find_all/regex_japanese", findAllRegexIn, "japanese-30mb.txt",
                                 japanesePattern)
        ->Unit(ms);
    benchmark::RegisterBenchmark("find_all/regex_sparse", findAllRegexIn, "one-match.txt",
                                 sparsePattern)
        ->Unit(ms);
    benchmark::RegisterBenchmark("engine/regex_sparse_one_walk", sparseEngine, false)->Unit(ms);
    benchmark::RegisterBenchmark("engine/regex_sparse_at_once", sparseEngine, true)->Unit(ms);
    benchmark::RegisterBenchmark("replace_all/plain", replaceAll, 0u, planted, gnu)->Unit(ms);
    benchmark::RegisterBenchmark("replace_all/regex", replaceAll, kRegularExpression,
                                 QStringLiteral("Ze([a-c])ra"), QStringLiteral("G\\1nu"))
        ->Unit(ms);
    benchmark::RegisterBenchmark("mark_list/find_all", markListFindAll)->Unit(ms);
    benchmark::RegisterBenchmark("mark_list/track_keystroke", markListTrackKeystroke)->Unit(ms);
    benchmark::RegisterBenchmark("mark_list/range_array_pass", rangeArrayPass)->Unit(ms);
    benchmark::RegisterBenchmark("mark_list/recount", markListRecount)->Unit(ms);
    benchmark::RegisterBenchmark("mark_list/memchr_line_feeds", memchrLineFeeds)->Unit(ms);
}

} // namespace

int main(int argc, char **argv)
{
    return vxbench::runEditor(
        argc, argv,
        [] {
            writeCorpus(corpusFolder());
            registerBenchmarks();
        },
        vxbench::closeEverything);
}
