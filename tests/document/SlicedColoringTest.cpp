// A long text coloured a slice at a time as it opens comes out exactly as one pass of the
// engine over the whole text colours it, whatever else the machine runs: factory sets over
// real files (the system's C headers, an HTML page, a minified one-line page) and imported
// sets whose rules run across the slices' seams. Each set colours the text to its end.
#include "coloring/Vx5ColoringEngine.h"
#include "coloring/Vx5ColoringPass.h"
#include "coloring/Vx5LanguageSetKeys.h"
#include "coloring/Vx5SyntaxColoringStore.h"
#include "document/Vx5Document.h"
#include "document/Vx5LayoutColoringSink.h"
#include "document/Vx5SlicedColoring.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"
#include "support/MessageLog.h"
#include "support/PlainDocumentFixture.h"
#include "support/RowNames.h"
#include "views/Vx5TextView.h"

#include <QDirIterator>
#include <QFile>
#include <QStringDecoder>
#include <QTest>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

#include <pthread.h>
#include <sched.h>

using platform::Range;

namespace {

// The C headers under /usr/include in name order, those that are valid UTF-8, cut at a line end
// after `bytes`.
QByteArray systemHeaders(qsizetype bytes)
{
    QStringList paths;
    QDirIterator found(QStringLiteral("/usr/include"), {QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (found.hasNext())
        paths.append(found.next());
    paths.sort();
    QByteArray headers;
    for (const QString &path : std::as_const(paths)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytesOfFile = file.readAll();
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString decoded = utf8(bytesOfFile);
        if (utf8.hasError())
            continue;
        headers += bytesOfFile;
        if (headers.size() >= bytes)
            return headers.left(headers.indexOf('\n', bytes) + 1);
    }
    return headers;
}

// Tags with attributes, text with entities, comments, scripts and styles; one line when
// minified (as a page's build tools leave it).
QByteArray htmlPage(qsizetype characters, bool minified)
{
    const char *lineEnd = minified ? "" : "\n";
    QByteArray page;
    for (int n = 1; page.size() < characters; ++n) {
        const QByteArray number = QByteArray::number(n);
        page += "<div class=\"row r" + number + "\" id=\"item-" + number + "\">" + lineEnd;
        page += "<!-- row " + number + ": a comment that says what follows -->" + lineEnd;
        page += "<p>Paragraph " + number + " with <a href=\"https://example.org/" + number +
                "?q=a&amp;b=" + number + "\">a link</a>, <b>bold</b> &amp; <i>italic</i>.</p>" +
                lineEnd;
        page += "<img src=\"picture-" + number + ".png\" alt=\"picture\" width=\"40\">" + lineEnd;
        if (n % 50 == 0)
            page +=
                "<script type=\"text/javascript\">var v = \"" + number + "\";</script>" + lineEnd;
        if (n % 80 == 0)
            page += "<style>.r" + number + " { color: #123; }</style>" + lineEnd;
        page += QByteArray("</div>") + lineEnd;
    }
    return page;
}

// A table's rows on one line, a tag every eight characters or so.
QByteArray minifiedTable(qsizetype characters)
{
    QByteArray table;
    for (int n = 1; table.size() < characters; ++n) {
        const QByteArray number = QByteArray::number(n);
        table += "<tr><td class=\"c" + QByteArray::number(n % 9) + "\">" + number +
                 "</td><td><a href=\"#r" + number + "\">r</a></td></tr>";
    }
    return table;
}

// A rule whose end never comes, near the top, then declarations to the end.
QByteArray unterminatedThenDeclarations()
{
    return "<<< opened and never closed\n" +
           QByteArray("int a; char *b = \"int\";\n").repeated(20000);
}

// Comments of many lines among declarations, every few lines: slices' seams fall inside some.
QByteArray longCommentsAmongDeclarations()
{
    QByteArray block = QByteArray("int a; char *b = \"/* not a comment */\";\n").repeated(30);
    block += "/* a comment\n" + QByteArray(" * that runs over int lines\n").repeated(45) + " */\n";
    return block.repeated(300);
}

QVariantMap coloringRule(const char *start, const char *end, const char *color,
                         bool exclusive = false)
{
    return {{languageset::startString, QString::fromUtf8(start)},
            {languageset::endString, QString::fromUtf8(end)},
            {languageset::exclusiveData, exclusive},
            {languageset::color, QString::fromUtf8(color)}};
}

// Threads that keep busy the processor this thread runs on (this thread is kept to it too)
// while they live.
class BusyNeighbours
{
public:
    explicit BusyNeighbours(int count)
    {
        pthread_getaffinity_np(pthread_self(), sizeof(m_saved), &m_saved);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        pthread_setaffinity_np(pthread_self(), sizeof(one), &one);
        for (int i = 0; i < count; ++i) {
            m_threads.emplace_back([this] {
                while (!m_stop.load(std::memory_order_relaxed))
                    ;
            });
            pthread_setaffinity_np(m_threads.back().native_handle(), sizeof(one), &one);
        }
    }
    ~BusyNeighbours()
    {
        m_stop = true;
        for (std::thread &thread : m_threads)
            thread.join();
        pthread_setaffinity_np(pthread_self(), sizeof(m_saved), &m_saved);
    }

private:
    cpu_set_t m_saved{};
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

// The runs a layout manager shows, the pass that made each mark left out and equal neighbours
// joined.
using ShownRuns = std::vector<std::pair<Range, platform::Attributes>>;

ShownRuns shownRuns(const platform::LayoutManager &layout, qsizetype length)
{
    ShownRuns runs;
    layout.temporaryAttributes().enumerate(
        Range{0, length}, [&](Range run, const platform::Attributes &attributes) {
            platform::Attributes kept = attributes;
            const auto mark = kept.find(ColoringMarkAttributeName);
            if (mark != kept.end())
                *mark = mark->toLongLong() & Vx5ColoringPass::RuleMask;
            if (!runs.empty() && runs.back().second == kept)
                runs.back().first.length += run.length;
            else
                runs.emplace_back(run, kept);
            return true;
        });
    return runs;
}

// The runs of one pass of the engine over the whole text with the set.
ShownRuns runsOfOnePass(const QString &text, const QString &setName, QStringList *problems)
{
    platform::TextStorage storage(text);
    platform::TextContainer container;
    platform::LayoutManager layout;
    layout.setTextContainer(&container);
    storage.addLayoutManager(&layout);
    Vx5LayoutColoringSink sink(storage);
    Vx5ColoringEngine(sink).doColoring(Range{0, text.size()},
                                       Vx5SyntaxColoringStore::sharedInstance().ruleArray(setName),
                                       problems);
    return shownRuns(layout, text.size());
}

// Where two lists of runs first differ, for the failure message.
QString firstDifference(const ShownRuns &sliced, const ShownRuns &whole, const QString &text)
{
    size_t i = 0;
    while (i < sliced.size() && i < whole.size() && sliced[i] == whole[i])
        ++i;
    if (i == sliced.size() && i == whole.size())
        return QString();
    const qsizetype at = i < whole.size() ? whole[i].first.location : sliced[i].first.location;
    return QStringLiteral("run %1 differs, at character %2 of %3: \"%4\"")
        .arg(i)
        .arg(at)
        .arg(text.size())
        .arg(text.mid(at, 40));
}

struct SlicedRow
{
    const char *name;
    const char *fileName;
    std::function<QByteArray()> text;
    QVariantList importedRules; // none: the factory set the file's name chooses
    int busyNeighbours = 0;
};

class SlicedColoring : public PlainDocumentFixture, public ::testing::WithParamInterface<SlicedRow>
{
protected:
    void TearDown() override
    {
        Vx5SyntaxColoringStore::sharedInstance().reload();
        PlainDocumentFixture::TearDown();
    }
};

TEST_P(SlicedColoring, ColoursAsOnePassOverTheWholeTextToItsEnd)
{
    const SlicedRow &row = GetParam();
    Vx5SyntaxColoringStore &store = Vx5SyntaxColoringStore::sharedInstance();
    if (!row.importedRules.isEmpty())
        store.setColoringDictionary(
            QVariantMap{{"Imported", QVariantMap{{languageset::targetFiles, "\\.test$"},
                                                 {languageset::ruleArray, row.importedRules}}}});
    const QByteArray bytes = row.text();
    ASSERT_GT(bytes.size(), 3 * Vx5SlicedColoring::SliceLength) << "a text of several slices";
    vxtest::MessageLog log;
    Vx5Document *document = nullptr;
    {
        std::optional<BusyNeighbours> busy;
        if (row.busyNeighbours > 0)
            busy.emplace(row.busyNeighbours);
        document = openText(QString::fromUtf8(row.fileName), bytes);
        ASSERT_TRUE(document);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !document->isWholeColoringPending(); }, 300000));
    }
    const QString setName = document->syntaxColoringName();
    ASSERT_FALSE(setName.isEmpty());
    const QString text = document->string();
    const ShownRuns sliced = shownRuns(*viewOf(document)->layoutManager(), text.size());

    QStringList problems;
    const ShownRuns whole = runsOfOnePass(text, setName, &problems);
    EXPECT_EQ(firstDifference(sliced, whole, text).toStdString(), "");
    EXPECT_FALSE(log.contains(QStringLiteral("work limit")));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    // The text's last coloured stretch lies in its last line.
    ASSERT_FALSE(whole.empty());
    const auto lastColoured = std::find_if(whole.rbegin(), whole.rend(),
                                           [](const auto &run) { return !run.second.isEmpty(); });
    ASSERT_NE(lastColoured, whole.rend());
    EXPECT_GT(lastColoured->first.end(), text.lastIndexOf(u'\n', text.size() - 2));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SlicedColoring,
    ::testing::Values(SlicedRow{"the C set over the system's headers", "headers.c",
                                [] { return systemHeaders(1'000'000); }},
                      SlicedRow{"the HTML set over a page", "page.html",
                                [] { return htmlPage(400'000, false); }},
                      SlicedRow{"the HTML set over a minified page", "minified.html",
                                [] { return htmlPage(400'000, true); }},
                      SlicedRow{"the HTML set over a minified table beside busy threads",
                                "busy.html",
                                [] { return minifiedTable(400'000); },
                                {},
                                3},
                      SlicedRow{"an unterminated rule before a keyword rule",
                                "unterminated.test",
                                unterminatedThenDeclarations,
                                {coloringRule("<<<", ">>>", "grayColor"),
                                 coloringRule("\\bint\\b", "", "blueColor")}},
                      SlicedRow{"a start-only rule of many lines across the seams",
                                "comments.test",
                                longCommentsAmongDeclarations,
                                {coloringRule("\"[^\"\\n]*\"", "", "redColor", true),
                                 coloringRule("/\\*[\\s\\S]*?\\*/", "", "grayColor"),
                                 coloringRule("\\bint\\b", "", "blueColor")}}),
    vxtest::RowNameField());

} // namespace
