// Save throughput: plain text through the whole writer (encode, temporary file, sync, exchange,
// records and attributes), for a small and a large file.
#include "fileio/DocumentFileWriter.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void saveDocument(benchmark::State &state)
{
    QTemporaryDir folder;
    SaveRequest request;
    request.path = folder.filePath("bench.txt");
    request.text = QString(state.range(0), u'あ').replace(0, 1, u'a');
    for (qsizetype i = 79; i < request.text.size(); i += 80)
        request.text[i] = u'\n';
    request.format.encoding = platform::StringEncodings::UTF8;
    request.otherAttributes = OtherAttributeRecord();
    request.otherAttributes->selectedRange = platform::Range{0, 0};
    const DocumentFileWriter writer;
    for (auto _ : state) {
        const SaveResult result = writer.saveToPath(request);
        if (result.code != SaveResultSaved)
            state.SkipWithError(result.message.toUtf8().constData());
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(request.path).size());
}
// Characters of 3 UTF-8 bytes: about 1 KB and 10 MB saved.
BENCHMARK(saveDocument)->Arg(342)->Arg(3495254)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
