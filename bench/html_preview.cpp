// HTML previews and media headers: how long a 10 MB HTML document takes from the preview
// command until a recording browser has been handed its file (the target is 1 s), and how many
// bytes the film header reader touches in a file whose header follows 200 MB of film data.
#include "BenchSupport.h"

#include "fileio/MediaDimensions.h"
#include "tools/Vx5HTMLBrowserList.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtEndian>

namespace {

// The folder is made at the first call and shared by both benchmarks, so every file placed in it
// needs a name of its own.
QTemporaryDir &scratch()
{
    static QTemporaryDir folder;
    return folder;
}

QString writeFile(const QString &name, const QByteArray &contents)
{
    const QString path = QDir(scratch().path()).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(contents);
    return path;
}

void preview10MBHTML(benchmark::State &state)
{
    const QString log = QDir(scratch().path()).filePath("received");
    const QString browser =
        writeFile("browser", "#!/bin/sh\nprintf '%s\\n' \"$1\" > '" + log.toUtf8() + "'\n");
    QFile::setPermissions(browser, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QByteArray html = "<!DOCTYPE html>\n<html><body>\n";
    html += vxbench::text(10, vxbench::Script::Ascii, vxbench::Lines::Short).toUtf8();
    html += "\n</body></html>\n";
    Vx5Document *document =
        Vx5Document::openDocumentWithPath(writeFile("page.html", html), nullptr);
    // Lets events left over from opening the document run now, so that they do not count in the
    // first timed round.
    for (int round = 0; round < 20; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    for (auto _ : state) {
        state.PauseTiming();
        // A log left from the round before would end the wait below at once.
        QFile::remove(log);
        state.ResumeTiming();
        document->previewWithBrowser(browser);
        QElapsedTimer waited;
        waited.start();
        // Handling events while waiting lets work queued on this thread go on; after 10 s the
        // round gives up.
        while (!QFile::exists(log) && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!QFile::exists(log))
            state.SkipWithError("the browser was not started");
    }
}

// The size field counts its own 8-byte header too: 8 bytes of contents give a size of 16.
QByteArray box(const char *type, const QByteArray &contents)
{
    QByteArray bytes(4, '\0');
    qToBigEndian<quint32>(quint32(8 + contents.size()), bytes.data());
    return bytes + QByteArray(type, 4) + contents;
}

void filmHeaderAfter200MB(benchmark::State &state)
{
    QByteArray tkhd(84, '\0');
    // In a version 0 track header, width and height are the last two fields, in 16.16 fixed point,
    // hence the shift by 16.
    qToBigEndian<quint32>(quint32(1920) << 16, tkhd.data() + 76);
    qToBigEndian<quint32>(quint32(1080) << 16, tkhd.data() + 80);
    QByteArray hdlr(24, '\0');
    // The handler type follows 4 bytes of version and flags and 4 reserved ones; "vide" marks a
    // video track.
    hdlr.replace(8, 4, "vide");
    const QString path = QDir(scratch().path()).filePath("late.mp4");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        state.SkipWithError("no scratch file");
        return;
    }
    constexpr qint64 filmData = 200LL * 1024 * 1024;
    QByteArray mdatHeader(8, '\0');
    // Written by hand because box() would need the 200 MB in memory. The size, 209,715,208, still
    // fits the 32-bit field.
    qToBigEndian<quint32>(quint32(8 + filmData), mdatHeader.data());
    mdatHeader.replace(4, 4, "mdat");
    file.write(box("ftyp", QByteArray(8, 'x')) + mdatHeader);
    file.seek(file.pos() + filmData); // a sparse hole stands for the film data
    // Writing past the old end is what extends the file; the seek alone does not.
    file.write(box("moov", box("trak", box("tkhd", tkhd) + box("mdia", box("hdlr", hdlr)))));
    file.close();
    for (auto _ : state) {
        const auto size = MediaDimensions::movieSize(path);
        if (size != QSize(1920, 1080))
            state.SkipWithError("the header was not found");
    }
    state.counters["bytes_read"] = double(MediaDimensions::lastBytesRead());
}

} // namespace

BENCHMARK(preview10MBHTML)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(filmHeaderAfter200MB)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    // The BENCHMARK macros have already registered both cases, so the callback has nothing to add.
    return vxbench::runEditor(argc, argv, [] {});
}
