// vx_detect_compare FILE=EXPECTED…: detects each file's encoding with the editor's detector and
// with uchardet, decodes it, and prints one tab-separated line per file: path, expected IANA
// name, ours, uchardet's, whether each is right, and the milliseconds of our detection, our
// decoding and uchardet's detection. EXPECTED is one of UTF-8, UTF-16LE, UTF-16BE, UTF-16,
// Shift_JIS, EUC-JP, ISO-2022-JP, Big5, GB2312, EUC-KR.
#include "fileio/EncodingAdapter.h"
#include "fileio/Vx5EncodingDetector.h"
#include "fileio/Vx5EncodingManager.h"

#include <QElapsedTimer>
#include <QFile>

#include <uchardet/uchardet.h>

#include <cstdio>

namespace {

// One name per family, so that names the two detectors spell differently compare equal.
QString family(QString name)
{
    name = name.toUpper();
    if (name == "CP932" || name == "WINDOWS-31J" || name == "SHIFT_JIS" || name == "X-MAC-JAPANESE")
        return "SHIFT_JIS";
    if (name == "GB18030" || name == "EUC-CN" || name == "GB2312")
        return "GB2312";
    if (name == "UHC" || name == "CP949")
        return "EUC-KR";
    if (name == "BIG5" || name == "CP950")
        return "BIG5";
    if (name == "ASCII" || name == "US-ASCII")
        return "UTF-8"; // every ASCII file is also UTF-8
    return name;
}

double since(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    DetectionSettings settings;
    settings.enabledSniffers = Vx5EncodingManager::factoryEnabledSniffers();
    for (platform::CFStringEncoding cf :
         {platform::CFStringEncodings::Big5, platform::CFStringEncodings::EUC_CN,
          platform::CFStringEncodings::EUC_KR})
        settings.enabledSniffers.append(encodings::cocoaFromCF(cf));
    const Vx5EncodingDetector detector(settings);
    int oursRight = 0, theirsRight = 0;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        const QString path = argument.section('=', 0, -2);
        const QString expected = argument.section('=', -1);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 2;
        }
        const QByteArray data = file.readAll();

        QElapsedTimer timer;
        timer.start();
        const platform::StringEncoding encoding =
            detector.sniffEncodingFromNSData(data, 0, path).value_or(platform::NoEncoding);
        const double detectMs = since(timer);
        timer.restart();
        const bool decoded = encodings::decode(data, encoding).has_value();
        const double decodeMs = since(timer);

        timer.restart();
        uchardet_t guesser = uchardet_new();
        uchardet_handle_data(guesser, data.constData(), size_t(data.size()));
        uchardet_data_end(guesser);
        const QString theirs = QString::fromLatin1(uchardet_get_charset(guesser));
        uchardet_delete(guesser);
        const double uchardetMs = since(timer);

        QString ours = encodings::ianaName(encoding);
        const bool oursOk = decoded && family(ours).startsWith(family(expected));
        const bool theirsOk = family(theirs).startsWith(family(expected));
        oursRight += oursOk;
        theirsRight += theirsOk;
        std::printf("%s\t%s\t%s\t%s\t%s\t%s\t%.1f\t%.1f\t%.1f\n", qPrintable(path),
                    qPrintable(expected), qPrintable(ours),
                    qPrintable(theirs.isEmpty() ? "-" : theirs), oursOk ? "ok" : "WRONG",
                    theirsOk ? "ok" : "WRONG", detectMs, decodeMs, uchardetMs);
    }
    std::printf("right\tours %d of %d\tuchardet %d of %d\n", oursRight, argc - 1, theirsRight,
                argc - 1);
    return oursRight >= theirsRight ? 0 : 1;
}
