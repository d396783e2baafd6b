// The text tools over a generated Japanese text (kanji words, kana, full-width letters and
// digits, half-width katakana, three tab-separated fields a line; fixed seed; VX_TEXT_TOOLS_MB
// megabytes of UTF-8, 11 by default): width conversion, readings, sorting the lines and the
// Shift_JIS check of a text with 100,000 characters that do not fit. Ours runs from the text in
// memory until the new text is in place. The user's path (BM_User*) opens the same text as a file,
// lets its background layout finish, runs the command as the menu and the object model do on all of
// it (the scripting command with selectAll) and ends when the changed text is painted.
// scripts/bench-text-tools writes the same bytes to VX_TEXT_TOOLS_CORPUS and times the outside
// tools beside these (uconv, nkf, sort, mecab, iconv); with VX_TEXT_TOOLS_OUT set, each result is
// written there to be compared.
#include "BenchSupport.h"

#include "fileio/EncodingFitness.h"
#include "platform/EncodingNumbers.h"
#include "scripting/Vx5DocumentScripting.h"
#include "tools/KanaConversion.h"
#include "tools/LineTools.h"
#include "tools/Vx5LineSorter.h"
#include "tools/WidthConversion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <random>

namespace {

constexpr quint64 FactoryToHalf = 0xE0000041FFFFFFFEULL;
constexpr quint64 FactoryToFull = 0x9000003E00000000ULL;

const QString &sampleText()
{
    static const QString text = [] {
        const char *size = std::getenv("VX_TEXT_TOOLS_MB");
        const qsizetype bytes = qsizetype(size ? std::atoi(size) : 11) * 1024 * 1024;
        const QStringList pieces = {
            QStringLiteral("東京"),  QStringLiteral("日本語"), QStringLiteral("文章"),
            QStringLiteral("規則"),  QStringLiteral("新聞"),   QStringLiteral("学校"),
            QStringLiteral("は"),    QStringLiteral("を"),     QStringLiteral("に"),
            QStringLiteral("の"),    QStringLiteral("ＡＢＣ"), QStringLiteral("１２３"),
            QStringLiteral("ｶﾞｯｺｳ"), QStringLiteral("ﾃｷｽﾄ"),   QStringLiteral("カタカナ"),
            QStringLiteral("、"),    QStringLiteral("。")};
        std::mt19937 random(30);
        std::uniform_int_distribution<int> pick(0, int(pieces.size()) - 1);
        QString result;
        qsizetype utf8 = 0;
        qsizetype column = 0;
        int piecesInLine = 0;
        while (utf8 < bytes) {
            const QString &piece = pieces.at(pick(random));
            result += piece;
            utf8 += piece.size() * 3;
            column += piece.size();
            if (++piecesInLine <= 2) {
                result += u'\t';
                ++utf8;
            }
            if (column > 40) {
                result += u'\n';
                ++utf8;
                column = 0;
                piecesInLine = 0;
            }
        }
        if (const char *corpus = std::getenv("VX_TEXT_TOOLS_CORPUS")) {
            QFile file(QString::fromLocal8Bit(corpus));
            if (file.open(QIODevice::WriteOnly))
                file.write(result.toUtf8());
        }
        return result;
    }();
    return text;
}

// Writes a result where the script compares it with the outside tool's.
void keepOutput(const char *name, const QString &text)
{
    const char *folder = std::getenv("VX_TEXT_TOOLS_OUT");
    if (!folder)
        return;
    QFile file(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name)));
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
}

void convert(benchmark::State &state, tools::WidthDirection direction, quint64 flag,
             const char *output)
{
    const platform::AttributedString source(sampleText());
    for (auto _ : state) {
        tools::StringEditSink sink(source);
        tools::convertWidth(sink.text(), platform::Range{0, source.length()}, direction, flag,
                            sink);
        benchmark::DoNotOptimize(sink.text().length());
        state.PauseTiming();
        keepOutput(output, sink.text().string());
        state.ResumeTiming();
    }
}

