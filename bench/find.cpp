// Find next, find all and replace all in a 100 MB text with planted matches: the texts of
// BenchSupport.h with "Zebra" once at the very end, or 1,000,000 times spread over the text.
// With VX_FIND_CORPUS set, the two texts are first written there as UTF-8, so that
// scripts/bench-find times grep, sed and rg on the same bytes.
#include "BenchSupport.h"

#include "fileio/TextSearch.h"
#include "find/FindMatching.h"
#include "find/ReplaceAllPass.h"
#include "find/StopKeyPoll.h"
#include "platform/Regex.h"
#include "platform/UndoManager.h"

#include <QDir>
#include <QFile>
#include <QVariantMap>

#include <algorithm>

using platform::Range;
using platform::Regex;

namespace {

constexpr int megabytes = 100;
constexpr qsizetype plantedCount = 1000000;
const QString planted = QStringLiteral("Zebra");
const QString regexPattern = QStringLiteral("Ze[a-c]ra");

const QString &baseText()
{
    return vxbench::text(megabytes, vxbench::Script::Ascii, vxbench::Lines::Short);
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
    static const QString text = [] {
        QString result = baseText();
        const qsizetype step = result.size() / plantedCount;
        QChar *characters = result.data();
        for (qsizetype i = 0; i < plantedCount; ++i)
            std::copy(planted.begin(), planted.end(), characters + i * step + step / 2);
        return result;
    }();
    return text;
}

void writeCorpus(const QString &folder)
{
    QDir().mkpath(folder);
    const std::pair<const char *, const QString *> files[] = {
        {"one-match.txt", &oneMatchText()}, {"many-matches.txt", &manyMatchesText()}};
    for (const auto &[name, text] : files) {
        QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text->toUtf8());
    }
}

Regex compiled(const QString &pattern)
{
    return Regex(pattern, Regex::NegateSingleLine | Regex::CaptureGroup, Regex::Ruby);
}

// Find next from the start of the text to the only match, at its end.
void findNextPlain(benchmark::State &state, unsigned options, const QString &needle)
{
    const QString &text = oneMatchText();
    for (auto _ : state) {
        const Range found = findString(text, needle, Range{0, 0}, options, WordModeNone, false);
        if (found.length != planted.size())
            state.SkipWithError("the planted match was not found");
    }
}

void findNextRegex(benchmark::State &state)
{
    const QString &text = oneMatchText();
    const Regex regex = compiled(regexPattern);
    for (auto _ : state) {
        const Range whole{0, text.size()};
        const auto match = regex.firstMatch(text, whole, Regex::optionsForRange(text, whole, 0));
        if (!match || match->range().length != planted.size())
            state.SkipWithError("the planted match was not found");
    }
}

// Find all as result records, one dictionary per match.
QVariantMap record(Range match)
{
    return {{QStringLiteral("loc"), match.location + 1}, {QStringLiteral("len"), match.length}};
}

void findAll(benchmark::State &state, bool regularExpression)
{
    const QString &text = manyMatchesText();
    const Regex regex = compiled(regexPattern);
    for (auto _ : state) {
        QVariantList records;
        StopKeyPoll stop;
        const Range whole{0, text.size()};
        if (regularExpression) {
            enumerateRegexMatches(text, regex, whole, 0, stop, [&](const platform::RegexMatch &m) {
                records.append(record(m.range()));
                return true;
            });
        } else {
            enumeratePlainMatches(text, planted, whole, 0, WordModeNone, stop, [&](Range m) {
                records.append(record(m));
                return true;
            });
        }
        if (records.size() != plantedCount)
            state.SkipWithError("not every planted match was found");
    }
}

// Replace all until the storage has changed, the undo action is recorded and the first screen
// is laid out and painted.
void replaceAll(benchmark::State &state, bool regularExpression)
{
    vxbench::Editor editor(manyMatchesText());
    platform::UndoManager undo;
    undo.setGroupsByEvent(false);
    editor.view.setUndoManager(&undo);
    ReplaceAllPattern pattern;
    pattern.regularExpression = regularExpression;
    pattern.findString = regularExpression ? QStringLiteral("Ze([a-c])ra") : planted;
    pattern.replaceString = regularExpression ? QStringLiteral("G\\1nu") : QStringLiteral("Gnu");
    pattern.regex = compiled(pattern.findString);
    editor.paint();
    for (auto _ : state) {
        StopKeyPoll stop;
        undo.beginUndoGrouping();
        const ReplaceAllPassResult result = ReplaceAllPass::run(
            editor.view, Range{0, editor.storage.length()}, pattern, stop);
        undo.endUndoGrouping();
        editor.paint();
        if (result.replaced != plantedCount)
            state.SkipWithError("not every planted match was replaced");
        state.PauseTiming();
        undo.undo();
        undo.removeAllActions();
        state.ResumeTiming();
    }
}

void registerBenchmarks()
{
    const auto ms = benchmark::kMillisecond;
    benchmark::RegisterBenchmark("find_next/plain", findNextPlain, 0u, planted)->Unit(ms);
    benchmark::RegisterBenchmark("find_next/ignore_case", findNextPlain,
                                 unsigned(CaseInsensitiveSearch), QStringLiteral("zebra"))
        ->Unit(ms);
    benchmark::RegisterBenchmark("find_next/regex", findNextRegex)->Unit(ms);
    benchmark::RegisterBenchmark("find_all/plain", findAll, false)->Unit(ms);
    benchmark::RegisterBenchmark("find_all/regex", findAll, true)->Unit(ms);
    benchmark::RegisterBenchmark("replace_all/plain", replaceAll, false)->Unit(ms)->Iterations(2);
    benchmark::RegisterBenchmark("replace_all/regex", replaceAll, true)->Unit(ms)->Iterations(2);
}

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    if (const char *corpus = std::getenv("VX_FIND_CORPUS"))
        writeCorpus(QString::fromLocal8Bit(corpus));
    // The texts are made before any timing starts.
    oneMatchText();
    manyMatchesText();
    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
