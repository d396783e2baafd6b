// Width conversion and readings over a generated Japanese text (kanji words, kana, full-width
// letters and digits, half-width katakana; fixed seed; VX_TEXT_TOOLS_MB megabytes of UTF-8,
// 10 by default), beside `uconv -x Fullwidth-Halfwidth` / `Halfwidth-Fullwidth` on the same
// bytes. Ours runs from the text in memory until the new text is in place.
#include "BenchSupport.h"

#include "tools/KanaConversion.h"
#include "tools/WidthConversion.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <random>

namespace {

constexpr quint64 FactoryToHalf = 0xE0000041FFFFFFFEULL;
constexpr quint64 FactoryToFull = 0x9000003E00000000ULL;

const QString &sampleText()
{
    static const QString text = [] {
        const char *size = std::getenv("VX_TEXT_TOOLS_MB");
        const qsizetype bytes = qsizetype(size ? std::atoi(size) : 10) * 1024 * 1024;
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
        while (utf8 < bytes) {
            const QString &piece = pieces.at(pick(random));
            result += piece;
            utf8 += piece.size() * 3;
            column += piece.size();
            if (column > 40) {
                result += u'\n';
                ++utf8;
                column = 0;
            }
        }
        return result;
    }();
    return text;
}

void convert(benchmark::State &state, tools::WidthDirection direction, quint64 flag)
{
    const platform::AttributedString source(sampleText());
    for (auto _ : state) {
        tools::StringEditSink sink(source);
        tools::convertWidth(sink.text(), platform::Range{0, source.length()}, direction, flag,
                            sink);
        benchmark::DoNotOptimize(sink.text().length());
    }
}

void BM_ToHalf(benchmark::State &state)
{
    convert(state, tools::WidthDirection::ToHalf, FactoryToHalf);
}
BENCHMARK(BM_ToHalf)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ToFull(benchmark::State &state)
{
    convert(state, tools::WidthDirection::ToFull, FactoryToFull);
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
    }
}
BENCHMARK(BM_Readings)->Unit(benchmark::kMillisecond)->Iterations(1);

void uconv(benchmark::State &state, const char *transliteration)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("uconv"));
    if (program.isEmpty()) {
        state.SkipWithError("uconv (icu-devtools) is not installed");
        return;
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sample.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(sampleText().toUtf8()) < 0) {
        state.SkipWithError("cannot write the sample");
        return;
    }
    file.close();
    for (auto _ : state) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(program, {QStringLiteral("-f"), QStringLiteral("utf-8"), QStringLiteral("-t"),
                                QStringLiteral("utf-8"), QStringLiteral("-x"),
                                QString::fromLatin1(transliteration), path});
        process.waitForFinished(-1);
    }
}

void BM_UconvFullwidthHalfwidth(benchmark::State &state)
{
    uconv(state, "Fullwidth-Halfwidth");
}
BENCHMARK(BM_UconvFullwidthHalfwidth)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UconvHalfwidthFullwidth(benchmark::State &state)
{
    uconv(state, "Halfwidth-Fullwidth");
}
BENCHMARK(BM_UconvHalfwidthFullwidth)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return vxbench::run(argc, argv);
}