void BM_ToHalf(benchmark::State &state)
{
    convert(state, tools::WidthDirection::ToHalf, FactoryToHalf, "half.txt");
}
BENCHMARK(BM_ToHalf)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ToFull(benchmark::State &state)
{
    convert(state, tools::WidthDirection::ToFull, FactoryToFull, "full.txt");
}
BENCHMARK(BM_ToFull)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Unify(benchmark::State &state)
{
    const platform::AttributedString source(sampleText());
    for (auto _ : state) {
        tools::StringEditSink sink(source);
        tools::convertWidth(sink.text(), platform::Range{0, source.length()},
                            tools::WidthDirection::ToHalf, FactoryToHalf, sink);
        tools::convertWidth(sink.text(), platform::Range{0, sink.text().length()},
                            tools::WidthDirection::ToFull, FactoryToFull, sink);
        benchmark::DoNotOptimize(sink.text().length());
        state.PauseTiming();
        keepOutput("unify.txt", sink.text().string());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Unify)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Readings(benchmark::State &state)
{
    const platform::AttributedString source(sampleText());
    for (auto _ : state) {
        tools::StringEditSink sink(source);
        tools::convertKanaRuns(sink.text(), platform::Range{0, source.length()},
                               tools::KanaRuns::Readings, sink);
        benchmark::DoNotOptimize(sink.text().length());
        state.PauseTiming();
        keepOutput("readings.txt", sink.text().string());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Readings)->Unit(benchmark::kMillisecond)->Iterations(1);

// Sorts every line as the Sort sheet does: each line moves with its attributes, one change.
void sortAll(benchmark::State &state, sorttools::SortSettings settings, const char *output)
{
    const platform::AttributedString source(sampleText());
    const sorttools::KeyConverters converters = sorttools::standardKeyConverters();
    for (auto _ : state) {
        tools::StringEditSink sink(source);
        const sorttools::SortOutcome outcome = sorttools::sortLines(
            sink.text().string(), platform::Range{0, source.length()}, settings, converters);
        platform::AttributedString sorted;
        for (const platform::Range line : outcome.lines) {
            sorted.replaceCharacters(platform::Range{sorted.length(), 0},
                                     sink.text().substring(line));
            if (sorted.characterAt(sorted.length() - 1) != u'\n')
                sorted.replaceCharacters(platform::Range{sorted.length(), 0}, QStringLiteral("\n"));
        }
        sink.replaceSpan(platform::Range{0, source.length()}, sorted);
        benchmark::DoNotOptimize(sink.text().length());
        state.PauseTiming();
        keepOutput(output, sink.text().string());
        state.ResumeTiming();
    }
}

void BM_SortLiteral(benchmark::State &state)
{
    sortAll(state, sorttools::SortSettings{}, "sort-literal.txt");
}
BENCHMARK(BM_SortLiteral)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SortIgnoringCase(benchmark::State &state)
{
    sortAll(state, sorttools::SortSettings{sorttools::IgnoreCase}, "sort-ignore-case.txt");
}
BENCHMARK(BM_SortIgnoringCase)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SortByThirdTabField(benchmark::State &state)
{
    sortAll(state, sorttools::SortSettings{0, 1, 2}, "sort-field-3.txt");
}
BENCHMARK(BM_SortByThirdTabField)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SortNumeric(benchmark::State &state)
{
    sortAll(state, sorttools::SortSettings{sorttools::Numeric}, "sort-numeric.txt");
}
BENCHMARK(BM_SortNumeric)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SortByReading(benchmark::State &state)
{
    sortAll(state, sorttools::SortSettings{sorttools::ByReading}, "sort-reading.txt");
}
BENCHMARK(BM_SortByReading)->Unit(benchmark::kMillisecond)->Iterations(1);

// Adjacent duplicate lines of the sample sorted literally (as `LC_ALL=C sort` orders it).
void removeDuplicates(benchmark::State &state, bool withCount, const char *output)
{
    const QString &text = sampleText();
    const sorttools::SortOutcome outcome =
        sorttools::sortLines(text, platform::Range{0, text.size()}, {}, {});
    QString joined;
    for (const platform::Range line : outcome.lines) {
        joined += QStringView(text).sliced(line.location, line.length);
        if (!joined.endsWith(u'\n'))
            joined += u'\n';
    }
    const platform::AttributedString source(joined);
    for (auto _ : state) {
        tools::StringEditSink sink(source);
        tools::removeDuplicateLines(sink.text(), platform::Range{0, source.length()}, withCount,
                                    sink);
        benchmark::DoNotOptimize(sink.text().length());
        state.PauseTiming();
        keepOutput(output, sink.text().string());
        state.ResumeTiming();
    }
}

void BM_DuplicateLines(benchmark::State &state)
{
    removeDuplicates(state, false, "uniq.txt");
}
BENCHMARK(BM_DuplicateLines)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DuplicateLinesCounted(benchmark::State &state)
{
    removeDuplicates(state, true, "uniq-count.txt");
}
BENCHMARK(BM_DuplicateLinesCounted)->Unit(benchmark::kMillisecond)->Iterations(1);

// The sample with 100,000 characters that Shift_JIS lacks (an emoji and a Korean syllable by
// turns), spread evenly; written beside the corpus for iconv.
const QString &incompatibleText()
{
    static const QString text = [] {
        const QString &sample = sampleText();
        const qsizetype step = sample.size() / 100001;
        QString result;
        result.reserve(sample.size() + 200000);
        for (qsizetype i = 0; i < 100000; ++i) {
            result += QStringView(sample).sliced(i * step, step);
            result += i % 2 ? QStringLiteral("한") : QStringLiteral("\U0001F600");
        }
        result += QStringView(sample).sliced(100000 * step);
        if (const char *corpus = std::getenv("VX_TEXT_TOOLS_CORPUS")) {
            QFile file(QString::fromLocal8Bit(corpus) + QStringLiteral(".incompatible"));
            if (file.open(QIODevice::WriteOnly))
                file.write(result.toUtf8());
        }
        return result;
    }();
    return text;
}

void BM_ShiftJisCheck(benchmark::State &state)
{
    const QString &text = incompatibleText();
    qsizetype found = 0;
    for (auto _ : state)
        found =
            incompatibleCharactersForTextEncoding(text, platform::StringEncodings::ShiftJIS).size();
    state.counters["incompatible"] = double(found);
}
BENCHMARK(BM_ShiftJisCheck)->Unit(benchmark::kMillisecond)->Iterations(1);

// The sample as a file on disk, written once.
const QString &sampleFile()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("sample.txt"));
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(sampleText().toUtf8());
        return file;
    }();
    return path;
}

