// vx_rich_fixture write TYPE PATH [MEGABYTES]: writes the benchmarks' styled text (default
// 10 MB) in the rich format of document type code TYPE (-2 RTF, -3 RTFD, -8 Word, -13 docx,
// -14 odt …) with our own writer, so outside extractors can be timed on the very file our
// reader reads; prints the milliseconds the writer took.
// vx_rich_fixture read TYPE PATH: reads the file (or package folder) with our reader and prints
// the milliseconds of loading and reading it, best of three.
// vx_rich_fixture read-once TYPE PATH: the same, one read only (for its peak memory).
#include "RichBenchText.h"

#include "fileio/rich/RichFormatCodec.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {
int usage()
{
    std::fprintf(stderr, "usage: vx_rich_fixture write TYPE PATH [MEGABYTES] | read TYPE PATH | "
                         "read-once TYPE PATH\n");
    return 2;
}

bool store(const rich::RichWriteOutcome &outcome, const QString &path)
{
    const auto put = [](const QString &name, const QByteArray &bytes) {
        QFile file(name);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    if (!outcome.isPackage)
        return put(path, outcome.contents);
    QDir().mkpath(path);
    for (const auto &[name, bytes] : outcome.packageFiles) {
        if (!put(path + QLatin1Char('/') + name, bytes))
            return false;
    }
    return true;
}

int write(const rich::RichFormatCodec &codec, const QString &path, int megabytes)
{
    const rich::RichDocument document{vxbench::styledRichText(megabytes), {}};
    QElapsedTimer timer;
    timer.start();
    const rich::RichWriteOutcome outcome = codec.write(document, {});
    const qint64 elapsed = timer.elapsed();
    if (!outcome.ok || !store(outcome, path)) {
        std::fprintf(stderr, "write failed: %s\n", qPrintable(outcome.fault));
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(elapsed));
    return 0;
}

int read(const rich::RichFormatCodec &codec, const QString &path, int runs)
{
    qint64 best = -1;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        QByteArray bytes;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        const rich::RichReadOutcome outcome = codec.read(bytes, {path, -1});
        const qint64 elapsed = timer.elapsed();
        if (!outcome.ok) {
            std::fprintf(stderr, "read failed: %s\n", qPrintable(outcome.fault));
            return 1;
        }
        best = best < 0 ? elapsed : std::min(best, elapsed);
    }
    std::printf("%lld\n", static_cast<long long>(best));
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 4)
        return usage();
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const int type = QString::fromLocal8Bit(argv[2]).toInt();
    const QString path = QString::fromLocal8Bit(argv[3]);
    const rich::RichFormatCodec *codec = rich::codecForDocumentType(type);
    if (!codec) {
        std::fprintf(stderr, "no codec for type %d\n", type);
        return 1;
    }
    if (mode == QLatin1String("write"))
        return write(*codec, path, argc > 4 ? QString::fromLocal8Bit(argv[4]).toInt() : 10);
    if (mode == QLatin1String("read"))
        return read(*codec, path, 3);
    if (mode == QLatin1String("read-once"))
        return read(*codec, path, 1);
    return usage();
}
