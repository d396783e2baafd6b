// vx_open_bench FILE…: opens each file through the reading engine without dialogs and prints
// one tab-separated line per file: path, IANA name of the encoding, line-ending code, UTF-16
// length of the text, milliseconds.
#include "fileio/EncodingAdapter.h"
#include "fileio/Vx5EncodingManager.h"
#include "fileio/Vx5ReadingEngine.h"

#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: vx_open_bench FILE...\n");
        return 2;
    }
    ReadingSettings settings;
    settings.detection.enabledSniffers = Vx5EncodingManager::factoryEnabledSniffers();
    const Vx5ReadingEngine engine(settings, nullptr, nullptr);
    int failures = 0;
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        QElapsedTimer timer;
        timer.start();
        const ReadResult result = engine.readFromPath(path, false, 0);
        const double milliseconds = timer.nsecsElapsed() / 1e6;
        const QString encoding =
            result.format.encoding ? encodings::ianaName(*result.format.encoding) : QString("-");
        if (!result.ok) {
            ++failures;
            std::fprintf(stderr, "%s: %s %s\n", argv[i], qPrintable(result.error.title),
                         qPrintable(result.error.message));
        }
        std::printf("%s\t%s\t%d\t%lld\t%.1f\n", argv[i], qPrintable(encoding),
                    result.format.lineEndings, static_cast<long long>(result.text.size()),
                    milliseconds);
    }
    return failures == 0 ? 0 : 1;
}