void paintView(platform::TextViewBase *view)
{
    static QImage screen;
    QWidget *viewport = view->viewport();
    if (screen.size() != viewport->size())
        screen = QImage(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    viewport->render(&screen);
}

// The command on the whole opened sample as the user runs it, until the changed text is painted.
void onUserPath(benchmark::State &state, const QString &command, QVariantMap arguments,
                const char *output)
{
    arguments.insert(QStringLiteral("selectAll"), true);
    for (auto _ : state) {
        state.PauseTiming();
        Vx5Document *document =
            Vx5DocumentController::sharedDocumentController()->openFile(sampleFile(), nullptr);
        if (!document || !document->firstTextView()) {
            state.SkipWithError("the sample did not open");
            break;
        }
        paintView(document->firstTextView());
        // The user has had the file open a while: its layout is complete.
        platform::LayoutManager *layout = document->firstTextView()->layoutManager();
        while (layout && layout->isBackgroundLayoutPending())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        Vx5DocumentScripting(*document).handleToolScriptCommand(command, arguments);
        paintView(document->firstTextView());
        state.PauseTiming();
        keepOutput(output, document->string());
        vxbench::closeEverything();
        state.ResumeTiming();
    }
}

void BM_UserToHalf(benchmark::State &state)
{
    onUserPath(state, QStringLiteral("ToHalfWidth"), {}, "user-half.txt");
}
BENCHMARK(BM_UserToHalf)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_UserReadings(benchmark::State &state)
{
    onUserPath(state, QStringLiteral("KanjiToYomi"), {}, "user-readings.txt");
}
BENCHMARK(BM_UserReadings)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_UserSortLiteral(benchmark::State &state)
{
    onUserPath(state, QStringLiteral("Sort"),
               {{QStringLiteral("asNumber"), false},
                {QStringLiteral("descending"), false},
                {QStringLiteral("ignoreCase"), false},
                {QStringLiteral("ignoreWidth"), false},
                {QStringLiteral("yomiOrder"), false}},
               "user-sort-literal.txt");
}
BENCHMARK(BM_UserSortLiteral)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return vxbench::runEditor(
        argc, argv, [] {}, vxbench::closeEverything);
}
